/*
 * Torvex2D 2 -- the browser's platform layer: files, frame pacing and the software back-end's
 * effect drawing.
 *
 * Files: the emulation's SDL_RWFromFile hands out a number that only its own loaders read, and
 * SDL's stream macros would call through it; here streams are real ones over stdio (the page's
 * preloaded file system), and the format probes the emulation lacks read their magic bytes.
 * Pacing: frames wait for the page's animation frames instead of a timer, which would beat
 * against the display's 60 Hz and now and then show one frame twice. Effects: the software
 * back-end draws none natively; in the browser it is the drawing back-end of the game, whose
 * fades are effect draws, so the layer draws upright rectangles with the colour and alpha
 * applied as the OpenGL back-end does.
 */
#include "t2d2/t2d2_internal.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

/* ---- Streams over stdio ----------------------------------------------------------------- */

namespace {

FILE* Arquivo(SDL_RWops* rw)
{
    return static_cast<FILE*>(rw->hidden.unknown.data1);
}

long Posiciona(SDL_RWops* rw, long deslocamento, int origem)
{
    int o = origem == RW_SEEK_SET ? SEEK_SET : origem == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (fseek(Arquivo(rw), deslocamento, o) != 0) {
        SDL_SetError("Error seeking in datastream");
        return -1;
    }
    return ftell(Arquivo(rw));
}

size_t Le(SDL_RWops* rw, void* destino, size_t tamanho, size_t n)
{
    return fread(destino, tamanho, n, Arquivo(rw));
}

size_t Escreve(SDL_RWops* rw, const void* origem, size_t tamanho, size_t n)
{
    return fwrite(origem, tamanho, n, Arquivo(rw));
}

int Fecha(SDL_RWops* rw)
{
    int r = fclose(Arquivo(rw));
    free(rw);
    return r == 0 ? 0 : -1;
}

/* Whether the stream's next bytes are magic; the stream is left where it was. */
int Comeca(SDL_RWops* rw, const char* magica, size_t n)
{
    if (!rw)
        return 0;
    long inicio = SDL_RWtell(rw);
    unsigned char b[8] = {0};
    bool igual = SDL_RWread(rw, b, 1, n) == n && memcmp(b, magica, n) == 0;
    SDL_RWseek(rw, inicio, RW_SEEK_SET);
    return igual ? 1 : 0;
}

}  // namespace

/* Whether the file belongs to data the page downloads after the start and has not yet got. */
EM_JS(int, t2d2web_ArquivoPendente, (const char* arquivo), {
    return Module.t2d2Pendente && Module.t2d2Pendente(UTF8ToString(arquivo)) ? 1 : 0;
});

/* Waits (the page running meanwhile) until such a file has arrived or its download has failed. */
EM_ASYNC_JS(void, t2d2web_EsperaChegada, (const char* arquivo), {
    await Module.t2d2Chegada(UTF8ToString(arquivo));
});

static void EsperaArquivo(const char* arquivo)
{
    if (t2d2web_ArquivoPendente(arquivo))
        t2d2web_EsperaChegada(arquivo);
}

extern "C" SDL_RWops* t2d2web_RWFromFile(const char* arquivo, const char* modo)
{
    if (!arquivo || !modo) {
        SDL_SetError("SDL_RWFromFile(): No file or no mode specified");
        return nullptr;
    }
    EsperaArquivo(arquivo);
    FILE* f = fopen(arquivo, modo);
    if (!f) {
        SDL_SetError("Couldn't open %s", arquivo);
        return nullptr;
    }
    SDL_RWops* rw = static_cast<SDL_RWops*>(calloc(1, sizeof(SDL_RWops)));
    if (!rw) {
        fclose(f);
        SDL_SetError("Out of memory");
        return nullptr;
    }
    rw->seek = Posiciona;
    rw->read = Le;
    rw->write = Escreve;
    rw->close = Fecha;
    rw->hidden.unknown.data1 = f;
    return rw;
}

/* ---- Surfaces in memory ------------------------------------------------------------------- */

extern "C" int t2d2web_ModoGL(void);
extern "C" void t2d2web_PoeNoCanvas(SDL_Surface* s, const Uint8* rgba);
extern "C" int t2d2web_TravaMemoria(SDL_Surface* s);
extern "C" int t2d2web_DestravaMemoria(SDL_Surface* s);
extern "C" SDL_Surface* t2d2web_CopiaMemoria(SDL_Surface* s);
extern "C" void t2d2web_AtualizaCanvas(SDL_Surface* s);
extern "C" void t2d2web_AtualizaUm(void);

