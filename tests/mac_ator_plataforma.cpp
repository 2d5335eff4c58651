// The actor example's platform scene, run for a few hundred frames under Xvfb with scripted
// keys: from the scene's own state, the player landed, walked and jumped.
#define ATOR_PLATAFORMA_SEM_MAIN
#include "examples/ator_plataforma.cpp"

#include "fixtures.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(AtorPlataforma, PlayerLandsWalksAndJumpsWithFedKeys)
{
    const std::string dados = t2d2test::PastaTestdata() + "/fmp";
    if (!std::ifstream(dados + "/plataforma.FMP").good())
        GTEST_SKIP() << "plataforma.FMP not found: set ZENTRIVO_TESTDATA to the testdata folder";
    t2d2test::PastaTemp pasta("ator_plataforma");
    t2d2test::CapturaSaida silencio;
    silencio.Comeca();
    ASSERT_TRUE(t2d2test::IniciaGL(LARGURA_TELA, ALTURA_TELA));
    silencio.Termina();
    ASSERT_TRUE(T2D2M_Inicia());
    ASSERT_TRUE(T2D2A_Inicia());

    // Fall onto the crates, walk right off them to the ground, jump twice, walk back left.
    t2d2test::Roteiro& roteiro = t2d2test::Roteiro::Atual();
    roteiro.Instala();
    roteiro.TeclaDesce(60, SDLK_RIGHT);
    roteiro.Toque(150, SDLK_UP, 2);
    roteiro.Toque(230, SDLK_SPACE, 2);
    roteiro.TeclaSobe(260, SDLK_RIGHT);
    roteiro.TeclaDesce(270, SDLK_LEFT);
    roteiro.TeclaSobe(300, SDLK_LEFT);
    EstadoCena e;
    const bool ok = ExecutaCena(dados, pasta.Caminho(), 360, &e);
    roteiro.Remove();

    silencio.Comeca();
    T2D2A_Encerra();
    T2D2M_Encerra();
    t2d2test::Encerra();
    silencio.Termina();

    ASSERT_TRUE(ok);
    EXPECT_EQ(e.quadros, 360);
    EXPECT_TRUE(e.pousou);
    EXPECT_EQ(e.pulos, 2);
    EXPECT_GT(e.x, e.xInicial + 150) << "walked right";
    EXPECT_LT(e.y, 440) << "still on the map";
    EXPECT_GE(e.colisoes, 1) << "met the patrol";
}

}  // namespace
