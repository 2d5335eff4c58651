// The game's shared globals (map offset and its start, screen size, scroll step, language),
// the enemy list type, and the two operations that put an attempt back to its start.
#ifndef ZENTRIVO_CONSTS_H
#define ZENTRIVO_CONSTS_H

#include "Inimigo.h"
#include "math/Vector2D.h"

#include <memory>
#include <vector>

extern int xini;                  // horizontal start of the map offset
extern int yini;                  // vertical start of the map offset
extern math::Vector2D posini;     // start of the map offset, (xini, yini)
extern math::Vector2D vecPosicao; // screen position of the top-left corner of map segment 0
const int largura = 1024;         // screen width in pixels
const int altura = 768;           // screen height in pixels
extern int g_offset;              // screen x at which the segment under the robot is looked up
extern float offsetX;             // vertical scroll step per frame of a held key group
extern int idioma;                // chosen language: 0 Portuguese, 1 English

// The enemies of the current attempt, in drawing order; the list owns them.
typedef std::vector<std::unique_ptr<Inimigo>> ListaInimigos;

// Puts the map offset back to its start: vecPosicao = posini.
void resetpos();
// Empties v (destroying its enemies) and lays out the 44 particles of the level around the
// current map offset: still ones with sprite set spL, moving ones with spG.
void Reset(ListaInimigos& v, unsigned spL, unsigned spG);

#endif
