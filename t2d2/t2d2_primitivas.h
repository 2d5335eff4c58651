/*
 * Torvex2D 2 -- drawing primitives (newer library only).
 *
 * Lives in t2d2/primitives/; each back-end's set in t2d2/render/.
 *
 * Points, lines, rectangles, circles and ellipses in plain colours, outlined or filled. Like the
 * drawing operations of the core they are operation pointers, bound by T2D2P_Inicia to the
 * OpenGL set or to the software set that writes the screen surface's pixels. Coordinates are
 * screen pixels; shapes may lie partly or wholly off screen.
 */
#ifndef T2D2_PRIMITIVAS_H
#define T2D2_PRIMITIVAS_H

#include <SDL/SDL.h>

/* Binds the nine operations to the set of the library's back-end (the software set before any
 * start); call it after T2D2_Inicia, and again after a restart with the other back-end. */
bool T2D2P_Inicia();

/* The operations: null until T2D2P_Inicia binds them. */

/* quantidade points, stored as (x, y) pairs in pontos. */
extern void (*T2D2P_Pontos)(const int* pontos, int quantidade, Uint8 r, Uint8 g, Uint8 b);
/* A line from (x1, y1) to (x2, y2), both ends included. */
extern void (*T2D2P_Linha)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b);
/* The outline of the rectangle with opposite corners (x1, y1) and (x2, y2). */
extern void (*T2D2P_Retangulo)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b);
/* The same rectangle filled. */
extern void (*T2D2P_RetanguloPreenchido)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g,
                                         Uint8 b);
/* The same rectangle filled with opacity a (OpenGL only: the software set draws nothing). */
extern void (*T2D2P_RetanguloPreenchidoAlfa)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g,
                                             Uint8 b, Uint8 a);
/* The outline of the circle of radius raio centred on (x, y); nothing when raio < 1. */
extern void (*T2D2P_Circulo)(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b);
/* The same circle filled. */
extern void (*T2D2P_CirculoPreenchido)(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b);
/* The outline of the axis-aligned ellipse centred on (x, y); nothing when a radius is < 1. */
extern void (*T2D2P_Elipse)(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b);
/* The same ellipse filled. */
extern void (*T2D2P_ElipsePreenchida)(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g,
                                      Uint8 b);

#endif
