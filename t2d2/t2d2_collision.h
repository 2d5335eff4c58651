/*
 * Torvex2D 2 -- bitmasks and collision.
 *
 * Lives in t2d2/sprites/bitmask.cpp.
 *
 * One bit per pixel, 1 = solid; pixel (x, y) is bit 0x80000000 >> (x % 32) of
 * mask[y * ldwords + x / 32]. Frames are compared 32 pixels at a time.
 */
#ifndef T2D2_COLLISION_H
#define T2D2_COLLISION_H

#include <SDL/SDL.h>

/* A collision mask, one bit per pixel; made by the library for every sprite frame. */
struct T2D2_BitMask {
    int largura;   /* width in pixels */
    int altura;    /* height in pixels */
    int ldwords;   /* 32-bit words per row */
    Uint32* mask;  /* altura * ldwords words, row after row */
};

/* A new bitmask of largura x altura with uninitialised bits; null when out of memory. The
 * caller owns it and frees it with T2D2_RemoveBitMask. */
T2D2_BitMask* T2D2_CriaBitMask(int largura, int altura);
/* Frees a bitmask and its words; null is ignored. */
void T2D2_RemoveBitMask(T2D2_BitMask* bmask);
/* A vector of (limagem/spx) * (aimagem/spy) new frame bitmasks, in frame order, filled from the
 * image; null on failure. The caller owns the vector and each mask. */
T2D2_BitMask** T2D2_CriaVetorBitMasks(SDL_Surface* imagem, int spx, int spy, int limagem,
                                      int aimagem);
/* Sets (val != 0) or clears a pixel's bit; outside the mask nothing changes. */
void T2D2_SetBit(T2D2_BitMask* bmask, int x, int y, int val);
/* A pixel's bit; false outside the mask. */
bool T2D2_GetBit(T2D2_BitMask* bmask, int x, int y);
/* Whether a surface pixel counts as transparent: opaque magenta, or alpha byte 0. */
bool PontoTransparente(SDL_Surface* surface, int x, int y);
/* Fills a vector of frame bitmasks from the image's pixels. */
void T2D2_PreencheVetorBitMasks(SDL_Surface* imagem, int spx, int spy, int limagem, int aimagem,
                                T2D2_BitMask** bmask);
/* -1 when b, with its top-left corner at (offx, offy) relative to a's, overlaps a solid pixel
 * of a with a solid pixel; 0 otherwise. */
int T2D2_SobrepoeBitMasks(T2D2_BitMask* a, T2D2_BitMask* b, int offx, int offy);
/* Whether two boxes (top left x, y, width l, height a, in pixels) meet. Inclusive: a box that
 * starts exactly where the other ends (offset equal to the width) still meets it. */
bool T2D2_ColidiuQuadrados(int x1b, int y1b, int l1b, int a1b, int x2b, int y2b, int l2b,
                           int a2b);
/* Pixel test of two frames drawn with their top-left corners at (x1, y1) and (x2, y2). */
bool T2D2_ColidiuSprites(unsigned id1, unsigned indice1, int x1, int y1, unsigned id2,
                         unsigned indice2, int x2, int y2);
/* The same, after the boxes (offsets from each frame's corner, and sizes) have met. */
bool T2D2_ColidiuSprites(unsigned id1, unsigned indice1, int x1, int y1, int x1b, int y1b,
                         int l1b, int a1b, unsigned id2, unsigned indice2, int x2, int y2,
                         int x2b, int y2b, int l2b, int a2b);

#endif
