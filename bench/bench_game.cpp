// Bench of the whole game: runs SDL_main in-process from the build folder (real assets, OpenGL;
// run it under Xvfb with SDL_AUDIODRIVER=dummy), goes through the menus by keys fed in the
// frame hook and plays 2000 frames of an attempt steered by the level checker's autopilot.
// Prints the time from process start to the language menu (without the planning, which runs
// first), and the per-frame work time of the attempt: everything from the end of one frame's
// pacing to the next frame's call of T2D2_Sincroniza, rendering finished (glFinish), pacing
// sleep and buffer swap excluded.
// Also times the frame logic alone (no drawing), as the level checker runs it.
#include "game/main.h"
#include "tests/autopiloto.h"
#include "tests/gravador.h"

#include <SDL/SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

const int quadrosMedidos = 2000;

struct Estado {
    enum Etapa { IDIOMA, MENU, ABERTURA, PARTIDA, SAIDA, FIM } etapa = IDIOMA;
    int quadro = 0;
    int base = -1;
    std::vector<Comandos> plano;
    jogoteste::Quadro anterior;
    double inicioAteIdiomas = -1;   // SDL_main's call to the language menu, seconds
    Relogio::time_point chamada;    // when SDL_main was called
    bool medindo = false;
    Relogio::time_point saidaAnterior;
    std::vector<double> trabalho;  // microseconds per attempt frame
};

Estado g;

