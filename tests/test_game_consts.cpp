// The shared globals, resetpos and the particle layout that Reset builds.
#include "game/consts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using math::Vector2D;

const unsigned SP_L = 5;  // still particles' set, as the game passes it
const unsigned SP_G = 4;  // moving particles' set

// The map offset as static initialisation left it is seen in a fresh run of this program (the
// death test's own process, started anew), whatever order the tests here run in.
TEST(ConstsDeathTest, GlobalsStartWithTheirInitialValues)
{
    EXPECT_EQ(posini, Vector2D(-250, -650));
    EXPECT_EQ(xini, -250);
    EXPECT_EQ(yini, -650);
    EXPECT_EQ(largura, 1024);
    EXPECT_EQ(altura, 768);
    EXPECT_EQ(g_offset, 512);
    EXPECT_EQ(offsetX, 1.5f);
    EXPECT_EQ(idioma, 0);

    const std::string estilo = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto inicial = [] {
        if (!(vecPosicao == Vector2D(-250, -650))) {
            fprintf(stderr, "vecPosicao starts at (%g, %g)\n", double(vecPosicao.x),
                    double(vecPosicao.y));
            std::exit(1);
        }
        std::exit(0);
    };
    EXPECT_EXIT(inicial(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, estilo);
}

TEST(Consts, ResetposPutsTheMapOffsetBackToItsStart)
{
    vecPosicao = Vector2D(-19000.5f, 12);
    resetpos();
    EXPECT_EQ(vecPosicao, Vector2D(-250, -650));
    EXPECT_EQ(posini, Vector2D(-250, -650)) << "the start itself never changes";
}

TEST(Consts, ResetLaysOutFortyFourParticlesWhateverTheListHeld)
{
    ListaInimigos v;
    v.emplace_back(new Inimigo(9, Vector2D(1, 2), Vector2D(0, 0), 1, 1));
    resetpos();
    Reset(v, SP_L, SP_G);
    EXPECT_EQ(v.size(), 44u);
    Reset(v, SP_L, SP_G);
    EXPECT_EQ(v.size(), 44u) << "a second Reset replaces, not appends";
    for (size_t i = 0; i < v.size(); ++i) {
        bool movel = i >= 27;
        EXPECT_EQ(v[i]->getSprite(), movel ? SP_G : SP_L) << "entry " << i + 1;
        EXPECT_EQ(v[i]->getQuadroAtual(), 0) << "entry " << i + 1;
    }
}

TEST(Consts, LayoutLandsOnTheMapAroundTheCurrentOffset)
{
    struct Caso {
        const char* nome;
        int entrada;  // 1-based, as in the level's table
        Vector2D tela;
    };
    const Caso casos[] = {
        {"first still particle", 1, Vector2D(880, 487)},
        {"first moving particle", 28, Vector2D(3200, 826)},
        {"entry 40 in the row of 38 and 39", 40, Vector2D(11724 - 250, 1696 - 650)},
        {"last particle", 44, Vector2D(16812 - 250, 857 - 650)},
    };
    ListaInimigos v;
    resetpos();
    Reset(v, SP_L, SP_G);
    for (const Caso& c : casos)
        EXPECT_EQ(v[size_t(c.entrada - 1)]->getPosicao(), c.tela) << c.nome;

    // Every particle lies inside the 20480 x 2048 map.
    for (size_t i = 0; i < v.size(); ++i) {
        Vector2D m = v[i]->getPosicao() - posini;
        EXPECT_TRUE(m.x >= 0 && m.x < 20480 && m.y >= 0 && m.y < 2048)
            << "entry " << i + 1 << " at map " << m;
    }

    // Laid out elsewhere, the particles keep their map spots.
    vecPosicao = Vector2D(-5000, -100.5f);
    Reset(v, SP_L, SP_G);
    EXPECT_EQ(v[0]->getPosicao(), Vector2D(-5000 + 1130, -100.5f + 1137));
    EXPECT_EQ(v[27]->getPosicao(), Vector2D(-5000 + 3450, -100.5f + 1476));
    resetpos();
}

TEST(Consts, StillParticlesStayAndMovingOnesDriftDownFirst)
{
    ListaInimigos v;
    resetpos();
    Reset(v, SP_L, SP_G);
    std::vector<Vector2D> antes;
    for (auto& in : v)
        antes.push_back(in->getPosicao());
    for (int i = 0; i < 45; ++i)
        for (auto& in : v)
            in->Atualiza();
    for (size_t i = 0; i < v.size(); ++i) {
        Vector2D d = v[i]->getPosicao() - antes[i];
        EXPECT_FLOAT_EQ(d.x, 0) << "entry " << i + 1;
        if (i < 27) {
            EXPECT_FLOAT_EQ(d.y, 0) << "entry " << i + 1;
            EXPECT_EQ(v[i]->getQuadroAtual(), 0) << "entry " << i + 1 << ": 3 pictures of 15";
        } else {
            EXPECT_GT(d.y, 0) << "entry " << i + 1;
            EXPECT_EQ(v[i]->getQuadroAtual(), 3) << "entry " << i + 1 << ": 4 pictures of 15";
        }
    }
    // Entry 32 drifts at 80 px/s, entry 41 at 40: 60 and 30 pixels in 45 updates.
    EXPECT_NEAR((v[31]->getPosicao() - antes[31]).y, 60, 1e-2);
    EXPECT_NEAR((v[40]->getPosicao() - antes[40]).y, 30, 1e-2);
}

}  // namespace
