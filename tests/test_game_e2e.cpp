// End-to-end tests of the game: the real SDL_main run in-process from the build folder with the
// generated assets, OpenGL under Xvfb and dummy audio; keys go in through the frame hook and
// every presented frame is observed (its draws recorded, some read back as pixels).
#include "autopiloto.h"
#include "jogo_teste.h"

#include <SDL/SDL_mixer.h>
#include <SDL/SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <map>
#include <sstream>

using jogoteste::AplicaComandos;
using jogoteste::Desenho;
using jogoteste::FimDaAbertura;
using jogoteste::LogEsperado;
using jogoteste::NoMenu;
using jogoteste::NoMenuDeIdiomas;
using jogoteste::NoSlide;
using jogoteste::Id;
using jogoteste::Mostra;
using jogoteste::Planejamento;
using jogoteste::Trajetoria;
using jogoteste::Quadro;
using jogoteste::SeguePlano;
using jogoteste::Sessao;
using jogoteste::UmaTentativa;
using jogoteste::Vazio;
using math::Vector2D;

// The game's music starts through SDL_mixer; this program links with Mix_PlayMusic wrapped, so
// that the start-up's call is seen with its loop count and the volumes it starts at.
struct InicioDaMusica {
    int chamadas = 0;
    int vezes = 0;
    int volumeMusica = -1;   // Mix_VolumeMusic at the call, 0 ... 128
    int volumeEfeitos = -1;  // Mix_Volume of all channels at the call
};
static InicioDaMusica inicioDaMusica;

extern "C" int __real_Mix_PlayMusic(Mix_Music* musica, int vezes);
extern "C" int __wrap_Mix_PlayMusic(Mix_Music* musica, int vezes)
{
    ++inicioDaMusica.chamadas;
    inicioDaMusica.vezes = vezes;
    inicioDaMusica.volumeMusica = Mix_VolumeMusic(-1);
    inicioDaMusica.volumeEfeitos = Mix_Volume(-1, -1);
    return __real_Mix_PlayMusic(musica, vezes);
}

