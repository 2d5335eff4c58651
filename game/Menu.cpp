// Menu: the main menu's frame loop (show, wait for a key, fade out).
#include "Menu.h"

#include "t2d2/torvex2d2.h"

enum { SAIR = 0, JOGAR = 1, MANUAL = 2, CREDITOS = 3 };

// Frames presented before the keys are looked at.
static const int quadrosExibicao = 3;

// Keys of one language: quit and play differ, manual and credits are shared.
struct TeclasIdioma {
    int sair[2];
    int jogar[3];
};
static const TeclasIdioma teclasPortugues = {{T2D2_S, T2D2_ESC}, {T2D2_J, T2D2_ENTER, T2D2_ESPACO}};
static const TeclasIdioma teclasIngles = {{T2D2_X, T2D2_ESC}, {T2D2_P, T2D2_ENTER, T2D2_ESPACO}};

static bool AlgumaPressionada(const T2D2_Botao* teclas, const int* lista, int n)
{
    for (int i = 0; i < n; ++i)
        if (teclas[lista[i]].pressionado)
            return true;
    return false;
}

// The choice of the keys that went down in this frame, earlier rules first; -1 for none.
static int Escolha(const T2D2_Botao* teclas, const TeclasIdioma& t)
{
    if (AlgumaPressionada(teclas, t.sair, 2))
        return SAIR;
    if (AlgumaPressionada(teclas, t.jogar, 3))
        return JOGAR;
    if (teclas[T2D2_T].pressionado)
        return MANUAL;
    if (teclas[T2D2_C].pressionado)
        return CREDITOS;
    return -1;
}

Menu::Menu(unsigned _sprMenu, unsigned _sprPr, int _nQuadrosExibicao, int _nQuadrosES,
           int _idioma)
    : sprMenu(_sprMenu), sprPr(_sprPr), nFrames(0), nQuadrosExibicao(_nQuadrosExibicao),
      nQuadrosES(_nQuadrosES), idioma(_idioma)
{
}

int Menu::Toca()
{
    for (int i = 0; i < quadrosExibicao; ++i) {
        T2D2_LimpaTela();
        T2D2_DesenhaSprite(sprMenu, 0, 0, 0);
        T2D2_Sincroniza(60);
    }

    const T2D2_Botao* teclas = T2D2_PegaTeclas();
    const TeclasIdioma& t = idioma == 0 ? teclasPortugues : teclasIngles;
    int escolha = SAIR;
    bool loop = true;
    while (loop) {
        int e = Escolha(teclas, t);
        if (e >= 0) {
            escolha = e;
            loop = false;
        }
        T2D2_Sincroniza(60);
    }

    int x[4] = {0, 0, 1024, 1024};
    int y[4] = {0, 768, 768, 0};
    nFrames = 0;
    while (nFrames < nQuadrosES) {
        ++nFrames;
        T2D2_LimpaTela();
        T2D2_DesenhaSprite(sprMenu, 0, 0, 0);
        Uint8 alpha = Uint8(int(float(nFrames) / float(nQuadrosES) * 255.0f));
        T2D2_DesenhaSpriteEfeito(sprPr, 0, x, y, 255, 255, 255, alpha);
        T2D2_Sincroniza(60);
    }
    return escolha;
}