void Tecla(SDLKey k, bool desce)
{
    SDL_Event e{};
    e.type = desce ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = desce ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

void Comanda(Comandos antes, Comandos depois)
{
    auto troca = [](bool a, bool d, SDLKey k) {
        if (a != d)
            Tecla(k, d);
    };
    troca(antes.primeiroGrupo, depois.primeiroGrupo, SDLK_a);
    troca(antes.segundoGrupo, depois.segundoGrupo, SDLK_k);
    troca(antes.espaco, depois.espaco, SDLK_SPACE);
}

// Seconds since the process started, from /proc (clock ticks) and the monotonic clock.
double SegundosDesdeOInicio()
{
    std::ifstream f("/proc/self/stat");
    std::string linha;
    std::getline(f, linha);
    size_t p = linha.rfind(')');
    std::istringstream campos(linha.substr(p + 2));
    std::string c;
    unsigned long long inicio = 0;
    for (int i = 3; i <= 22 && campos >> c; ++i)
        if (i == 22)
            inicio = std::stoull(c);
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    double hz = double(sysconf(_SC_CLK_TCK));
    return double(agora.tv_sec) + agora.tv_nsec / 1e9 - double(inicio) / hz;
}

// A frame's work ends: everything drawn is rendered before the clock is read.
void FimDoQuadro()
{
    if (!g.medindo)
        return;
    glFinish();
    g.trabalho.push_back(
        std::chrono::duration<double, std::micro>(Relogio::now() - g.saidaAnterior).count());
}

void InicioDoQuadro()
{
    g.saidaAnterior = Relogio::now();
}

void Gancho()
{
    jogoteste::Gravador::Instala();
    jogoteste::Quadro q = jogoteste::Gravador::Retira();
    int n = g.quadro++;
    switch (g.etapa) {
    case Estado::IDIOMA:
        if (jogoteste::Mostra(q, "menu_idiomas.jpg")) {
            g.inicioAteIdiomas = std::chrono::duration<double>(Relogio::now() - g.chamada).count();
            Tecla(SDLK_p, true);
            g.etapa = Estado::MENU;
        }
        break;
    case Estado::MENU:
        Tecla(SDLK_p, false);
        if (jogoteste::Vazio(q) && jogoteste::Mostra(g.anterior, "menup.jpg")) {
            Tecla(SDLK_j, true);
            g.etapa = Estado::ABERTURA;
        }
        break;
    case Estado::ABERTURA:
        Tecla(SDLK_j, false);
        if (jogoteste::Vazio(q) && jogoteste::Mostra(g.anterior, "abertura4p.jpg", 0))
            Tecla(SDLK_SPACE, true);
        else if (jogoteste::Mostra(q, "abertura4p.jpg", 255) && !jogoteste::Vazio(g.anterior)) {
            Tecla(SDLK_SPACE, false);
            g.base = n;
            g.etapa = Estado::PARTIDA;
            g.medindo = true;
            Comanda(Comandos{}, g.plano[0]);
        } else {
            Tecla(SDLK_SPACE, false);
        }
        break;
    case Estado::PARTIDA: {
        int k = n - g.base;
        if (k < quadrosMedidos && k < int(g.plano.size())) {
            Comanda(g.plano[k - 1], g.plano[k]);
        } else {
            g.medindo = false;
            Comanda(g.plano[k - 1], Comandos{});
            Tecla(SDLK_ESCAPE, true);
            g.etapa = Estado::SAIDA;
        }
        break;
    }
    case Estado::SAIDA:
        Tecla(SDLK_ESCAPE, false);
        if (jogoteste::Vazio(q) && jogoteste::Mostra(g.anterior, "menup.jpg")) {
            Tecla(SDLK_s, true);
            g.etapa = Estado::FIM;
        }
        break;
    case Estado::FIM: Tecla(SDLK_s, false); break;
    }
    g.anterior = q;
}

double Percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main()
{
    // The planning below runs before the game starts: start-up is the process's way to main
    // plus SDL_main's way to the language menu.
    double ateMain = SegundosDesdeOInicio();
    if (!getenv("DISPLAY")) {
        fprintf(stderr, "bench_game needs an X display: run it under xvfb-run\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(ZENTRIVO_BUILD_DIR) != 0) {
        perror(ZENTRIVO_BUILD_DIR);
        return 1;
    }

    // Plan the attempt first (and time the frame logic alone on the way).
    std::vector<double> logica;
    {
        if (!T2D2_Inicia(1024, 768, T2D2_JANELA, T2D2_DESENHO_OPENGL, "bench")) {
            fprintf(stderr, "could not start the library\n");
            return 1;
        }
        autopiloto::Ativos a = autopiloto::CarregaAtivos();
        if (!autopiloto::Completos(a)) {
            fprintf(stderr, "the generated assets did not load\n");
            T2D2_Encerra();
            return 1;
        }
        autopiloto::Estado inicio(a);
        autopiloto::Plano p = autopiloto::PlanejaVitoria(inicio, a);
        if (!p.achou || p.quadros.size() < size_t(quadrosMedidos) + 1) {
            fprintf(stderr, "the autopilot found no winning path\n");
            T2D2_Encerra();
            return 1;
        }
        g.plano = p.quadros;
        autopiloto::Estado e = inicio;
        for (int k = 0; k < quadrosMedidos; ++k) {
            auto t0 = Relogio::now();
            autopiloto::Simula(e, a, g.plano[size_t(k)]);
            logica.push_back(
                std::chrono::duration<double, std::micro>(Relogio::now() - t0).count());
        }
        T2D2_Encerra();
    }

    jogoteste::Gravador::fimDoQuadro = &FimDoQuadro;
    jogoteste::Gravador::inicioDoQuadro = &InicioDoQuadro;
    T2D2_DefineSincronizaUsuario(&Gancho);
    g.chamada = Relogio::now();
    int status = SDL_main(0, nullptr);
    T2D2_DefineSincronizaUsuario(nullptr);
    fflush(stdout);

    printf("\nbench_game: %zu attempt frames measured, exit status %d\n", g.trabalho.size(),
           status);
    printf("start-up, process start to the language menu: %.0f ms (%.0f ms to main, %.0f ms in "
           "SDL_main)\n",
           (ateMain + g.inicioAteIdiomas) * 1000, ateMain * 1000, g.inicioAteIdiomas * 1000);
    printf("frame work (logic + drawing, rendered): median %.0f us, p99 %.0f us\n",
           Percentil(g.trabalho, 0.5), Percentil(g.trabalho, 0.99));
    printf("frame logic alone (no drawing): median %.1f us, p99 %.1f us\n",
           Percentil(logica, 0.5), Percentil(logica, 0.99));
    return status == 0 && g.trabalho.size() == size_t(quadrosMedidos) ? 0 : 1;
}
