// Transicao: the slide's frame loop (fade-in, hold, fade-out).
#include "Transicao.h"

#include "t2d2/torvex2d2.h"

// Longest timed hold; a longer one waits for the space key instead.
static const int maiorExibicaoContada = 300;

Transicao::Transicao(unsigned _sprTela, unsigned _sprPreto, int _nQuadrosExibicao,
                     int _nQuadrosES)
    : sprTela(_sprTela), sprPreto(_sprPreto), x{0, 0, 1024, 1024}, y{0, 768, 768, 0},
      nQuadrosExibicao(_nQuadrosExibicao), nFrames(0), nQuadrosES(_nQuadrosES)
{
}

// One fade frame built from scratch: clear, the slide, the black overlay at alpha; then end it.
static void QuadroFade(unsigned tela, unsigned preto, int* x, int* y, int alpha)
{
    T2D2_LimpaTela();
    T2D2_DesenhaSprite(tela, 0, 0, 0);
    T2D2_DesenhaSpriteEfeito(preto, 0, x, y, 255, 255, 255, Uint8(alpha));
    T2D2_Sincroniza(60);
}

void Transicao::Toca()
{
    const T2D2_Botao* teclas = T2D2_PegaTeclas();

    nFrames = 0;
    while (nFrames < nQuadrosES) {
        ++nFrames;
        QuadroFade(sprTela, sprPreto, x, y,
                   int(255.0f - float(nFrames) / float(nQuadrosES) * 255.0f));
    }

    nFrames = 0;
    if (nQuadrosExibicao <= maiorExibicaoContada) {
        for (; nFrames < nQuadrosExibicao; ++nFrames)
            T2D2_Sincroniza(60);
    } else {
        while (!teclas[T2D2_ESPACO].pressionado)
            T2D2_Sincroniza(60);
    }

    nFrames = 0;
    while (nFrames < nQuadrosES) {
        ++nFrames;
        QuadroFade(sprTela, sprPreto, x, y, int(float(nFrames) / float(nQuadrosES) * 255.0f));
    }
}
