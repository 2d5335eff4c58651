// Coracao: the heart's animation, beat sound and push.
#include "Coracao.h"

#include "t2d2/torvex2d2.h"
#include "ta2/torvexaudio2.h"

using math::Vector2D;

Coracao::Coracao(int _nQuadros, int _nIntervaloEntreBatidasD, int _nIntervaloEntreBatidasS,
                 int _nIntervaloEntreBatidasQ, Vector2D _resistenciaBatimento, Vector2D _posicao,
                 unsigned _spr, unsigned _snd)
    : nQuadros(_nQuadros), nQuadroAtual(0), nIntervaloEntreBatidasQ(_nIntervaloEntreBatidasQ),
      nFramesQ(0), nIntervaloEntreBatidasS(_nIntervaloEntreBatidasS), nFramesS(0), nFramesD(0),
      nIntervaloEntreBatidasD(_nIntervaloEntreBatidasD), sndBatida(_snd), sprCoracao(_spr),
      resistenciaBatimento(_resistenciaBatimento), posicao(_posicao)
{
}

Vector2D Coracao::Atualiza()
{
    Vector2D resultado(0, 0);
    // The D and S counters are read by nothing; unsigned arithmetic keeps them defined
    // however long the game runs.
    nFramesD = int(unsigned(nFramesD) + 1u);
    nFramesS = int(unsigned(nFramesS) + 1u);
    ++nFramesQ;
    // ">=" rather than "==": a count below 1 then behaves as 1 instead of never wrapping.
    if (nFramesQ >= nIntervaloEntreBatidasQ) {
        nFramesQ = 0;
        ++nQuadroAtual;
        if (nQuadroAtual >= nQuadros) {
            nQuadroAtual = 0;
            BateCoracao();
            resultado = resistenciaBatimento;
        }
    }
    return resultado;
}

void Coracao::Desenha()
{
    T2D2_DesenhaSprite(sprCoracao, unsigned(nQuadroAtual), int(posicao.x), int(posicao.y));
}

void Coracao::BateCoracao()
{
    TA2_TocaEfeito(sndBatida, 0);
}
