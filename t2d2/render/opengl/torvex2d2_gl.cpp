/*
 * Torvex2D 2 OpenGL back-end: video start and shutdown, frame pacing, clearing, the clip area
 * (stencil buffer) and the cache of OpenGL state that every draw call goes through.
 *
 * Depends on SDL's OpenGL video mode and OpenGL 1.1. Owns the clear colour, the state cache and
 * the texture limit; sprite sets are loaded and drawn in sprites_gl.cpp, their quads batched in
 * lote_gl.cpp, which every change of state made here sends first.
 */
#include "t2d2/t2d2_internal.h"

#include <climits>
#include <cstdio>
#include <cstring>

/* Log lines of this back-end, Latin-1. */
#define MSG_SDL_FALHOU "A Torvex2D 2 n\xE3o conseguiu iniciar a SDL. Mensagem do sistema: %s\n"
#define MSG_INICIANDO "Iniciando o modo de v\xED" "deo (OpenGL): %ix%ix32bpp\n"
#define MSG_JANELA "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em janela.\n"
#define MSG_TELA_CHEIA "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em tela cheia.\n"
#define MSG_MODO_INVALIDO                                                                        \
    "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo inv\xE1lido. Por seguran\xE7" "a, ser\xE1 "  \
    "utilizado um modo em janela.\n"
#define MSG_VERIFICA                                                                             \
    "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo requisitado.\n"
#define MSG_NAO_SUPORTADO "O modo de v\xED" "deo n\xE3o \xE9 suportado pelo hardware. Encerrando."
#define MSG_SUPORTADO "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n"
#define MSG_FALHOU_MODO "N\xE3o foi poss\xEDvel iniciar o modo de v\xED" "deo requisitado. Encerrando."
#define MSG_DOUBLE_BUFFER "A aplica\xE7\xE3o est\xE1 utilizando double buffer como esperado.\n"
#define MSG_SEM_DOUBLE_BUFFER                                                                    \
    "ATEN\xC7\xC3O: a aplica\xE7\xE3o n\xE3o est\xE1 usando double buffer. Para melhores "        \
    "resultados, utilize um hardware que o suporte.\n"
#define MSG_SUCESSO "Modo de v\xED" "deo iniciado com sucesso!\n"
#define MSG_MAX_TEXTURA "O tamanho m\xE1ximo de textura suportado \xE9 de %ix%i pixels.\n"
#define MSG_ENCERROU "Encerrou a SDL+OpenGL"

static Uint8 limpaR, limpaG, limpaB, limpaA;
static bool faz_blend;
static bool texturiza;
static GLuint textura;
static GLenum blendOrigem, blendDestino;
/* The texture environment's mode; -1 when not known. */
static GLint ambiente = -1;
/* Set by T2D2GL_LimitaAreaDesenho until T2D2GL_LiberaAreaDesenho. */
static bool recorteAtivo;
/* Whether a clip area has written the stencil buffer since the last clear of it. */
static bool estencilEscrito;
GLint maxtexsize;
bool t2d2gl_bordaDaTextura;
bool t2d2gl_economias = true;
Uint32 rmask = 0x000000FF, gmask = 0x0000FF00, bmask = 0x00FF0000, amask = 0xFF000000;

T2D2GL_ChamadasEstado t2d2gl_chamadas;

/* A GLenum cache entry holding this has recorded no state yet. */
static const GLenum SEM_ESTADO = 0xFFFFFFFF;

/* Wrap and filter belong to each texture object, not to the context, so they are cached per
 * texture name: a draw that switches sets then costs one bind, and a filter set for one set is
 * never taken for another's. Names past the table are remembered only while bound. */
struct EstadoTextura {
    GLenum wrapS, wrapT, filtroMax, filtroMin;
};
static const EstadoTextura TEXTURA_DESCONHECIDA = {SEM_ESTADO, SEM_ESTADO, SEM_ESTADO, SEM_ESTADO};
static const GLuint NOMES_LEMBRADOS = 4096;
static EstadoTextura porTextura[NOMES_LEMBRADOS];
static EstadoTextura avulsa = TEXTURA_DESCONHECIDA;
/* The entry of the bound texture. */
static EstadoTextura* ligada = &avulsa;

