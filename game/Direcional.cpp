// Direcional: trigger and draw the arrow icon.
#include "Direcional.h"

#include "t2d2/torvex2d2.h"

using math::Vector2D;

// Picture 0 means triggered and is also the starting picture, so the first drawing shows it.
static const int quadroAcionado = 0;
static const int quadroRepouso = 1;

Direcional::Direcional(unsigned _spr, Vector2D _posicao)
    : sprIcone(_spr), posicao(_posicao), nQuadroAtual(quadroAcionado)
{
}

void Direcional::Aciona()
{
    nQuadroAtual = quadroAcionado;
}

void Direcional::Desenha()
{
    T2D2_DesenhaSprite(sprIcone, unsigned(nQuadroAtual), int(posicao.x), int(posicao.y));
    // Aciona must come before each Desenha to keep the icon lit.
    nQuadroAtual = quadroRepouso;
}
