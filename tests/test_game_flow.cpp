// Tests of the attempt loop and its endings on the game's own objects, built here as the game
// builds them (real assets, OpenGL, dummy audio), with the time bar driven directly so that
// time-out needs no six minutes of frames; of the segment lookup at the map's ends; and of what a
// frame draws and how a particle turns back at a wall.
#include "jogo_teste.h"

#include "Inimigo.h"
#include "Transicao.h"
#include "ta2/torvexaudio2.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <climits>

using jogoteste::Id;
using jogoteste::Mostra;
using jogoteste::Sessao;
using math::Vector2D;

namespace {

TEST(JogoSegmento, TheSegmentUnderTheRobotStaysInRangeOrIsNone)
{
    struct Caso {
        const char* nome;
        float x;  // vecPosicao.x
        int segmento;
    };
    const Caso casos[] = {
        {"start", -250, 0},
        {"pushed back left of the map", 2559, 0},
        {"pushed back past the first segment", 2561, -1},
        {"last segment at the victory line", -19200, 9},
        {"just before the right end", -19967, 9},
        {"past the right end", -19969, -1},
    };
    for (const Caso& c : casos) {
        vecPosicao = Vector2D(c.x, -650);
        EXPECT_EQ(SegmentoEm(float(g_offset)), c.segmento) << c.nome;
    }
    resetpos();
}

// The play objects of the game, made as its start-up makes them; frames run on a clock that
// never waits.
class Fluxo : public ::testing::Test {
protected:
    t2d2test::RelogioSemEspera relogio_;
    void SetUp() override
    {
        char buf[4096];
        if (getcwd(buf, sizeof buf))
            volta_ = buf;
        ASSERT_EQ(chdir(ZENTRIVO_BUILD_DIR), 0);
        ASSERT_TRUE(t2d2test::IniciaGL());
        TA2_Inicia();
        a_ = autopiloto::CarregaAtivos();
        ASSERT_TRUE(autopiloto::Completos(a_));
        auto carrega = [](const char* nome, int l, int h) {
            return T2D2_CarregaSpriteSet((std::string("./rsrc/") + nome).c_str(), l, h);
        };
        p_.inimigos = &inimigos_;
        p_.spL = a_.spL;
        p_.spIn = a_.spIn;
        p_.spriteNanoC = a_.spriteNanoC;
        for (int i = 0; i < nSegmentos; ++i) {
            char nome[32];
            snprintf(nome, sizeof nome, "Mapa_%02d.png", i + 1);
            p_.colisao[i] = a_.colisao[i];
            p_.cenario[i] = carrega(nome, 0, 0);
        }
        p_.parallax[0] = carrega("Fundo_01_oti.jpg", 0, 0);
        p_.parallax[1] = carrega("Fundo_02_oti.jpg", 0, 0);
        p_.sprPreto = carrega("preto.png", 0, 0);
        p_.sprMorte = carrega("perdeup.jpg", 0, 0);
        p_.sprGanhou = carrega("ganhoup.jpg", 0, 0);
        p_.morreu = TA2_CarregaEfeito("./rsrc/morreu.ogg");
        nano_.reset(new Nano(Vector2D(512, 384), 6, 10, a_.spriteNanoC, carrega("nano.png", 160, 160)));
        coracao_.reset(new Coracao(9, 260, 260, 20, Vector2D(10, 10), Vector2D(914, 10),
                                   carrega("core.png", 100, 100), 0));
        barra_.reset(new BarraTempo(20000, Vector2D(0, 45), carrega("sobre_barra.png", 0, 0),
                                    carrega("barra2.png", 0, 0)));
        up_.reset(new Direcional(carrega("seta_baixo.png", 105, 65), Vector2D(459, 693)));
        down_.reset(new Direcional(carrega("seta_cima.png", 105, 65), Vector2D(459, 10)));
        menor_.reset(new MenorResistencia(Vector2D(909, 352), carrega("espaco2p.png", 105, 65)));
        tMorreu_.reset(new Transicao(p_.sprMorte, p_.sprPreto, 301, 60));
        p_.nano = nano_.get();
        p_.coracao = coracao_.get();
        p_.barraTempo = barra_.get();
        p_.up = up_.get();
        p_.down = down_.get();
        p_.menorResistencia = menor_.get();
        p_.tMorreu = tMorreu_.get();
        resetpos();
        Reset(inimigos_, a_.spL, a_.spIn);
    }
    void TearDown() override
    {
        LiberaPartida(p_);
        TA2_Encerra();
        t2d2test::Encerra();
        resetpos();
        if (!volta_.empty() && chdir(volta_.c_str()) != 0)
            perror("chdir");
    }