namespace {

/* A channel of a pixel by its mask, widened to 8 bits; padrao when the mask is empty. */
Uint8 Canal(Uint32 pixel, Uint32 mascara, Uint8 padrao)
{
    if (!mascara)
        return padrao;
    int desloca = __builtin_ctz(mascara);
    Uint32 maximo = mascara >> desloca, v = (pixel & mascara) >> desloca;
    return Uint8(v * 255 / maximo);
}

Uint32 Monta(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    auto poe = [](Uint8 v, Uint32 mascara) -> Uint32 {
        if (!mascara)
            return 0;
        int desloca = __builtin_ctz(mascara);
        return (Uint32(v) * (mascara >> desloca) / 255) << desloca;
    };
    return poe(r, f->Rmask) | poe(g, f->Gmask) | poe(b, f->Bmask) | poe(a, f->Amask);
}

/* 32-bit surfaces other than the screen, with their pixels in memory: those the layer keeps. */
bool EmMemoria(const SDL_Surface* s)
{
    return s && s != SDL_GetVideoSurface() && s->pixels && s->format->BytesPerPixel == 4;
}

Uint32 Pixel(const SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

/* Shows the surface's memory on its canvas, which the emulation's blits draw from. */
void Espelha(SDL_Surface* s)
{
    Uint8* rgba = static_cast<Uint8*>(malloc(size_t(s->w) * size_t(s->h) * 4));
    if (!rgba)
        return;
    const SDL_PixelFormat* f = s->format;
    Uint8* p = rgba;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x, p += 4) {
            Uint32 v = Pixel(s, x, y);
            p[0] = Canal(v, f->Rmask, 0);
            p[1] = Canal(v, f->Gmask, 0);
            p[2] = Canal(v, f->Bmask, 0);
            p[3] = Canal(v, f->Amask, 255);
        }
    t2d2web_PoeNoCanvas(s, rgba);
    free(rgba);
}

}  // namespace

/* In OpenGL mode memory is the only copy of a surface's pixels: locking and unlocking have
 * nothing to move. */
extern "C" int t2d2web_LockSurface(SDL_Surface* s)
{
    if ((t2d2web_ModoGL() && s && s->pixels) || t2d2web_TravaMemoria(s))
        return 0;
    return SDL_LockSurface(s);
}

extern "C" void t2d2web_UnlockSurface(SDL_Surface* s)
{
    if (!t2d2web_ModoGL() && !t2d2web_DestravaMemoria(s))
        SDL_UnlockSurface(s);
}

/* A surface whose memory holds its pixels is copied from memory; others from their canvas, as
 * the emulation converts. */
extern "C" SDL_Surface* t2d2web_DisplayFormatAlpha(SDL_Surface* s)
{
    SDL_Surface* n = t2d2web_CopiaMemoria(s);
    if (n)
        return n;
    t2d2web_AtualizaCanvas(s);
    return SDL_DisplayFormatAlpha(s);
}

/* Converts from memory, channel by channel through both masks, as SDL does; the emulation
 * copies the source's canvas (absent in OpenGL mode) and leaves the copy's memory unwritten. */
extern "C" SDL_Surface* t2d2web_ConvertSurface(SDL_Surface* s, const SDL_PixelFormat* f,
                                               Uint32 flags)
{
    if (!EmMemoria(s) || !f || f->BytesPerPixel != 4)
        return SDL_ConvertSurface(s, const_cast<SDL_PixelFormat*>(f), flags);
    SDL_Surface* n = SDL_CreateRGBSurface(flags & ~SDL_HWSURFACE, s->w, s->h, 32, f->Rmask,
                                          f->Gmask, f->Bmask, f->Amask);
    if (!n || !n->pixels) {
        if (n)
            SDL_FreeSurface(n);
        return nullptr;
    }
    const SDL_PixelFormat* o = s->format;
    for (int y = 0; y < s->h; ++y) {
        Uint32* destino = reinterpret_cast<Uint32*>(static_cast<Uint8*>(n->pixels) + y * n->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = Pixel(s, x, y);
            destino[x] = Monta(n->format, Canal(v, o->Rmask, 0), Canal(v, o->Gmask, 0),
                               Canal(v, o->Bmask, 0), Canal(v, o->Amask, 255));
        }
    }
    Espelha(n);
    return n;
}

