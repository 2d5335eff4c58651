// MenorResistencia: the least-resistance icon. It shows picture 1 in a frame in which it was
// triggered and picture 0 at rest. Owns nothing.
#ifndef ZENTRIVO_MENORRESISTENCIA_H
#define ZENTRIVO_MENORRESISTENCIA_H

#include "math/Vector2D.h"

class MenorResistencia {
public:
    // Top-left corner in screen pixels and sprite set of the two pictures.
    MenorResistencia(math::Vector2D _posicao, unsigned _spr);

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