    // Puts the robot at the victory end of the map, in the middle of the widest free run, with
    // the layout laid out around it.
    void NoFim(float x)
    {
        autopiloto::Faixas faixas(a_);
        autopiloto::Robo robo(a_);
        float mx = nanoColisaoX + robo.largura / 2.0f - x;
        autopiloto::Faixas::Faixa melhor{0, -1};
        for (const auto& f : faixas.Em(mx))
            if (f.y1 - f.y0 > melhor.y1 - melhor.y0)
                melhor = f;
        vecPosicao = Vector2D(x, float(int(nanoColisaoY + robo.altura / 2.0f -
                                           (melhor.y0 + melhor.y1) / 2.0f)));
        Reset(inimigos_, a_.spL, a_.spIn);
    }

    // Runs the attempt loop with the key table; slides are dismissed with space. Returns what
    // each frame drew; no pixels are read, so nothing is drawn (fast mode).
    std::vector<jogoteste::Quadro> Joga(int& jogo, int limite = 600)
    {
        std::vector<jogoteste::Quadro> quadros;
        t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
        r.Instala();
        r.aCadaQuadro = [&](int n) {
            jogoteste::Gravador::Instala();
            quadros.push_back(jogoteste::Gravador::Retira());
            if (n == 0)
                somNoPrimeiro_ = Mix_Playing(-1);
            const jogoteste::Quadro& q = quadros.back();
            if (jogoteste::Mostra(q, "perdeup.jpg", 0) || jogoteste::Mostra(q, "ganhoup.jpg", 0) ||
                n > limite)
                Sessao::Toque(n, SDLK_SPACE);
        };
        jogoteste::Gravador::Instala();
        jogoteste::Gravador::Retira();
        jogoteste::Gravador::rapido = true;
        JogaPartida(p_, T2D2_PegaTeclas(), jogo);
        jogoteste::Gravador::rapido = false;
        r.Remove();
        return quadros;
    }

