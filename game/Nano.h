// Nano: the player's robot. It stays at a fixed screen position (the world scrolls past it),
// animates in place and holds the sprite set of its collision shape. Owns nothing.
#ifndef ZENTRIVO_NANO_H
#define ZENTRIVO_NANO_H

#include "math/Vector2D.h"

class Nano {
public:
    // Centre in screen pixels, pictures in the cycle, updates per picture, collision shape's
    // and animation's sprite sets; starts at picture 0.
    Nano(math::Vector2D _posicao, int _nQuadros, int _nTempoEntreQuadros, unsigned _sprNanoC,
         unsigned _sprNano);

    // One animation step; once per gameplay frame.
    void Atualiza();
    // Draws the current 160x160 picture centred on the position.
    void Desenha();
    // The picture to use with the collision shape: always 0.
    int QuadroAtual();
    // The position less (40, 25).
    math::Vector2D Posicao();
    // The collision shape's sprite set.
    unsigned getSpriteID();

private:
    math::Vector2D posicao;
    unsigned sprNano;
    unsigned sprNanoC;
    int nQuadros;
    int nTempoEntreQuadros;
    int nFrames;
    int nQuadroAtual;
};

#endif