/* Fills memory with the pixel value as the surface's masks read it, and the canvas with the
 * same colour (the emulation reads every value as bytes R, G, B, A and draws on the canvas only). */
extern "C" int t2d2web_FillRect(SDL_Surface* s, SDL_Rect* r, Uint32 cor)
{
    if (!EmMemoria(s))
        return SDL_FillRect(s, r, cor);
    int x0 = r ? r->x : 0, y0 = r ? r->y : 0;
    int x1 = r ? x0 + r->w : s->w, y1 = r ? y0 + r->h : s->h;
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 > s->w ? s->w : x1;
    y1 = y1 > s->h ? s->h : y1;
    for (int y = y0; y < y1; ++y) {
        Uint32* linha = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x1; ++x)
            linha[x] = cor;
    }
    if (r) {
        r->x = Sint16(x0);
        r->y = Sint16(y0);
        r->w = Uint16(x1 > x0 ? x1 - x0 : 0);
        r->h = Uint16(y1 > y0 ? y1 - y0 : 0);
    }
    const SDL_PixelFormat* f = s->format;
    Uint32 rgba = Uint32(Canal(cor, f->Rmask, 0)) | Uint32(Canal(cor, f->Gmask, 0)) << 8 |
                  Uint32(Canal(cor, f->Bmask, 0)) << 16 | Uint32(Canal(cor, f->Amask, 255)) << 24;
    if (x1 > x0 && y1 > y0) {
        SDL_Rect canvas = {Sint16(x0), Sint16(y0), Uint16(x1 - x0), Uint16(y1 - y0)};
        SDL_FillRect(s, &canvas, rgba);
    }
    return 0;
}

/* Saves a 24-bit BMP, as SDL 1.2 saves a surface without a palette; the emulation throws. */
extern "C" int t2d2web_SaveBMP_RW(SDL_Surface* s, SDL_RWops* rw, int libera)
{
    bool ok = false;
    if (rw && EmMemoria(s)) {
        const int linha = (s->w * 3 + 3) & ~3;
        const Uint32 dados = Uint32(linha) * Uint32(s->h), total = 54 + dados;
        Uint8 cab[54] = {'B', 'M'};
        auto le32 = [&cab](int p, Uint32 v) {
            for (int i = 0; i < 4; ++i)
                cab[p + i] = Uint8(v >> (8 * i));
        };
        le32(2, total);
        le32(10, 54);
        le32(14, 40);
        le32(18, Uint32(s->w));
        le32(22, Uint32(s->h));
        cab[26] = 1;
        cab[28] = 24;
        le32(34, dados);
        le32(38, 2835);
        le32(42, 2835);
        Uint8* buf = static_cast<Uint8*>(calloc(1, size_t(linha)));
        ok = buf && SDL_RWwrite(rw, cab, 1, 54) == 54;
        const SDL_PixelFormat* f = s->format;
        for (int y = s->h - 1; ok && y >= 0; --y) {
            for (int x = 0; x < s->w; ++x) {
                Uint32 v = Pixel(s, x, y);
                buf[x * 3] = Canal(v, f->Bmask, 0);
                buf[x * 3 + 1] = Canal(v, f->Gmask, 0);
                buf[x * 3 + 2] = Canal(v, f->Rmask, 0);
            }
            ok = SDL_RWwrite(rw, buf, 1, linha) == size_t(linha);
        }
        free(buf);
    }
    if (!ok)
        SDL_SetError("Couldn't save the surface as a BMP");
    if (rw && libera)
        SDL_RWclose(rw);
    return ok ? 0 : -1;
}

