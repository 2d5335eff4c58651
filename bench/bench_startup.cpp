// Start-up as the player waits for it: the game program is spawned from the build folder and
// the X screen is watched until the language menu's picture shows; the time from the spawn to
// that frame is the start-up. Beside it, in the same run, the floor: every picture of rsrc/
// decoded with plain IMG_Load, one after another, on one thread. Rounds alternate the two.
// Then one in-process run of SDL_main splits the start-up into its steps (sprite loads, their
// first draws, the frames) and prints each step's share.
// Run under Xvfb with a 1024x768 screen:
//   xvfb-run -s "-screen 0 1024x768x24" bench_startup [rounds [game program]]
#include "game/main.h"
#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::time_point desde)
{
    return std::chrono::duration<double>(Relogio::now() - desde).count();
}

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds since the process started, from /proc (its start in clock ticks since boot) and the
// boot-time clock, so that the loader's and the libraries' start-up are counted too.
inline double SegundosDesdeOInicio()
{
    std::ifstream f("/proc/self/stat");
    std::string linha;
    std::getline(f, linha);
    // The command name in parentheses may hold spaces: the fields after it are counted from 3.
    std::istringstream campos(linha.substr(linha.rfind(')') + 2));
    std::string c;
    unsigned long long inicio = 0;
    for (int i = 3; i <= 22 && campos >> c; ++i)
        if (i == 22)
            inicio = std::stoull(c);
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return double(agora.tv_sec) + agora.tv_nsec / 1e9 - double(inicio) / double(sysconf(_SC_CLK_TCK));
}

double CPU(const rusage& r)
{
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double CPUDaThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Every picture of rsrc/, sorted by name.
std::vector<std::string> Figuras()
{
    std::vector<std::string> r;
    if (DIR* d = opendir("rsrc")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && (n.substr(n.size() - 4) == ".png" || n.substr(n.size() - 4) == ".jpg"))
                r.push_back("rsrc/" + n);
        }
        closedir(d);
    }
    std::sort(r.begin(), r.end());
    return r;
}

// The floor: the pictures decoded one after another; seconds, or -1 when one fails.
double Piso(const std::vector<std::string>& figuras, double* cpu)
{
    auto t0 = Relogio::now();
    double c0 = CPUDaThread();
    for (const std::string& f : figuras) {
        SDL_Surface* s = IMG_Load(f.c_str());
        if (!s)
            return -1;
        SDL_FreeSurface(s);
    }
    *cpu = CPUDaThread() - c0;
    return Segundos(t0);
}

// Sample rows of the language menu's picture, as 0xRRGGBB, to recognise it on the screen.
const int linhas[] = {97, 384, 651};

struct Alvo {
    std::vector<unsigned long> px[3];
};

