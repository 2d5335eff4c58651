// The main menu's blocking loop: three showing frames, the language's key sets and their
// order, the press-only rule, and the fade-out's alphas, every frame paced by the library.
#include "test_game_fixtures.h"

#include "game/Menu.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using jogoteste::AlfasEscurece;
using jogoteste::GravadorEfeito;
using jogoteste::Tecla;
using t2d2test::LePixel;
using t2d2test::Pixel;

// The fixture provides tela, preto, Roteiriza and roteiro(), the scripted keys and frame counter
// these tests drive the menu with.
class MenuTeste : public jogoteste::TesteDeTela {};

TEST_F(MenuTeste, KeysOfEachLanguageInTheirOrder)
{
    const int N = 2;  // a short fade-out keeps the cases quick
    struct Caso {
        const char* nome;
        int idioma;
        int previos;  // frames the test runs itself before the menu
        std::vector<Tecla> teclas;
        int escolha;
        // The total is the press frame + 2 + N: a press at frame 2 gives the minimum 4 + N, and a
        // press at 6 gives 8 + N.
        int quadros;  // T2D2_Sincroniza calls until Toca returns, the previous ones included
    };
    const Caso casos[] = {
        {"pt S quits", 0, 0, {{2, SDLK_s, true}}, 0, 4 + N},
        {"pt ESC quits", 0, 0, {{2, SDLK_ESCAPE, true}}, 0, 4 + N},
        {"pt J plays", 0, 0, {{2, SDLK_j, true}}, 1, 4 + N},
        {"pt ENTER plays", 0, 0, {{2, SDLK_RETURN, true}}, 1, 4 + N},
        {"pt space plays", 0, 0, {{2, SDLK_SPACE, true}}, 1, 4 + N},
        {"pt T opens the manual", 0, 0, {{2, SDLK_t, true}}, 2, 4 + N},
        {"pt C opens the credits", 0, 0, {{2, SDLK_c, true}}, 3, 4 + N},
        {"en X quits", 1, 0, {{2, SDLK_x, true}}, 0, 4 + N},
        {"en ESC quits", 1, 0, {{2, SDLK_ESCAPE, true}}, 0, 4 + N},
        {"en P plays", 1, 0, {{2, SDLK_p, true}}, 1, 4 + N},
        {"en ENTER plays", 1, 0, {{2, SDLK_RETURN, true}}, 1, 4 + N},
        {"en space plays", 1, 0, {{2, SDLK_SPACE, true}}, 1, 4 + N},
        {"en T opens the manual", 1, 0, {{2, SDLK_t, true}}, 2, 4 + N},
        {"en C opens the credits", 1, 0, {{2, SDLK_c, true}}, 3, 4 + N},
        {"any language but 0 is English", 7, 0, {{2, SDLK_x, true}}, 0, 4 + N},
        {"pt ignores X and P",
         0,
         0,
         {{2, SDLK_x, true}, {3, SDLK_x, false}, {4, SDLK_p, true}, {6, SDLK_c, true}},
         3,
         8 + N},
        {"en ignores S and J",
         1,
         0,
         {{2, SDLK_s, true}, {3, SDLK_s, false}, {4, SDLK_j, true}, {6, SDLK_t, true}},
         2,
         8 + N},
        {"ESC beats ENTER in one frame", 0, 0, {{5, SDLK_RETURN, true}, {5, SDLK_ESCAPE, true}},
         0, 7 + N},
        {"ESC beats ENTER in one frame, en", 1, 0,
         {{5, SDLK_ESCAPE, true}, {5, SDLK_RETURN, true}}, 0, 7 + N},
        {"play beats manual", 0, 0, {{2, SDLK_t, true}, {2, SDLK_j, true}}, 1, 4 + N},
        {"manual beats credits", 1, 0, {{2, SDLK_c, true}, {2, SDLK_t, true}}, 2, 4 + N},
        {"a key pressed during the showing frames does not count", 0, 0,
         {{0, SDLK_j, true}, {1, SDLK_s, true}, {6, SDLK_c, true}}, 3, 8 + N},
        {"a key held from before the menu does not count", 0, 1,
         {{0, SDLK_j, true}, {6, SDLK_c, true}}, 3, 8 + N},
        {"a key held from before counts once pressed again", 0, 1,
         {{0, SDLK_j, true}, {5, SDLK_j, false}, {7, SDLK_j, true}}, 1, 9 + N},
    };
    for (const Caso& c : casos) {
        Roteiriza(c.teclas);
        for (int i = 0; i < c.previos; ++i)
            T2D2_Sincroniza(60);
        // The last argument is the language: 0 gives the Portuguese keys, and any other value, 7
        // included, gives the English ones.
        Menu menu(tela, preto, 0, N, c.idioma);
        EXPECT_EQ(menu.Toca(), c.escolha) << c.nome;
        // Quadro counts the T2D2_Sincroniza calls since the script was installed, the previous
        // ones included.
        EXPECT_EQ(roteiro().Quadro(), c.quadros) << c.nome;
        // Release whatever is still held, so that the next case starts with no key down.
        roteiro().Instala();
        for (const Tecla& t : c.teclas)
            roteiro().TeclaSobe(0, t.tecla);
        // One paced frame lets the releases reach the library before the next case installs its
        // script.
        T2D2_Sincroniza(60);
    }
}