namespace {

// ---- Start-up and language menu -----------------------------------------------------------

TEST(JogoInicio, LoadingPictureInTwoFramesThenLanguageMenuAndEscQuitsBeforeAnything)
{
    Sessao s;
    std::map<int, double> difLoading, difIdiomas;
    bool musicaTocou = false;
    unsigned idiomasAntes = 1, barraDepois = 0;
    s.observa = [&](int n) {
        musicaTocou = musicaTocou || Mix_PlayingMusic();
        if (n <= 1) {
            difLoading[n] = jogoteste::Diferenca(t2d2test::LeQuadro(), "loading.jpg");
            if (n == 1)
                idiomasAntes = Id("menu_idiomas.jpg");
        }
        if (n == 2) {
            difIdiomas[n] = jogoteste::Diferenca(t2d2test::LeQuadro(), "menu_idiomas.jpg");
            barraDepois = Id("barra2.png");
        }
    };
    NoMenuDeIdiomas(s, {SDLK_ESCAPE});
    int status = s.Roda(200);
    EXPECT_EQ(s.Falha(), "");
    EXPECT_EQ(status, 0);
    // The loading picture fills the first two presented frames; every other asset is loaded
    // between the second and the third, and the third is the language menu.
    EXPECT_LT(difLoading[0], 6.0);
    EXPECT_LT(difLoading[1], 6.0);
    EXPECT_EQ(idiomasAntes, 0u) << "assets were loaded before the second loading frame";
    EXPECT_NE(barraDepois, 0u);
    EXPECT_LT(difIdiomas[2], 6.0);
    ASSERT_EQ(s.Quadros(), 4) << "ESC seen after frame 2 ends the menu with frame 3";
    EXPECT_TRUE(Mostra(s.Q(3), "menu_idiomas.jpg"));
    EXPECT_FALSE(musicaTocou);
    for (int n = 0; n < s.Quadros(); ++n)
        for (const Desenho& d : s.Q(n).desenhos)
            EXPECT_TRUE(d.id == 0 || d.E("loading.jpg") || d.E("menu_idiomas.jpg"))
                << "frame " << n << " drew " << *d.nome;
}

TEST(JogoInicio, LanguageKeysInOneFramePEThenEscAndTheWholeLog)
{
    struct Caso {
        const char* nome;
        std::vector<SDLKey> teclas;
        int idioma;
        const char* menu;
        const char* outroMenu;
        SDLKey sair;
    };
    const Caso casos[] = {
        {"P beats E and ESC", {SDLK_ESCAPE, SDLK_e, SDLK_p}, 0, "menup.jpg", "menue.jpg", SDLK_s},
        {"E beats ESC", {SDLK_ESCAPE, SDLK_e}, 1, "menue.jpg", "menup.jpg", SDLK_x},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        inicioDaMusica = InicioDaMusica();
        Sessao s;
        bool musicaNoMenu = false, outroCarregado = false;
        int volumeNoMenu = -1;
        GLint maxTextura = 0;
        s.observa = [&](int n) {
            if (n == 0)
                glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextura);
            if (Mostra(s.Q(n), c.menu)) {
                musicaNoMenu = Mix_PlayingMusic() != 0;
                volumeNoMenu = Mix_VolumeMusic(-1);
            }
            outroCarregado = outroCarregado || Id(c.outroMenu) != 0;
        };
        NoMenuDeIdiomas(s, c.teclas);
        NoMenu(s, c.menu, c.sair);
        t2d2test::CapturaSaida log;
        log.Comeca();
        int status = s.Roda(400);
        std::string saida = log.Termina();
        EXPECT_EQ(s.Falha(), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(idioma, c.idioma);
        EXPECT_TRUE(musicaNoMenu) << "the music plays from the main menu on";
        // Music at 10 % (of the mixer's 128), effects at 100 %, from the moment the music
        // starts; it starts once, to repeat without end.
        EXPECT_EQ(inicioDaMusica.chamadas, 1);
        EXPECT_EQ(inicioDaMusica.vezes, -1);
        EXPECT_EQ(inicioDaMusica.volumeMusica, 10 * MIX_MAX_VOLUME / 100);
        EXPECT_EQ(inicioDaMusica.volumeEfeitos, MIX_MAX_VOLUME);
        EXPECT_EQ(volumeNoMenu, 10 * MIX_MAX_VOLUME / 100);
        EXPECT_FALSE(outroCarregado);
        EXPECT_EQ(saida, LogEsperado(maxTextura));
    }
}

TEST(JogoInicio, FailedLibraryStartPrintsItsLineLastAndReturnsNonZero)
{
    // Someone else holding SDL's video makes the library refuse to start.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    Sessao s;
    t2d2test::CapturaSaida log;
    log.Comeca();
    int status = s.Roda(10);
    std::string saida = log.Termina();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_NE(status, 0);
    EXPECT_EQ(saida, "Falhou ao iniciar a Torvex2D 2. Encerrando o programa.\n");
    EXPECT_EQ(s.Quadros(), 0);
    EXPECT_EQ(Id("loading.jpg"), 0u);
}

// ---- Main menu and pages ------------------------------------------------------------------

TEST(JogoMenu, EnglishKeysWorkPortuguesePlayKeyDoesNotAndPagesComeInOrder)
{
    Sessao s;
    double difElementos = 1e9;
    s.observa = [&](int n) {
        if (Mostra(s.Q(n), "manual3e.jpg", 0))
            difElementos = jogoteste::Diferenca(t2d2test::LeQuadro(), "manual3e.jpg");
    };
    // Only the elements page's fade is drawn, for the read-back.
    s.semDesenho = [&](int n) { return jogoteste::DesenhosDe(s.Q(n), "manual3e.jpg").empty(); };
    NoMenuDeIdiomas(s, {SDLK_e});
    NoMenu(s, "menue.jpg", SDLK_j);  // Portuguese play key: nothing happens
    int esperaJ = 0;
    s.Quando(
        "30 frames after J", [&](int) { return ++esperaJ > 30; },
        [](int n) { Sessao::Toque(n, SDLK_t); });
    NoSlide(s, "manual3e.jpg");
    NoSlide(s, "manual2e.jpg");
    NoMenu(s, "menue.jpg", SDLK_c);
    NoSlide(s, "creditose.jpg");
    NoMenu(s, "menue.jpg", SDLK_p);
    NoSlide(s, "abertura4e.jpg");
    s.Quando(
        "attempt", [&](int n) { return jogoteste::EmPartida(s.Q(n)); },
        [](int n) { Sessao::Toque(n, SDLK_ESCAPE); });
    NoMenu(s, "menue.jpg", SDLK_x);
    int status = s.Roda(2000);
    ASSERT_EQ(s.Falha(), "");
    EXPECT_EQ(status, 0);

    // J changed nothing: the 30 frames after it are still the menu's silent wait.
    int j = s.Passo(1);
    for (int n = j + 1; n <= j + 30; ++n)
        EXPECT_TRUE(Vazio(s.Q(n))) << "frame " << n << " after J";
    // T: the elements page first, then the tutorial; C: the credits; P: the opening slide.
    struct Ordem {
        size_t passo;
        const char* figura;
    };
    const Ordem ordem[] = {{3, "manual3e.jpg"}, {4, "manual2e.jpg"}, {6, "creditose.jpg"},
                           {8, "abertura4e.jpg"}};
    for (const Ordem& o : ordem) {
        int antes = s.Passo(o.passo - 1), depois = s.Passo(o.passo);
        bool visto = false;
        for (int n = antes + 1; n < depois; ++n)
            visto = visto || Mostra(s.Q(n), o.figura, 0);
        EXPECT_TRUE(visto) << o.figura << " between frames " << antes << " and " << depois;
    }
    EXPECT_LT(difElementos, 6.0) << "the elements page read back";
}

// ---- An attempt ---------------------------------------------------------------------------

TEST(JogoPartida, SteeringScrollBeatsEscResumesAndClosingTheWindowInTheMenu)
{
    struct Fase {
        const char* nome;
        int de, ate;  // attempt frames, from 1
        bool primeiro, segundo, espaco;
        float dy;
        int dx;  // on a frame without a beat
    };
    const Fase fases[] = {
        {"no key", 1, 185, false, false, false, 0.0f, -2},
        {"first group", 186, 205, true, false, false, -1.5f, -2},
        {"second group", 206, 225, false, true, false, 1.5f, -2},
        {"both groups", 226, 245, true, true, false, 0.0f, -2},
        {"space", 246, 365, false, false, true, 0.0f, 0},
    };
    const int ultimo = 365;
    auto comandos = [&](int k) {
        for (const Fase& f : fases)
            if (k >= f.de && k <= f.ate)
                return Comandos{f.primeiro, f.segundo, f.espaco};
        return Comandos{false, false, false};
    };
    auto fase = [&](int k) -> const Fase& {
        for (const Fase& f : fases)
            if (k >= f.de && k <= f.ate)
                return f;
        return fases[0];
    };
    {
        // The scripted path must stay clear of walls and particles in this level.
        Planejamento p;
        ASSERT_TRUE(p.Ok());
        std::vector<Comandos> plano;
        for (int k = 1; k <= ultimo; ++k)
            plano.push_back(comandos(k));
        Desfecho fim;
        int quadroFim;
        Trajetoria(p.ativos, plano, &fim, &quadroFim);
        ASSERT_EQ(fim, SEGUE) << "the level ends the scripted path at frame " << quadroFim;
    }

    Sessao s;
    s.semDesenho = [](int) { return true; };  // followed by its records: no pixels are read
    int base1 = -1, base2 = -1, fechou = -1, saiu = -1;
    std::vector<Vector2D> v1;  // vecPosicao after each frame of the first attempt
    Vector2D v2;
    std::vector<Desenho> inimigos2;
    int barra1 = -1, barra2 = -1;
    std::vector<std::string> icones;  // per frame: lit state seen, as "up down space"
    s.observa = [&](int n) {
        const Quadro& q = s.Q(n);
        if (base1 < 0 && FimDaAbertura(s, n, "abertura4p.jpg")) {
            base1 = n;
            v1.push_back(vecPosicao);
        }
        if (base1 >= 0 && n > base1 && n <= base1 + ultimo) {
            int k = n - base1;
            v1.push_back(vecPosicao);
            auto aceso = [&](const char* nome, int x, int y, unsigned ligado) {
                for (const Desenho& d : jogoteste::DesenhosDe(q, nome))
                    if (d.x == x && d.y == y)
                        return d.indice == ligado ? "on" : "off";
                return "missing";
            };
            icones.push_back(std::string(aceso("seta_baixo.png", 459, 693, 0)) + " " +
                             aceso("seta_cima.png", 459, 10, 0) + " " +
                             aceso("espaco2p.png", 909, 352, 1));
            if (k == ultimo) {
                std::vector<Desenho> b = jogoteste::DesenhosDe(q, "barra2.png");
                barra1 = b.empty() ? -1 : b[0].y;
            }
            AplicaComandos(n, comandos(k), comandos(k + 1));
            if (k == ultimo)
                Sessao::Toque(n, SDLK_ESCAPE);
        }
        if (base1 >= 0 && n == base1 + ultimo + 1)
            saiu = Mostra(q, "menup.jpg") ? 1 : 0;
        if (base2 < 0 && n > base1 + ultimo + 1 && base1 >= 0 && jogoteste::EmPartida(q)) {
            base2 = n;
            v2 = vecPosicao;
            for (const Desenho& d : q.desenhos)
                if (d.E("sprite_2.png") || d.E("gordura.png"))
                    inimigos2.push_back(d);
            std::vector<Desenho> b = jogoteste::DesenhosDe(q, "barra2.png");
            barra2 = b.empty() ? -1 : b[0].y;
            Sessao::Toque(n, SDLK_ESCAPE);
        }
    };
    NoMenuDeIdiomas(s, {SDLK_p});
    NoMenu(s, "menup.jpg", SDLK_j);
    NoSlide(s, "abertura4p.jpg");
    NoMenu(s, "menup.jpg", SDLK_j);
    NoSlide(s, "abertura4p.jpg");
    // Back in the menu: a close request is ignored; ESC later quits.
    s.Quando(
        "menu after the second attempt",
        [&](int n) { return base2 >= 0 && n > base2 && Vazio(s.Q(n)) && Mostra(s.Q(n - 1), "menup.jpg"); },
        [&](int n) {
            fechou = n;
            t2d2test::Roteiro::Atual().Fecha(n);
        });
    s.Quando(
        "30 frames after the close request", [&](int n) { return n >= fechou + 30; },
        [](int n) { Sessao::Toque(n, SDLK_ESCAPE); });
    Vector2D vEsc;
    int status = s.Roda(3000);
    ASSERT_EQ(s.Falha(), "");
    EXPECT_EQ(status, 0);
    ASSERT_EQ(int(v1.size()), ultimo + 1);

    for (int k = 1; k <= ultimo; ++k) {
        const Fase& f = fase(k);
        int dx = f.dx + (k % 180 == 0 ? 20 : 0);
        EXPECT_EQ(v1[k].x - v1[k - 1].x, float(dx)) << f.nome << ", attempt frame " << k;
        EXPECT_EQ(v1[k].y - v1[k - 1].y, f.dy) << f.nome << ", attempt frame " << k;
        if (k == 1)
            continue;  // an arrow shows its lit picture the first time it is drawn
        std::string esperado = std::string(f.primeiro ? "on" : "off") + " " +
                               (f.segundo ? "on" : "off") + " " + (f.espaco ? "off" : "on");
        EXPECT_EQ(icones[k - 1], esperado) << f.nome << ", attempt frame " << k;
    }
    EXPECT_EQ(saiu, 1) << "ESC goes straight to the main menu, no slide";
    // The next attempt goes on from the same offset, with a fresh layout and a full bar.
    EXPECT_EQ(v2.x, v1[ultimo].x - 2);
    EXPECT_EQ(v2.y, v1[ultimo].y);
    EXPECT_EQ(barra1, ultimo / 30);
    EXPECT_EQ(barra2, 0);
    ListaInimigos esperados;
    vecPosicao = v1[ultimo];
    Reset(esperados, 0, 0);  // only the positions are compared
    resetpos();
    ASSERT_EQ(inimigos2.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        esperados[i]->Atualiza();
        Vector2D p = esperados[i]->getPosicao();
        EXPECT_EQ(inimigos2[i].x, int(p.x)) << "particle " << i + 1;
        EXPECT_EQ(inimigos2[i].y, int(p.y)) << "particle " << i + 1;
    }
    // The close request changed nothing: the menu went on waiting until ESC.
    for (int n = fechou + 1; n <= fechou + 30; ++n)
        EXPECT_TRUE(Vazio(s.Q(n))) << "frame " << n << " after the close request";
    (void)vEsc;
}

TEST(JogoPartida, ContactEndsTheAttemptWithTheDeathSlide)
{
    struct Caso {
        const char* nome;
        Desfecho desfecho;
    };
    const Caso casos[] = {{"particle", MORTE_INIMIGO}, {"wall", MORTE_PAREDE}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<Comandos> plano;
        std::vector<Vector2D> trajetoria;
        {
            Planejamento p;
            ASSERT_TRUE(p.Ok());
            autopiloto::Estado inicio(p.ativos);
            autopiloto::Robo robo(p.ativos);
            autopiloto::Guia guia;
            if (c.desfecho == MORTE_INIMIGO) {
                // Head for the first particle of the layout.
                Vector2D alvo = inicio.inimigos[0]->getPosicao() - inicio.posicao;
                guia = [alvo](const autopiloto::Estado&) { return alvo.y + 40; };
            } else {
                guia = [](const autopiloto::Estado&) { return -1e6f; };
            }
            autopiloto::Plano r = autopiloto::Busca(inicio, p.ativos, c.desfecho, guia, 20000);
            ASSERT_TRUE(r.achou) << "no path to the ending in this level";
            plano = r.quadros;
            Desfecho fim;
            int quadroFim;
            trajetoria = Trajetoria(p.ativos, plano, &fim, &quadroFim);
            ASSERT_EQ(fim, c.desfecho);
            ASSERT_EQ(quadroFim, int(plano.size()));
        }
        const int K = int(plano.size());
        Sessao s;
        int base = -1, erros = 0;
        double difSlide = 1e9;
        Vector2D noMenu(0, 0);
        s.observa = [&](int n) {
            int k = SeguePlano(s, n, base, plano, &trajetoria, &erros);
            if (k == K)
                difSlide = jogoteste::Diferenca(t2d2test::LeQuadro(), "perdeup.jpg", 250);
            if (k > K && Mostra(s.Q(n), "menup.jpg"))
                noMenu = vecPosicao;
        };
        // Only the frame read back is drawn.
        s.semDesenho = [&](int n) { return !(base >= 0 && n + 1 == base + K); };
        UmaTentativa(s, "perdeup.jpg", SDLK_ESCAPE);
        int status = s.Roda(K + 1500);
        ASSERT_EQ(s.Falha(), "");
        EXPECT_EQ(status, 0);
        ASSERT_GE(base, 0);
        // The frame of the contact is never presented: the next one is the death slide's first
        // fade-in frame (alpha 255 - 255/60).
        const Quadro& q = s.Q(base + K);
        EXPECT_TRUE(Mostra(q, "perdeup.jpg", 250));
        EXPECT_TRUE(jogoteste::EmPartida(s.Q(base + K - 1)));
        EXPECT_LT(difSlide, 6.0);
        if (c.desfecho == MORTE_INIMIGO) {
            // Nothing of the play field was drawn in that frame.
            EXPECT_FALSE(jogoteste::EmPartida(q));
            ASSERT_EQ(q.desenhos.size(), 4u);
            EXPECT_EQ(q.desenhos[0].id, 0u);
            EXPECT_EQ(q.desenhos[1].id, 0u);
        } else {
            // The field was drawn, then the slide replaced it before anything was presented.
            EXPECT_TRUE(jogoteste::EmPartida(q));
        }
        EXPECT_EQ(noMenu.x, posini.x);
        EXPECT_EQ(noMenu.y, posini.y);
    }
}

}  // namespace

