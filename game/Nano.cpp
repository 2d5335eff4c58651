// Nano: animation in place and drawing of the robot.
#include "Nano.h"

#include "t2d2/torvex2d2.h"

using math::Vector2D;

// Half the picture's side: the picture is centred on the position.
static const float metadeLado = 80.0f;

Nano::Nano(Vector2D _posicao, int _nQuadros, int _nTempoEntreQuadros, unsigned _sprNanoC,
           unsigned _sprNano)
    : posicao(_posicao), sprNano(_sprNano), sprNanoC(_sprNanoC), nQuadros(_nQuadros),
      nTempoEntreQuadros(_nTempoEntreQuadros), nFrames(0), nQuadroAtual(0)
{
}

void Nano::Atualiza()
{
    ++nFrames;
    // ">=" rather than "==": a count below 1 then behaves as 1 instead of never wrapping.
    if (nFrames >= nTempoEntreQuadros) {
        nFrames = 0;
        ++nQuadroAtual;
        if (nQuadroAtual >= nQuadros)
            nQuadroAtual = 0;
    }
}

void Nano::Desenha()
{
    T2D2_DesenhaSprite(sprNano, unsigned(nQuadroAtual), int(posicao.x - metadeLado),
                       int(posicao.y - metadeLado));
}

int Nano::QuadroAtual()
{
    return 0;
}

Vector2D Nano::Posicao()
{
    return posicao - Vector2D(40, 25);
}

unsigned Nano::getSpriteID()
{
    return sprNanoC;
}
