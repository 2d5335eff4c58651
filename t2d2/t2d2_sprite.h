/*
 * Torvex2D 2 -- sprite sets.
 *
 * Lives in t2d2/sprites/ (loading steps, decoding ahead); each back-end's part in t2d2/render/.
 *
 * A sprite set is one image file cut into a grid of equal frames, numbered row by row from the
 * top left. Sets are loaded once per file name and shared (user counts); each carries one
 * collision bitmask per frame and, under OpenGL, one texture. Loading, removal and drawing are
 * the dispatched operations declared in torvex2d2.h.
 */
#ifndef T2D2_SPRITE_H
#define T2D2_SPRITE_H

#include <SDL/SDL.h>
#include <SDL/SDL_opengl.h>

struct T2D2_BitMask;

/* Longest name a table entry holds, its terminating NUL included. */
enum { T2D2_TAMANHO_APELIDO = 2048 };

/* Number of entries of the sprite-set table. */
enum { T2D2_MAX_SPRITESETS = 1024 };

/* One entry of the sprite-set table; in use exactly when imagem is not null. */
struct T2D2_SpriteSet {
    unsigned int usuarios;             /* loads not yet matched by a removal */
    char apelido[T2D2_TAMANHO_APELIDO]; /* the file path it was loaded under */
    int largura;                       /* image width in pixels */
    int altura;                        /* image height in pixels */
    int spLargura;                     /* frame width */
    int spAltura;                      /* frame height */
    int matrizX;                       /* frames per row */
    int matrizY;                       /* rows of frames */
    SDL_Surface* imagem;               /* the set's pixels */
    GLuint textura;                    /* OpenGL texture, 0 when none */
    bool texturaLigada;                /* a texture was created */
    int larguraTextura;                /* texture width (OpenGL back-end) */
    int alturaTextura;                 /* texture height (OpenGL back-end) */
    T2D2_BitMask** bmask;              /* matrizX * matrizY frame bitmasks, in frame order */
};

/* Asks for arquivo to be decoded ahead on a second thread, for a T2D2_CarregaSpriteSet of the
 * same name to come; names are decoded in the order asked, also before T2D2_Inicia (while the
 * library starts). T2D2_Encerra or the exit drops what was not loaded. False when the name
 * is null or too long. */
bool T2D2_AntecipaSpriteSet(const char* arquivo);

/* Whether arquivo is at hand for a load: false while it is asked ahead and not yet decoded
 * (natively by the second thread, in the browser by the page) or, in the browser, still being
 * downloaded after the start; true for a name not asked for. Lets a program keep drawing (a menu)
 * and load a file once it is at hand, where a load would wait for it. */
bool T2D2_ArquivoPronto(const char* arquivo);

/* Turns the opaque magenta pixels (255, 0, 255) of a 32-bit surface into transparent black;
 * other depths and null are left alone. */
void MagentaParaPontoTransparente(SDL_Surface* surface);

#ifdef T2D2_MACOS_BUILD
/* The frame size of a loaded set; false for handle 0 (with a message) or a free entry. */
bool T2D2_DimensoesSprite(unsigned id, int* largura, int* altura);
#endif

#endif
