// Inimigo: a particle floating in the vessel. It animates, drifts by its own velocity and
// reverses vertically when the gameplay frame tells it that it touched a wall. Owns nothing.
#ifndef ZENTRIVO_INIMIGO_H
#define ZENTRIVO_INIMIGO_H

#include "math/Vector2D.h"

class Inimigo {
public:
    // Sprite set, top-left corner in screen pixels, velocity in pixels per second, pictures
    // in the cycle and updates per picture; starts at picture 0.
    Inimigo(unsigned _sprSet, math::Vector2D _posicao, math::Vector2D _velocidade, int _nQuadros,
            int _nTempoEntreQuadros);

    // Moves by a sixtieth of the velocity and advances the animation by one update.
    void Atualiza();
    // Draws the current picture at the position truncated toward zero.
    void Desenha();
    // The current picture.
    int getQuadroAtual();
    // The top-left corner in screen pixels.
    math::Vector2D getPosicao();
    // The sprite-set handle.
    unsigned getSprite();
    // Shifts the position by _offset (the world's scroll of the frame).
    void somaOffset(math::Vector2D _offset);
    // Reverses the vertical velocity.
    void Rebate();

private:
    math::Vector2D posicao;
    unsigned sprInimigo;
    int nQuadros;
    int nTempoEntreQuadros;
    int nFrames;
    int nQuadroAtual;
    math::Vector2D velocidade;
};

#endif
