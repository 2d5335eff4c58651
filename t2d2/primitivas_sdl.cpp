/*
 * Torvex2D 2 drawing primitives, software set (newer library only): shapes written pixel by
 * pixel into the screen surface with Bresenham's line and the midpoint circle and ellipse
 * algorithms; each pixel off the surface is skipped on its own.
 *
 * Depends on the software back-end's 32-bit screen surface (any other surface, or none after a
 * shutdown, draws nothing). Owns nothing.
 */
#include "t2d2_internal.h"

/* Larger radii would take millions of steps per shape; such shapes are not drawn. */
static const long long RAIO_MAXIMO = 1 << 20;

/* The locked screen surface and the colour being written. Coordinates are long long
 * throughout, so that no sum of ints near their limits wraps onto the screen. */
struct Alvo {
    SDL_Surface* s;
    Uint8* pixels;
    long long pitch, w, h;
    Uint32 cor;
};

/* Locks the screen surface when it is a 32-bit one; false (nothing locked) otherwise. */
static bool abre(Alvo* a, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* s = screen;
    if (!s || !s->format || s->format->BytesPerPixel != 4)
        return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0)
        return false;
    if (!s->pixels) {
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        return false;
    }
    a->s = s;
    a->pixels = static_cast<Uint8*>(s->pixels);
    a->pitch = s->pitch;
    a->w = s->w;
    a->h = s->h;
    a->cor = SDL_MapRGB(s->format, r, g, b);
    return true;
}

static void fecha(const Alvo& a)
{
    if (SDL_MUSTLOCK(a.s))
        SDL_UnlockSurface(a.s);
}

static void pixel(const Alvo& a, long long x, long long y)
{
    if (x < 0 || y < 0 || x >= a.w || y >= a.h)
        return;
    reinterpret_cast<Uint32*>(a.pixels + y * a.pitch)[x] = a.cor;
}

/* The pixels (xa ... xb, y), cut to the surface first. */
static void faixa(const Alvo& a, long long y, long long xa, long long xb)
{
    if (y < 0 || y >= a.h)
        return;
    if (xa < 0)
        xa = 0;
    if (xb >= a.w)
        xb = a.w - 1;
    Uint32* linha = reinterpret_cast<Uint32*>(a.pixels + y * a.pitch);
    for (long long x = xa; x <= xb; ++x)
        linha[x] = a.cor;
}

/* The pixels (x, ya ... yb), cut to the surface first. */
static void coluna(const Alvo& a, long long x, long long ya, long long yb)
{
    if (x < 0 || x >= a.w)
        return;
    if (ya < 0)
        ya = 0;
    if (yb >= a.h)
        yb = a.h - 1;
    for (long long y = ya; y <= yb; ++y)
        reinterpret_cast<Uint32*>(a.pixels + y * a.pitch)[x] = a.cor;
}

/* False when the box (cx - rx ... cx + rx) x (cy - ry ... cy + ry) misses the surface. */
static bool tocaSuperficie(const Alvo& a, long long cx, long long cy, long long rx, long long ry)
{
    return cx + rx >= 0 && cx - rx < a.w && cy + ry >= 0 && cy - ry < a.h;
}

static void pontos(const int* pontos, int quantidade, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (!pontos || quantidade <= 0 || !abre(&a, r, g, b))
        return;
    for (int i = 0; i < quantidade; ++i)
        pixel(a, pontos[2 * i], pontos[2 * i + 1]);
    fecha(a);
}

/* Bresenham's line, stepping one pixel at a time along the longer axis. The minor coordinate
 * of step i is the one the incremental algorithm reaches, round(i * menor / maior) with halves
 * rounded back towards the start; computing it directly lets the walk begin at the first step
 * on the surface, so a line thousands of millions of pixels long costs one screen's width. */
static void linha(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (!abre(&a, r, g, b))
        return;
    long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
    bool horizontal = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    /* Name the axes: u is the longer one, v the other. */
    long long u1 = horizontal ? x1 : y1, v1 = horizontal ? y1 : x1;
    long long du = horizontal ? dx : dy, dv = horizontal ? dy : dx;
    long long su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;
    long long maior = du * su, menor = dv * sv;
    long long limite = horizontal ? a.w : a.h;
    /* The steps i whose u = u1 + su * i lies on the surface. */
    long long iMin = 0, iMax = maior;
    long long iA = su > 0 ? -u1 : u1 - (limite - 1);
    long long iB = su > 0 ? limite - 1 - u1 : u1;
    if (iA > iMin)
        iMin = iA;
    if (iB < iMax)
        iMax = iB;
    for (long long i = iMin; i <= iMax; ++i) {
        long long m = 0;
        if (maior > 0)
            m = (long long)(((__int128)2 * i * menor + maior - 1) / ((__int128)2 * maior));
        long long u = u1 + su * i, v = v1 + sv * m;
        if (horizontal)
            pixel(a, u, v);
        else
            pixel(a, v, u);
    }
    fecha(a);
}

static void retangulo(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (!abre(&a, r, g, b))
        return;
    long long xMin = x1 < x2 ? x1 : x2, xMax = x1 < x2 ? x2 : x1;
    long long yMin = y1 < y2 ? y1 : y2, yMax = y1 < y2 ? y2 : y1;
    /* Each side stops one pixel short of the larger coordinate, as the shape always did: the
     * corner (max x, max y) stays empty. */
    faixa(a, y1, xMin, xMax - 1);
    faixa(a, y2, xMin, xMax - 1);
    coluna(a, x1, yMin, yMax - 1);
    coluna(a, x2, yMin, yMax - 1);
    fecha(a);
}

