// Inimigo: animation, drift and bounce of one particle.
#include "Inimigo.h"

#include "t2d2/torvex2d2.h"

using math::Vector2D;

Inimigo::Inimigo(unsigned _sprSet, Vector2D _posicao, Vector2D _velocidade, int _nQuadros,
                 int _nTempoEntreQuadros)
    : posicao(_posicao), sprInimigo(_sprSet), nQuadros(_nQuadros),
      nTempoEntreQuadros(_nTempoEntreQuadros), nFrames(0), nQuadroAtual(0),
      velocidade(_velocidade)
{
}

void Inimigo::Atualiza()
{
    ++nFrames;
    // The velocity is per second, so dividing by 60 steps it per update: a velocity of (120, -60)
    // moves 2 pixels right and 1 up each update.
    posicao += velocidade / 60.0f;
    // ">=" rather than "==": a count below 1 then behaves as 1 instead of never wrapping.
    if (nFrames >= nTempoEntreQuadros) {
        nFrames = 0;
        ++nQuadroAtual;
        // With 4 pictures and 5 updates per picture, the cycle repeats every 20 updates.
        if (nQuadroAtual >= nQuadros)
            nQuadroAtual = 0;
    }
}

void Inimigo::Desenha()
{
    T2D2_DesenhaSprite(sprInimigo, unsigned(nQuadroAtual), int(posicao.x), int(posicao.y));
}

int Inimigo::getQuadroAtual()
{
    return nQuadroAtual;
}

Vector2D Inimigo::getPosicao()
{
    return posicao;
}

unsigned Inimigo::getSprite()
{
    return sprInimigo;
}

void Inimigo::somaOffset(Vector2D _offset)
{
    // Unlike the velocity in Atualiza, the offset is added whole, not divided by 60.
    posicao += _offset;
}

void Inimigo::Rebate()
{
    // Only y flips, so the horizontal drift is kept.
    velocidade.y = -velocidade.y;
}
