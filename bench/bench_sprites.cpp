// Bench of moving sprites: N = 1000, 5000, 20000, 50000 moving 32 x 32 sprites with alpha in a
// 1024 x 768 window (under Xvfb: started through xvfb-run when DISPLAY is unset), frame pacing
// off. Contenders: the library's OpenGL back-end, its software back-end, a raw OpenGL 1.1 floor
// (one glDrawArrays of all the quads, nothing else) and, when SDL2's headers were there at build
// time, SDL2's OpenGL and software renderers (bench_sprites_sdl2). Each contender runs in a
// process of its own, every contender at every N once per round, three rounds, so that a change
// of load on the machine falls on all of them. Prints the median frame time (from one frame's
// start to the next, the buffer swap included), the largest N each holds at 60 fps
// (interpolated between the measured N), and the main thread's CPU time per frame.
//
//   bench_sprites [--vezes R] [--n 1000,5000] [--so gl,piso] [--compara OTHER_bench_sprites]
// "--so gl,gl1" compares the OpenGL back-end with itself sending every quad on its own (one
// glDrawArrays each, as if the batch were flushed after every sprite): the cost of a flush.
// --compara adds the OpenGL and software back-ends of another build of this bench (the library
// before a change, say) as two more contenders of the same rounds.
#include "bench/sprites_comum.h"
#include "t2d2/t2d2_internal.h"

#include <SDL/SDL.h>
#include <SDL/SDL_opengl.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

using namespace spritesbench;

namespace {

// ---- Contenders, each run as "bench_sprites --um <name> <N>" ---------------------------------

// Writes the picture as an uncompressed 32-bit TGA (rows from the top), which SDL_image reads.
bool GravaTGA(const std::string& caminho)
{
    std::vector<uint8_t> px = Figura();
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return false;
    const uint8_t cabecalho[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   LADO, 0, LADO, 0, 32, 0x28};
    bool ok = fwrite(cabecalho, 1, 18, f) == 18;
    for (size_t i = 0; ok && i < px.size(); i += 4) {
        const uint8_t bgra[4] = {px[i + 2], px[i + 1], px[i], px[i + 3]};
        ok = fwrite(bgra, 1, 4, f) == 4;
    }
    return fclose(f) == 0 && ok;
}

void NaoDorme(Uint32) {}

int Biblioteca(int tipo, int n)
{
    char pasta[] = "/tmp/bench-sprites.XXXXXX";
    if (!mkdtemp(pasta)) {
        printf("\n@E no scratch folder\n");
        return 1;
    }
    const std::string arquivo = std::string(pasta) + "/bola.tga";
    int status = 1;
    if (!GravaTGA(arquivo)) {
        printf("\n@E cannot write %s\n", arquivo.c_str());
    } else if (!T2D2_Inicia(LARGURA, ALTURA, T2D2_JANELA, tipo, "bench_sprites")) {
        printf("\n@E the library did not start\n");
    } else {
        const unsigned id = T2D2_CarregaSpriteSet(arquivo.c_str(), 0, 0);
        if (id == 0) {
            printf("\n@E the picture did not load\n");
        } else {
            t2d2_relogio.dorme = NaoDorme;
            std::vector<Sprite> s = Sprites(n);
            MedeQuadros([&] {
                T2D2_LimpaTela();
                for (Sprite& e : s) {
                    Move(e);
                    T2D2_DesenhaSprite(id, 0, e.x, e.y);
                }
                T2D2_Sincroniza(60);
            });
            status = 0;
        }
        T2D2_Encerra();
    }
    remove(arquivo.c_str());
    rmdir(pasta);
    return status;
}

// The floor: the same frames drawn the cheapest way OpenGL 1.1 allows, with the same pixels.
int Piso(int n)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("\n@E SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    if (!SDL_SetVideoMode(LARGURA, ALTURA, 32, SDL_OPENGL)) {
        printf("\n@E SDL: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    glViewport(0, 0, LARGURA, ALTURA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, LARGURA, ALTURA, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<uint8_t> px = Figura();
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, LADO, LADO, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    std::vector<GLfloat> v(size_t(n) * 16);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), v.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), v.data() + 2);
    std::vector<Sprite> s = Sprites(n);
    MedeQuadros([&] {
        glClear(GL_COLOR_BUFFER_BIT);
        GLfloat* p = v.data();
        for (Sprite& e : s) {
            Move(e);
            const GLfloat x0 = GLfloat(e.x), y0 = GLfloat(e.y);
            const GLfloat x1 = x0 + LADO, y1 = y0 + LADO;
            const GLfloat q[16] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y1, 0, 1};
            memcpy(p, q, sizeof q);
            p += 16;
        }
        glDrawArrays(GL_QUADS, 0, 4 * n);
        SDL_GL_SwapBuffers();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
    });
    glDeleteTextures(1, &tex);
    SDL_Quit();
    return 0;
}

