/*
 * Torvex2D 2 -- internals shared between the library's modules. Not installed.
 *
 * The global state of the library (tables, flags, the bound back-end), the back-ends' own
 * functions, the OpenGL state cache and the steps that both back-ends share.
 */
#ifndef T2D2_INTERNAL_H
#define T2D2_INTERNAL_H

#include "torvex2d2.h"

#include <SDL/SDL_opengl.h>

/* ---- Global state (torvex2d2.cpp, input.cpp) -------------------------------------------- */

extern bool inicializado;
extern SDL_Surface* screen;
extern T2D2_SpriteSet sprites[T2D2_MAX_SPRITESETS];
extern T2D2_Fonte fontes[T2D2_MAX_FONTES];
extern bool c_shutdown;
extern int render;
extern void (*T2D2_SincronizaUsuario)();

/* Empties the sprite-set and font tables without freeing anything. */
void reset();

/* The sprite-set entry of a handle, or null when the handle is 0 or past the table. The entry
 * may be free (imagem null). */
T2D2_SpriteSet* t2d2_EntradaSprite(unsigned id);

/* The shutdown steps shared by both back-ends, up to and including "Encerrando a SDL.". */
void t2d2_ApagaTabelas();

/* Frame pacing shared by both back-ends: runs the user hook, then waits so that 1000 / fps ms
 * (fps 0 taken as 1) pass between the ends of two waits; updates *tempoAnterior. Returns the
 * wait it computed (<= 0 means it did not sleep). */
Sint32 t2d2_EsperaQuadro(Uint8 fps, Uint32* tempoAnterior);

/* The clock that frame pacing reads and sleeps on: SDL's ticks and delay, unless a test puts a
 * scripted clock in their place so that its cases are exact. */
struct T2D2_Relogio {
    Uint32 (*agora)();
    void (*dorme)(Uint32 ms);
};
extern T2D2_Relogio t2d2_relogio;
#ifdef T2D2_MACOS_BUILD
/* ---- Joysticks (joystick.cpp), driven by T2D2_Entrada ----------------------------------- */

/* Clears the one-frame flags of the buttons of every joystick entry. */
void t2d2_LimpaBotoesJoysticks();
/* Applies a joystick button or hat event to its open entry; anything else is ignored. */
void t2d2_TrataEventoJoystick(const SDL_Event& e);
/* Called before each start brings up the joysticks: makes sure their presses are delivered
 * whether or not the window has the keyboard focus, as SDL 1.2 always did. */
void t2d2_JoysticksSemFoco();
#endif

#ifdef T2D2_MACOS_BUILD
/* ---- Tile maps and actors (mapa.cpp, ator.cpp), told of the library's shutdown ------------ */

/* The shutdown frees every sprite set, and a later start may hand the same handles to
 * unrelated sets: the maps forget their block sets (and stay loaded), the actor types are
 * unregistered (their sounds released as a removal does). Neither frees a set. */
void t2d2m_EsqueceSpriteSets();
void t2d2a_EsqueceSpriteSets();
#endif

#ifdef T2D2_MACOS_BUILD
/* ---- Drawing primitives (primitivas_gl.cpp, primitivas_sdl.cpp) ------------------------- */

/* Bind the nine primitive operations to the OpenGL set (point size 1) or the software set. */
void t2d2p_VinculaGL();
void t2d2p_VinculaSDL();
/* Seam for tests: when set, the OpenGL set also reports every vertex it sends, with the mode of
 * its glBegin. */
extern void (*t2d2p_GravaVertice)(GLenum modo, double x, double y);
#endif

/* ---- Shared sprite-set loading steps (sprites.cpp) --------------------------------------- */

/* Searches arquivo, and when it is loaded adds a user and returns its handle with *novo false.
 * Otherwise takes the first free entry, stores the name and decodes the file into imagem, and
 * returns the handle with *novo true; the back-end then completes the entry or calls
 * t2d2_DesfazCarga. Returns 0 (with the load-failure message where one is due) on failure. */
unsigned t2d2_ComecaCarga(const char* arquivo, bool* novo);
/* Removal's user count: takes one user away and returns true while others remain (never
 * during shutdown); otherwise zeroes the count and returns false, and the caller frees. */
bool t2d2_RetiraUsuario(T2D2_SpriteSet* s);
/* Undoes a started load, or finishes a removal: frees imagem and the bitmasks, empties the
 * entry. */