/* Declared by SDL's headers, missing from the emulation. */
extern "C" int SDL_strcasecmp(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

/* The OpenGL emulation's immediate mode takes vertices as floats only, and draws neither
 * polygons nor quad strips; the drawing primitives send doubles and use both. A polygon is
 * convex by OpenGL's definition, so a fan over the same vertices covers it exactly, and a quad
 * strip's vertices in order make the same quads as a triangle strip. */
extern "C" void glVertex2d(GLdouble x, GLdouble y)
{
    glVertex2f(GLfloat(x), GLfloat(y));
}

extern "C" void t2d2web_glBegin(GLenum modo)
{
    glBegin(modo == GL_POLYGON ? GL_TRIANGLE_FAN : modo == GL_QUAD_STRIP ? GL_TRIANGLE_STRIP : modo);
}

extern "C" int t2d2web_IMG_isJPG(SDL_RWops* rw)
{
    return Comeca(rw, "\xFF\xD8", 2);
}

extern "C" int t2d2web_IMG_isPNG(SDL_RWops* rw)
{
    return Comeca(rw, "\x89PNG\r\n\x1A\n", 8);
}

/* ---- Pictures decoded by the page ---------------------------------------------------------- */

/* Waits (the page running meanwhile) for the page's decode of the file; 1 when its pixels are
 * ready for t2d2web_SuperficiePronta, 0 when the page has none for it. */
EM_ASYNC_JS(int, t2d2web_EsperaImagem, (const char* arquivo), {
    var r = Module.t2d2Decodificada ? await Module.t2d2Decodificada(UTF8ToString(arquivo)) : null;
    Module.t2d2Pronta = r;
    return r ? 1 : 0;
});

/* Lets the page run a task before the program goes on. */
EM_ASYNC_JS(void, t2d2web_Cede, (), {
    if (Module.t2d2Cede)
        await Module.t2d2Cede();
});

extern "C" SDL_Surface* t2d2web_SuperficiePronta(void);

extern "C" SDL_Surface* t2d2web_IMG_Load(const char* arquivo)
{
    if (arquivo)
        EsperaArquivo(arquivo);
    if (arquivo && t2d2web_EsperaImagem(arquivo)) {
        SDL_Surface* s = t2d2web_SuperficiePronta();
        /* The copy of a large picture and what the load does with it next (its conversion,
         * masks) would make one long task; the page gets a turn between them. */
        if (s && s->w * s->h >= 1024 * 1024)
            t2d2web_Cede();
        if (s)
            return s;
    }
    return IMG_Load(arquivo);
}

/* ---- Subsystems --------------------------------------------------------------------------- */

namespace {
bool sdlIniciada = false;
Uint32 subsistemasAtivos = 0;
}  // namespace

extern "C" void t2d2web_InstalaJoysticks(void);
extern "C" int t2d2web_MudancaHat(int* qual, int* valor);

extern "C" int t2d2web_InitSubSystem(Uint32 subsistemas)
{
    if (subsistemas & SDL_INIT_JOYSTICK)
        t2d2web_InstalaJoysticks();
    if (!sdlIniciada) {
        if (SDL_Init(subsistemas) < 0)
            return -1;
        sdlIniciada = true;
    }
    subsistemasAtivos |= subsistemas;
    return 0;
}

extern "C" int t2d2web_Init(Uint32 subsistemas)
{
    return t2d2web_InitSubSystem(subsistemas);
}

extern "C" void t2d2web_QuitSubSystem(Uint32 subsistemas)
{
    subsistemasAtivos &= ~subsistemas;
}

extern "C" Uint32 t2d2web_WasInit(Uint32 subsistemas)
{
    return subsistemasAtivos & (subsistemas ? subsistemas : ~Uint32(0));
}

extern "C" void t2d2web_Quit()
{
    subsistemasAtivos = 0;
}

/* ---- The program's end -------------------------------------------------------------------- */

int main(int argc, char** argv)
{
    int resultado = t2d2web_main(argc, argv);
    fflush(nullptr);
    EM_ASM({
        if (Module.onExit && !Module.t2d2Terminou) {
            Module.t2d2Terminou = true;
            Module.onExit($0);
        }
    }, resultado);
    return resultado;
}

/* ---- Events renumbered as SDL 1.2 numbers them --------------------------------------------- */

extern "C" int t2d2web_PollEvent(SDL_Event* evento)
{
    /* The pads' hat moves join the queue as the emulation's own events. */
    int qual = 0, valor = 0;
    while (evento && t2d2web_MudancaHat(&qual, &valor)) {
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = SDL_JOYHATMOTION;
        e.jhat.which = Uint8(qual);
        e.jhat.hat = 0;
        e.jhat.value = Uint8(valor);
        SDL_PushEvent(&e);
    }
    int ha = SDL_PollEvent(evento);
    if (!ha || !evento)
        return ha;
    static const struct {
        Uint32 emulacao, sdl12;
    } tipos[] = {
        {SDL_QUIT, 12},           {SDL_KEYDOWN, 2},        {SDL_KEYUP, 3},
        {SDL_MOUSEMOTION, 4},     {SDL_MOUSEBUTTONDOWN, 5}, {SDL_MOUSEBUTTONUP, 6},
        {SDL_JOYHATMOTION, 9},    {SDL_JOYBUTTONDOWN, 10},  {SDL_JOYBUTTONUP, 11},
    };
    Uint32 tipo = evento->type;
    /* Types the library does not handle pass as a number none of its cases use. */
    evento->type = 0xFFFF;
    for (const auto& t : tipos)
        if (t.emulacao == tipo)
            evento->type = t.sdl12;
    return ha;
}

/* ---- Pacing on the page's animation frames ---------------------------------------------- */

/* Waits for animation frames until ms have nearly passed (within a quarter of a 60 Hz frame):
 * a 60 fps program then waits exactly one display frame, a 30 fps one two. When the previous
 * frame also ended here, its period (the time since that wake-up plus ms) is counted from the
 * display frame that woke it (the animation frame's own time) rather than from when its
 * callback ran: a callback that a busy page ran some milliseconds late would otherwise push the
 * next deadline past the next display frame, and that frame would be skipped. */
EM_ASYNC_JS(void, t2d2web_EsperaQuadros, (double ms, int encadeado), {
    var agora = performance.now();
    var porQuadro = encadeado && Module.t2d2Vsync !== undefined;
    var fim = porQuadro ? Module.t2d2Vsync + (agora - Module.t2d2Despertar) + ms : agora + ms;
    var t;
    do {
        t = await new Promise(function(pronto) { requestAnimationFrame(pronto); });
    } while ((porQuadro ? t : performance.now()) < fim - 4);
    Module.t2d2Vsync = t;
    Module.t2d2Despertar = performance.now();
});

namespace {

/* Whether the frame that ended last slept here, and whether the one ending now may count its
 * period from that wake-up (a frame that overran slept nowhere, so its start is no display
 * frame). Set by the frame-end wrapper below. */
bool dormiuUltimo = false, encadeia = false;

void DormeAteQuadro(Uint32 ms)
{
    /* A lagging canvas is written while there is time to wait anyway. */
    t2d2web_AtualizaUm();
    t2d2web_EsperaQuadros(double(ms), encadeia ? 1 : 0);
    dormiuUltimo = true;
}

/* The frame clock is a plain table filled at compile time, before any constructor runs. */
struct PacingDaPagina {
    PacingDaPagina() { t2d2_relogio.dorme = DormeAteQuadro; }
} pacingDaPagina;

/* ---- Effect drawing on the software surface --------------------------------------------- */

/* The frame of the set, tinted by (r, g, b) as OpenGL's modulation does: a copy with alpha. */
SDL_Surface* Tingido(const T2D2_SpriteSet* s, const SDL_Rect& quadro, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* copia = SDL_CreateRGBSurface(SDL_SWSURFACE, quadro.w, quadro.h, 32, rmask, gmask,
                                              bmask, amask);
    if (!copia)
        return nullptr;
    SDL_LockSurface(s->imagem);
    SDL_LockSurface(copia);
    const SDL_PixelFormat* f = s->imagem->format;
    for (int y = 0; y < quadro.h; ++y) {
        const Uint32* origem = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->imagem->pixels) + (quadro.y + y) * s->imagem->pitch) +
            quadro.x;
        Uint8* destino = static_cast<Uint8*>(copia->pixels) + y * copia->pitch;
        for (int x = 0; x < quadro.w; ++x) {
            Uint8 pr, pg, pb, pa;
            SDL_GetRGBA(origem[x], const_cast<SDL_PixelFormat*>(f), &pr, &pg, &pb, &pa);
            destino[4 * x + 0] = Uint8((pr * r + 127) / 255);
            destino[4 * x + 1] = Uint8((pg * g + 127) / 255);
            destino[4 * x + 2] = Uint8((pb * b + 127) / 255);
            destino[4 * x + 3] = pa;
        }
    }
    SDL_UnlockSurface(copia);
    SDL_UnlockSurface(s->imagem);
    return copia;
}

