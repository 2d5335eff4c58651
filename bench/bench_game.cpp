// Bench of the whole game: runs SDL_main in-process from the build folder (real assets, OpenGL;
// run it under Xvfb with SDL_AUDIODRIVER=dummy), goes through the menus by keys fed in the
// frame hook and plays 2000 frames of an attempt steered by the level checker's autopilot.
// Prints the per-frame work time of the attempt: everything from the end of one frame's pacing
// to the next frame's call of T2D2_Sincroniza, rendering finished (glFinish), pacing sleep and
// buffer swap excluded. (Start-up, as a player waits for it, is bench_startup's.)
// Also times the frame logic alone (no drawing), as the level checker runs it.
// Right after each measured frame, in the same run and so under the same load, its recorded
// clears and draws are drawn twice more and timed (to glFinish): by the library with its
// drawing savings switched off (the drawing as it was before them), and by a floor, plain
// OpenGL drawing the same pictures the cheapest way that gives the same pixels (glClear; at
// natural size nearest filtering clamped to the edge; the texture replacing an opaque white;
// no blending for opaque sets; large frames split in 32-pixel blocks, transparent ones not
// drawn and opaque ones unblended, only on screen; no state cache nor checks).
// One frame in 50 is read back after each, and the pixels that differ are counted.
// With ZENTRIVO_GRAVA_TENTATIVA=<file>, one attempt frame in 100 is also written to that file as
// the clears and draws it made (the recorded attempt that reproduz_tentativa draws again, natively
// and in the browser).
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
    bool medindo = false;
    Relogio::time_point saidaAnterior;
    std::vector<double> trabalho;  // microseconds per attempt frame
    bool medido = false;           // the frame that just ended was measured
    std::vector<double> semEconomias, piso;  // microseconds per replay of an attempt frame
    long long pixelsSem = 0, pixelsPiso = 0;  // pixels differing from the library's frame
    int conferidos = 0;                       // frames read back for that
};

Estado g;

// Writes the frame's clears and draws, each set with the name and frame size it was loaded with.
void Grava(FILE* f, int k, const jogoteste::Quadro& q)
{
    fprintf(f, "Q %d\n", k);
    for (const jogoteste::Desenho& d : q.desenhos) {
        if (d.id == 0) {
            fprintf(f, "L\n");
            continue;
        }
        const T2D2_SpriteSet* s = t2d2_EntradaSprite(d.id);
        fprintf(f, "S %u %d %d %s\n", d.id, s->spLargura, s->spAltura, s->apelido);
        if (d.alfa < 0)
            fprintf(f, "D %u %u %d %d\n", d.id, d.indice, d.x, d.y);
        else
            fprintf(f, "E %u %u %d %d %d %d %d %d %d %d %d %d %d %d\n", d.id, d.indice, d.cx[0],
                    d.cx[1], d.cx[2], d.cx[3], d.cy[0], d.cy[1], d.cy[2], d.cy[3], d.cor[0],
                    d.cor[1], d.cor[2], d.cor[3]);
    }
}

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


// A frame's work ends: everything drawn is rendered before the clock is read.
void FimDoQuadro()
{
    g.medido = g.medindo;
    if (!g.medindo)
        return;
    t2d2gl_Descarrega();
    glFinish();
    g.trabalho.push_back(
        std::chrono::duration<double, std::micro>(Relogio::now() - g.saidaAnterior).count());
}

void InicioDoQuadro()
{
    g.saidaAnterior = Relogio::now();
}

// What the floor knows of a sprite set, read from the library's table once.
struct ConjuntoPiso {
    GLuint textura = 0;
    int spLargura = 0, spAltura = 0, matrizX = 1, larguraTextura = 1, alturaTextura = 1;
    bool opaco = false;
    // For large frames with transparency: per 32-pixel block of the picture, 0 when every
    // pixel is transparent, 1 when every one is opaque, 2 otherwise; empty for other sets.
    std::vector<Uint8> blocos;
    int colunas = 0;
};
std::vector<ConjuntoPiso> conjuntosPiso(T2D2_MAX_SPRITESETS + 1);
std::vector<bool> conhecidos(T2D2_MAX_SPRITESETS + 1);
const int ladoBloco = 32;