    autopiloto::Ativos a_;
    Partida p_{};
    ListaInimigos inimigos_;
    std::unique_ptr<Nano> nano_;
    std::unique_ptr<Coracao> coracao_;
    std::unique_ptr<BarraTempo> barra_;
    std::unique_ptr<Direcional> up_, down_;
    std::unique_ptr<MenorResistencia> menor_;
    std::unique_ptr<Transicao> tMorreu_;
    int somNoPrimeiro_ = -1;
    std::string volta_;
};

TEST_F(Fluxo, TimeOutVictoryAndBothInOneFrame)
{
    struct Caso {
        const char* nome;
        int atualizacoesDaBarra;  // driven before the attempt
        float x;                  // vecPosicao.x at the start (NaN: the level's start)
        const char* slide;
        int alfa;  // of the slide's first fade-in frame
        int frames;  // attempt frames presented before the ending
        bool som;
    };
    const Caso casos[] = {
        {"time-out on the bar's last step", 21629, -250, "perdeup.jpg", 250, 0, true},
        {"time-out two frames later", 21627, -250, "perdeup.jpg", 250, 2, true},
        {"victory", 0, -19199, "ganhoup.jpg", 248, 0, false},
        {"exactly -19200 is not yet victory", 0, -19198, "ganhoup.jpg", 248, 1, false},
        {"victory beats time-out in the same frame", 21629, -19199, "ganhoup.jpg", 248, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        barra_->Reset();
        for (int i = 0; i < c.atualizacoesDaBarra; ++i)
            barra_->Atualiza();
        if (c.x < -10000) {
            NoFim(c.x);
        } else {
            resetpos();
            Reset(inimigos_, a_.spL, a_.spIn);
        }
        // The previous case's death sound may still play on a fast machine: the check is of
        // the sound this ending starts.
        Mix_HaltChannel(-1);
        Vector2D antes = vecPosicao;
        int jogo = 1;
        std::vector<jogoteste::Quadro> q = Joga(jogo);
        EXPECT_EQ(jogo, 0);
        ASSERT_GT(int(q.size()), c.frames);
        for (int k = 0; k < c.frames; ++k)
            EXPECT_TRUE(jogoteste::EmPartida(q[k])) << "frame " << k;
        EXPECT_TRUE(Mostra(q[c.frames], c.slide, c.alfa)) << "first frame after the attempt";
        EXPECT_EQ(somNoPrimeiro_ > 0, c.som && c.frames == 0) << "death sound";
        // Every ending puts the offset back, fills the bar and lays the particles out afresh.
        EXPECT_EQ(vecPosicao.x, posini.x);
        EXPECT_EQ(vecPosicao.y, posini.y);
        EXPECT_EQ(barra_->Acabou(), 0);
        ASSERT_EQ(inimigos_.size(), 44u);
        Vector2D desvio = inimigos_[0]->getPosicao() - antes;
        EXPECT_NEAR(desvio.x, 1130 - 2 * (c.frames + 1), 1.0f);
        EXPECT_NEAR(desvio.y, 1137, 1.0f);
    }
}

TEST_F(Fluxo, OneVictorySlideServesEveryVictory)
{
    Transicao* primeiro = nullptr;
    for (int vez = 0; vez < 2; ++vez) {
        NoFim(-19199);
        int jogo = 1;
        Joga(jogo);
        EXPECT_EQ(jogo, 0);
        ASSERT_NE(p_.ganhou, nullptr);
        if (vez == 0)
            primeiro = p_.ganhou;
        EXPECT_EQ(p_.ganhou, primeiro) << "victory " << vez + 1;
    }
}

TEST_F(Fluxo, PastTheMapsLeftEndThereAreNoWallsAndNoBadHandle)
{
    // Pushed back past 2560 the robot is left of segment 0: nothing to touch, nothing tested.
    vecPosicao = Vector2D(2600, posini.y);
    Reset(inimigos_, a_.spL, a_.spIn);
    t2d2test::CapturaSaida log;
    log.Comeca();
    Desfecho d = QuadroPartida(p_, Comandos{false, false, true}, false);
    std::string saida = log.Termina();
    EXPECT_EQ(d, SEGUE);
    EXPECT_EQ(saida, "");
    resetpos();
}

}  // namespace

// ---- The gameplay frame's drawing and the particles' bounce -------------------------------

TEST_F(Fluxo, AFrameDrawsBackgroundsMapParticlesThenTheHeadsUpItemsWithTheRobotLast)
{
    // The first frame from the start: offsets whose fifteenths are not whole, so that the
    // backgrounds' divisor shows.
    jogoteste::Gravador::Instala();
    jogoteste::Gravador::Retira();
    Desfecho d = QuadroPartida(p_, Comandos{false, false, false}, true);
    jogoteste::Quadro q = jogoteste::Gravador::Retira();
    ASSERT_EQ(d, SEGUE) << "the robot must survive this frame";
    float vx = vecPosicao.x, vy = vecPosicao.y;
    ASSERT_EQ(vx, posini.x - 2) << "a frame without a beat scrolls 2 pixels";

    struct Esperado {
        std::string nome;
        int x, y;  // INT_MIN: any position
    };
    std::vector<Esperado> esperados = {
        {"", 0, 0},  // the clear
        {"Fundo_01_oti.jpg", int(vx / 15), int(vy / 15)},
        {"Fundo_02_oti.jpg", int((vx + 2048) / 15), int(vy / 15)},
    };
    for (int i = 0; i < nSegmentos; ++i) {
        char nome[32];
        snprintf(nome, sizeof nome, "Mapa_%02d.png", i + 1);
        esperados.push_back({nome, int(vx + 2048.0f * float(i)), int(vy)});
    }
    // Each particle is drawn before it takes the frame's 2-pixel scroll.
    for (const auto& e : inimigos_) {
        Vector2D p = e->getPosicao();
        esperados.push_back({e->getSprite() == a_.spL ? "sprite_2.png" : "gordura.png",
                             int(p.x + 2.0f), int(p.y)});
    }
    esperados.push_back({"core.png", 914, 10});
    esperados.push_back({"barra2.png", INT_MIN, INT_MIN});
    esperados.push_back({"sobre_barra.png", INT_MIN, INT_MIN});  // the frame over the bar
    esperados.push_back({"seta_baixo.png", 459, 693});
    esperados.push_back({"seta_cima.png", 459, 10});
    esperados.push_back({"espaco2p.png", 909, 352});
    esperados.push_back({"nano.png", 432, 304});  // the robot last, over everything

    ASSERT_EQ(q.desenhos.size(), esperados.size());
    for (size_t k = 0; k < esperados.size(); ++k) {
        const Esperado& e = esperados[k];
        const jogoteste::Desenho& g = q.desenhos[k];
        bool nome = e.nome.empty() ? g.id == 0 : g.E(e.nome);
        EXPECT_TRUE(nome) << "draw " << k << ": " << *g.nome << ", expected " << e.nome;
        if (e.x != INT_MIN) {
            EXPECT_EQ(g.x, e.x) << "draw " << k << " (" << e.nome << ")";
            EXPECT_EQ(g.y, e.y) << "draw " << k << " (" << e.nome << ")";
        }
    }
}

TEST_F(Fluxo, AParticleThatTouchesAWallAfterItsMoveTurnsBackInThatFrame)
{
    // A moving particle at map x 1000 (segment 0), tested with the still particles' first
    // picture. toca: the first whole row where that picture meets the floor while the map is
    // where the first frame puts it, 2 pixels on (the particle takes that scroll afterwards).
    const float mx = 1000;
    Vector2D mapa(posini.x - 2, posini.y);
    auto tocaEm = [&](int y) {
        return T2D2_ColidiuSprites(a_.spL, 0, int(posini.x + mx), y, a_.colisao[0], 0,
                                   int(mapa.x), int(mapa.y));
    };
    int meio = int(mapa.y) + 1034;  // a free row: the start's
    ASSERT_FALSE(tocaEm(meio));
    int toca = meio;
    while (!tocaEm(toca) && toca < int(mapa.y) + 2048)
        ++toca;
    ASSERT_TRUE(tocaEm(toca)) << "no floor below the start";

    struct Caso {
        const char* nome;
        float y;           // screen y, before the first frame
        float passos[4];   // its vertical moves, frame by frame, at 50 px/s
    };
    const float v = 50.0f / 60.0f;
    const Caso casos[] = {
        {"free in the lumen", float(meio), {v, v, v, v}},
        {"half a pixel above the floor: touches after its move, turns back, leaves",
         float(toca) - 0.5f, {v, -v, -v, -v}},
        {"deep in the floor: turns back in every frame it touches", float(toca + 20),
         {v, -v, v, -v}},
    };
    for (const Caso& c : casos) {
        resetpos();
        inimigos_.clear();
        inimigos_.emplace_back(
            new Inimigo(a_.spIn, Vector2D(posini.x + mx, c.y), Vector2D(0, 50), 4, 15));
        float antes = c.y;
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(QuadroPartida(p_, Comandos{false, false, false}, false), SEGUE) << c.nome;
            float agora = inimigos_.front()->getPosicao().y;
            EXPECT_NEAR(agora - antes, c.passos[k], 1e-3) << c.nome << ", frame " << k + 1;
            antes = agora;
        }
    }
}