/* Draws a frame stretched over an upright, unmirrored rectangle given by its four corners in
 * the order top left, bottom left, bottom right, top right, with the colour modulated by
 * (r, g, b) and the alpha scaled by a. Other quads (turned, mirrored) need a texture unit and
 * are refused, as the software back-end refuses every effect natively. */
bool EfeitoSoftware(unsigned id, unsigned indice, int* x, int* y, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 a)
{
    if (!x || !y || !screen)
        return false;
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s || !s->imagem || s->matrizX <= 0 || s->matrizY <= 0 ||
        indice >= unsigned(s->matrizX) * unsigned(s->matrizY))
        return false;
    if (x[0] != x[1] || x[2] != x[3] || y[0] != y[3] || y[1] != y[2] || x[2] <= x[0] ||
        y[1] <= y[0])
        return false;
    if (a == 0)
        return true;
    SDL_Rect quadro = {Sint16(s->spLargura * int(indice % unsigned(s->matrizX))),
                       Sint16(s->spAltura * int(indice / unsigned(s->matrizX))),
                       Uint16(s->spLargura), Uint16(s->spAltura)};
    /* Cut to the screen in wide arithmetic (SDL's rectangle is 16-bit), the source in step. */
    double ex = double(quadro.w) / (double(x[2]) - x[0]);
    double ey = double(quadro.h) / (double(y[1]) - y[0]);
    long long x0 = x[0] < 0 ? 0 : x[0], y0 = y[0] < 0 ? 0 : y[0];
    long long x1 = x[2] > screen->w ? screen->w : x[2], y1 = y[1] > screen->h ? screen->h : y[1];
    if (x1 <= x0 || y1 <= y0)
        return true;
    SDL_Rect origem = {Sint16(quadro.x + (x0 - x[0]) * ex), Sint16(quadro.y + (y0 - y[0]) * ey),
                       Uint16((x1 - x0) * ex + 0.5), Uint16((y1 - y0) * ey + 0.5)};
    SDL_Rect destino = {Sint16(x0), Sint16(y0), Uint16(x1 - x0), Uint16(y1 - y0)};
    if (origem.w == 0 || origem.h == 0)
        return true;

    SDL_Surface* fonte = s->imagem;
    SDL_Surface* tingido = nullptr;
    if (r != 255 || g != 255 || b != 255) {
        tingido = Tingido(s, quadro, r, g, b);
        if (!tingido)
            return false;
        origem.x = Sint16(origem.x - quadro.x);
        origem.y = Sint16(origem.y - quadro.y);
        fonte = tingido;
    }
    SDL_SetAlpha(fonte, SDL_SRCALPHA, a);
    SDL_UpperBlitScaled(fonte, &origem, screen, &destino);
    SDL_SetAlpha(fonte, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    if (tingido)
        SDL_FreeSurface(tingido);
    return true;
}