bool LeAlvo(Alvo* a)
{
    SDL_Surface* s = IMG_Load("rsrc/menu_idiomas.jpg");
    if (!s)
        return false;
    bool ok = s->w == 1024 && s->h == 768;
    SDL_LockSurface(s);
    for (int i = 0; ok && i < 3; ++i)
        for (int x = 0; x < 1024; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + linhas[i] * s->pitch + x * s->format->BytesPerPixel;
            Uint32 v = 0;
            memcpy(&v, p, s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            a->px[i].push_back((unsigned long)r << 16 | g << 8 | b);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return ok;
}

// Whether the screen's top-left 1024x768 shows the picture (every sampled channel within 3).
bool Mostra(Display* d, const Alvo& a)
{
    Window raiz = DefaultRootWindow(d);
    for (int i = 0; i < 3; ++i) {
        XImage* img = XGetImage(d, raiz, 0, linhas[i], 1024, 1, AllPlanes, ZPixmap);
        if (!img)
            return false;
        bool igual = true;
        for (int x = 0; x < 1024 && igual; ++x) {
            unsigned long v = XGetPixel(img, x, 0), e = a.px[i][size_t(x)];
            for (int k = 0; k < 24 && igual; k += 8)
                igual = std::abs(int((v >> k) & 255) - int((e >> k) & 255)) <= 3;
        }
        XDestroyImage(img);
        if (!igual)
            return false;
    }
    return true;
}

// Spawns the game and returns the seconds until the language menu shows (-1: not within a
// minute); *cpu gets the processor time the game used, all its threads, until it was killed
// once the menu had been seen.
double RodaJogo(Display* d, const Alvo& alvo, const char* programa, double* cpu)
{
    auto t0 = Relogio::now();
    pid_t pid = fork();
    if (pid == 0) {
        int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, 1);
        execl(programa, programa, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return -1;
    double t = -1;
    while (Segundos(t0) < 60) {
        if (Mostra(d, alvo)) {
            t = Segundos(t0);
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return -1;
        usleep(1000);
    }
    kill(pid, SIGKILL);
    rusage uso{};
    wait4(pid, nullptr, 0, &uso);
    *cpu = CPU(uso);
    // The screen keeps the last frame: wait until it is black again before the next round.
    XSync(d, False);
    return t;
}

// ---- One in-process run, split into steps ------------------------------------------------

struct Etapas {
    Relogio::time_point chamada;
    double ateMain = 0;
    double primeiroQuadro = -1;  // SDL_main's call to the loading picture's first frame
    double cargas = 0, desenhos = 0, quadros = 0, menu = -1;
    int nCargas = 0;
    bool visto = false;
} g;

unsigned (*carrega_)(const char*, int, int) = nullptr;
bool (*desenha_)(unsigned, unsigned, int, int) = nullptr;
void (*sincroniza_)(Uint8) = nullptr;

unsigned Carrega(const char* a, int l, int h)
{
    auto t0 = Relogio::now();
    unsigned id = carrega_(a, l, h);
    if (g.menu < 0)
        g.cargas += Segundos(t0);
    ++g.nCargas;
    return id;
}

bool Desenha(unsigned id, unsigned i, int x, int y)
{
    auto t0 = Relogio::now();
    bool r = desenha_(id, i, x, y);
    if (g.menu < 0)
        g.desenhos += Segundos(t0);
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (s && s->imagem && std::string(s->apelido) == "./rsrc/menu_idiomas.jpg")
        g.visto = true;
    return r;
}

void Sincroniza(Uint8 fps)
{
    auto t0 = Relogio::now();
    sincroniza_(fps);
    if (g.menu >= 0)
        return;
    g.quadros += Segundos(t0);
    if (g.visto) {
        g.menu = Segundos(g.chamada);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    }
}

// Installed by the first frame's hook: the start binds the operations, the hook wraps them.
void Gancho()
{
    if (T2D2_CarregaSpriteSet != &Carrega) {
        g.primeiroQuadro = Segundos(g.chamada);
        carrega_ = T2D2_CarregaSpriteSet;
        T2D2_CarregaSpriteSet = &Carrega;
        desenha_ = T2D2_DesenhaSprite;
        T2D2_DesenhaSprite = &Desenha;
        sincroniza_ = T2D2_Sincroniza;
        T2D2_Sincroniza = &Sincroniza;
    }
}


void Linha(const char* nome, double s, double total)
{
    printf("  %-52s %7.0f ms %5.1f %%\n", nome, s * 1000, total > 0 ? 100 * s / total : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    double ateMain = SegundosDesdeOInicio();
    int rodadas = argc > 1 ? atoi(argv[1]) : 3;
    // Another build of the game can be timed against the same floor.
    const char* programa = argc > 2 ? argv[2] : "./zentrivo";
    if (rodadas < 1)
        rodadas = 1;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "bench_startup needs an X display: run it under xvfb-run\n");
        return 1;
    }
    if (DisplayWidth(d, DefaultScreen(d)) < 1024 || DisplayHeight(d, DefaultScreen(d)) < 768) {
        fprintf(stderr, "bench_startup needs a screen of at least 1024x768\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(ZENTRIVO_BUILD_DIR) != 0) {
        perror(ZENTRIVO_BUILD_DIR);
        return 1;
    }
    std::vector<std::string> figuras = Figuras();
    Alvo alvo;
    if (figuras.empty() || !LeAlvo(&alvo)) {
        fprintf(stderr, "the generated pictures are missing: build the assets first\n");
        return 1;
    }

    std::vector<double> jogo, piso, cpuJogo, cpuPiso;
    for (int r = 0; r < rodadas; ++r) {
        double cj = 0, cp = 0;
        double j = RodaJogo(d, alvo, programa, &cj), p = Piso(figuras, &cp);
        if (j < 0 || p < 0) {
            fprintf(stderr, "round %d: the game did not show its language menu\n", r + 1);
            return 1;
        }
        jogo.push_back(j);
        piso.push_back(p);
        cpuJogo.push_back(cj);
        cpuPiso.push_back(cp);
        printf("round %d: game to the language menu %.0f ms (processor %.0f ms), floor %.0f ms "
               "(processor %.0f ms)\n",
               r + 1, j * 1000, cj * 1000, p * 1000, cp * 1000);
    }
    XCloseDisplay(d);
    printf("start-up, process start to the language menu shown: median %5.0f ms (processor %.0f ms)\n",
           Mediana(jogo) * 1000, Mediana(cpuJogo) * 1000);
    printf("floor, %zu pictures decoded one after another:      median %5.0f ms (processor %.0f ms)\n",
           figuras.size(), Mediana(piso) * 1000, Mediana(cpuPiso) * 1000);
    printf("start-up / floor: %.2f (processor time: %.2f)\n", Mediana(jogo) / Mediana(piso),
           Mediana(cpuJogo) / Mediana(cpuPiso));

    // The steps, from one run inside this process.
    T2D2_DefineSincronizaUsuario(&Gancho);
    g.chamada = Relogio::now();
    g.ateMain = ateMain;
    int status = SDL_main(0, nullptr);
    fflush(stdout);
    T2D2_DefineSincronizaUsuario(nullptr);
    if (g.menu < 0) {
        fprintf(stderr, "the in-process run did not reach the language menu\n");
        return 1;
    }
    double total = g.ateMain + g.menu;
    const t2d2_TemposCarga& t = t2d2_temposCarga;
    double resto = g.menu - g.primeiroQuadro - g.cargas - g.desenhos - g.quadros;
    printf("\nsteps of one in-process run (%d sprite loads after the loading picture):\n", g.nCargas);
    Linha("process start to main (this program's own start)", g.ateMain, total);
    Linha("library and audio start, loading picture's first frame", g.primeiroQuadro, total);
    Linha("sprite-set loads", g.cargas, total);
    Linha("  decoding their own pictures", t.decodificando, total);
    Linha("  taking pictures decoded ahead (waits included)", t.esperando, total);
    Linha("    of which decoding later pictures meanwhile", t.adiantando, total);
    Linha("  building (texture surface, magenta, bitmasks)",
          g.cargas - t.decodificando - t.esperando, total);
    Linha("sounds and the rest between the frames", resto, total);
    Linha("draws (the first draw of a set uploads its texture)", g.desenhos, total);
    Linha("frames presented (pacing, swap, input)", g.quadros, total);
    Linha("total", total, total);
    return status;
}
