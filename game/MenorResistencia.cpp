// MenorResistencia: trigger and draw the least-resistance icon.
#include "MenorResistencia.h"

#include "t2d2/torvex2d2.h"

using math::Vector2D;

// Here picture 0 is rest, the reverse of Direcional, and the icon starts at rest.
static const int quadroRepouso = 0;
static const int quadroAcionado = 1;

MenorResistencia::MenorResistencia(Vector2D _posicao, unsigned _spr)
    : sprIcone(_spr), posicao(_posicao), nQuadroAtual(quadroRepouso)
{
}

void MenorResistencia::Aciona()
{
    nQuadroAtual = quadroAcionado;
}

void MenorResistencia::Desenha()
{
    T2D2_DesenhaSprite(sprIcone, unsigned(nQuadroAtual), int(posicao.x), int(posicao.y));
    // Back to rest after each drawing, so it lights only in frames where Aciona ran first.
    nQuadroAtual = quadroRepouso;
}