void ConhecePiso(unsigned id)
{
    if (id == 0 || id > T2D2_MAX_SPRITESETS || conhecidos[id])
        return;
    const T2D2_SpriteSet& s = sprites[id - 1];
    if (!s.imagem || s.textura == 0)
        return;
    ConjuntoPiso& c = conjuntosPiso[id];
    c = {s.textura, s.spLargura, s.spAltura, s.matrizX, s.larguraTextura, s.alturaTextura, true, {}, 0};
    SDL_Surface* img = s.imagem;
    SDL_LockSurface(img);
    auto alfa = [&](int x, int y) {
        return static_cast<const Uint8*>(img->pixels)[y * img->pitch + x * 4 + 3];
    };
    for (int y = 0; y < s.altura && c.opaco; ++y)
        for (int x = 0; x < s.largura && c.opaco; ++x)
            c.opaco = alfa(x, y) == 255;
    if (!c.opaco && long(s.spLargura) * s.spAltura >= 256L * 256L) {
        c.colunas = (s.largura + ladoBloco - 1) / ladoBloco;
        int linhas = (s.altura + ladoBloco - 1) / ladoBloco;
        c.blocos.assign(size_t(c.colunas) * linhas, 0);
        std::vector<Uint8> todos(c.blocos.size(), 255), algum(c.blocos.size(), 0);
        for (int y = 0; y < s.altura; ++y)
            for (int x = 0; x < s.largura; ++x) {
                size_t b = size_t(y / ladoBloco) * c.colunas + x / ladoBloco;
                todos[b] &= alfa(x, y);
                algum[b] |= alfa(x, y);
            }
        for (size_t b = 0; b < c.blocos.size(); ++b)
            c.blocos[b] = algum[b] == 0 ? 0 : todos[b] == 255 ? 1 : 2;
    }
    SDL_UnlockSurface(img);
    conhecidos[id] = true;
}

void QuadPiso(float u0, float v0, float u1, float v1, float x0, float y0, float x1, float y1)
{
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
}

// A large frame at natural size and full opacity, block by block on the 1024 x 768 screen:
// runs of opaque blocks unblended, then runs of mixed blocks blended.
void BlocosPiso(const ConjuntoPiso& c, int xImg, int yImg, int x, int y)
{
    int px0 = xImg + std::max(0, -x), px1 = xImg + std::min(c.spLargura, 1024 - x);
    int py0 = yImg + std::max(0, -y), py1 = yImg + std::min(c.spAltura, 768 - y);
    if (px0 >= px1 || py0 >= py1)
        return;
    for (Uint8 classe : {Uint8(1), Uint8(2)}) {
        if (classe == 1)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        glBegin(GL_QUADS);
        for (int l = py0 / ladoBloco; l <= (py1 - 1) / ladoBloco; ++l) {
            int ya = std::max(py0, l * ladoBloco), yb = std::min(py1, (l + 1) * ladoBloco);
            for (int k = px0 / ladoBloco; k <= (px1 - 1) / ladoBloco; ++k) {
                if (c.blocos[size_t(l) * c.colunas + k] != classe)
                    continue;
                int inicio = k;
                while (k < (px1 - 1) / ladoBloco && c.blocos[size_t(l) * c.colunas + k + 1] == classe)
                    ++k;
                int xa = std::max(px0, inicio * ladoBloco), xb = std::min(px1, (k + 1) * ladoBloco);
                QuadPiso(float(xa) / c.larguraTextura, float(ya) / c.alturaTextura,
                         float(xb) / c.larguraTextura, float(yb) / c.alturaTextura,
                         float(x + xa - xImg), float(y + ya - yImg), float(x + xb - xImg),
                         float(y + yb - yImg));
            }
        }
        glEnd();
    }
}