/* ---- Frame ends, told to the page ------------------------------------------------------- */

void (*sincronizaDoBackEnd)(Uint8 fps) = nullptr;

/* The page counts the frames, and a test or benchmark on it may watch each one end. */
void SincronizaContando(Uint8 fps)
{
    encadeia = dormiuUltimo;
    dormiuUltimo = false;
    sincronizaDoBackEnd(fps);
    EM_ASM({
        Module.t2d2NQuadros = (Module.t2d2NQuadros || 0) + 1;
        if (Module.t2d2Quadro)
            Module.t2d2Quadro(performance.now());
    });
}

void ContaQuadros()
{
    sincronizaDoBackEnd = T2D2_Sincroniza;
    T2D2_Sincroniza = SincronizaContando;
}

}  // namespace

/* ---- The back-ends' starts, completed ----------------------------------------------------- */

/* A page canvas keeps the first kind of context it gave out, and the emulation stays in OpenGL
 * mode once it entered it: the layer gives each start a canvas of its kind. */
extern "C" void t2d2web_PreparaCanvas(int opengl);

bool t2d2web_IniciaSoftware(unsigned largura, unsigned altura, int modoVideo,
                            const char* tituloJanela)
{
    t2d2web_PreparaCanvas(0);
    if (!T2D2SDL_Inicia(largura, altura, modoVideo, tituloJanela))
        return false;
    T2D2_DesenhaSpriteEfeito = EfeitoSoftware;
    ContaQuadros();
    return true;
}

bool t2d2web_IniciaOpenGL(unsigned largura, unsigned altura, int modoVideo,
                          const char* tituloJanela)
{
    t2d2web_PreparaCanvas(1);
    if (!T2D2GL_Inicia(largura, altura, modoVideo, tituloJanela))
        return false;
    ContaQuadros();
    return true;
}
