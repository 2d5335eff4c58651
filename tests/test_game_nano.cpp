// The robot: animation in place, drawing centred on its position, and its small queries.
#include "test_game_fixtures.h"

#include "game/Nano.h"

#include <gtest/gtest.h>

namespace {

using jogoteste::QuadroDaCor;
using math::Vector2D;
using t2d2test::LePixel;

// Fixture with a sheet of six 160x160 pictures, loaded anew for each test.
class NanoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaGL());
        folha = T2D2_CarregaSpriteSet(jogoteste::FolhaPNG("nano.png", 160, 160, 6, 1).c_str(),
                                      160, 160);
        ASSERT_NE(folha, 0u);
    }
    void TearDown() override { t2d2test::Encerra(); }

    // The picture the robot draws now, read at its top-left pixel (432, 304).
    int QuadroDesenhado(Nano& n)
    {
        // Clearing first makes the top-left pixel show only this draw, so QuadroDaCor returns -1
        // if nothing lands there.
        T2D2_LimpaTela();
        n.Desenha();
        return QuadroDaCor(LePixel(432, 304));
    }

    unsigned folha = 0;
};

TEST_F(NanoTeste, PictureChangesEveryTenthUpdateAndWrapsAfterSixty)
{
    struct Caso {
        int atualizacoes;  // total updates so far
        int quadro;
    };
    const Caso casos[] = {{0, 0}, {9, 0},  {10, 1}, {11, 1}, {19, 1},  {20, 2},
                          {49, 4}, {50, 5}, {59, 5}, {60, 0}, {70, 1}, {120, 0}};
    // The robot has six pictures of ten updates each, and 99 is the id that getSpriteID reports
    // back.
    Nano nano(Vector2D(512, 384), 6, 10, 99, folha);
    int feitas = 0;
    for (const Caso& c : casos) {
        // feitas persists across cases, so each case adds only the updates missing to reach its
        // total; the picture is (total / 10) modulo 6, for example 70 gives 1.
        for (; feitas < c.atualizacoes; ++feitas)
            nano.Atualiza();
        EXPECT_EQ(QuadroDesenhado(nano), c.quadro) << "after " << c.atualizacoes << " updates";
        // The drawn picture advances, but QuadroAtual stays 0 at every total.
        EXPECT_EQ(nano.QuadroAtual(), 0) << "after " << c.atualizacoes << " updates";
    }
}

TEST_F(NanoTeste, DrawsThe160PixelPictureCentredOnItsPosition)
{
    struct Caso {
        const char* nome;
        Vector2D posicao;
        int esquerda, topo;  // expected top-left corner on the screen
    };
    // The robot is drawn centred: its corner is the position minus 80, for example 512 - 80 = 432
    // and 384 - 80 = 304. For 79.5, the corner -0.5 truncates toward zero to 0.
    const Caso casos[] = {
        {"screen centre", Vector2D(512, 384), 432, 304},
        {"fractions truncate toward zero", Vector2D(512.9f, 384.7f), 432, 304},
        {"negative corner truncates toward zero", Vector2D(79.5f, 79.5f), 0, 0},
    };
    for (const Caso& c : casos) {
        Nano nano(c.posicao, 6, 10, 99, folha);
        T2D2_LimpaTela();
        nano.Desenha();
        int e = c.esquerda, t = c.topo;
        EXPECT_EQ(QuadroDaCor(LePixel(e, t)), 0) << c.nome;
        EXPECT_EQ(QuadroDaCor(LePixel(e + 159, t + 159)), 0) << c.nome;
        // Neighbour checks are skipped at the screen edge, where there is no pixel to the left or
        // above.
        if (e > 0) {
            EXPECT_EQ(QuadroDaCor(LePixel(e - 1, t)), -1) << c.nome;
        }
        if (t > 0) {
            EXPECT_EQ(QuadroDaCor(LePixel(e, t - 1)), -1) << c.nome;
        }
        // One pixel past the right and bottom edges reads -1, so the picture is exactly 160 wide
        // and 160 tall.
        EXPECT_EQ(QuadroDaCor(LePixel(e + 160, t + 159)), -1) << c.nome;
        EXPECT_EQ(QuadroDaCor(LePixel(e + 159, t + 160)), -1) << c.nome;
    }
}

TEST_F(NanoTeste, QueriesGiveTheShiftedPositionAndTheCollisionSet)
{
    Nano nano(Vector2D(512, 384), 6, 10, 77, folha);
    // Posicao is not the drawing centre: for (512, 384) it gives (472, 359), 40 left and 25 up,
    // and updates leave it unchanged.
    EXPECT_EQ(nano.Posicao(), Vector2D(472, 359));
    EXPECT_EQ(nano.getSpriteID(), 77u);
    for (int i = 0; i < 35; ++i)
        nano.Atualiza();
    EXPECT_EQ(nano.QuadroAtual(), 0);
    EXPECT_EQ(nano.Posicao(), Vector2D(472, 359));
}

// These counts behave as in the particle: with two pictures and -5 updates per picture, the drawn
// picture alternates 1, 0, 1, 0.
TEST_F(NanoTeste, CountsBelowOneBehaveAsOne)
{
    struct Caso {
        const char* nome;
        int nQuadros, nTempo;
        std::vector<int> quadros;  // picture drawn after updates 1, 2, 3, 4
    };
    const Caso casos[] = {
        {"no pictures: stays at 0", 0, 2, {0, 0, 0, 0}},
        {"negative pictures: stays at 0", -3, 1, {0, 0, 0, 0}},
        {"zero updates per picture: changes every update", 3, 0, {1, 2, 0, 1}},
        {"negative updates per picture: changes every update", 2, -5, {1, 0, 1, 0}},
    };
    for (const Caso& c : casos) {
        Nano nano(Vector2D(512, 384), c.nQuadros, c.nTempo, 0, folha);
        for (size_t i = 0; i < c.quadros.size(); ++i) {
            nano.Atualiza();
            EXPECT_EQ(QuadroDesenhado(nano), c.quadros[i]) << c.nome << ", update " << i + 1;
        }
    }
}

}  // namespace
