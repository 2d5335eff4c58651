/*
 * Torvex2D 2 core: start and stop, back-end dispatch, the global tables and flags.
 *
 * Depends on SDL's video subsystem and on the two back-ends, whose start binds the dispatched
 * operation pointers. Owns the sprite-set and font tables (their contents are managed by the
 * sprite-set and font modules) and the library's state flags.
 */
#include "t2d2/t2d2_internal.h"

#include <cstdio>
#include <cstring>

/* The dispatched operations, in their binding order. */
void (*T2D2_Encerra)() = nullptr;
void (*T2D2_Sincroniza)(Uint8 fps) = nullptr;
void (*T2D2_LimpaTela)() = nullptr;
void (*T2D2_TrocaCorLimpezaTela)(Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2_LimitaAreaDesenho)(int x, int y, int largura, int altura) = nullptr;
void (*T2D2_LiberaAreaDesenho)() = nullptr;
unsigned (*T2D2_CarregaSpriteSet)(const char* arquivo, int largura, int altura) = nullptr;
void (*T2D2_RemoveSpriteSet)(unsigned id) = nullptr;
bool (*T2D2_DesenhaSprite)(unsigned id, unsigned indice, int x, int y) = nullptr;
bool (*T2D2_DesenhaSpriteEfeito)(unsigned id, unsigned indice, int* x, int* y, Uint8 r, Uint8 g,
                                 Uint8 b, Uint8 a) = nullptr;
#ifdef T2D2_MACOS_BUILD
bool (*T2D2_DesenhaSpriteCentro)(unsigned id, unsigned indice, double x, double y, int largura,
                                 int altura) = nullptr;
bool (*T2D2_DesenhaSpriteCentroEfeito)(unsigned id, unsigned indice, double x, double y,
                                       int largura, int altura, Uint8 r, Uint8 g, Uint8 b,
                                       Uint8 a) = nullptr;
#endif

bool inicializado = false;
SDL_Surface* screen = nullptr;
T2D2_SpriteSet sprites[T2D2_MAX_SPRITESETS];
T2D2_Fonte fontes[T2D2_MAX_FONTES];
bool c_shutdown = false;
/* 0 until the first start, so that primitives bound before any start take the software set. */
int render = T2D2_DESENHO_PADRAO;
void (*T2D2_SincronizaUsuario)() = nullptr;
T2D2_Relogio t2d2_relogio = {SDL_GetTicks, SDL_Delay};

bool T2D2_Inicia(unsigned largura, unsigned altura, int modoVideo, int tipoRender,
                 const char* tituloJanela)
{
    if (tipoRender == T2D2_DESENHO_OPENGL) {
        if (!T2D2GL_Inicia(largura, altura, modoVideo, tituloJanela))
            return false;
        render = T2D2_DESENHO_OPENGL;
        return true;
    }
    if (!T2D2SDL_Inicia(largura, altura, modoVideo, tituloJanela))
        return false;
    render = T2D2_DESENHO_PADRAO;
    return true;
}

Uint32 T2D2_TempoSistema()
{
    return SDL_GetTicks();
}

void T2D2_Pausa(Uint32 pausa)
{
    SDL_Delay(pausa);
}

void T2D2_DefineSincronizaUsuario(void (*funcao)())
{
    T2D2_SincronizaUsuario = funcao;
}

void T2D2_EnviaDesenhos()
{
    if (inicializado && render == T2D2_DESENHO_OPENGL)
        t2d2gl_DevolveArrays();
}

unsigned T2D2_ProcuraSpriteSet(const char* apelido)
{
    if (!apelido)
        return 0;
    for (unsigned i = 0; i < T2D2_MAX_SPRITESETS; ++i)
        if (strcmp(sprites[i].apelido, apelido) == 0)
            return i + 1;
    return 0;
}

T2D2_SpriteSet* t2d2_EntradaSprite(unsigned id)
{
    if (id == 0 || id > T2D2_MAX_SPRITESETS)
        return nullptr;
    return &sprites[id - 1];
}

#ifdef T2D2_MACOS_BUILD
bool T2D2_DimensoesTela(int* largura, int* altura)
{
    if (!inicializado || !screen)
        return false;
    if (largura)
        *largura = screen->w;
    if (altura)
        *altura = screen->h;
    return true;
}
#endif

void reset()
{
    for (T2D2_SpriteSet& s : sprites) {
        s.apelido[0] = '\0';
        s.imagem = nullptr;
        s.usuarios = 0;
        s.bmask = nullptr;
        s.textura = 0;
        s.texturaLigada = false;
    }
    for (T2D2_Fonte& f : fontes) {
        f.apelido[0] = '\0';
        f.idSpriteSet = 0;
        f.usuarios = 0;
    }
}

void t2d2_ApagaTabelas()
{
    c_shutdown = true;
    t2d2_EncerraAntecipacao();
    printf("Apagando os spritesets e fontes do sistema.\n");
#ifdef T2D2_MACOS_BUILD
    /* Maps and actor types hold handles of sets freed below. */
    t2d2m_EsqueceSpriteSets();
    t2d2a_EsqueceSpriteSets();
#endif
    for (unsigned id = 1; id <= T2D2_MAX_FONTES; ++id)
        T2D2_RemoveFonte(id);
    for (unsigned id = 1; id <= T2D2_MAX_SPRITESETS; ++id)
        T2D2_RemoveSpriteSet(id);
    printf("Encerrando a SDL.\n");
}

Sint32 t2d2_EsperaQuadro(Uint8 fps, Uint32* tempoAnterior)
{
    if (T2D2_SincronizaUsuario)
        T2D2_SincronizaUsuario();
    if (fps == 0)
        fps = 1;
    Uint32 agora = t2d2_relogio.agora();
    /* SDL's tick count starts again when the library is restarted: a previous frame end that
     * lies in the future would otherwise freeze the first frame for as long as the last run
     * lasted. Such a frame is treated like the first one of the program. */
    if (agora < *tempoAnterior)
        *tempoAnterior = 0;
    Sint32 espera = Sint32(1000 / fps) - Sint32(agora - *tempoAnterior);
    if (espera > 0)
        t2d2_relogio.dorme(Uint32(espera));
    *tempoAnterior = t2d2_relogio.agora();
    return espera;
}
