// The particles: drift per second applied a sixtieth per update, animation, bounce, scroll
// shift, and drawing at positions truncated toward zero.
#include "test_game_fixtures.h"

#include "game/Inimigo.h"

#include <gtest/gtest.h>

namespace {

using jogoteste::QuadroDaCor;
using math::Vector2D;
using t2d2test::LePixel;

// No SetUp: only the drawing test starts GL, and every other test uses sprite ids that are never
// drawn.
class InimigoTeste : public ::testing::Test {
protected:
    void TearDown() override { t2d2test::Encerra(); }
};

// The velocity is per second and each update adds a sixtieth of it. For example, (-30, -120) over
// 30 updates moves by half of it: (10 - 15, 10 - 60) = (-5, -50). With (0, 50), each update moves
// 50/60 of a pixel, and six updates add up to 5.
TEST_F(InimigoTeste, MovesASixtiethOfItsVelocityPerUpdate)
{
    struct Caso {
        const char* nome;
        Vector2D inicio, velocidade;
        int atualizacoes;
        Vector2D fim;
    };
    const Caso casos[] = {
        {"one update down", Vector2D(100, 100), Vector2D(0, 60), 1, Vector2D(100, 101)},
        {"one second down", Vector2D(100, 100), Vector2D(0, 60), 60, Vector2D(100, 160)},
        {"sub-pixel steps accumulate", Vector2D(0, 0), Vector2D(0, 50), 6, Vector2D(0, 5)},
        {"both axes, upwards", Vector2D(10, 10), Vector2D(-30, -120), 30, Vector2D(-5, -50)},
        {"still", Vector2D(7.5f, 3.25f), Vector2D(0, 0), 100, Vector2D(7.5f, 3.25f)},
    };
    for (const Caso& c : casos) {
        // The last two arguments are the picture count and the updates per picture, as the
        // animation tests below use them.
        Inimigo in(1, c.inicio, c.velocidade, 3, 15);
        for (int i = 0; i < c.atualizacoes; ++i)
            in.Atualiza();
        Vector2D p = in.getPosicao();
        // A tolerance is used because many float steps of 50/60 do not add up exactly.
        EXPECT_NEAR(p.x, c.fim.x, 1e-3) << c.nome;
        EXPECT_NEAR(p.y, c.fim.y, 1e-3) << c.nome;
    }
}

TEST_F(InimigoTeste, AnimationChangesPictureEveryFifteenUpdates)
{
    struct Caso {
        int nQuadros;
        int atualizacoes;
        int quadro;
    };
    // The picture is (updates / 15) modulo the count: for example, 45 updates give 3, which is 0
    // with three pictures and 3 with four; 60 give 4, which is 1 and 0.
    const Caso casos[] = {{3, 0, 0},  {3, 14, 0}, {3, 15, 1}, {3, 29, 1}, {3, 30, 2},
                          {3, 44, 2}, {3, 45, 0}, {3, 60, 1}, {4, 45, 3}, {4, 60, 0}};
    for (const Caso& c : casos) {
        Inimigo in(1, Vector2D(0, 0), Vector2D(0, 50), c.nQuadros, 15);
        for (int i = 0; i < c.atualizacoes; ++i)
            in.Atualiza();
        EXPECT_EQ(in.getQuadroAtual(), c.quadro)
            << c.nQuadros << " pictures, " << c.atualizacoes << " updates";
    }
}

// A picture count below one behaves as one and stays on picture 0; updates per picture below one
// behave as one, so the picture advances on every update, for example 1, 2, 3, 0 with four
// pictures.
TEST_F(InimigoTeste, CountsBelowOneBehaveAsOne)
{
    struct Caso {
        const char* nome;
        int nQuadros, nTempo;
        std::vector<int> quadros;  // after updates 1, 2, 3, 4
    };
    const Caso casos[] = {
        {"no pictures", 0, 1, {0, 0, 0, 0}},
        {"negative pictures", -1, 3, {0, 0, 0, 0}},
        {"zero updates per picture", 3, 0, {1, 2, 0, 1}},
        {"negative updates per picture", 4, -2, {1, 2, 3, 0}},
    };
    for (const Caso& c : casos) {
        Inimigo in(1, Vector2D(0, 0), Vector2D(0, 0), c.nQuadros, c.nTempo);
        for (size_t i = 0; i < c.quadros.size(); ++i) {
            in.Atualiza();
            EXPECT_EQ(in.getQuadroAtual(), c.quadros[i]) << c.nome << ", update " << i + 1;
        }
    }
}

TEST_F(InimigoTeste, BounceReversesOnlyTheVerticalVelocity)
{
    Inimigo in(1, Vector2D(100, 100), Vector2D(60, 60), 3, 15);
    // Only y flips: (60, 60) becomes (60, -60), so one update moves from (100, 100) to (101, 99).
    in.Rebate();
    in.Atualiza();
    EXPECT_EQ(in.getPosicao(), Vector2D(101, 99)) << "one bounce";
    in.Rebate();
    // Two bounces in a row cancel, so y keeps going up: 99 to 98.
    in.Rebate();
    in.Atualiza();
    EXPECT_EQ(in.getPosicao(), Vector2D(102, 98)) << "two more bounces change nothing";
    in.Rebate();
    in.Atualiza();
    EXPECT_EQ(in.getPosicao(), Vector2D(103, 99)) << "a third bounce";

    Inimigo parado(1, Vector2D(5, 5), Vector2D(0, 0), 3, 15);
    parado.Rebate();
    parado.Atualiza();
    EXPECT_EQ(parado.getPosicao(), Vector2D(5, 5)) << "a still particle stays";
}

TEST_F(InimigoTeste, ScrollShiftAddsToThePositionAndQueriesReportTheSet)
{
    Inimigo in(42, Vector2D(10, 20), Vector2D(0, 0), 3, 15);
    // The shifts add up: x is 10 - 2 + 18 = 26 and y is 20 + 1.5 + 0 = 21.5.
    in.somaOffset(Vector2D(-2, 1.5f));
    in.somaOffset(Vector2D(18, 0));
    EXPECT_EQ(in.getPosicao(), Vector2D(26, 21.5f));
    // The sprite id passed in is reported back unchanged, and the picture starts at 0.
    EXPECT_EQ(in.getSprite(), 42u);
    EXPECT_EQ(in.getQuadroAtual(), 0);
}

TEST_F(InimigoTeste, DrawsItsCurrentPictureAtThePositionTruncatedTowardZero)
{
    ASSERT_TRUE(t2d2test::IniciaGL());
    // The sheet holds three 8x8 pictures side by side.
    unsigned folha =
        T2D2_CarregaSpriteSet(jogoteste::FolhaPNG("particula.png", 8, 8, 3, 1).c_str(), 8, 8);
    ASSERT_NE(folha, 0u);
    struct Caso {
        const char* nome;
        Vector2D posicao;
        int esquerda, topo;
    };
    const Caso casos[] = {
        {"(10.9, -0.5) draws at (10, 0)", Vector2D(10.9f, -0.5f), 10, 0},
        {"(-3.7, 5.2) draws at (-3, 5)", Vector2D(-3.7f, 5.2f), -3, 5},
        {"(300.99, 200.01) draws at (300, 200)", Vector2D(300.99f, 200.01f), 300, 200},
    };
    for (const Caso& c : casos) {
        Inimigo in(folha, c.posicao, Vector2D(0, 0), 3, 15);
        T2D2_LimpaTela();
        in.Desenha();
        // The bottom-right pixel of an 8x8 picture is 7 past its corner; one past it in either
        // direction must read -1.
        int dir = c.esquerda + 7, baixo = c.topo + 7;
        EXPECT_EQ(QuadroDaCor(LePixel(dir, baixo)), 0) << c.nome;
        EXPECT_EQ(QuadroDaCor(LePixel(dir + 1, baixo)), -1) << c.nome;
        EXPECT_EQ(QuadroDaCor(LePixel(dir, baixo + 1)), -1) << c.nome;
        // Pixels off screen cannot be read, so the top-left check is made only when the corner is
        // on screen.
        if (c.esquerda >= 0 && c.topo >= 0) {
            EXPECT_EQ(QuadroDaCor(LePixel(c.esquerda, c.topo)), 0) << c.nome;
        }
        if (c.esquerda > 0) {
            EXPECT_EQ(QuadroDaCor(LePixel(c.esquerda - 1, baixo)), -1) << c.nome;
        }
    }

    Inimigo in(folha, Vector2D(50, 50), Vector2D(0, 0), 3, 15);
    // Every 15 updates the picture moves on; with three pictures it goes 1, 2, then wraps to 0.
    // (53, 53) lies inside the picture drawn at (50, 50).
    for (int esperado : {1, 2, 0}) {
        for (int i = 0; i < 15; ++i)
            in.Atualiza();
        T2D2_LimpaTela();
        in.Desenha();
        EXPECT_EQ(QuadroDaCor(LePixel(53, 53)), esperado) << "animated picture";
    }
}

}  // namespace