// The floor: the recorded frame in plain OpenGL, only the state each quad needs changed.
void DesenhaPiso(const jogoteste::Quadro& q)
{
    GLuint ligada = 0;
    int mistura = -1;
    GLint filtro = 0, ambiente = 0;
    Uint32 cor = 0;
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 255);
    cor = 0xFFFFFFFFu;
    for (const jogoteste::Desenho& d : q.desenhos) {
        if (d.id == 0) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        const ConjuntoPiso& c = conjuntosPiso[d.id];
        if (c.textura == 0)
            continue;
        int x[4] = {d.cx[0], d.cx[1], d.cx[2], d.cx[3]}, y[4] = {d.cy[0], d.cy[1], d.cy[2], d.cy[3]};
        if (d.alfa < 0) {
            x[1] = x[2] = x[0] + c.spLargura;
            x[3] = x[0];
            y[1] = y[0];
            y[2] = y[3] = y[0] + c.spAltura;
        }
        bool natural = x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3] &&
                       x[1] - x[0] == c.spLargura && y[3] - y[0] == c.spAltura;
        Uint8 a = d.alfa < 0 ? 255 : d.cor[3];
        Uint32 querCor = d.alfa < 0 ? 0xFFFFFFFFu
                                    : Uint32(d.cor[0]) << 24 | Uint32(d.cor[1]) << 16 |
                                          Uint32(d.cor[2]) << 8 | d.cor[3];
        if (c.textura != ligada) {
            glBindTexture(GL_TEXTURE_2D, c.textura);
            ligada = c.textura;
            filtro = 0;
        }
        GLint quer = natural ? GL_NEAREST : GL_LINEAR;
        if (quer != filtro) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, quer);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, quer);
            GLint borda = natural ? GL_CLAMP_TO_EDGE : GL_CLAMP;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, borda);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, borda);
            filtro = quer;
        }
        GLint querAmbiente = querCor == 0xFFFFFFFFu ? GL_REPLACE : GL_MODULATE;
        if (querAmbiente != ambiente) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, querAmbiente);
            ambiente = querAmbiente;
        }
        if (querCor != cor) {
            glColor4ub(Uint8(querCor >> 24), Uint8(querCor >> 16), Uint8(querCor >> 8), Uint8(querCor));
            cor = querCor;
        }
        int col = int(d.indice % unsigned(c.matrizX)), lin = int(d.indice / unsigned(c.matrizX));
        if (natural && a == 255 && !c.blocos.empty()) {
            BlocosPiso(c, c.spLargura * col, c.spAltura * lin, x[0], y[0]);
            mistura = -1;
            continue;
        }
        int querMistura = !(natural && a == 255 && c.opaco);
        if (querMistura != mistura) {
            if (querMistura)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            mistura = querMistura;
        }
        float u0 = float(double(c.spLargura * col) / c.larguraTextura);
        float v0 = float(double(c.spAltura * lin) / c.alturaTextura);
        float u1 = float(double(c.spLargura * col) / c.larguraTextura +
                         double(c.spLargura) / c.larguraTextura);
        float v1 = float(double(c.spAltura * lin) / c.alturaTextura +
                         double(c.spAltura) / c.alturaTextura);
        glBegin(GL_QUADS);
        glTexCoord2f(u0, v0);
        glVertex2f(float(x[0]), float(y[0]));
        glTexCoord2f(u1, v0);
        glVertex2f(float(x[1]), float(y[1]));
        glTexCoord2f(u1, v1);
        glVertex2f(float(x[2]), float(y[2]));
        glTexCoord2f(u0, v1);
        glVertex2f(float(x[3]), float(y[3]));
        glEnd();
    }
    // The library's state cache does not know what the floor did.
    resetaGL();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