void alteraBlend(bool estado)
{
    if (faz_blend == estado)
        return;
    t2d2gl_Descarrega();
    ++t2d2gl_chamadas.blend;
    if (estado)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    faz_blend = estado;
}

void setaTexturizacao(bool estado)
{
    if (texturiza == estado)
        return;
    t2d2gl_Descarrega();
    ++t2d2gl_chamadas.texturizacao;
    if (estado)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    texturiza = estado;
}

void setaTextura(GLuint text)
{
    if (textura == text)
        return;
    t2d2gl_Descarrega();
    ++t2d2gl_chamadas.textura;
    glBindTexture(GL_TEXTURE_2D, text);
    textura = text;
    if (text < NOMES_LEMBRADOS) {
        ligada = &porTextura[text];
    } else {
        avulsa = TEXTURA_DESCONHECIDA;
        ligada = &avulsa;
    }
}

void modoBlend(GLenum origem, GLenum destino)
{
    if (blendOrigem == origem && blendDestino == destino)
        return;
    t2d2gl_Descarrega();
    ++t2d2gl_chamadas.modoBlend;
    glBlendFunc(origem, destino);
    blendOrigem = origem;
    blendDestino = destino;
}

void modoWrapTextura(GLenum wTexturaS, GLenum wTexturaT)
{
    if (ligada->wrapS == wTexturaS && ligada->wrapT == wTexturaT)
        return;
    t2d2gl_Descarrega();
    t2d2gl_chamadas.parametro += 2;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wTexturaS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wTexturaT));
    ligada->wrapS = wTexturaS;
    ligada->wrapT = wTexturaT;
}

void modoAmbienteTextura(GLint modo)
{
    if (ambiente == modo)
        return;
    t2d2gl_Descarrega();
    ++t2d2gl_chamadas.ambiente;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modo);
    ambiente = modo;
}

void modoFiltragem(GLenum fMax, GLenum fMin)
{
    if (ligada->filtroMax == fMax && ligada->filtroMin == fMin)
        return;
    t2d2gl_Descarrega();
    t2d2gl_chamadas.parametro += 2;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(fMin));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(fMax));
    ligada->filtroMax = fMax;
    ligada->filtroMin = fMin;
}

/* Forgets the context's state, switching blending and texturing off; what each texture holds
 * is kept. */
static void EsqueceContexto()
{
    t2d2gl_Descarrega();
    faz_blend = false;
    glDisable(GL_BLEND);
    texturiza = false;
    glDisable(GL_TEXTURE_2D);
    ++t2d2gl_chamadas.blend;
    ++t2d2gl_chamadas.texturizacao;
    textura = 0;
    avulsa = TEXTURA_DESCONHECIDA;
    ligada = &avulsa;
    blendOrigem = blendDestino = SEM_ESTADO;
    ambiente = -1;
}

void registraTextura(GLuint text, GLenum wrap, GLenum filtro)
{
    t2d2gl_Descarrega();
    textura = text;
    if (text < NOMES_LEMBRADOS) {
        ligada = &porTextura[text];
    } else {
        ligada = &avulsa;
    }
    *ligada = {wrap, wrap, filtro, filtro};
}

void resetaGL()
{
    EsqueceContexto();
    for (EstadoTextura& e : porTextura)
        e = TEXTURA_DESCONHECIDA;
}

/* The viewport and projection the start set, to recognise them later. */
static GLint vistaPropria[4];
static GLfloat projecaoPropria[16];

bool t2d2gl_TelaPropria(int* largura, int* altura)
{
    static const GLfloat identidade[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLint vista[4];
    GLfloat projecao[16], modelo[16];
    glGetIntegerv(GL_VIEWPORT, vista);
    glGetFloatv(GL_PROJECTION_MATRIX, projecao);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelo);
    if (memcmp(vista, vistaPropria, sizeof vista) != 0 ||
        memcmp(projecao, projecaoPropria, sizeof projecao) != 0 ||
        memcmp(modelo, identidade, sizeof modelo) != 0)
        return false;
    *largura = vista[2];
    *altura = vista[3];
    return true;
}

