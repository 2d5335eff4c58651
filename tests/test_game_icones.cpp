// The indicator icons: which picture each draws, frame by frame, as triggers come and go.
#include "test_game_fixtures.h"

#include "game/Direcional.h"
#include "game/MenorResistencia.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using jogoteste::QuadroDaCor;
using math::Vector2D;
using t2d2test::LePixel;

// Fixture for every icon test: each test gets a fresh GL context and a sheet of two 105x65
// pictures, and TearDown closes the library again.
class Icones : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaGL());
        // The two trailing numbers cut the sheet into 105x65 cells, the same size FolhaPNG was
        // asked to draw, so picture 0 and picture 1 each fill one cell.
        folha = T2D2_CarregaSpriteSet(jogoteste::FolhaPNG("icone.png", 105, 65, 2, 1).c_str(),
                                      105, 65);
        // A handle of 0 means the sheet failed to load; ASSERT inside SetUp ends the test before
        // any icon is built on it.
        ASSERT_NE(folha, 0u);
    }
    void TearDown() override { t2d2test::Encerra(); }

    // Shared by the tests; 0 until SetUp has loaded the sheet.
    unsigned folha = 0;
};

// Either icon behind one interface, built with its own argument order.
struct Icone {
    std::unique_ptr<Direcional> d;
    std::unique_ptr<MenorResistencia> m;
    // Exactly one of d and m is set by the test before these forwarders are called.
    void Aciona() { d ? d->Aciona() : m->Aciona(); }
    void Desenha() { d ? d->Desenha() : m->Desenha(); }
};

TEST_F(Icones, PictureOfEachFrameFollowsTheTriggers)
{
    struct Caso {
        const char* nome;
        bool direcional;
        std::set<int> antes;   // frames (from 1) with Aciona before drawing
        std::set<int> depois;  // frames with Aciona after drawing
        std::vector<int> quadros;  // picture drawn in frames 1, 2, ...
        int vezes;                 // Aciona calls per triggered frame
    };
    const Caso casos[] = {
        {"arrow never triggered: 0 first, then 1", true, {}, {}, {0, 1, 1, 1, 1}, 1},
        {"arrow triggered in frames 5 and 6", true, {5, 6}, {}, {0, 1, 1, 1, 0, 0, 1, 1, 1}, 1},
        {"arrow triggered twice in one frame", true, {3}, {}, {0, 1, 0, 1}, 2},
        {"arrow triggered after drawing shows it next frame", true, {}, {2}, {0, 1, 0, 1}, 1},
        {"least-resistance never triggered", false, {}, {}, {0, 0, 0, 0}, 1},
        {"least-resistance triggered in frames 1 and 3", false, {1, 3}, {}, {1, 0, 1, 0}, 1},
        {"least-resistance triggered three times in one frame", false, {2}, {}, {0, 1, 0}, 3},
        {"least-resistance triggered after drawing", false, {}, {1, 2}, {0, 1, 1, 0}, 1},
    };
    // Each case builds its own icon, so no trigger from an earlier case carries over.
    for (const Caso& c : casos) {
        Icone ic;
        // The two constructors take sheet and position in opposite orders: sheet first for the
        // arrow, position first for the least-resistance icon.
        if (c.direcional)
            ic.d.reset(new Direcional(folha, Vector2D(459, 693)));
        else
            ic.m.reset(new MenorResistencia(Vector2D(459, 693), folha));
        // Trace of the second case: frames 1 to 4 show 0, 1, 1, 1; a trigger before frames 5 and 6
        // brings 0 back in each; frames 7 to 9 return to 1.
        for (size_t i = 0; i < c.quadros.size(); ++i) {
            int quadro = int(i) + 1;
            if (c.antes.count(quadro))
                for (int v = 0; v < c.vezes; ++v)
                    ic.Aciona();
            T2D2_LimpaTela();
            ic.Desenha();
            EXPECT_EQ(QuadroDaCor(LePixel(459, 693)), c.quadros[i]) << c.nome << ", " << quadro;
            // (563, 757) is (459 + 104, 693 + 64), the bottom-right pixel, so together with the
            // top-left read this checks that the whole 105x65 cell is drawn at the position.
            EXPECT_EQ(QuadroDaCor(LePixel(563, 757)), c.quadros[i]) << c.nome << ", " << quadro;
            // A trigger after drawing only shows on the next frame: in the fourth case the trigger
            // after frame 2 makes frame 3 show 0.
            if (c.depois.count(quadro))
                ic.Aciona();
        }
    }
}

TEST_F(Icones, UndrawnIconKeepsItsTrigger)
{
    Direcional d(folha, Vector2D(0, 0));
    MenorResistencia m(Vector2D(200, 0), folha);
    // This first draw uses up the arrow's opening picture 0, so the 0 read at the end can only
    // come from the trigger that follows.
    d.Desenha();
    // Triggered, then left undrawn while other things are drawn.
    d.Aciona();
    m.Aciona();
    for (int i = 0; i < 3; ++i) {
        T2D2_LimpaTela();
        // Other drawing and cleared frames in between must not use up either icon's pending
        // trigger.
        T2D2_DesenhaSprite(folha, 1, 500, 500);
    }
    T2D2_LimpaTela();
    d.Desenha();
    m.Desenha();
    EXPECT_EQ(QuadroDaCor(LePixel(0, 0)), 0);
    EXPECT_EQ(QuadroDaCor(LePixel(200, 0)), 1);
}

TEST_F(Icones, PositionsTruncateTowardZero)
{
    Direcional d(folha, Vector2D(10.9f, 20.9f));
    MenorResistencia m(Vector2D(300.5f, 400.99f), folha);
    T2D2_LimpaTela();
    d.Desenha();
    m.Desenha();
    EXPECT_EQ(QuadroDaCor(LePixel(10, 20)), 0);
    // (9, 20) is one pixel left of the drawn corner and reads -1, meaning nothing is drawn there;
    // 10.9 became 10, not 11.
    EXPECT_EQ(QuadroDaCor(LePixel(9, 20)), -1);
    // (114, 84) is (10 + 104, 20 + 64), the last pixel of the arrow's cell; the next column is
    // empty.
    EXPECT_EQ(QuadroDaCor(LePixel(114, 84)), 0);
    EXPECT_EQ(QuadroDaCor(LePixel(115, 84)), -1);
    EXPECT_EQ(QuadroDaCor(LePixel(300, 400)), 0);
    EXPECT_EQ(QuadroDaCor(LePixel(300, 399)), -1);
    EXPECT_EQ(QuadroDaCor(LePixel(404, 464)), 0);
    // The least-resistance icon at (300.5, 400.99) starts at (300, 400), so its cell ends at row
    // 400 + 64 = 464.
    EXPECT_EQ(QuadroDaCor(LePixel(404, 465)), -1);
}

}  // namespace
