/*
 * Torvex2D 2 -- software back-end.
 *
 * Draws without OpenGL: sprite frames are blitted from SDL surfaces in the display's format
 * (with alpha) onto the video surface, which a page flip shows. Depends on the core (tables,
 * shared start/shutdown/pacing steps), the shared sprite-loading steps and the bitmasks.
 * Owns the clear colour and its own pacing clock.
 */
#include "t2d2/t2d2_internal.h"

#include <climits>
#include <cstdio>

/* ---- Messages (Latin-1) ---------------------------------------------------------------- */

static const char* const MSG_FALHA_SDL =
    "A Torvex2D 2 n\xE3o conseguiu iniciar a SDL. Mensagem do sistema: %s\n";
static const char* const MSG_INICIANDO = "Iniciando o modo de v\xED" "deo: %ix%ix32bpp\n";
static const char* const MSG_JANELA =
    "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em janela.\n";
static const char* const MSG_TELA_CHEIA =
    "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em tela cheia.\n";
static const char* const MSG_MODO_INVALIDO =
    "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo inv\xE1lido. Por seguran\xE7" "a, ser\xE1 "
    "utilizado um modo em janela.\n";
static const char* const MSG_VERIFICA =
    "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo requisitado.\n";
static const char* const MSG_NAO_SUPORTADO =
    "O modo de v\xED" "deo n\xE3o \xE9 suportado pelo hardware. Encerrando.";
static const char* const MSG_SUPORTADO =
    "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n";
static const char* const MSG_FALHA_MODO =
    "N\xE3o foi poss\xEDvel iniciar o modo de v\xED" "deo requisitado. Encerrando.";
static const char* const MSG_SUCESSO = "Modo de v\xED" "deo iniciado com sucesso!\n";
static const char* const MSG_ENCERROU = "Encerrou a SDL.\n";
static const char* const MSG_GRADE =
    "Erro ao carregar a imagem %s. A altura e largura da imagem deve ser m\xFAltiplos do tamanho "
    "do sprite.\n";
static const char* const MSG_CONVERSAO =
    "N\xE3o conseguiu criar a imagem tempor\xE1ria ao carregar os sprites do arquivo %s. "
    "Erro: %s.\n";
static const char* const MSG_BITMASKS =
    "N\xE3o conseguiu criar o vetor de bitmasks ao carregar os sprites do arquivo %s.\n";
static const char* const MSG_HANDLE_INVALIDO =
    "Erro ao tentar desenhar o spriteset %i. Este \xEDndice \xE9 inv\xE1lido.\n";

/* The clear colour as a pixel value of the video surface; black until a colour is chosen. */
static Uint32 clearColor = 0;

/* ---- Helpers ---------------------------------------------------------------------------- */

/* Intersects the span [*pos, *pos + *tam) with [0, limite), in wide arithmetic so that no
 * coordinate wraps; returns how far the start moved, or -1 when nothing is left. */
static long long RecortaFaixa(long long* pos, long long* tam, long long limite)
{
    long long inicio = *pos < 0 ? 0 : *pos;
    long long fim = *pos + *tam;
    if (fim > limite)
        fim = limite;
    if (*tam <= 0 || fim <= inicio)
        return -1;
    long long deslocou = inicio - *pos;
    *pos = inicio;
    *tam = fim - inicio;
    return deslocou;
}

/* Makes the opaque magenta pixels of a 32-bit surface with alpha fully transparent. */
static void MagentaTransparente(SDL_Surface* img)
{
    if (img->format->BytesPerPixel != 4)
        return;
    const Uint32 magenta = SDL_MapRGBA(img->format, 255, 0, 255, 255);
    const Uint32 transparente = SDL_MapRGBA(img->format, 255, 0, 255, 0);
    SDL_LockSurface(img);
    for (int y = 0; y < img->h; ++y) {
        Uint8* bytes = static_cast<Uint8*>(img->pixels) + y * img->pitch;
        Uint32* linha = reinterpret_cast<Uint32*>(bytes);
        for (int x = 0; x < img->w; ++x)
            if (linha[x] == magenta)
                linha[x] = transparente;
    }
    SDL_UnlockSurface(img);
}

#ifdef T2D2_MACOS_BUILD
/* The centred drawing operations exist only in the OpenGL back-end. */
static bool SemDesenhoCentro(unsigned, unsigned, double, double, int, int)
{
    return false;
}

static bool SemDesenhoCentroEfeito(unsigned, unsigned, double, double, int, int, Uint8, Uint8,
                                   Uint8, Uint8)
{
    return false;
}
#endif

/* ---- Start and shutdown ----------------------------------------------------------------- */