namespace {

// The controls of attempt frame k (from 1) that keep the robot where the first attempt starts:
// space held, but for the first ten frames of every 180, whose 2-pixel steps undo the push-back
// of the beat (the first attempt's heart beats on frames 180, 360, ...). Held space alone
// would carry the robot back into the vessel's closed end.
Comandos EsperaNoLugar(int k)
{
    int fase = k % 180;
    return Comandos{false, false, fase == 0 || fase > 10};
}

TEST(JogoPartida, TimeOutAfterTheWholeBarWaitingInPlace)
{
    // Waiting at the start with space, the robot survives until the bar runs out. The frames
    // of the attempt run in fast mode (logic only), the last ones recorded again; the test
    // reads no pixels, so no frame is drawn.
    const int K = 21630;
    std::vector<Comandos> plano;
    for (int k = 1; k <= K; ++k)
        plano.push_back(EsperaNoLugar(k));
    {
        Planejamento p;
        ASSERT_TRUE(p.Ok());
        Desfecho fim;
        int quadroFim;
        Trajetoria(p.ativos, plano, &fim, &quadroFim);
        ASSERT_EQ(fim, TEMPO_ESGOTADO);
        ASSERT_EQ(quadroFim, K);
    }
    Sessao s;
    int base = -1;
    bool som = false;
    Vector2D noMenu(0, 0);
    s.observa = [&](int n) {
        if (SeguePlano(s, n, base, plano) == K)
            som = Mix_Playing(-1) > 0;
        if (base >= 0 && n > base + K && Mostra(s.Q(n), "menup.jpg"))
            noMenu = vecPosicao;
    };
    s.rapido = [&](int n) { return base >= 0 && n >= base && n < base + K - 3; };
    s.semDesenho = [](int) { return true; };
    UmaTentativa(s, "perdeup.jpg", SDLK_ESCAPE);
    int status = s.Roda(K + 1500);
    ASSERT_EQ(s.Falha(), "");
    EXPECT_EQ(status, 0);
    ASSERT_GE(base, 0);
    EXPECT_TRUE(jogoteste::EmPartida(s.Q(base + K - 1))) << "the last frame of the bar";
    EXPECT_TRUE(Mostra(s.Q(base + K), "perdeup.jpg", 250)) << "the death slide follows at once";
    EXPECT_TRUE(som) << "the death sound plays";
    EXPECT_EQ(noMenu.x, posini.x);
    EXPECT_EQ(noMenu.y, posini.y);
}

}  // namespace