static void retanguloPreenchido(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* s = screen;
    if (!s)
        return;
    /* SDL's rectangle holds 16-bit fields: cut to the surface first, so that a far or huge
     * rectangle cannot wrap into a different area. */
    long long xa = x1 < x2 ? x1 : x2, xb = x1 < x2 ? x2 : x1;
    long long ya = y1 < y2 ? y1 : y2, yb = y1 < y2 ? y2 : y1;
    if (xa < 0)
        xa = 0;
    if (ya < 0)
        ya = 0;
    if (xb > s->w)
        xb = s->w;
    if (yb > s->h)
        yb = s->h;
    if (xb <= xa || yb <= ya)
        return;
    SDL_Rect ret = {Sint16(xa), Sint16(ya), Uint16(xb - xa), Uint16(yb - ya)};
    SDL_FillRect(s, &ret, SDL_MapRGB(s->format, r, g, b));
}

/* The software back-end has no blending: the shape is left out rather than drawn opaque. */
static void retanguloPreenchidoAlfa(int, int, int, int, Uint8, Uint8, Uint8, Uint8)
{
}

/* The midpoint circle: from (0, raio) through the first octant, with the decision value
 * starting at 1 - raio; each step (x, y) is handed to ponto with its eight mirrors implied. */
template <typename F>
static void percorreCirculo(long long raio, F ponto)
{
    long long x = 0, y = raio, d = 1 - raio;
    while (x <= y) {
        ponto(x, y);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

static void circulo(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (raio < 1 || raio > RAIO_MAXIMO || !abre(&a, r, g, b))
        return;
    const long long cx = x, cy = y;
    if (tocaSuperficie(a, cx, cy, raio, raio))
        percorreCirculo(raio, [&](long long px, long long py) {
            pixel(a, cx + px, cy + py);
            pixel(a, cx - px, cy + py);
            pixel(a, cx + px, cy - py);
            pixel(a, cx - px, cy - py);
            pixel(a, cx + py, cy + px);
            pixel(a, cx - py, cy + px);
            pixel(a, cx + py, cy - px);
            pixel(a, cx - py, cy - px);
        });
    fecha(a);
}

static void circuloPreenchido(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (raio < 1 || raio > RAIO_MAXIMO || !abre(&a, r, g, b))
        return;
    const long long cx = x, cy = y;
    if (tocaSuperficie(a, cx, cy, raio, raio))
        percorreCirculo(raio, [&](long long px, long long py) {
            faixa(a, cy + py, cx - px, cx + px);
            faixa(a, cy - py, cx - px, cx + px);
            faixa(a, cy + px, cx - py, cx + py);
            faixa(a, cy - px, cx - py, cx + py);
        });
    fecha(a);
}

/* The midpoint ellipse in its two regions (slope above -1, then below), with double decision
 * values; each point (x, y) of the first quadrant is handed to ponto with its mirrors implied. */
template <typename F>
static void percorreElipse(long long raioX, long long raioY, F ponto)
{
    const double rx2 = double(raioX) * raioX, ry2 = double(raioY) * raioY;
    long long x = 0, y = raioY;
    double passoX = 0, passoY = 2 * rx2 * y;
    double d = ry2 - rx2 * raioY + 0.25 * rx2;
    while (passoX < passoY) {
        ponto(x, y);
        ++x;
        passoX += 2 * ry2;
        if (d < 0) {
            d += passoX + ry2;
        } else {
            --y;
            passoY -= 2 * rx2;
            d += passoX - passoY + ry2;
        }
    }
    d = ry2 * (x + 0.5) * (x + 0.5) + rx2 * double(y - 1) * double(y - 1) - rx2 * ry2;
    while (y >= 0) {
        ponto(x, y);
        --y;
        passoY -= 2 * rx2;
        if (d > 0) {
            d += rx2 - passoY;
        } else {
            ++x;
            passoX += 2 * ry2;
            d += passoX - passoY + rx2;
        }
    }
}

static void elipse(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (raioX < 1 || raioY < 1 || raioX > RAIO_MAXIMO || raioY > RAIO_MAXIMO ||
        !abre(&a, r, g, b))
        return;
    const long long cx = x, cy = y;
    if (tocaSuperficie(a, cx, cy, raioX, raioY))
        percorreElipse(raioX, raioY, [&](long long px, long long py) {
            pixel(a, cx + px, cy + py);
            pixel(a, cx - px, cy + py);
            pixel(a, cx + px, cy - py);
            pixel(a, cx - px, cy - py);
        });
    fecha(a);
}

static void elipsePreenchida(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b)
{
    Alvo a;
    if (raioX < 1 || raioY < 1 || raioX > RAIO_MAXIMO || raioY > RAIO_MAXIMO ||
        !abre(&a, r, g, b))
        return;
    const long long cx = x, cy = y;
    if (tocaSuperficie(a, cx, cy, raioX, raioY))
        percorreElipse(raioX, raioY, [&](long long px, long long py) {
            faixa(a, cy + py, cx - px, cx + px);
            faixa(a, cy - py, cx - px, cx + px);
        });
    fecha(a);
}

void t2d2p_VinculaSDL()
{
    T2D2P_Pontos = pontos;
    T2D2P_Linha = linha;
    T2D2P_Retangulo = retangulo;
    T2D2P_RetanguloPreenchido = retanguloPreenchido;
    T2D2P_RetanguloPreenchidoAlfa = retanguloPreenchidoAlfa;
    T2D2P_Circulo = circulo;
    T2D2P_CirculoPreenchido = circuloPreenchido;
    T2D2P_Elipse = elipse;
    T2D2P_ElipsePreenchida = elipsePreenchida;
}
