/*
 * Torvex2D 2 -- a small 2D game library on SDL 1.2.
 *
 * The core lives in t2d2/core/, the drawing back-ends in t2d2/render/opengl/ and
 * t2d2/render/software/, each module in the folder named after it beside them.
 *
 * The one header a library user includes. It declares the core (start, stop, the dispatched
 * drawing operations, pacing services) and pulls in the module headers beside it: input,
 * sprite sets, bitmasks and collision, fonts; in the newer library also joysticks and drawing
 * primitives.
 *
 * Handles are unsigned numbers: the position of an entry in its table plus one; 0 means none
 * or failure. Messages go to standard output as Latin-1 text.
 */
#ifndef TORVEX2D2_H
#define TORVEX2D2_H

#include <SDL/SDL.h>

/* ---- Core: start, stop and dispatch ---------------------------------------------------- */

enum {
    T2D2_JANELA = 0,          /* video mode: a window */
    T2D2_TELA_CHEIA = 1,      /* video mode: full screen */
    T2D2_DESENHO_PADRAO = 0,  /* render type: software back-end on SDL surfaces */
    T2D2_DESENHO_OPENGL = 1,  /* render type: OpenGL back-end */
    T2D2_FPS_PADRAO = 60,     /* the usual rate for T2D2_Sincroniza */
    T2D2_FPS_MINIMO = 1,      /* the lowest rate: 0 is taken as 1 */
    T2D2_FPS_MAXIMO = 255     /* the highest rate a Uint8 can ask for */
};

/* The dispatched operations: bound to one back-end by T2D2_Inicia, null before the first
 * successful start. Call them only while the library is started. */

/* Frees every font and sprite set (printing "Apagando os spritesets e fontes do sistema.") and
 * closes the video; does nothing when not started. Every handle given out before is invalid
 * afterwards, even if the same file is loaded again. */
extern void (*T2D2_Encerra)();
/* Ends a frame: runs the user hook, waits what is left of the frame period (1000/fps ms since
 * the previous call; fps 0 counts as 1), shows the frame and reads input into the key, mouse and
 * joystick tables. Call it once per frame, usually with T2D2_FPS_PADRAO. */
extern void (*T2D2_Sincroniza)(Uint8 fps);
/* Paints the whole screen in the clear colour. OpenGL: the stencil buffer is cleared too once a
 * clip area has been set; the depth buffer, which the library never uses, is cleared only at the
 * start, so a program drawing with a depth test of its own clears it itself. */
extern void (*T2D2_LimpaTela)();
/* Sets the clear colour used by T2D2_LimpaTela (8 bits per channel; black at start). */
extern void (*T2D2_TrocaCorLimpezaTela)(Uint8 r, Uint8 g, Uint8 b);
/* Restricts drawing to a rectangle of the screen (pixels, top left at (x, y), y down) until
 * T2D2_LiberaAreaDesenho. OpenGL does it with the stencil buffer, software with a clip rect. */
extern void (*T2D2_LimitaAreaDesenho)(int x, int y, int largura, int altura);
/* Lifts the clip rectangle. */
extern void (*T2D2_LiberaAreaDesenho)();
/* Loads an image file (any format SDL_image reads; opaque magenta is transparent) cut into
 * frames of largura x altura pixels (0 x 0: the whole picture is one frame), or adds a user to the
 * set loaded under the same name. Returns the handle, or 0 when the file cannot be loaded (the
 * line "A função T2D2_CarregaSPriteset falhou ao carregar o arquivo <name>. Erro: <reason>." is
 * printed). The library owns the pixels; give each successful load back with
 * T2D2_RemoveSpriteSet. */
extern unsigned (*T2D2_CarregaSpriteSet)(const char* arquivo, int largura, int altura);
/* Drops one user of a sprite set; the last one frees its pixels, texture and bitmasks, and the
 * handle may then be given to another file. Handle 0 or a free entry is ignored. */
extern void (*T2D2_RemoveSpriteSet)(unsigned id);
/* Draws frame indice (row by row from the top left, from 0) with its top-left corner at screen
 * pixel (x, y); false, drawing nothing, for handle 0, a free entry or a frame out of range. */
extern bool (*T2D2_DesenhaSprite)(unsigned id, unsigned indice, int x, int y);
/* Draws frame indice onto the quadrilateral of corners (x[0], y[0]) ... (x[3], y[3]) (top left,
 * top right, bottom right, bottom left of the frame), its colours multiplied by r, g, b / 255
 * and its opacity by a / 255. The arrays are read, not kept. False when refused. */
extern bool (*T2D2_DesenhaSpriteEfeito)(unsigned id, unsigned indice, int* x, int* y,
                                        Uint8 r, Uint8 g, Uint8 b, Uint8 a);
#ifdef T2D2_MACOS_BUILD
/* Draws a frame stretched to largura x altura pixels, centred on (x, y) (OpenGL back-end only:
 * the software back-end draws nothing and returns false). */
extern bool (*T2D2_DesenhaSpriteCentro)(unsigned id, unsigned indice, double x, double y,
                                        int largura, int altura);
/* The same with colour and opacity factors (OpenGL back-end only). */
extern bool (*T2D2_DesenhaSpriteCentroEfeito)(unsigned id, unsigned indice, double x, double y,
                                              int largura, int altura,
                                              Uint8 r, Uint8 g, Uint8 b, Uint8 a);
#endif

/* Starts the library: a largura x altura x 32 video surface, windowed or full screen
 * (T2D2_JANELA, T2D2_TELA_CHEIA), drawn by OpenGL (T2D2_DESENHO_OPENGL) or by the software
 * back-end (any other value), and binds the dispatched operations to that back-end. False when
 * SDL or the video mode cannot start, printing the line
 * "A Torvex2D 2 não conseguiu iniciar a SDL. Mensagem do sistema: <reason>".
 * Call T2D2_Encerra before starting again. */
bool T2D2_Inicia(unsigned largura, unsigned altura, int modoVideo, int tipoRender,
                 const char* tituloJanela);
/* Milliseconds since SDL started (wraps after about 49 days). */
Uint32 T2D2_TempoSistema();
/* Waits pausa milliseconds, at least; the whole program sleeps. */
void T2D2_Pausa(Uint32 pausa);
/* Sets the hook that every T2D2_Sincroniza calls first; null removes it. */
void T2D2_DefineSincronizaUsuario(void (*funcao)());
/* With the OpenGL back-end, sends the sprite draws it holds back in a batch to OpenGL now and
 * turns off the vertex and texture coordinate arrays it draws them with: a program making its
 * own OpenGL calls between the library's draws calls it first. */
void T2D2_EnviaDesenhos();
/* The handle of the sprite set loaded under apelido (the name passed to T2D2_CarregaSpriteSet,
 * compared byte for byte), or 0. Adds no user. */
unsigned T2D2_ProcuraSpriteSet(const char* apelido);
#ifdef T2D2_MACOS_BUILD
/* The video surface's size; false (nothing written) when the library is not started. */
bool T2D2_DimensoesTela(int* largura, int* altura);
#endif

#include "t2d2_input.h"
#include "t2d2_sprite.h"
#include "t2d2_collision.h"
#include "t2d2_font.h"
#ifdef T2D2_MACOS_BUILD
#include "t2d2_mapa.h"
#include "t2d2_ator.h"
#include "t2d2_joystick.h"
#include "t2d2_primitivas.h"
#endif

#endif