namespace {

TEST(JogoPartida, VictoryBeatsTimeOutInTheSameFrame)
{
    // A plan that crosses the victory line on the bar's very last frame: wait in place at the
    // start, fly the autopilot's way to victory, and just short of the line hold space again
    // for as long as it takes to cross on that frame.
    const int K = 21630;
    std::vector<Comandos> plano;
    std::vector<Vector2D> trajetoria;
    {
        Planejamento p;
        ASSERT_TRUE(p.Ok());
        const autopiloto::Ativos& a = p.ativos;
        autopiloto::Estado inicio(a);
        autopiloto::Plano direto = autopiloto::PlanejaVitoria(inicio, a);
        ASSERT_TRUE(direto.achou);
        const Comandos espera{false, false, true}, avanca{false, false, false};
        int w = K - 90 - int(direto.quadros.size());
        std::vector<Comandos> voo;
        for (int tentativa = 0; tentativa < 10 && voo.empty(); ++tentativa) {
            autopiloto::Estado e = inicio;
            for (int k = 0; k < w; ++k)
                ASSERT_EQ(autopiloto::Simula(e, a, EsperaNoLugar(k + 1)), SEGUE)
                    << "waiting frame " << k;
            autopiloto::Plano r = autopiloto::PlanejaVitoria(e, a);
            ASSERT_TRUE(r.achou) << "no way to victory after waiting " << w << " frames";
            int folga = K - (w + int(r.quadros.size()));
            if (folga >= 10 && folga <= 170)
                voo = r.quadros;
            else
                w += (folga - 90) * 9 / 10;
        }
        ASSERT_FALSE(voo.empty()) << "no start wait leaves a short wait before the line";
        // Cut the flight c frames before the line, wait d frames, go on until the line.
        for (int c = 2; c < 40 && plano.empty(); ++c) {
            std::vector<Comandos> p0;
            for (int k = 1; k <= w; ++k)
                p0.push_back(EsperaNoLugar(k));
            p0.insert(p0.end(), voo.begin(), voo.end() - c);
            autopiloto::Estado e = inicio;
            bool vivo = true;
            for (const Comandos& cmd : p0)
                vivo = vivo && autopiloto::Simula(e, a, cmd) == SEGUE;
            ASSERT_TRUE(vivo);
            for (int d = 0; d < 400 && plano.empty(); ++d) {
                autopiloto::Estado f = e;
                Desfecho fim = SEGUE;
                for (int k = 0; k < d && fim == SEGUE; ++k)
                    fim = autopiloto::Simula(f, a, espera);
                int avancos = 0;
                while (fim == SEGUE && f.quadro < K)
                    fim = autopiloto::Simula(f, a, avanca), ++avancos;
                if (fim == VITORIA && f.quadro == K) {
                    plano = p0;
                    plano.insert(plano.end(), size_t(d), espera);
                    plano.insert(plano.end(), size_t(avancos), avanca);
                }
            }
        }
        ASSERT_FALSE(plano.empty()) << "no wait before the line lands the victory on frame " << K;
        Desfecho fim;
        int quadroFim;
        trajetoria = Trajetoria(a, plano, &fim, &quadroFim);
        ASSERT_EQ(fim, VITORIA);
        ASSERT_EQ(quadroFim, K);
    }
    Sessao s;
    int base = -1, barra = -1;
    Vector2D penultimo(0, 0);
    s.observa = [&](int n) {
        int k = SeguePlano(s, n, base, plano);
        if (k == K - 1) {
            penultimo = vecPosicao;
            std::vector<Desenho> b = jogoteste::DesenhosDe(s.Q(n), "barra2.png");
            barra = b.empty() ? -1 : b[0].y;
        }
    };
    s.rapido = [&](int n) { return base >= 0 && n >= base && n < base + K - 3; };
    s.semDesenho = [](int) { return true; };  // no pixels are read
    UmaTentativa(s, "ganhoup.jpg", SDLK_ESCAPE);
    int status = s.Roda(K + 1500);
    ASSERT_EQ(s.Falha(), "");
    EXPECT_EQ(status, 0);
    ASSERT_GE(base, 0);
    EXPECT_EQ(penultimo.x, trajetoria[size_t(K - 1)].x);
    EXPECT_EQ(penultimo.y, trajetoria[size_t(K - 1)].y);
    EXPECT_EQ(barra, 720) << "one step of the bar left before the last frame";
    EXPECT_TRUE(Mostra(s.Q(base + K), "ganhoup.jpg", 248)) << "the victory slide, not death";
    for (int n = base; n < s.Quadros(); ++n)
        EXPECT_TRUE(jogoteste::DesenhosDe(s.Q(n), "perdeup.jpg").empty()) << "frame " << n;
}

// ---- Drawing savings -----------------------------------------------------------------------

// The frame being built, RGBA as OpenGL holds it.
std::vector<Uint8> LeRGBA()
{
    std::vector<Uint8> px(size_t(largura) * altura * 4);
    t2d2gl_Descarrega();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, largura, altura, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    return px;
}

// Pixels in which the frame the game just drew (with the drawing savings) differs from the same
// frame drawn again from its record with the savings switched off, as the library drew before;
// the first such pixel, both colours and the draws that cover it in *primeiro.
size_t PixelsMudadosPelasEconomias(const Quadro& q, std::string* primeiro)
{
    std::vector<Uint8> com = LeRGBA();
    t2d2gl_economias = false;
    jogoteste::Reproduz(q);
    std::vector<Uint8> sem = LeRGBA();
    t2d2gl_economias = true;
    size_t n = 0;
    for (size_t i = 0; i < com.size(); i += 4) {
        if (!memcmp(&com[i], &sem[i], 4))
            continue;
        if (n++ > 0)
            continue;
        const int x = int(i / 4 % size_t(largura)), y = altura - 1 - int(i / 4 / size_t(largura));
        std::ostringstream d;
        d << "first at (" << x << ", " << y << "): " << int(com[i]) << "," << int(com[i + 1]) << ","
          << int(com[i + 2]) << " with the savings, " << int(sem[i]) << "," << int(sem[i + 1])
          << "," << int(sem[i + 2]) << " without; drawn there:";
        for (const Desenho& g : q.desenhos) {
            const T2D2_SpriteSet* e = g.id ? t2d2_EntradaSprite(g.id) : nullptr;
            if (!e)
                continue;
            int x0 = std::min({g.cx[0], g.cx[1], g.cx[2], g.cx[3]}), y0 = std::min({g.cy[0], g.cy[1], g.cy[2], g.cy[3]});
            int x1 = std::max({g.cx[0], g.cx[1], g.cx[2], g.cx[3]}), y1 = std::max({g.cy[0], g.cy[1], g.cy[2], g.cy[3]});
            if (g.alfa < 0)
                x0 = g.x, y0 = g.y, x1 = g.x + e->spLargura, y1 = g.y + e->spAltura;
            if (x >= x0 && x < x1 && y >= y0 && y < y1)
                d << " " << *g.nome << "#" << g.indice << " at " << g.x << "," << g.y
                  << (g.alfa >= 0 ? " (effect)" : "");
        }
        *primeiro = d.str();
    }
    return n;
}

TEST(JogoQuadros, SavingsLeaveEveryPixelOfBothLanguagesScreensAndAWholeAttemptUnchanged)
{
    // Every screen of each language (menu, both manual pages, credits, opening, the attempt
    // flown to victory, the victory slide) is drawn with the savings and compared, pixel by
    // pixel, with its record drawn again without them: one frame in passo of the slides and
    // menus (the others are not drawn), one in passoPartida of the attempt (the frames between
    // run in fast mode).
    const int passo = 5, passoPartida = 50;
    std::vector<Comandos> plano;
    {
        Planejamento p;
        ASSERT_TRUE(p.Ok());
        autopiloto::Estado inicio(p.ativos);
        autopiloto::Plano r = autopiloto::PlanejaVitoria(inicio, p.ativos);
        ASSERT_TRUE(r.achou);
        plano = r.quadros;
    }
    const int K = int(plano.size());
    // The Portuguese session also flies an attempt to victory; the English one compares its
    // menus, manual pages and credits (its attempt would be the same frames).
    struct Idioma {
        const char* nome;
        SDLKey escolha, joga, sai;
        const char *menu, *manual3, *manual2, *creditos, *abertura, *ganhou;
        bool vitoria;
    };
    const Idioma idiomas[] = {
        {"Portuguese", SDLK_p, SDLK_j, SDLK_s, "menup.jpg", "manual3p.jpg", "manual2p.jpg",
         "creditosp.jpg", "abertura4p.jpg", "ganhoup.jpg", true},
        {"English", SDLK_e, SDLK_p, SDLK_x, "menue.jpg", "manual3e.jpg", "manual2e.jpg",
         "creditose.jpg", "abertura4e.jpg", "ganhoue.jpg", false},
    };
    for (const Idioma& idi : idiomas) {
        Sessao s;
        const int fim = K;
        const std::vector<Comandos>& voo = plano;
        int base = -1, telas = 0, daPartida = 0, ultimoDaPartida = -1;
        size_t mudados = 0;
        s.observa = [&](int n) {
            int k = base >= 0 && n - base >= fim ? n - base : SeguePlano(s, n, base, voo);
            const Quadro& q = s.Q(n);
            if (!s.Desenhado(n) || Vazio(q) || q.desenhos[0].id != 0)
                return;
            bool naPartida = k >= 0 && k < fim;
            std::string primeiro;
            size_t m = PixelsMudadosPelasEconomias(q, &primeiro);
            if (m && mudados == 0)
                ADD_FAILURE() << idi.nome << ": frame " << n << " (attempt frame " << k
                              << ") has " << m << " changed pixels, " << primeiro;
            mudados += m;
            if (naPartida)
                daPartida++, ultimoDaPartida = k;
            else
                telas++;
        };
        s.rapido = [&](int n) {
            int k = base >= 0 ? n + 1 - base : -1;
            return k > 0 && k < fim - 3 && k % passoPartida != 0;
        };
        // Outside the attempt only the frames compared are drawn.
        s.semDesenho = [&](int n) {
            int k = base >= 0 ? n + 1 - base : -1;
            return !(k >= 0 && k < fim) && (n + 1) % passo != 0;
        };
        NoMenuDeIdiomas(s, {idi.escolha});
        NoMenu(s, idi.menu, SDLK_t);
        NoSlide(s, idi.manual3);
        NoSlide(s, idi.manual2);
        NoMenu(s, idi.menu, SDLK_c);
        NoSlide(s, idi.creditos);
        if (idi.vitoria) {
            NoMenu(s, idi.menu, idi.joga);
            NoSlide(s, idi.abertura);
            NoSlide(s, idi.ganhou);
        }
        NoMenu(s, idi.menu, idi.sai);
        int status = s.Roda(K + 3000);
        ASSERT_EQ(s.Falha(), "") << idi.nome;
        EXPECT_EQ(status, 0) << idi.nome;
        EXPECT_EQ(mudados, 0u) << idi.nome;
        // The victory session has two more slides to compare than the other.
        EXPECT_GE(telas, idi.vitoria ? 100 : 60) << idi.nome << ": frames compared outside the attempt";
        if (idi.vitoria) {
            EXPECT_GE(daPartida, fim / passoPartida) << idi.nome << ": attempt frames compared";
            EXPECT_GE(ultimoDaPartida, fim - 4) << idi.nome << ": the attempt's last frames compared";
        }
    }
}

}  // namespace
