// BarraTempo: the time bar's stepping and drawing.
#include "BarraTempo.h"

#include "t2d2/torvex2d2.h"

using math::Vector2D;

int alturaBarra = 678;
int offset = 45;

// The bar's y at which the time is up; fixed, not derived from the bar's geometry.
static const float fimDaBarra = 721.0f;

BarraTempo::BarraTempo(int _nTempoEmQuadros, Vector2D _posicao, unsigned _sprSB, unsigned _sprB)
    : sprContainer(_sprSB), sprBarra(_sprB),
      // No time at all would divide by zero in the step computations: the shortest time stands in.
      nTempoEmQuadros(_nTempoEmQuadros < 1 ? 1 : _nTempoEmQuadros),
      // Rounded up, written so that it cannot overflow for large times.
      nTempoEntreQuadros((nTempoEmQuadros - 1) / alturaBarra + 1), nFrames(0),
      posicaoC(_posicao - Vector2D(0, float(offset))), posicaoB(posicaoC)
{
}

void BarraTempo::Atualiza()
{
    ++nFrames;
    if (nFrames == nTempoEntreQuadros) {
        nFrames = 0;
        int passo = alturaBarra / nTempoEmQuadros;
        posicaoB.y += float(passo > 1 ? passo : 1);
    }
}

void BarraTempo::Desenha()
{
    T2D2_DesenhaSprite(sprBarra, 0, int(posicaoB.x), int(posicaoB.y));
    T2D2_DesenhaSprite(sprContainer, 0, int(posicaoC.x), int(posicaoC.y));
}

int BarraTempo::Acabou()
{
    return posicaoB.y >= fimDaBarra ? 1 : 0;
}

void BarraTempo::Reset()
{
    posicaoB = posicaoC;
    nFrames = 0;
}