// ---- The rounds ------------------------------------------------------------------------------

struct Concorrente {
    std::string nome;      // as given to --um
    std::string rotulo;    // column heading
    std::string programa;  // the bench program that runs it
};

struct Resultado {
    std::vector<double> quadro, cpu;
};

std::string Aspas(const std::string& s)
{
    std::string r = "'";
    for (char c : s)
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Runs one contender at one N; false (with the reason on stderr) when it gave no figures.
bool Roda(const Concorrente& c, int n, double* quadro, double* cpu)
{
    const std::string cmd = Aspas(c.programa) + " --um " + c.nome + " " + std::to_string(n) +
                            " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    std::string saida;
    char buf[4096];
    size_t lidos;
    while ((lidos = fread(buf, 1, sizeof buf, p)) > 0)
        saida.append(buf, lidos);
    pclose(p);
    const size_t r = saida.find("\n@R ");
    if (r != std::string::npos && sscanf(saida.c_str() + r + 4, "%lf %lf", quadro, cpu) == 2)
        return true;
    const size_t e = saida.find("\n@E ");
    fprintf(stderr, "%s at N = %d: %s\n", c.rotulo.c_str(), n,
            e != std::string::npos ? saida.substr(e + 4, saida.find('\n', e + 4) - e - 4).c_str()
                                   : "no figures");
    return false;
}

std::string Numero(double v)
{
    char b[32];
    snprintf(b, sizeof b, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
    return b;
}

// The largest N holding 60 fps, linear between the measured N around 16.67 ms.
std::string NoLimite(const std::vector<int>& ns, const std::vector<double>& t)
{
    const double limite = 1000.0 / 60;
    for (size_t i = 0; i < ns.size(); ++i) {
        if (t[i] <= limite)
            continue;
        if (i == 0)
            return "< " + std::to_string(ns[0]);
        const double n = ns[i - 1] + (limite - t[i - 1]) * (ns[i] - ns[i - 1]) / (t[i] - t[i - 1]);
        return std::to_string(int(n / 100) * 100);
    }
    return ">= " + std::to_string(ns.back());
}

std::vector<int> Lista(const char* s)
{
    std::vector<int> v;
    for (const char* p = s; *p;) {
        v.push_back(atoi(p));
        p = strchr(p, ',');
        if (!p)
            break;
        ++p;
    }
    return v;
}

std::string Pasta(const std::string& programa)
{
    const size_t b = programa.rfind('/');
    return b == std::string::npos ? "." : programa.substr(0, b);
}

int Orquestra(int argc, char** argv)
{
    char exe[4096];
    const ssize_t k = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string eu = k > 0 ? std::string(exe, size_t(k)) : argv[0];
    int vezes = 3;
    std::vector<int> ns = {1000, 5000, 20000, 50000};
    std::string so, compara;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--vezes"))
            vezes = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--n"))
            ns = Lista(argv[i + 1]);
        else if (!strcmp(argv[i], "--so"))
            so = "," + std::string(argv[i + 1]) + ",";
        else if (!strcmp(argv[i], "--compara"))
            compara = argv[i + 1];
    }
    if (vezes < 1 || ns.empty()) {
        fprintf(stderr, "usage: %s [--vezes R] [--n N,N...] [--so gl,gl1,sw,piso,sdl2gl,sdl2sw] "
                        "[--compara OTHER_bench_sprites]\n", argv[0]);
        return 2;
    }
    std::sort(ns.begin(), ns.end());
    std::vector<Concorrente> todos = {{"gl", "T2D2 OpenGL", eu},
                                      {"piso", "GL 1.1 floor", eu},
                                      {"sw", "T2D2 software", eu}};
    if (so.find(",gl1,") != std::string::npos)
        todos.push_back({"gl1", "T2D2 OpenGL, each quad alone", eu});
    if (!compara.empty()) {
        todos.push_back({"gl", "T2D2 OpenGL (other)", compara});
        todos.push_back({"sw", "T2D2 software (other)", compara});
    }
    const std::string sdl2 = Pasta(eu) + "/bench_sprites_sdl2";
    if (access(sdl2.c_str(), X_OK) == 0) {
        todos.push_back({"sdl2gl", "SDL2 OpenGL", sdl2});
        todos.push_back({"sdl2sw", "SDL2 software", sdl2});
    }
    std::vector<Concorrente> cs;
    for (const Concorrente& c : todos)
        if (so.empty() || so.find("," + c.nome + ",") != std::string::npos)
            cs.push_back(c);
    printf("Moving %dx%d sprites with alpha in a %dx%d window, pacing off; %d round(s), "
           "contenders interleaved, median of each run's median.\n", LADO, LADO, LARGURA, ALTURA,
           vezes);
    if (access(sdl2.c_str(), X_OK) != 0)
        printf("SDL2's renderers: skipped (SDL2's headers, libsdl2-dev, were not installed when "
               "this bench was built).\n");
    else
        printf("SDL2's renderers: chosen by name, with SDL2's draw batching on.\n");
    fflush(stdout);

    std::map<std::pair<size_t, int>, Resultado> r;
    for (int v = 0; v < vezes; ++v)
        for (int n : ns)
            for (size_t j = 0; j < cs.size(); ++j) {
                const size_t c = (j + size_t(v)) % cs.size();  // a different order each round
                double q = 0, cpu = 0;
                if (Roda(cs[c], n, &q, &cpu)) {
                    r[{c, n}].quadro.push_back(q);
                    r[{c, n}].cpu.push_back(cpu);
                }
            }

    auto tabela = [&](const char* titulo, bool cpu) {
        printf("\n%s\n\n| N |", titulo);
        for (const Concorrente& c : cs)
            printf(" %s |", c.rotulo.c_str());
        printf("\n|---|");
        for (size_t c = 0; c < cs.size(); ++c)
            printf("---|");
        printf("\n");
        for (int n : ns) {
            printf("| %d |", n);
            for (size_t c = 0; c < cs.size(); ++c) {
                const Resultado& x = r[{c, n}];
                const std::vector<double>& v = cpu ? x.cpu : x.quadro;
                printf(" %s |", v.empty() ? "-" : Numero(Mediana(v)).c_str());
            }
            printf("\n");
        }
    };
    tabela("Median frame time (ms):", false);
    printf("| 60 fps up to N |");
    for (size_t c = 0; c < cs.size(); ++c) {
        std::vector<double> t;
        std::vector<int> medidos;
        for (int n : ns)
            if (!r[{c, n}].quadro.empty()) {
                medidos.push_back(n);
                t.push_back(Mediana(r[{c, n}].quadro));
            }
        printf(" %s |", medidos.empty() ? "-" : NoLimite(medidos, t).c_str());
    }
    printf("\n");
    tabela("Main thread's CPU time per frame (ms):", true);

    // The OpenGL back-end against the floor, where both ran.
    size_t gl = cs.size(), piso = cs.size();
    for (size_t c = 0; c < cs.size(); ++c) {
        if (cs[c].nome == "gl" && cs[c].programa == eu)
            gl = c;
        if (cs[c].nome == "piso")
            piso = c;
    }
    if (gl < cs.size() && piso < cs.size()) {
        printf("\nT2D2 OpenGL / floor:\n\n| N | frame time | main-thread CPU |\n|---|---|---|\n");
        for (int n : ns) {
            const Resultado &a = r[{gl, n}], &b = r[{piso, n}];
            if (a.quadro.empty() || b.quadro.empty())
                continue;
            printf("| %d | %.2fx | %.2fx |\n", n, Mediana(a.quadro) / Mediana(b.quadro),
                   Mediana(a.cpu) / std::max(1e-9, Mediana(b.cpu)));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && !strcmp(argv[1], "--um")) {
        const std::string nome = argv[2];
        const int n = atoi(argv[3]);
        if (n <= 0)
            return 2;
        if (nome == "gl")
            return Biblioteca(T2D2_DESENHO_OPENGL, n);
        if (nome == "gl1") {
            // Every quad sent on its own: the batch's gain, and what each flush costs.
            t2d2gl_lotes = false;
            return Biblioteca(T2D2_DESENHO_OPENGL, n);
        }
        if (nome == "sw")
            return Biblioteca(T2D2_DESENHO_PADRAO, n);
        if (nome == "piso")
            return Piso(n);
        printf("\n@E unknown contender %s\n", nome.c_str());
        return 2;
    }
    const char* display = getenv("DISPLAY");
    if (!display || !*display) {
        // Under a private Xvfb of the size the window needs.
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                   const_cast<char*>("-s"),
                                   const_cast<char*>("-screen 0 1024x768x24")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        fprintf(stderr, "No DISPLAY, and xvfb-run could not be run: install xvfb.\n");
        return 1;
    }
    return Orquestra(argc, argv);
}
