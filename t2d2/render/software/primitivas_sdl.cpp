/*
 * Torvex2D 2 drawing primitives, software set (newer library only): shapes written pixel by
 * pixel into the screen surface with Bresenham's line and the midpoint circle and ellipse
 * algorithms; each pixel off the surface is skipped on its own.
 *
 * Depends on the software back-end's 32-bit screen surface (any other surface, or none after a
 * shutdown, draws nothing). Owns nothing.
 */
#include "t2d2/t2d2_internal.h"

#include <cmath>

/* An ellipse is walked point by point: larger radii would take millions of steps per shape,
 * and such ellipses are not drawn. */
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

/* ---- Midpoint circle, row by row ------------------------------------------------------------
 *
 * The midpoint circle (decision value starting at 1 - raio) walks the first octant from
 * (0, raio) while x <= y, and at each x keeps the y whose midpoint test it passed: the one with
 * (2y - 1)^2 < 4 (raio^2 - x^2) <= (2y + 1)^2. Its eight mirrors make the outline, and the spans
 * between them the filled circle. Computing that y, and the x range that shares a given y,
 * directly lets a circle be drawn over the surface's rows alone: a radius near the int limit
 * costs no more than a small one. All squares fit in 64 bits unsigned for radii up to INT_MAX. */

typedef unsigned long long u64;

/* The integer square root (floor) of n. */
static u64 raizInteira(u64 n)
{
    u64 r = u64(std::sqrt(static_cast<long double>(n)));
    while ((unsigned __int128)r * r > n)
        --r;
    while ((unsigned __int128)(r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

/* The y the algorithm keeps at column x (0 <= x <= raio). */
static long long circuloY(long long raio, long long x)
{
    u64 s = 4 * (u64(raio) * u64(raio) - u64(x) * u64(x));
    u64 t = raizInteira(s);
    if (t * t < s)
        ++t;
    return (long long)(t / 2);
}

/* The largest x whose kept y is at least t, or -1 when none is. */
static long long circuloXAte(long long raio, long long t)
{
    if (t <= 0)
        return raio;
    u64 k = 4 * u64(raio) * u64(raio), q = u64(2 * t - 1) * u64(2 * t - 1);
    if (k <= q)
        return -1;
    return (long long)raizInteira((k - q - 1) / 4);
}

/* Hands every surface row of the circle to linha(row, t, [lo, hi] of the octant's x that keep
 * y == t, or lo > hi, y kept at column t or -1). */
template <typename F>
static void percorreCirculo(const Alvo& a, long long cy, long long raio, F linha)
{
    /* The last column of the octant: the largest x with x <= y(x). */
    long long xFim = 0, alto = raio;
    while (xFim < alto) {
        long long m = xFim + (alto - xFim + 1) / 2;
        if (m <= circuloY(raio, m))
            xFim = m;
        else
            alto = m - 1;
    }
    const long long yFim = circuloY(raio, xFim);
    for (int sinal = 1; sinal >= -1; sinal -= 2) {
        /* The offsets t with row cy + sinal * t on the surface, within 0 ... raio. */
        long long t0 = sinal > 0 ? -cy : cy - (a.h - 1), t1 = sinal > 0 ? a.h - 1 - cy : cy;
        if (t0 < 0)
            t0 = 0;
        if (t1 > raio)
            t1 = raio;
        for (long long t = t0; t <= t1; ++t) {
            long long lo = 1, hi = 0;
            if (t >= yFim) {
                lo = circuloXAte(raio, t + 1) + 1;
                hi = circuloXAte(raio, t);
                if (hi > xFim)
                    hi = xFim;
            }
            linha(cy + sinal * t, lo, hi, t <= xFim ? circuloY(raio, t) : -1);
        }
    }
}

/* Opens the surface and hands the circle's rows to linha(a, cx, row, lo, hi, l) as
 * percorreCirculo does, when the circle can touch the surface. */
template <typename F>
static void desenhaCirculo(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b, F linha)
{
    Alvo a;
    if (raio < 1 || !abre(&a, r, g, b))
        return;
    const long long cx = x;
    if (tocaSuperficie(a, cx, y, raio, raio))
        percorreCirculo(a, y, raio, [&](long long l, long long lo, long long hi, long long yl) {
            linha(a, cx, l, lo, hi, yl);
        });
    fecha(a);
}

static void circulo(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b)
{
    desenhaCirculo(x, y, raio, r, g, b,
                   [](const Alvo& a, long long cx, long long linha, long long lo, long long hi,
                      long long l) {
                       if (lo <= hi) {
                           faixa(a, linha, cx + lo, cx + hi);
                           faixa(a, linha, cx - hi, cx - lo);
                       }
                       if (l >= 0) {
                           pixel(a, cx + l, linha);
                           pixel(a, cx - l, linha);
                       }
                   });
}

static void circuloPreenchido(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b)
{
    desenhaCirculo(x, y, raio, r, g, b,
                   [](const Alvo& a, long long cx, long long linha, long long lo, long long hi,
                      long long l) {
                       long long meia = lo <= hi ? hi : -1;
                       if (l > meia)
                           meia = l;
                       if (meia >= 0)
                           faixa(a, linha, cx - meia, cx + meia);
                   });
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

/* Opens the surface and hands each first-quadrant point of the ellipse to
 * ponto(a, cx, cy, px, py), then calls fim() with the surface still open, when the ellipse is
 * within bounds and can touch the surface. */
template <typename F, typename G>
static void desenhaElipse(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b, F ponto,
                          G fim)
{
    Alvo a;
    if (raioX < 1 || raioY < 1 || raioX > RAIO_MAXIMO || raioY > RAIO_MAXIMO ||
        !abre(&a, r, g, b))
        return;
    const long long cx = x, cy = y;
    if (tocaSuperficie(a, cx, cy, raioX, raioY)) {
        percorreElipse(raioX, raioY,
                       [&](long long px, long long py) { ponto(a, cx, cy, px, py); });
        fim();
    }
    fecha(a);
}

static void elipse(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b)
{
    desenhaElipse(x, y, raioX, raioY, r, g, b,
                  [](const Alvo& a, long long cx, long long cy, long long px, long long py) {
                      pixel(a, cx + px, cy + py);
                      pixel(a, cx - px, cy + py);
                      pixel(a, cx + px, cy - py);
                      pixel(a, cx - px, cy - py);
                  },
                  [] {});
}

static void elipsePreenchida(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b)
{
    /* The walk's points come row by row (y never grows, x never shrinks), and the spans of one
     * row nest: only the widest, the row's last point, is drawn, once per row rather than once
     * per point of a flat first region. */
    bool pendente = false;
    long long linha = 0, meia = 0;
    auto desenha = [&](const Alvo& a, long long cx, long long cy) {
        faixa(a, cy + linha, cx - meia, cx + meia);
        faixa(a, cy - linha, cx - meia, cx + meia);
    };
    long long cx = 0, cy = 0;
    const Alvo* alvo = nullptr;
    desenhaElipse(x, y, raioX, raioY, r, g, b,
                  [&](const Alvo& a, long long px0, long long py0, long long px, long long py) {
                      if (pendente && py != linha)
                          desenha(a, cx, cy);
                      alvo = &a;
                      cx = px0;
                      cy = py0;
                      pendente = true;
                      linha = py;
                      meia = px;
                  },
                  [&]() {
                      if (pendente && alvo)
                          desenha(*alvo, cx, cy);
                  });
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