TEST_F(MenuTeste, ShowsThreeFramesThenFadesOutOverSixtyFrames)
{
    const int N = 60;
    GravadorEfeito gravador(preto);
    std::vector<Pixel> centro, canto1, canto2;
    // Two calls, each on a fresh Menu with a different key (J gives 1, C gives 3), must each give
    // the same frame count and the same fade.
    for (int chamada = 0; chamada < 2; ++chamada) {
        roteiro().Instala();
        // The callback samples the centre and two corners on every frame, so the vectors are
        // indexed by frame.
        roteiro().aCadaQuadro = [&](int) {
            centro.push_back(LePixel(512, 384));
            canto1.push_back(LePixel(200, 150));
            canto2.push_back(LePixel(900, 650));
        };
        centro.clear();
        canto1.clear();
        canto2.clear();
        gravador.chamadas.clear();
        roteiro().Toque(2, chamada == 0 ? SDLK_j : SDLK_c);
        Menu menu(tela, preto, 0, N, 0);
        int escolha = menu.Toca();
        EXPECT_EQ(escolha, chamada == 0 ? 1 : 3) << "call " << chamada;
        // The minimum: three showing frames, one waiting pass, then the 60 faded frames, the
        // last of them presented before Toca returns.
        ASSERT_EQ(roteiro().Quadro(), 3 + 1 + N) << "call " << chamada;
        EXPECT_EQ(gravador.Alfas(), AlfasEscurece(N)) << "call " << chamada;
        // With N = 60 the first alpha is 255 / 60 = 4.25 truncated to 4, and the last one is fully
        // opaque.
        EXPECT_EQ(gravador.Alfas().front(), 4);
        EXPECT_EQ(gravador.Alfas().back(), 255);
        for (const auto& ch : gravador.chamadas) {
            EXPECT_EQ(ch.indice, 0u);
            EXPECT_EQ(std::vector<int>(ch.x, ch.x + 4), (std::vector<int>{0, 0, 1024, 1024}));
            EXPECT_EQ(std::vector<int>(ch.y, ch.y + 4), (std::vector<int>{0, 768, 768, 0}));
            // Each colour channel is at most 255, so a sum of 765 means all three are 255: the
            // fade quad is white-tinted, while the sheet preto gives the darkening.
            EXPECT_EQ(int(ch.r) + ch.g + ch.b, 3 * 255);
        }
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(centro[size_t(q)], (Pixel{255, 255, 255, 255})) << "showing frame " << q;
        for (int k = 1; k <= N; ++k) {
            // Faded frame k is at index 3 + k, after the three showing frames and the waiting pass
            // at index 3.
            size_t q = size_t(3 + k);
            // For k = 1, 255 * 1 / 60 is 4 in integer division, so the expected brightness is 251;
            // at k = 60 it is 0.
            int esperado = 255 - 255 * k / N;
            for (const Pixel& p : {centro[q], canto1[q], canto2[q]})
                EXPECT_LE(std::abs(int(p.r) - esperado), 2)
                    << "faded frame " << k << " shows " << p << ", expected about " << esperado;
        }
    }
}

TEST_F(MenuTeste, NoFadeOutOfZeroOrFewerFrames)
{
    // A fade length of zero or below skips the fade entirely: the English T key gives 2 after the
    // four minimum frames, with no effect drawn.
    for (int n : {0, -5}) {
        roteiro().Instala();
        roteiro().Toque(2, SDLK_t);
        GravadorEfeito gravador(preto);
        Menu menu(tela, preto, 0, n, 1);
        EXPECT_EQ(menu.Toca(), 2) << n;
        EXPECT_EQ(roteiro().Quadro(), 4) << n;
        EXPECT_TRUE(gravador.chamadas.empty()) << n;
        T2D2_Sincroniza(60);
    }
}

TEST_F(MenuTeste, WindowCloseDoesNotEndTheWait)
{
    // The close request at frame 2 is ignored, so the wait goes on until ESC at frame 5: 5 + 2 + 1
    // frames with a one-frame fade.
    roteiro().Fecha(2);
    roteiro().Toque(5, SDLK_ESCAPE);
    Menu menu(tela, preto, 0, 1, 0);
    EXPECT_EQ(menu.Toca(), 0);
    EXPECT_EQ(roteiro().Quadro(), 5 + 2 + 1);
}

}  // namespace