void t2d2_DesfazCarga(unsigned id);
/* Frees the frame bitmasks of an entry and nulls the vector. */
void t2d2_LiberaBitMasks(T2D2_SpriteSet* s);
#ifdef T2D2_MACOS_BUILD
/* Loads a sprite set from a picture already in memory (32-bit, bytes R, G, B, A) under the name
 * apelido, through the bound back-end; the picture is always taken over (freed when the name
 * was already loaded or the load fails). */
unsigned t2d2_CarregaSpriteSetSuperficie(const char* apelido, SDL_Surface* imagem, int largura,
                                         int altura);
#endif
/* Decodes a picture file as a load does; null (SDL's error set) when it cannot be read. Safe
 * on any thread: it touches nothing but the file and the surfaces it makes. */
SDL_Surface* t2d2_DecodificaArquivo(const char* arquivo);

/* ---- Decoding ahead (antecipa.cpp) -------------------------------------------------------- */

/* The decoded picture of arquivo: the one decoded ahead when it was asked for (waiting for it,
 * or decoding it here when the worker has not begun it), else decoded now. */
SDL_Surface* t2d2_DecodificaAntecipado(const char* arquivo);
/* Stops the worker and frees the pictures decoded ahead and never loaded. */
void t2d2_EncerraAntecipacao();
/* Where the loads' decoding time went on the loading thread, in seconds, for the start-up
 * benchmark: decoding its own pictures, decoding later ones while the worker had its picture
 * (counted again in esperando), and taking pictures from the worker (waits included). */
struct t2d2_TemposCarga {
    double decodificando, adiantando, esperando;
};
extern t2d2_TemposCarga t2d2_temposCarga;

/* ---- OpenGL back-end (torvex2d2_gl.cpp, sprites_gl.cpp) ---------------------------------- */

bool T2D2GL_Inicia(unsigned largura, unsigned altura, int modoVideo, const char* tituloJanela);
void T2D2GL_Encerra();
void T2D2GL_Sincroniza(Uint8 fps);
void T2D2GL_LimpaTela();
void T2D2GL_TrocaCorLimpezaTela(Uint8 r, Uint8 g, Uint8 b);
void T2D2GL_LimitaAreaDesenho(int x, int y, int largura, int altura);
void T2D2GL_LiberaAreaDesenho();
unsigned T2D2GL_CarregaSpriteSet(const char* arquivo, int largura, int altura);
void T2D2GL_RemoveSpriteSet(unsigned id);
bool T2D2GL_DesenhaSprite(unsigned id, unsigned indice, int x, int y);
bool T2D2GL_DesenhaSpriteEfeito(unsigned id, unsigned indice, int* x, int* y, Uint8 r, Uint8 g,
                                Uint8 b, Uint8 a);
#ifdef T2D2_MACOS_BUILD
bool T2D2GL_DesenhaSpriteCentro(unsigned id, unsigned indice, double x, double y, int largura,
                                int altura);
bool T2D2GL_DesenhaSpriteCentroEfeito(unsigned id, unsigned indice, double x, double y,
                                      int largura, int altura, Uint8 r, Uint8 g, Uint8 b,
                                      Uint8 a);
#endif

/* Whether drawing takes the savings that leave every pixel unchanged: nearest filtering for
 * frames drawn at their natural size at integer positions (clamped to the edge texels, which is
 * the same there), no blending for those of sets without a transparent pixel drawn fully opaque
 * (and, in large frames, for their fully opaque blocks, with their fully transparent blocks
 * skipped), the texture replacing rather than modulating the colour of draws in opaque white,
 * glClear for clears without a clip area, clearing neither the depth buffer nor a stencil no
 * clip area wrote. True unless a test switches it off to compare pixels. */
extern bool t2d2gl_economias;

/* The screen's size in *largura and *altura when the viewport and both matrices are still the
 * ones the start set (one unit a pixel, origin at the top left); false when a program changed
 * them, and nothing is known of what lands on screen. */
bool t2d2gl_TelaPropria(int* largura, int* altura);

/* Largest texture side OpenGL accepts, read at start. */
extern GLint maxtexsize;
/* Channel masks of the RGBA surfaces built for textures (bytes R, G, B, A in memory). */
extern Uint32 rmask, gmask, bmask, amask;