/* Whether the context has GL_CLAMP_TO_EDGE: OpenGL 1.2 or later, or an extension that adds it. */
static bool TemBordaDaTextura()
{
    const char* versao = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int maior = 0, menor = 0;
    if (versao && sscanf(versao, "%d.%d", &maior, &menor) == 2 &&
        (maior > 1 || (maior == 1 && menor >= 2)))
        return true;
    const char* extensoes = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensoes && (strstr(extensoes, "GL_EXT_texture_edge_clamp") ||
                         strstr(extensoes, "GL_SGIS_texture_edge_clamp"));
}

static void ConfiguraGL(unsigned largura, unsigned altura)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, GLsizei(largura), GLsizei(altura));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, largura, altura, 0, -1, 1);
    glGetIntegerv(GL_VIEWPORT, vistaPropria);
    glGetFloatv(GL_PROJECTION_MATRIX, projecaoPropria);
    glClearColor(0, 0, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    resetaGL();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glLoadIdentity();
    SDL_GL_SwapBuffers();
}

static void Vincula()
{
    T2D2_Encerra = T2D2GL_Encerra;
    T2D2_Sincroniza = T2D2GL_Sincroniza;
    T2D2_LimpaTela = T2D2GL_LimpaTela;
    T2D2_TrocaCorLimpezaTela = T2D2GL_TrocaCorLimpezaTela;
    T2D2_LimitaAreaDesenho = T2D2GL_LimitaAreaDesenho;
    T2D2_LiberaAreaDesenho = T2D2GL_LiberaAreaDesenho;
    T2D2_CarregaSpriteSet = T2D2GL_CarregaSpriteSet;
    T2D2_RemoveSpriteSet = T2D2GL_RemoveSpriteSet;
    T2D2_DesenhaSprite = T2D2GL_DesenhaSprite;
    T2D2_DesenhaSpriteEfeito = T2D2GL_DesenhaSpriteEfeito;
#ifdef T2D2_MACOS_BUILD
    T2D2_DesenhaSpriteCentro = T2D2GL_DesenhaSpriteCentro;
    T2D2_DesenhaSpriteCentroEfeito = T2D2GL_DesenhaSpriteCentroEfeito;
#endif
}

#ifdef T2D2_MACOS_BUILD
/* Only the video is ever quit again: quitting the joysticks would close the open ones, which
 * outlive a shutdown and a failed start. */
static const Uint32 SUBSISTEMAS = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
#else
static const Uint32 SUBSISTEMAS = SDL_INIT_VIDEO;
#endif

bool T2D2GL_Inicia(unsigned largura, unsigned altura, int modoVideo, const char* tituloJanela)
{
    if (inicializado)
        return false;
    reset();
    c_shutdown = false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return false;
#ifdef T2D2_MACOS_BUILD
    t2d2_JoysticksSemFoco();
#endif
    if (SDL_InitSubSystem(SUBSISTEMAS) < 0) {
        printf(MSG_SDL_FALHOU, SDL_GetError());
        return false;
    }
    printf(MSG_INICIANDO, int(largura), int(altura));

    Uint32 flags = SDL_OPENGL;
    if (modoVideo == T2D2_JANELA) {
        printf(MSG_JANELA);
    } else if (modoVideo == T2D2_TELA_CHEIA) {
        printf(MSG_TELA_CHEIA);
        flags |= SDL_FULLSCREEN;
    } else {
        printf(MSG_MODO_INVALIDO);
    }
    printf(MSG_VERIFICA);
    /* SDL takes the size as int: a size past that range is no mode at all. */
    if (largura > INT_MAX || altura > INT_MAX ||
        !SDL_VideoModeOK(int(largura), int(altura), 32, flags)) {
        printf(MSG_NAO_SUPORTADO);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    printf(MSG_SUPORTADO);

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    /* Without stencil bits the clip area would not clip at all. */
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);

    t2d2gl_DescartaLote();
    t2d2gl_PreparaMemoria();
    screen = SDL_SetVideoMode(int(largura), int(altura), 32, flags);
    if (!screen) {
        printf(MSG_FALHOU_MODO);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    printf(doubleBuffer ? MSG_DOUBLE_BUFFER : MSG_SEM_DOUBLE_BUFFER);
    printf(MSG_SUCESSO);
    SDL_WM_SetCaption(tituloJanela, nullptr);

    ConfiguraGL(largura, altura);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxtexsize);
    t2d2gl_bordaDaTextura = TemBordaDaTextura();
    printf(MSG_MAX_TEXTURA, int(maxtexsize), int(maxtexsize));

    limpaR = limpaG = limpaB = limpaA = 0;
    recorteAtivo = false;
    estencilEscrito = false;
    SDL_ShowCursor(0);
    Vincula();
    inicializado = true;
    return true;
}

