// The real game under random input: every key the library tracks, keys it does not, the
// window's close request and the mouse, pressed, held and released at random moments from a
// seeded generator, over the whole flow (language menu, menus, pages, credits, attempts,
// slides); each time the game quits it is started again, until the time is up. Then Esc and
// space take it to a clean quit. Frames are unpaced. Checked: every run ends with status 0, and
// no frame's work (the process's processor time from one presented frame to the next) exceeds
// ten times the median of its kind (still screens, fades, attempts), leaving out the frames
// that load pictures or draw one for the first time.
// Meant for the sanitized build (scripts/test-sanitize.sh), where any sanitizer report ends the
// program. ZENTRIVO_MONKEY_SEED and ZENTRIVO_MONKEY_SECONDS choose the seed and the duration.
#include "jogo_teste.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

using jogoteste::Quadro;
using jogoteste::RelogioSemEspera;

namespace {

double ProcessadorProcesso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The keys of the library's table, and a few it does not track.
std::vector<SDLKey> Teclas()
{
    std::vector<SDLKey> t = {SDLK_UP,     SDLK_DOWN,  SDLK_RIGHT,  SDLK_LEFT,   SDLK_ESCAPE,
                             SDLK_F1,     SDLK_F2,    SDLK_F3,     SDLK_F4,     SDLK_RETURN,
                             SDLK_SPACE,  SDLK_LALT,  SDLK_RALT,   SDLK_LCTRL,  SDLK_RCTRL,
                             SDLK_LSHIFT, SDLK_RSHIFT};
    for (int k = SDLK_a; k <= SDLK_z; ++k)
        t.push_back(SDLKey(k));
    for (int k = SDLK_0; k <= SDLK_9; ++k)
        t.push_back(SDLKey(k));
    return t;
}
const SDLKey naoRastreadas[] = {SDLK_TAB, SDLK_F12, SDLK_KP5, SDLK_BACKSPACE};

// Kinds of frame by the work they do: a still screen draws a picture or two; a fade also
// blends the whole screen; an attempt draws the level, its sprites and the bar, and runs
// the frame logic.
enum Tipo { ESTATICO, ESMAECE, PARTIDA, NTIPOS };
const char* const nomesTipo[] = {"still screens", "fades", "attempts"};

// What one monkey session saw.
struct Relatorio {
    long quadros = 0, medidos = 0, execucoes = 0;
    double mediana[NTIPOS] = {}, maior[NTIPOS] = {};
    long n[NTIPOS] = {}, maiorOnde[NTIPOS] = {};
    long acima = 0;  // measured frames above ten times their kind's median
    std::vector<std::string> picos;  // the first of them
    long quadrosSaida = 0;   // frames the final quit took
    std::vector<int> status;
};

Relatorio Macaco(unsigned semente, double segundos)
{
    Relatorio rel;
    std::mt19937 aleatorio(semente);
    auto numero = [&](int n) { return int(aleatorio() % unsigned(n)); };
    const std::vector<SDLKey> teclas = Teclas();
    const auto fim = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
    RelogioSemEspera relogio;

    struct Medida {
        double trabalho;  // filled in when the frame has been presented
        bool conta;
        long quadro;
        int tipo;
        int desenhos;
        std::vector<const std::string*> nomes;  // the sets drawn
    };
    // A frame's work is everything the process does for it, from the last frame presented to
    // this one presented: the game's logic, its draws, the driver's rasterizer threads and
    // the presenting. The main thread alone would miss most of the drawing, which the driver
    // does on its own threads and at the buffer swap, leaving a still screen's frame a few
    // microseconds that any syscall doubles.
    static std::vector<Medida> medidas;
    static double inicio;
    medidas.clear();
    inicio = ProcessadorProcesso();
    jogoteste::Gravador::inicioDoQuadro = [] {
        // The frame hook has just recorded the frame presented; the next frame starts now.
        double agora = ProcessadorProcesso();
        if (!medidas.empty())
            medidas.back().trabalho = agora - inicio;
        inicio = agora;
    };

    bool saindo = false;
    while (!saindo) {
        resetpos();
        idioma = 0;
        std::set<unsigned> vistos;  // sprite sets drawn in this run
        std::set<SDLKey> seguradas;
        t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
        r.Instala();
        long inicioSaida = -1;
        r.aCadaQuadro = [&](int q) {
            jogoteste::Gravador::Instala();
            Quadro quadro = jogoteste::Gravador::Retira();
            ++rel.quadros;
            // Loads happen in the start's frames and in the language menu's frame that picks a
            // language; a set's first draw classifies its blocks once.
            bool conta = q >= 3;
            for (const jogoteste::Desenho& d : quadro.desenhos) {
                if (d.id != 0 && vistos.insert(d.id).second)
                    conta = false;
                if (d.E("menu_idiomas.jpg"))
                    conta = false;
            }
            std::vector<const std::string*> nomes;
            for (const jogoteste::Desenho& d : quadro.desenhos)
                if (std::find(nomes.begin(), nomes.end(), d.nome) == nomes.end())
                    nomes.push_back(d.nome);
            int tipo = ESTATICO;
            if (jogoteste::EmPartida(quadro))
                tipo = PARTIDA;
            else
                for (const jogoteste::Desenho& d : quadro.desenhos)
                    if (d.alfa >= 0)
                        tipo = ESMAECE;
            medidas.push_back({0, conta, rel.quadros, tipo, int(quadro.desenhos.size()),
                               std::move(nomes)});
            if (!saindo && std::chrono::steady_clock::now() >= fim) {
                saindo = true;
                inicioSaida = rel.quadros;
                for (SDLKey k : seguradas)
                    r.TeclaSobe(q, k);
                seguradas.clear();
            }
            if (saindo) {
                // Esc leaves an attempt and the menus, space the slides.
                if (q % 2 == 0)
                    r.Toque(q, (q / 2) % 2 ? SDLK_ESCAPE : SDLK_SPACE, 1);
                rel.quadrosSaida = rel.quadros - inicioSaida;
                return;
            }
            int eventos = numero(4);
            for (int e = 0; e < eventos; ++e) {
                int tipo = numero(100);
                if (tipo < 70) {
                    SDLKey k = teclas[size_t(numero(int(teclas.size())))];
                    // The menus' quit keys come rarely, so that a run lasts beyond its start.
                    while ((k == SDLK_ESCAPE || k == SDLK_s || k == SDLK_x) && numero(25) != 0)
                        k = teclas[size_t(numero(int(teclas.size())))];
                    if (seguradas.count(k)) {
                        r.TeclaSobe(q, k);
                        seguradas.erase(k);
                    } else if (numero(3) == 0) {
                        // A press and release within one frame, or held for a while.
                        r.Toque(q, k, numero(2) ? 0 : 1 + numero(90));
                    } else {
                        r.TeclaDesce(q, k);
                        seguradas.insert(k);
                    }
                } else if (tipo < 73) {
                    r.Toque(q, naoRastreadas[numero(4)], numero(10));
                } else if (tipo < 74) {
                    if (numero(10) == 0)
                        r.Fecha(q);
                } else if (tipo < 90) {
                    r.MouseMove(q, numero(1100) - 40, numero(850) - 40);
                } else {
                    r.MouseBotao(q, Uint8(1 + numero(5)), numero(2) != 0, numero(1024),
                                 numero(768));
                }
            }
        };
        rel.status.push_back(SDL_main(0, nullptr));
        r.Remove();
        ++rel.execucoes;
    }
    jogoteste::Gravador::inicioDoQuadro = nullptr;

    // Each frame is compared with the median of its kind, which is stricter than one median
    // over all: a still screen's frame does a third of an attempt's work.
    for (int tipo = 0; tipo < NTIPOS; ++tipo) {
        std::vector<double> contados;
        for (const Medida& m : medidas)
            if (m.conta && m.tipo == tipo)
                contados.push_back(m.trabalho);
        rel.medidos += long(contados.size());
        if (contados.empty())
            continue;
        std::nth_element(contados.begin(), contados.begin() + long(contados.size() / 2),
                         contados.end());
        double mediana = contados[contados.size() / 2];
        rel.mediana[tipo] = mediana;
        rel.n[tipo] = long(contados.size());
        for (const Medida& m : medidas) {
            if (!m.conta || m.tipo != tipo)
                continue;
            if (m.trabalho > rel.maior[tipo]) {
                rel.maior[tipo] = m.trabalho;
                rel.maiorOnde[tipo] = m.quadro;
            }
            if (m.trabalho > 10 * mediana) {
                ++rel.acima;
                if (rel.picos.size() < 20) {
                    char linha[160];
                    snprintf(linha, sizeof linha,
                             "frame %ld (%s): %.3f ms, %.1f times the median, %d draws:", m.quadro,
                             nomesTipo[tipo], m.trabalho * 1e3, m.trabalho / mediana, m.desenhos);
                    std::string d = linha;
                    for (const std::string* n : m.nomes)
                        d += " " + (n->empty() ? std::string("(clear)") : *n);
                    rel.picos.push_back(d);
                }
            }
        }
    }
    return rel;
}

TEST(JogoMacaco, RandomInputOverTheWholeFlowThenACleanQuit)
{
    unsigned semente = 2222;
    double segundos = 10;
    if (const char* v = getenv("ZENTRIVO_MONKEY_SEED"))
        semente = unsigned(strtoul(v, nullptr, 10));
    if (const char* v = getenv("ZENTRIVO_MONKEY_SECONDS"))
        segundos = atof(v);
    jogoteste::Sessao s;  // enters the build folder
    Relatorio r = Macaco(semente, segundos);
    printf("monkey seed %u, %.0f s: %ld runs of the game, %ld frames (%ld measured), the final "
           "quit took %ld frames\n",
           semente, segundos, r.execucoes, r.quadros, r.medidos, r.quadrosSaida);
    for (int t = 0; t < NTIPOS; ++t)
        printf("  %s: %ld frames, work median %.3f ms, largest %.3f ms (frame %ld, %.1f times "
               "the median)\n",
               nomesTipo[t], r.n[t], r.mediana[t] * 1e3, r.maior[t] * 1e3, r.maiorOnde[t],
               r.mediana[t] > 0 ? r.maior[t] / r.mediana[t] : 0.0);
    for (const std::string& p : r.picos)
        ADD_FAILURE() << "work above ten times its kind's median: " << p;
    for (size_t i = 0; i < r.status.size(); ++i)
        EXPECT_EQ(r.status[i], 0) << "run " << i + 1;
    EXPECT_GT(r.medidos, 0);
    EXPECT_EQ(r.acima, 0) << "frames whose work exceeds ten times the median";
    EXPECT_LT(r.quadrosSaida, 2000) << "Esc and space did not quit the game";
}

}  // namespace
