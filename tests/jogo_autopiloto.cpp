// One whole attempt of the real game flown by the level checker's autopilot: the plan it finds
// with the game's frame logic is fed as keys through the frame hook, from the opening slide to
// the victory slide; then the menu's quit key ends the program with status 0. The offset is
// compared with the plan in every frame. Slow: every frame of a whole attempt is drawn (unpaced).
#include "jogo_teste.h"

#include <gtest/gtest.h>

using jogoteste::Sessao;
using math::Vector2D;

namespace {

TEST(JogoAutopiloto, AWholeAttemptFromTheOpeningToTheVictorySlide)
{
    std::vector<Comandos> plano;
    std::vector<Vector2D> trajetoria;
    {
        jogoteste::Planejamento p;
        ASSERT_TRUE(p.Ok());
        autopiloto::Estado inicio(p.ativos);
        autopiloto::Plano r = autopiloto::PlanejaVitoria(inicio, p.ativos);
        ASSERT_TRUE(r.achou) << "the level checker finds no winning path";
        plano = r.quadros;
        Desfecho fim;
        int quadroFim;
        trajetoria = jogoteste::Trajetoria(p.ativos, plano, &fim, &quadroFim);
        ASSERT_EQ(fim, VITORIA);
    }
    const int K = int(plano.size());
    Sessao s;
    int base = -1, erros = 0;
    Vector2D noMenu(0, 0);
    s.observa = [&](int n) {
        int k = jogoteste::SeguePlano(s, n, base, plano, &trajetoria, &erros);
        if (k > K && jogoteste::Mostra(s.Q(n), "menup.jpg"))
            noMenu = vecPosicao;
    };
    jogoteste::UmaTentativa(s, "ganhoup.jpg", SDLK_s);
    int status = s.Roda(K + 2000);
    ASSERT_EQ(s.Falha(), "");
    EXPECT_EQ(status, 0);
    ASSERT_GE(base, 0);
    // The victory frame is not presented; the next one is the victory slide's first fade-in
    // frame (alpha 255 - 255/40), and no death slide was ever shown.
    EXPECT_TRUE(jogoteste::EmPartida(s.Q(base + K - 1)));
    EXPECT_TRUE(jogoteste::Mostra(s.Q(base + K), "ganhoup.jpg", 248));
    for (int n = 0; n < s.Quadros(); ++n)
        ASSERT_TRUE(jogoteste::DesenhosDe(s.Q(n), "perdeup.jpg").empty()) << "frame " << n;
    EXPECT_EQ(noMenu.x, posini.x);
    EXPECT_EQ(noMenu.y, posini.y);
    printf("whole attempt: %d frames from the opening slide to the victory slide\n", K);
}

}  // namespace
