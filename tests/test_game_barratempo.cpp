// The time bar: step timing from the allowed time, the fixed end at y 721, reset, drawing.
#include "test_game_fixtures.h"

#include "game/BarraTempo.h"

#include <gtest/gtest.h>

namespace {

using jogoteste::Cor;
using jogoteste::QuadroDaCor;
using math::Vector2D;
using t2d2test::LePixel;

// One-colour palettes: the bar's sheet is solid red and the frame's solid green, so QuadroDaCor
// can tell which of the two covers a pixel.
const std::vector<Cor> VERMELHO = {{255, 0, 0}};
const std::vector<Cor> VERDE = {{0, 255, 0}};

// Updates until Acabou first reports 1; returns that update's number, or -1 past limite.
int AtualizacoesAteAcabar(BarraTempo& b, int limite)
{
    // Counting starts at 1 and Acabou is checked after each update, so the result is the number of
    // updates made, not an index.
    for (int i = 1; i <= limite; ++i) {
        b.Atualiza();
        if (b.Acabou())
            return i;
    }
    return -1;
}

TEST(BarraTempo, GeometryGlobals)
{
    EXPECT_EQ(alturaBarra, 678);
    EXPECT_EQ(offset, 45);
}

TEST(BarraTempo, TimeIsUpAfter721StepsOfTheDerivedPeriod)
{
    struct Caso {
        const char* nome;
        int tempo;
        int acaba;  // the update at which Acabou first returns 1
    };
    // The cases derive the step from 678: from 678 frames up, one pixel every ceil(tempo/678)
    // updates (20000 gives 30); below it, floor(678/tempo) pixels per update (300 gives 2). The
    // end comes once the bar has moved 721 pixels: 2 pixels per update reach 722 at update 361.
    const Caso casos[] = {
        {"the game's 20000 frames: a step every 30 updates", 20000, 721 * 30},
        {"678 frames: 1 pixel every update", 678, 721},
        {"679 frames: a step every 2 updates", 679, 721 * 2},
        {"600 frames: 1 pixel every update", 600, 721},
        {"300 frames: 2 pixels every update", 300, 361},
        {"1 frame: 678 pixels every update", 1, 2},
        {"0 frames is taken as 1", 0, 2},
        {"negative time is taken as 1", -20, 2},
    };
    for (const Caso& c : casos) {
        BarraTempo b(c.tempo, Vector2D(0, 45), 0, 0);
        // No update has been made yet, so the bar has not ended even when one step would end it.
        EXPECT_EQ(b.Acabou(), 0) << c.nome;
        EXPECT_EQ(AtualizacoesAteAcabar(b, 30000), c.acaba) << c.nome;
    }
}

TEST(BarraTempo, AtTheEndFromTheStartWhenPlacedLowEnough)
{
    struct Caso {
        float y;
        int acabou;
    };
    // The end is y 766, which is 45 + 721. So 765.9 is still short of it, and a bar built at or
    // past it has ended before any update.
    const Caso casos[] = {{765, 0}, {765.9f, 0}, {766, 1}, {900, 1}};
    for (const Caso& c : casos) {
        BarraTempo b(20000, Vector2D(0, c.y), 0, 0);
        EXPECT_EQ(b.Acabou(), c.acabou) << "position y " << c.y;
        // Reset keeps the starting position, so a bar placed past the end stays ended.
        b.Reset();
        EXPECT_EQ(b.Acabou(), c.acabou) << "position y " << c.y << " after Reset";
    }
}

TEST(BarraTempo, ResetRefillsTheBarAndRestartsTheStepPeriod)
{
    BarraTempo b(20000, Vector2D(0, 45), 0, 0);
    // 15 updates are half of a 30-update period. The 21630 (721 × 30) expected after Reset shows
    // that the half-counted period is dropped.
    for (int i = 0; i < 15; ++i)
        b.Atualiza();
    b.Reset();
    EXPECT_EQ(AtualizacoesAteAcabar(b, 30000), 21630) << "reset in the middle of a period";

    BarraTempo c(678, Vector2D(0, 45), 0, 0);
    for (int i = 0; i < 700; ++i)
        c.Atualiza();
    c.Reset();
    EXPECT_EQ(AtualizacoesAteAcabar(c, 30000), 721) << "reset after 700 steps";
}

class BarraDesenho : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaGL());
        barra = T2D2_CarregaSpriteSet(jogoteste::FolhaPNG("barra.png", 20, 20, 1, 1, VERMELHO)
                                          .c_str(), 0, 0);
        moldura = T2D2_CarregaSpriteSet(jogoteste::FolhaPNG("moldura.png", 4, 4, 1, 1, VERDE)
                                            .c_str(), 0, 0);
        ASSERT_NE(barra, 0u);
        ASSERT_NE(moldura, 0u);
    }
    void TearDown() override { t2d2test::Encerra(); }

    // The screen row of the bar's top edge, read down column 10 from 0 to 40; -1 if not found.
    int TopoDaBarra(BarraTempo& b)
    {
        // The screen is cleared first, so red left from an earlier draw is not read as the bar.
        T2D2_LimpaTela();
        b.Desenha();
        // Column 10 lies inside the 20-pixel bar but right of the 4×4 frame, so the first red row
        // found is the bar's top.
        for (int y = 0; y <= 40; ++y)
            if (QuadroDaCor(LePixel(10, y), VERMELHO) == 0)
                return y;
        return -1;
    }

    unsigned barra = 0, moldura = 0;
};

TEST_F(BarraDesenho, BarStepsDownBehindTheFrame)
{
    struct Caso {
        const char* nome;
        int tempo;
        std::vector<std::pair<int, int>> passos;  // (total updates, top row of the bar)
    };
    const Caso casos[] = {
        {"20000 frames", 20000, {{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {300, 10}}},
        {"678 frames", 678, {{1, 1}, {2, 2}, {10, 10}}},
        {"300 frames", 300, {{1, 2}, {2, 4}, {10, 20}}},
    };
    for (const Caso& c : casos) {
        BarraTempo b(c.tempo, Vector2D(0, 45), moldura, barra);
        int feitas = 0;
        // feitas carries over from pair to pair, so each pair's count is a running total of
        // updates.
        for (auto [atualizacoes, topo] : c.passos) {
            for (; feitas < atualizacoes; ++feitas)
                b.Atualiza();
            EXPECT_EQ(TopoDaBarra(b), topo) << c.nome << " after " << atualizacoes;
        }
        b.Reset();
        EXPECT_EQ(TopoDaBarra(b), 0) << c.nome << " after Reset";
    }

    // The frame is drawn over the bar at the fixed position (0, 0).
    BarraTempo b(20000, Vector2D(0.9f, 45.9f), moldura, barra);
    T2D2_LimpaTela();
    b.Desenha();
    EXPECT_EQ(QuadroDaCor(LePixel(0, 0), VERDE), 0);
    EXPECT_EQ(QuadroDaCor(LePixel(3, 3), VERDE), 0);
    EXPECT_EQ(QuadroDaCor(LePixel(4, 4), VERMELHO), 0);
    EXPECT_EQ(QuadroDaCor(LePixel(19, 19), VERMELHO), 0);
    // Position x 0.9 still draws the bar at columns 0 to 19, so column 20 is not red.
    EXPECT_EQ(QuadroDaCor(LePixel(20, 0), VERMELHO), -1);
}

}  // namespace