void T2D2GL_Encerra()
{
    if (!inicializado)
        return;
    t2d2gl_Descarrega();
    t2d2_ApagaTabelas();
    /* The video surface belongs to SDL, which frees it when the video subsystem quits. */
    screen = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    printf(MSG_ENCERROU);
    inicializado = false;
}

void T2D2GL_Sincroniza(Uint8 fps)
{
    static Uint32 tempoAnterior = 0;
    /* Before the user's hook, which may read the frame. */
    t2d2gl_Descarrega();
    t2d2_EsperaQuadro(fps, &tempoAnterior);
    SDL_GL_SwapBuffers();
    T2D2_Entrada();
}

void T2D2GL_LimpaTela()
{
    t2d2gl_Descarrega();
    /* Without a clip area the quad below would cover every pixel with the clear colour, which
     * a clear writes far more cheaply on a software rasteriser. With one, the wiped stencil
     * keeps the quad from drawing at all. The clear colour is put back at once, so OpenGL's
     * own stays (0, 0, 0, 0). */
    const bool porClear = t2d2gl_economias && !recorteAtivo;
    if (porClear)
        glClearColor(limpaR / 255.0f, limpaG / 255.0f, limpaB / 255.0f, 1.0f);
    /* The library never enables the depth test, so it never writes depth; and the stencil
     * holds a clip area's rectangle only once one was set. Clearing them costs as much as a
     * full-screen fill on a software rasteriser, for nothing that can show: skipped then. */
    GLbitfield buffers = GL_COLOR_BUFFER_BIT;
    if (!t2d2gl_economias)
        buffers |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    else if (estencilEscrito || recorteAtivo)
        buffers |= GL_STENCIL_BUFFER_BIT;
    estencilEscrito = false;
    glClear(buffers);
    if (porClear)
        glClearColor(0, 0, 0, 0);
    /* A frame leaves the textures as the library set them: only the context is forgotten. */
    EsqueceContexto();
    glLoadIdentity();
    setaTexturizacao(false);
    if (porClear)
        return;
    int w = screen ? screen->w : 0;
    int h = screen ? screen->h : 0;
    glColor4ub(limpaR, limpaG, limpaB, 255);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(w, 0);
    glVertex2i(w, h);
    glVertex2i(0, h);
    glEnd();
}

void T2D2GL_TrocaCorLimpezaTela(Uint8 r, Uint8 g, Uint8 b)
{
    limpaR = r;
    limpaG = g;
    limpaB = b;
}

/* An edge of the clip rectangle, summed in 64 bits and held to the screen: an int sum near the
 * limits would wrap to the far side and the rectangle would cover the screen. */
static float BordaTela(long long v, int limite)
{
    return float(v < 0 ? 0 : v > limite ? limite : v);
}

void T2D2GL_LimitaAreaDesenho(int x, int y, int largura, int altura)
{
    t2d2gl_Descarrega();
    recorteAtivo = true;
    estencilEscrito = true;
    const int w = screen ? screen->w : INT_MAX, h = screen ? screen->h : INT_MAX;
    const float esquerda = BordaTela(x, w), direita = BordaTela((long long)x + largura, w);
    const float topo = BordaTela(y, h), base = BordaTela((long long)y + altura, h);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    setaTexturizacao(false);
    alteraBlend(false);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_QUADS);
    glVertex2f(esquerda, topo);
    glVertex2f(direita, topo);
    glVertex2f(direita, base);
    glVertex2f(esquerda, base);
    glEnd();
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void T2D2GL_LiberaAreaDesenho()
{
    t2d2gl_Descarrega();
    recorteAtivo = false;
    glDisable(GL_STENCIL_TEST);
}
