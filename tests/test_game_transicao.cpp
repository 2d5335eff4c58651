// The slides' blocking loop: fade-in and fade-out alphas, the timed hold and the hold that
// waits for a new press of the space key, every frame paced by the library.
#include "test_game_fixtures.h"

#include "game/Transicao.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using jogoteste::AlfasClareia;
using jogoteste::AlfasEscurece;
using jogoteste::GravadorEfeito;
using jogoteste::Tecla;
using t2d2test::LePixel;
using t2d2test::Pixel;

class TransicaoTeste : public jogoteste::TesteDeTela {};

// Both calls on one Transicao use a hold of 0 and fades of N frames, so each call must present
// exactly 2 * N frames, all of them fade frames.
TEST_F(TransicaoTeste, FadesInAndOutWithTheirAlphasAndPlaysAgain)
{
    const int N = 30;
    GravadorEfeito gravador(preto);
    std::vector<Pixel> centro, canto;
    std::vector<int> esperado = AlfasClareia(N);
    std::vector<int> escurece = AlfasEscurece(N);
    esperado.insert(esperado.end(), escurece.begin(), escurece.end());
    // These pin the ends of the expected alpha sequence: the fade-in runs from 246 down to 0 at
    // frame N - 1, and the fade-out from 8 up to 255.
    ASSERT_EQ(esperado.front(), 246);
    ASSERT_EQ(esperado[N - 1], 0);
    ASSERT_EQ(esperado[N], 8);
    ASSERT_EQ(esperado.back(), 255);

    Transicao t(tela, preto, 0, N);
    // A second call on the same object must repeat the first exactly, so playing once leaves no
    // state behind.
    for (int chamada = 0; chamada < 2; ++chamada) {
        // Installing the script again restarts the frame count, which is why Quadro() must be 2 *
        // N on each call.
        roteiro().Instala();
        roteiro().aCadaQuadro = [&](int) {
            centro.push_back(LePixel(512, 384));
            canto.push_back(LePixel(900, 150));
        };
        // The samples and the recorded calls are per call, so each is emptied before Toca.
        centro.clear();
        canto.clear();
        gravador.chamadas.clear();
        t.Toca();
        ASSERT_EQ(roteiro().Quadro(), 2 * N) << "call " << chamada;
        EXPECT_EQ(gravador.Alfas(), esperado) << "call " << chamada;
        for (const auto& ch : gravador.chamadas) {
            EXPECT_EQ(ch.indice, 0u);
            // Each overlay is a quad over the whole 1024x768 screen, drawn with effect index 0.
            EXPECT_EQ(std::vector<int>(ch.x, ch.x + 4), (std::vector<int>{0, 0, 1024, 1024}));
            EXPECT_EQ(std::vector<int>(ch.y, ch.y + 4), (std::vector<int>{0, 768, 768, 0}));
            // Each channel is at most 255, so a sum of 765 forces r, g and b to be 255 each.
            EXPECT_EQ(int(ch.r) + ch.g + ch.b, 3 * 255);
        }
        // Each presented frame shows the slide darkened by its overlay.
        for (size_t q = 0; q < esperado.size(); ++q) {
            // The overlay alpha darkens the slide, for example alpha 246 leaves a brightness of
            // about 9, within 2.
            int brilho = 255 - esperado[q];
            // The centre and an off-centre point must both show the same darkening.
            for (const Pixel& p : {centro[q], canto[q]})
                EXPECT_LE(std::abs(int(p.r) - brilho), 2)
                    << "call " << chamada << ", frame " << q << " shows " << p
                    << ", expected about " << brilho;
        }
    }
}

// A key event of a script: frame, key, down (true) or up.
TEST_F(TransicaoTeste, HoldsCountedFramesOrUntilANewSpacePress)
{
    const int N = 2;  // short fades keep the long holds quick
    struct Caso {
        const char* nome;
        int exibicao;
        std::vector<Tecla> teclas;
        int quadros;  // T2D2_Sincroniza calls in the whole slide
    };
    // Holds of up to 300 count frames and ignore keys; a hold of 0 or less skips the hold; longer
    // holds wait for a space press, and the slide ends N frames after the frame following that
    // press.
    const Caso casos[] = {
        {"300 frames, keys ignored",
         300,
         {{5, SDLK_SPACE, true}, {6, SDLK_SPACE, false}, {50, SDLK_ESCAPE, true},
          {60, SDLK_RETURN, true}, {100, SDLK_SPACE, true}},
         N + 300 + N},
        {"no hold", 0, {{0, SDLK_SPACE, true}}, N + N},
        {"negative hold", -4, {}, N + N},
        {"301 waits for space, however long", 301,
         {{10, SDLK_RETURN, true}, {20, SDLK_ESCAPE, true}, {400, SDLK_SPACE, true}},
         400 + 1 + N},
        {"a space held since the fade-in does not count", 301,
         {{0, SDLK_SPACE, true}, {8, SDLK_SPACE, false}, {12, SDLK_SPACE, true}}, 12 + 1 + N},
        {"a space going down in the last fade-in frame ends the hold at once", 301,
         {{N - 1, SDLK_SPACE, true}}, N + N},
        {"360 waits for space like 301", 360, {{3, SDLK_SPACE, true}}, 3 + 1 + N},
    };
    for (const Caso& c : casos) {
        // Each case plays against its own key script.
        Roteiriza(c.teclas);
        GravadorEfeito gravador(preto);
        Transicao t(tela, preto, c.exibicao, N);
        t.Toca();
        EXPECT_EQ(roteiro().Quadro(), c.quadros) << c.nome;
        // Whatever the hold, only the two fades draw an overlay.
        EXPECT_EQ(gravador.chamadas.size(), size_t(2 * N)) << c.nome;
        // Releasing every scripted key and syncing once keeps keys left down out of the next case.
        roteiro().Instala();
        for (const Tecla& t : c.teclas)
            roteiro().TeclaSobe(0, t.tecla);
        T2D2_Sincroniza(60);
    }
}

// Fades of zero or negative length draw nothing, so only the 5 hold frames are presented.
TEST_F(TransicaoTeste, NoFadesOfZeroOrFewerFrames)
{
    for (int n : {0, -3}) {
        roteiro().Instala();
        GravadorEfeito gravador(preto);
        Transicao t(tela, preto, 5, n);
        t.Toca();
        EXPECT_EQ(roteiro().Quadro(), 5) << n;
        EXPECT_TRUE(gravador.chamadas.empty()) << n;
    }
}

}  // namespace
