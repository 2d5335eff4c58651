// The heart: beats on the update that wraps its animation, with the beat sound started on that
// update and the push returned then only; the D and S intervals change nothing.
#include "test_game_fixtures.h"

#include "game/Coracao.h"
#include "ta2/torvexaudio2.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using jogoteste::QuadroDaCor;
using math::Vector2D;
using t2d2test::LePixel;

class CoracaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaGL());
        ASSERT_TRUE(TA2_Inicia());
        folha = T2D2_CarregaSpriteSet(jogoteste::FolhaPNG("core.png", 100, 100, 3, 3).c_str(),
                                      100, 100);
        // Long enough to be still playing when looked at right after the update.
        batida = TA2_CarregaEfeito(jogoteste::WavTom("batida.wav", 2.0).c_str());
        ASSERT_NE(folha, 0u);
        ASSERT_NE(batida, 0u);
    }
    void TearDown() override
    {
        TA2_Encerra();
        t2d2test::Encerra();
    }

    // What one run of updates showed: pushes returned, updates that started the sound, and
    // the picture drawn after each update.
    struct Registro {
        std::map<int, Vector2D> empurroes;
        std::vector<int> sons;
        std::vector<int> quadros;  // index 0 is update 1
    };

    Registro Roda(Coracao& c, int atualizacoes)
    {
        Registro r;
        Mix_HaltChannel(-1);
        for (int i = 1; i <= atualizacoes; ++i) {
            Vector2D v = c.Atualiza();
            if (v != Vector2D(0, 0))
                r.empurroes[i] = v;
            // A sound that started in this update is still playing; stop it to see the next.
            if (Mix_Playing(-1) > 0) {
                r.sons.push_back(i);
                Mix_HaltChannel(-1);
            }
            T2D2_LimpaTela();
            c.Desenha();
            r.quadros.push_back(QuadroDaCor(LePixel(914, 10)));
        }
        return r;
    }

    unsigned folha = 0, batida = 0;
};

TEST_F(CoracaoTeste, BeatsEveryNinePicturesOfTwentyUpdates)
{
    Coracao c(9, 260, 260, 20, Vector2D(10, 10), Vector2D(914, 10), folha, batida);
    Registro r = Roda(c, 400);
    EXPECT_EQ(r.empurroes, (std::map<int, Vector2D>{{180, Vector2D(10, 10)},
                                                    {360, Vector2D(10, 10)}}));
    EXPECT_EQ(r.sons, (std::vector<int>{180, 360}));
    struct Caso {
        int atualizacao;
        int quadro;
    };
    const Caso casos[] = {{1, 0},   {19, 0},  {20, 1},  {39, 1},  {40, 2},  {159, 7},
                          {160, 8}, {179, 8}, {180, 0}, {199, 0}, {200, 1}, {360, 0}};
    for (const Caso& k : casos)
        EXPECT_EQ(r.quadros[size_t(k.atualizacao - 1)], k.quadro) << "update " << k.atualizacao;
}

TEST_F(CoracaoTeste, DAndSIntervalsChangeNothing)
{
    Coracao a(9, 260, 260, 20, Vector2D(10, 10), Vector2D(914, 10), folha, batida);
    Coracao b(9, 1, 99999, 20, Vector2D(10, 10), Vector2D(914, 10), folha, batida);
    Coracao d(9, -7, 0, 20, Vector2D(10, 10), Vector2D(914, 10), folha, batida);
    Registro ra = Roda(a, 380), rb = Roda(b, 380), rd = Roda(d, 380);
    EXPECT_EQ(ra.empurroes, rb.empurroes);
    EXPECT_EQ(ra.sons, rb.sons);
    EXPECT_EQ(ra.quadros, rb.quadros);
    EXPECT_EQ(ra.empurroes, rd.empurroes);
    EXPECT_EQ(ra.sons, rd.sons);
    EXPECT_EQ(ra.quadros, rd.quadros);
}

TEST_F(CoracaoTeste, SmallCounts)
{
    struct Caso {
        const char* nome;
        int nQuadros, q;
        std::vector<int> batidas;  // updates (of the first 12) that beat
        int quadroMaximo;          // highest picture shown
    };
    const Caso casos[] = {
        {"one picture: every Q-th update beats", 1, 4, {4, 8, 12}, 0},
        {"no pictures behaves as one", 0, 3, {3, 6, 9, 12}, 0},
        {"Q of 0 behaves as 1", 3, 0, {3, 6, 9, 12}, 2},
        {"negative Q behaves as 1", 4, -1, {4, 8, 12}, 3},
    };
    for (const Caso& k : casos) {
        Coracao c(k.nQuadros, 260, 260, k.q, Vector2D(-3, 2.5f), Vector2D(914, 10), folha,
                  batida);
        Registro r = Roda(c, 12);
        std::vector<int> empurroes;
        for (auto& [i, v] : r.empurroes) {
            empurroes.push_back(i);
            EXPECT_EQ(v, Vector2D(-3, 2.5f)) << k.nome;
        }
        EXPECT_EQ(empurroes, k.batidas) << k.nome;
        EXPECT_EQ(r.sons, k.batidas) << k.nome;
        int maximo = 0;
        for (int q : r.quadros)
            maximo = std::max(maximo, q);
        EXPECT_EQ(maximo, k.quadroMaximo) << k.nome;
    }
}

TEST_F(CoracaoTeste, BateCoracaoStartsTheBeatSound)
{
    Coracao c(9, 260, 260, 20, Vector2D(10, 10), Vector2D(914, 10), folha, batida);
    Mix_HaltChannel(-1);
    c.BateCoracao();
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
}

}  // namespace
