// Direcional: a direction-arrow icon. It shows picture 0 in a frame in which it was triggered
// (and the first time it is drawn) and picture 1 at rest. Owns nothing.
#ifndef ZENTRIVO_DIRECIONAL_H
#define ZENTRIVO_DIRECIONAL_H

#include "math/Vector2D.h"

class Direcional {
public:
    // Sprite set of the two pictures and top-left corner in screen pixels.
    Direcional(unsigned _spr, math::Vector2D _posicao);

    // Shows the triggered picture at the next drawing.
    void Aciona();
    // Draws the picture due, then returns the icon to rest.
    void Desenha();

private:
    unsigned sprIcone;
    math::Vector2D posicao;
    int nQuadroAtual;
};

#endif