bool T2D2SDL_Inicia(unsigned largura, unsigned altura, int modoVideo, const char* tituloJanela)
{
    if (inicializado)
        return false;
    reset();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return false;
    c_shutdown = false;

#ifdef T2D2_MACOS_BUILD
    /* Only the video is ever quit again: quitting the joysticks would close the open ones,
     * which outlive a shutdown and a failed start. */
    const Uint32 subsistemas = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
    t2d2_JoysticksSemFoco();
#else
    const Uint32 subsistemas = SDL_INIT_VIDEO;
#endif
    if (SDL_InitSubSystem(subsistemas) < 0) {
        printf(MSG_FALHA_SDL, SDL_GetError());
        return false;
    }

    printf(MSG_INICIANDO, int(largura), int(altura));
    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (modoVideo == T2D2_JANELA) {
        printf("%s", MSG_JANELA);
    } else if (modoVideo == T2D2_TELA_CHEIA) {
        printf("%s", MSG_TELA_CHEIA);
        flags |= SDL_FULLSCREEN;
    } else {
        printf("%s", MSG_MODO_INVALIDO);
    }

    printf("%s", MSG_VERIFICA);
    /* SDL takes the size as int: a size past that range is no mode at all. */
    if (largura > INT_MAX || altura > INT_MAX ||
        SDL_VideoModeOK(int(largura), int(altura), 32, flags) == 0) {
        printf("%s", MSG_NAO_SUPORTADO);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    printf("%s", MSG_SUPORTADO);

    screen = SDL_SetVideoMode(int(largura), int(altura), 32, flags);
    if (!screen) {
        printf("%s", MSG_FALHA_MODO);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }

    printf("%s", MSG_SUCESSO);
    SDL_WM_SetCaption(tituloJanela ? tituloJanela : "", nullptr);
    SDL_ShowCursor(0);

    T2D2_Encerra = T2D2SDL_Encerra;
    T2D2_Sincroniza = T2D2SDL_Sincroniza;
    T2D2_LimpaTela = T2D2SDL_LimpaTela;
    T2D2_TrocaCorLimpezaTela = T2D2SDL_TrocaCorLimpezaTela;
    T2D2_LimitaAreaDesenho = T2D2SDL_LimitaAreaDesenho;
    T2D2_LiberaAreaDesenho = T2D2SDL_LiberaAreaDesenho;
    T2D2_CarregaSpriteSet = T2D2SDL_CarregaSpriteSet;
    T2D2_RemoveSpriteSet = T2D2SDL_RemoveSpriteSet;
    T2D2_DesenhaSprite = T2D2SDL_DesenhaSprite;
    T2D2_DesenhaSpriteEfeito = T2D2SDL_DesenhaSpriteEfeito;
#ifdef T2D2_MACOS_BUILD
    /* Left from an earlier OpenGL run they would reach a closed context. */
    T2D2_DesenhaSpriteCentro = SemDesenhoCentro;
    T2D2_DesenhaSpriteCentroEfeito = SemDesenhoCentroEfeito;
#endif

    inicializado = true;
    return true;
}

void T2D2SDL_Encerra()
{
    if (!inicializado)
        return;
    t2d2_ApagaTabelas();
    /* The video surface belongs to SDL, which frees it when the video subsystem quits. */
    screen = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    printf("%s", MSG_ENCERROU);
    inicializado = false;
}

/* ---- Frames, clearing, clip area -------------------------------------------------------- */

/* The operations stay bound after a shutdown, when there is no video surface: they then do
 * nothing rather than reach a freed one. */

void T2D2SDL_Sincroniza(Uint8 fps)
{
    static Uint32 tempoAnterior = 0;
    t2d2_EsperaQuadro(fps, &tempoAnterior);
    if (screen)
        SDL_Flip(screen);
    T2D2_Entrada();
}

void T2D2SDL_LimpaTela()
{
    /* SDL limits the fill to the clip rectangle. */
    if (screen)
        SDL_FillRect(screen, nullptr, clearColor);
}

void T2D2SDL_TrocaCorLimpezaTela(Uint8 r, Uint8 g, Uint8 b)
{
    if (screen)
        clearColor = SDL_MapRGB(screen->format, r, g, b);
}

void T2D2SDL_LimitaAreaDesenho(int x, int y, int largura, int altura)
{
    /* Cut to the screen first: SDL's rectangle holds 16-bit fields, which a far or negative
     * value would wrap into a different area. Nothing left means nothing can be drawn. */
    if (!screen)
        return;
    long long px = x, py = y, l = largura, a = altura;
    SDL_Rect r = {0, 0, 0, 0};
    if (RecortaFaixa(&px, &l, screen->w) >= 0 && RecortaFaixa(&py, &a, screen->h) >= 0) {
        r.x = Sint16(px);
        r.y = Sint16(py);
        r.w = Uint16(l);
        r.h = Uint16(a);
    }
    SDL_SetClipRect(screen, &r);
}

void T2D2SDL_LiberaAreaDesenho()
{
    if (screen)
        SDL_SetClipRect(screen, nullptr);
}

/* ---- Sprite sets ------------------------------------------------------------------------ */

unsigned T2D2SDL_CarregaSpriteSet(const char* arquivo, int largura, int altura)
{
    bool novo = false;
    unsigned id = t2d2_ComecaCarga(arquivo, &novo);
    if (id == 0 || !novo)
        return id;
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);

    if (largura < 1 || altura < 1) {
        s->spLargura = s->largura;
        s->spAltura = s->altura;
    } else {
        s->spLargura = largura;
        s->spAltura = altura;
    }
    if (s->largura % s->spLargura != 0 || s->altura % s->spAltura != 0) {
        printf(MSG_GRADE, arquivo);
        t2d2_DesfazCarga(id);
        return 0;
    }
    s->matrizX = s->largura / s->spLargura;
    s->matrizY = s->altura / s->spAltura;

    /* Magenta is made transparent after the conversion, not by a colour key before it: a key
     * would replace the file's own transparent colour, and in a palette without magenta SDL
     * maps the key to the nearest colour, which would vanish instead. */
    SDL_Surface* convertida = SDL_DisplayFormatAlpha(s->imagem);
    if (!convertida) {
        printf(MSG_CONVERSAO, arquivo, SDL_GetError());
        t2d2_DesfazCarga(id);
        return 0;
    }
    SDL_FreeSurface(s->imagem);
    s->imagem = convertida;
    MagentaTransparente(s->imagem);
    /* SDL carries per-pixel blending over only from a source that had it; an opaque file must
     * still blend its magenta away. */
    SDL_SetAlpha(s->imagem, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);

    s->bmask = T2D2_CriaVetorBitMasks(s->imagem, s->spLargura, s->spAltura, s->largura, s->altura);
    if (!s->bmask) {
        printf(MSG_BITMASKS, arquivo);
        t2d2_DesfazCarga(id);
        return 0;
    }
    T2D2_PreencheVetorBitMasks(s->imagem, s->spLargura, s->spAltura, s->largura, s->altura,
                               s->bmask);
    s->usuarios = 1;
    return id;
}

