// A long session of the real game in one process: many attempts flown one after another by the
// level checker's autopilot, won, lost on a wall, timed out and left with Esc in turn, then the
// menu's quit key. The frames are unpaced (the library's clock never sleeps) and the attempts'
// middle frames run in fast mode, so the session goes as fast as the logic allows. It checks
// that every attempt ends the way it was planned, that memory does not grow from the
// second attempt to the last, and that the log holds the start's and the shutdown's lines and
// nothing else. Run under LeakSanitizer (scripts/test-sanitize.sh) it also proves that
// nothing leaks. ZENTRIVO_SOAK_ATTEMPTS sets the number of attempts (4 by default; the long
// run is 100).
#include "jogo_teste.h"

#include <SDL/SDL_opengl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// The sanitizer runtime's own count; GCC ships the runtime but not this header.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

using jogoteste::LogEsperado;
using jogoteste::Quadro;
using jogoteste::RelogioSemEspera;
using math::Vector2D;

namespace {

long Residente()
{
    long paginas = 0, residentes = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
            residentes = 0;
        fclose(f);
    }
    return residentes * sysconf(_SC_PAGESIZE);
}

// Bytes the program holds from malloc: what a leak or a growing structure would raise.
long HeapEmUso()
{
#ifdef SOAK_ASAN
    // Freed blocks wait in the sanitizer's quarantine of up to 256 MB before they are reused, so
    // resident memory rises for many attempts whatever the program does; its own count of bytes
    // in use is the figure there.
    return long(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 m = mallinfo2();
    return long(m.uordblks + m.hblkhd);
#endif
}

// What the growth check compares. glibc keeps the pages of freed blocks inside its heap, and the
// heap's end moves up wherever a block is placed above the free holes, so resident memory creeps
// for dozens of attempts while the bytes in use stay the same. Once the allocator has handed
// back the pages it holds free, resident memory is what the live blocks, the libraries and the
// driver's caches take: growth there is growth of the program.
long Medida()
{
#ifdef SOAK_ASAN
    return HeapEmUso();
#else
    malloc_trim(0);
    return Residente();
#endif
}

enum Tipo { GANHA, PAREDE, ESC, TEMPO };
const char* const nomesTipo[] = {"won", "wall", "esc", "time out"};

// One planned attempt: the controls of every logic frame and the offsets they reach.
struct Tentativa {
    Tipo tipo;
    std::vector<Comandos> plano;
    std::vector<Vector2D> trajetoria;  // index k: after k frames
};

// The attempt's start as the game builds it: a fresh layout around the offset it starts at and
// a full bar; the heart, the robot and the icons go on from where the last attempt left them.
autopiloto::Estado Inicio(const autopiloto::Ativos& a, const autopiloto::Estado& anterior,
                          Vector2D posicao)
{
    autopiloto::Estado e(a);
    Vector2D salvo = vecPosicao;
    vecPosicao = posicao;
    Reset(e.inimigos, a.spL, a.spIn);
    vecPosicao = salvo;
    e.posicao = posicao;
    e.nano = anterior.nano;
    e.coracao = anterior.coracao;
    e.up = anterior.up;
    e.down = anterior.down;
    e.menor = anterior.menor;
    return e;
}

// Plans every attempt of the session on the game's own frame logic, carrying what the game
// carries from one attempt to the next. Empty with a message when a plan cannot be found.
std::vector<Tentativa> Planeja(const autopiloto::Ativos& a, int n, std::string* erro)
{
    std::vector<Tentativa> r;
    autopiloto::Estado anterior(a);
    Vector2D posicao = posini;
    for (int i = 0; i < n; ++i) {
        Tentativa t;
        t.tipo = Tipo(i % 4);
        autopiloto::Estado e = Inicio(a, anterior, posicao);
        autopiloto::Estado inicio = e;
        Desfecho esperado = SEGUE;
        if (t.tipo == GANHA) {
            autopiloto::Plano p = autopiloto::PlanejaVitoria(e, a);
            t.plano = p.quadros;
            esperado = VITORIA;
        } else if (t.tipo == PAREDE) {
            autopiloto::Plano p = autopiloto::Busca(
                e, a, MORTE_PAREDE, [](const autopiloto::Estado&) { return -1e6f; }, 20000);
            t.plano = p.quadros;
            esperado = MORTE_PAREDE;
        } else if (t.tipo == ESC) {
            // A while in place, then Esc.
            t.plano.assign(150, Comandos{false, false, true});
        } else {
            // Keep the start's offset until the bar runs out: space stops the scroll, and a
            // frame without it undoes a beat's push-back two pixels at a time.
            autopiloto::Estado s = e;
            Desfecho d = SEGUE;
            while (d == SEGUE && s.quadro < 30000) {
                Comandos c{false, false, !(s.posicao.x > inicio.posicao.x)};
                t.plano.push_back(c);
                d = autopiloto::Simula(s, a, c);
            }
            esperado = TEMPO_ESGOTADO;
        }
        t.trajetoria.push_back(e.posicao);
        Desfecho d = SEGUE;
        bool cedo = false;  // an ending before the plan's last frame
        for (size_t k = 0; k < t.plano.size() && d == SEGUE; ++k) {
            d = autopiloto::Simula(e, a, t.plano[k]);
            t.trajetoria.push_back(e.posicao);
            cedo = cedo || (d != SEGUE && k + 1 != t.plano.size());
        }
        if (t.plano.empty() || cedo || d != esperado) {
            *erro = "attempt " + std::to_string(i + 1) + " (" + nomesTipo[t.tipo] +
                    "): no plan reaches its ending";
            return {};
        }
        // An ending puts the offset back at the start; Esc leaves it where it is.
        posicao = t.tipo == ESC ? e.posicao : posini;
        anterior = e;
        r.push_back(std::move(t));
    }
    return r;
}

TEST(JogoLongo, ManyAttemptsInOneProcessNeitherGrowNorLog)
{
    int n = 4;
    if (const char* v = getenv("ZENTRIVO_SOAK_ATTEMPTS"))
        n = std::max(2, atoi(v));
    std::vector<Tentativa> tentativas;
    int maxTextura = 0;
    {
        jogoteste::Planejamento p;
        ASSERT_TRUE(p.Ok());
        std::string erro;
        tentativas = Planeja(p.ativos, n, &erro);
        ASSERT_EQ(erro, "");
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextura);
    }

    // The session, driven frame by frame from the library's frame hook; only the last two
    // frames' records are kept, so that the driver itself does not grow.
    jogoteste::Sessao s;  // enters the build folder
    RelogioSemEspera relogio;
    Quadro antes, agora;
    enum Fase { IDIOMAS, MENU, ABERTURA, PARTIDA, SLIDE, SAIDO } fase = IDIOMAS;
    int i = 0, base = -1, quadros = 0, erros = 0;
    // After each attempt, back in the menu: resident memory as it stands, the heap's bytes in use
    // and the figure the check compares (taken last, since it may hand pages back).
    std::vector<long> residente, heap, medida;
    std::vector<std::string> falhas;
    auto falha = [&](const std::string& m) {
        if (falhas.size() < 10)
            falhas.push_back("frame " + std::to_string(quadros) + ", attempt " +
                             std::to_string(i + 1) + ": " + m);
    };
    auto noMenu = [&] {
        return jogoteste::Vazio(agora) && jogoteste::Mostra(antes, "menup.jpg");
    };
    t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
    r.Instala();
    r.aCadaQuadro = [&](int q) {
        quadros = q;
        jogoteste::Gravador::Instala();
        antes = std::move(agora);
        agora = jogoteste::Gravador::Retira();
        bool rapido = false;
        switch (fase) {
        case IDIOMAS:
            if (jogoteste::Mostra(agora, "menu_idiomas.jpg")) {
                jogoteste::Sessao::Toque(q, SDLK_p);
                fase = MENU;
            }
            break;
        case MENU:
            if (noMenu()) {
                if (i > 0) {
                    residente.push_back(Residente());
                    heap.push_back(HeapEmUso());
                    medida.push_back(Medida());
                    // Progress for the long runs, on stderr: stdout is the game's log.
                    fprintf(stderr, "attempt %d of %zu (%s) done at frame %d\n", i,
                            tentativas.size(), nomesTipo[tentativas[size_t(i - 1)].tipo], q);
                }
                if (i == int(tentativas.size())) {
                    jogoteste::Sessao::Toque(q, SDLK_s);
                    fase = SAIDO;
                } else {
                    jogoteste::Sessao::Toque(q, SDLK_j);
                    fase = ABERTURA;
                }
            }
            break;
        case ABERTURA:
            if (q > 0 && jogoteste::Vazio(agora) && jogoteste::Mostra(antes, "abertura4p.jpg", 0))
                jogoteste::Sessao::Toque(q, SDLK_SPACE);
            if (!jogoteste::Mostra(agora, "abertura4p.jpg", 255) || jogoteste::Vazio(antes))
                break;
            // The slide's last frame: the attempt's first frame follows.
            base = q;
            fase = PARTIDA;
            [[fallthrough]];
        case PARTIDA: {
            const Tentativa& t = tentativas[size_t(i)];
            const int K = int(t.plano.size()), k = q - base;
            // An ending's own frame is followed by its slide and the offset put back.
            if (k > 0 && (k < K || t.tipo == ESC) && !(vecPosicao == t.trajetoria[size_t(k)]) && erros++ < 5)
                falha("attempt frame " + std::to_string(k) + " left the plan: offset " +
                      std::to_string(vecPosicao.x) + "," + std::to_string(vecPosicao.y) +
                      ", planned " + std::to_string(t.trajetoria[size_t(k)].x) + "," +
                      std::to_string(t.trajetoria[size_t(k)].y));
            if (k < K)
                jogoteste::AplicaComandos(q, k == 0 ? Comandos{} : t.plano[size_t(k - 1)],
                                          t.plano[size_t(k)]);
            if (k == K) {
                jogoteste::AplicaComandos(q, t.plano[size_t(K - 1)], Comandos{});
                if (t.tipo == ESC)
                    jogoteste::Sessao::Toque(q, SDLK_ESCAPE);
                ++i;
                fase = t.tipo == ESC ? MENU : SLIDE;
            }
            // Only the first and the last frames of an attempt are drawn.
            rapido = k >= 2 && k < K - 3;
            break;
        }
        case SLIDE: {
            const std::string slide =
                tentativas[size_t(i - 1)].tipo == GANHA ? "ganhoup.jpg" : "perdeup.jpg";
            if (q > 0 && jogoteste::Vazio(agora) && jogoteste::Mostra(antes, slide, 0)) {
                jogoteste::Sessao::Toque(q, SDLK_SPACE);
                fase = MENU;
            } else if (jogoteste::EmPartida(agora)) {
                falha("the attempt went on past its planned ending");
            }
            break;
        }
        case SAIDO:
            break;
        }
        jogoteste::Gravador::rapido = rapido;
        if (q > 400000 + int(tentativas.size()) * 30000) {
            falha("frame limit passed");
            jogoteste::Sessao::Toque(q, q % 2 ? SDLK_ESCAPE : SDLK_SPACE);
        }
    };
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    int status = SDL_main(0, nullptr);
    std::string log = saida.Termina();
    r.Remove();
    jogoteste::Gravador::rapido = false;

    for (const std::string& f : falhas)
        ADD_FAILURE() << f;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fase, SAIDO) << "the session stopped at attempt " << i + 1;
    ASSERT_EQ(i, int(tentativas.size()));
    EXPECT_EQ(log, LogEsperado(maxTextura));
    ASSERT_EQ(residente.size(), tentativas.size());
    auto lista = [](const char* titulo, const std::vector<long>& v) {
        printf("%s after each attempt (KiB):", titulo);
        for (size_t k = 0; k < v.size(); ++k)
            printf("%s%ld", k % 10 ? " " : "\n  ", v[k] / 1024);
        printf("\n");
    };
    lista("resident memory", residente);
    lista("heap in use", heap);
#ifdef SOAK_ASAN
    const char* oque = "heap in use";
#else
    lista("resident memory once the allocator's free pages are handed back", medida);
    const char* oque = "resident memory once the allocator's free pages are handed back";
#endif
    printf("%d attempts, %d frames\n", n, quadros);
    EXPECT_LE(medida.back() - medida[1], 1024 * 1024)
        << oque << " grew from attempt 2 to attempt " << n;
#ifndef SOAK_ASAN
    EXPECT_LE(heap.back() - heap[1], 1024 * 1024)
        << "heap in use grew from attempt 2 to attempt " << n;
#endif
}

}  // namespace