/* The OpenGL state cache: each call reaches OpenGL only when the wanted state differs. */
void alteraBlend(bool estado);
void setaTexturizacao(bool estado);
void setaTextura(GLuint text);
void modoBlend(GLenum origem, GLenum destino);
void modoWrapTextura(GLenum wTexturaS, GLenum wTexturaT);
void modoFiltragem(GLenum fMax, GLenum fMin);
/* The texture environment's mode (GL_MODULATE or GL_REPLACE). */
void modoAmbienteTextura(GLint modo);
/* Whether OpenGL has GL_CLAMP_TO_EDGE (1.2 or an extension), read at start. */
extern bool t2d2gl_bordaDaTextura;
/* Records that texture text was bound behind the cache's back and given wrap and filter (both
 * directions), as an upload does. */
void registraTextura(GLuint text, GLenum wrap, GLenum filtro);
/* Forgets every cached state, the textures' wrap and filter included (blending and texturing
 * switched off): called after textures were made, set or deleted behind the cache's back. */
void resetaGL();

/* The OpenGL state calls the cache functions above have made since the program started, by
 * kind; a test compares two readings to see which calls a draw cost. */
struct T2D2GL_ChamadasEstado {
    unsigned long blend;        /* glEnable / glDisable of GL_BLEND */
    unsigned long texturizacao; /* glEnable / glDisable of GL_TEXTURE_2D */
    unsigned long textura;      /* glBindTexture */
    unsigned long modoBlend;    /* glBlendFunc */
    unsigned long parametro;    /* glTexParameteri (wrap and filter) */
    unsigned long ambiente;     /* glTexEnvi of the texture environment's mode */
};
extern T2D2GL_ChamadasEstado t2d2gl_chamadas;

/* The batch of sprite quads (lote_gl.cpp). A quad is queued under the state the cache holds;
 * the cache sends the batch before it changes that state, and so must anything else that
 * draws, reads pixels or changes OpenGL state behind the cache: the back-end's clear, clip
 * area, swap, uploads, removals and shutdown, the primitives, and a program or test issuing its
 * own OpenGL calls between the library's draws. */
/* Queues a quad with corners (x[k], y[k]) top-left, top-right, bottom-right, bottom-left,
 * texture rectangle (u0, v0)-(u1, v1) and colour (r, g, b, a). */
void t2d2gl_Quad(const GLfloat* x, const GLfloat* y, GLfloat u0, GLfloat v0, GLfloat u1,
                 GLfloat v1, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
/* Sends the queued quads, if any, as one glDrawArrays. */
void t2d2gl_Descarrega();
/* Sends the queued quads and turns off the client arrays the batch leaves on between draws, so
 * that a program's own OpenGL calls find them as it left them. */
void t2d2gl_DevolveArrays();
/* Before a context is made: lets the driver's per-draw buffers stay in the C heap (glibc). */
void t2d2gl_PreparaMemoria();
/* Drops the queued quads unsent (the context they were meant for is gone). */
void t2d2gl_DescartaLote();
/* Quads a batch holds before it is sent anyway. */
extern const size_t t2d2gl_quadsPorLote;
/* False: every quad is sent at once, as if there were no batch (tests compare the two). */
extern bool t2d2gl_lotes;
/* glDrawArrays calls the batch has made since the program started. */
extern unsigned long t2d2gl_envios;

/* ---- Software back-end (torvex2d2_sdl.cpp) ------------------------------------------------ */

bool T2D2SDL_Inicia(unsigned largura, unsigned altura, int modoVideo, const char* tituloJanela);
void T2D2SDL_Encerra();
void T2D2SDL_Sincroniza(Uint8 fps);
void T2D2SDL_LimpaTela();
void T2D2SDL_TrocaCorLimpezaTela(Uint8 r, Uint8 g, Uint8 b);
void T2D2SDL_LimitaAreaDesenho(int x, int y, int largura, int altura);
void T2D2SDL_LiberaAreaDesenho();
unsigned T2D2SDL_CarregaSpriteSet(const char* arquivo, int largura, int altura);
void T2D2SDL_RemoveSpriteSet(unsigned id);
bool T2D2SDL_DesenhaSprite(unsigned identificador, unsigned indice, int x, int y);
bool T2D2SDL_DesenhaSpriteEfeito(unsigned identificador, unsigned indice, int* x, int* y, Uint8 r,
                                 Uint8 g, Uint8 b, Uint8 a);

#endif