void T2D2SDL_RemoveSpriteSet(unsigned id)
{
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s || t2d2_RetiraUsuario(s))
        return;
    t2d2_DesfazCarga(id);
}

/* ---- Drawing ---------------------------------------------------------------------------- */

bool T2D2SDL_DesenhaSprite(unsigned identificador, unsigned indice, int x, int y)
{
    T2D2_SpriteSet* s = t2d2_EntradaSprite(identificador);
    if (!s) {
        printf(MSG_HANDLE_INVALIDO, int(identificador));
        return false;
    }
    if (!s->imagem || !screen)
        return false;
    /* A frame past the last one is not refused, but its source position would wrap in SDL's
     * 16-bit rectangle and land on some other frame: it draws nothing. */
    if (indice >= unsigned(s->matrizX) * unsigned(s->matrizY))
        return true;

    long long sx = (long long)s->spLargura * (indice % unsigned(s->matrizX));
    long long sy = (long long)s->spAltura * (indice / unsigned(s->matrizX));
    long long dx = x, dy = y, l = s->spLargura, a = s->spAltura;
    /* Cut the frame to the screen here, where coordinates are still wide; what reaches SDL then
     * fits its 16-bit rectangle. A frame entirely off screen draws nothing and is not an error. */
    long long cx = RecortaFaixa(&dx, &l, screen->w);
    long long cy = cx < 0 ? -1 : RecortaFaixa(&dy, &a, screen->h);
    if (cx < 0 || cy < 0)
        return true;
    if (sx + cx > SHRT_MAX || sy + cy > SHRT_MAX)
        return false;
    SDL_Rect origem = {Sint16(sx + cx), Sint16(sy + cy), Uint16(l), Uint16(a)};
    SDL_Rect destino = {Sint16(dx), Sint16(dy), Uint16(l), Uint16(a)};
    SDL_BlitSurface(s->imagem, &origem, screen, &destino);
    return true;
}

bool T2D2SDL_DesenhaSpriteEfeito(unsigned, unsigned, int*, int*, Uint8, Uint8, Uint8, Uint8)
{
    return false;
}