std::vector<Uint8> LeRGBA()
{
    std::vector<Uint8> px(size_t(1024) * 768 * 4);
    t2d2gl_Descarrega();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

long long Diferentes(const std::vector<Uint8>& a, const std::vector<Uint8>& b)
{
    long long n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
    return n;
}

template <class F>
double Cronometra(F desenha)
{
    auto t0 = Relogio::now();
    desenha();
    t2d2gl_Descarrega();
    glFinish();
    return std::chrono::duration<double, std::micro>(Relogio::now() - t0).count();
}

// The frame just measured, drawn again without the savings and by the floor.
void ReproduzMedido(const jogoteste::Quadro& q)
{
    for (const jogoteste::Desenho& d : q.desenhos)
        ConhecePiso(d.id);
    bool confere = g.semEconomias.size() % 50 == 0;
    std::vector<Uint8> biblioteca;
    if (confere)
        biblioteca = LeRGBA();
    t2d2gl_economias = false;
    g.semEconomias.push_back(Cronometra([&] { jogoteste::Reproduz(q); }));
    t2d2gl_economias = true;
    if (confere)
        g.pixelsSem += Diferentes(biblioteca, LeRGBA());
    g.piso.push_back(Cronometra([&] { DesenhaPiso(q); }));
    if (confere) {
        g.pixelsPiso += Diferentes(biblioteca, LeRGBA());
        g.conferidos++;
    }
}

void Gancho()
{
    jogoteste::Gravador::Instala();
    jogoteste::Quadro q = jogoteste::Gravador::Retira();
    if (g.medido && !q.desenhos.empty() && q.desenhos[0].id == 0)
        ReproduzMedido(q);
    int n = g.quadro++;
    static FILE* gravacao = getenv("ZENTRIVO_GRAVA_TENTATIVA")
                                ? fopen(getenv("ZENTRIVO_GRAVA_TENTATIVA"), "w")
                                : nullptr;
    if (gravacao && g.etapa == Estado::PARTIDA && (n - g.base) % 100 == 50)
        Grava(gravacao, n - g.base, q);
    if (gravacao && g.etapa == Estado::SAIDA)
        fflush(gravacao);
    switch (g.etapa) {
    case Estado::IDIOMA:
        if (jogoteste::Mostra(q, "menu_idiomas.jpg")) {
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

std::string CargaMedia()
{
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c + " (1, 5, 15 min) on " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
           " cores";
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
    int status = SDL_main(0, nullptr);
    T2D2_DefineSincronizaUsuario(nullptr);
    fflush(stdout);

    printf("\nbench_game: %zu attempt frames measured, exit status %d\n", g.trabalho.size(),
           status);
    printf("frame work (logic + drawing, rendered): median %.0f us, p99 %.0f us\n",
           Percentil(g.trabalho, 0.5), Percentil(g.trabalho, 0.99));
    printf("frame logic alone (no drawing): median %.1f us, p99 %.1f us\n",
           Percentil(logica, 0.5), Percentil(logica, 0.99));
    printf("the same %zu frames' drawing, savings switched off (as before them): median %.0f us, "
           "p99 %.0f us\n",
           g.semEconomias.size(), Percentil(g.semEconomias, 0.5), Percentil(g.semEconomias, 0.99));
    printf("floor, plain OpenGL drawing the same frames: median %.0f us, p99 %.0f us\n",
           Percentil(g.piso, 0.5), Percentil(g.piso, 0.99));
    printf("library frame work / floor: median %.2f, p99 %.2f; savings off / floor: median %.2f, "
           "p99 %.2f\n",
           Percentil(g.trabalho, 0.5) / Percentil(g.piso, 0.5),
           Percentil(g.trabalho, 0.99) / Percentil(g.piso, 0.99),
           Percentil(g.semEconomias, 0.5) / Percentil(g.piso, 0.5),
           Percentil(g.semEconomias, 0.99) / Percentil(g.piso, 0.99));
    printf("pixels differing from the library's frame over %d frames read back: savings off %lld, "
           "floor %lld\n",
           g.conferidos, g.pixelsSem, g.pixelsPiso);
    printf("load average at the end: %s\n", CargaMedia().c_str());
    return status == 0 && g.trabalho.size() == size_t(quadrosMedidos) && g.pixelsSem == 0 &&
                   g.pixelsPiso == 0
               ? 0
               : 1;
}
