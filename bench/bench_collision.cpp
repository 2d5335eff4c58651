// Pixel collision cost: T2D2_ColidiuSprites on loaded frames, beside a plain pixel-by-pixel
// comparison of the same two masks at the same offset.
//
// Cases: two solid 80x80 frames overlapping; a 60x58 shape inside a 2048x2048 frame whose
// walls it does not touch (no hit: the whole overlap is scanned); the same shape touching a
// wall. Runs without a display (software back-end on SDL's dummy video driver).
#include "bench_util.h"

#include "t2d2/t2d2_internal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

std::string pasta;
unsigned sprSolido, sprMapa, sprForma;

// Map frame: solid walls 300 pixels thick at the top and bottom, magenta vessel between them.
constexpr int LADO_MAPA = 2048, PAREDE = 300;
// Shape: a solid ellipse of 60x58 on magenta.
constexpr int FORMA_L = 60, FORMA_A = 58;
// Positions of the shape: in the middle of the vessel, and overlapping the top wall by a
// few rows.
constexpr int LIVRE_X = 1001, LIVRE_Y = 1003, PAREDE_X = 1001, PAREDE_Y = PAREDE - 20;

std::string EscrevePNG(const std::string& nome, int w, int h, bool (*solido)(int, int))
{
    std::vector<Uint8> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = &px[(size_t(y) * w + x) * 4];
            bool s = solido(x, y);
            p[0] = s ? Uint8(40 + x % 50) : 255;
            p[1] = s ? Uint8(80 + y % 60) : 0;
            p[2] = s ? 30 : 255;
            p[3] = 255;
        }
    std::string arq = pasta + "/" + nome;
    stbi_write_png(arq.c_str(), w, h, 4, px.data(), w * 4);
    return arq;
}

bool Cheio(int, int) { return true; }
bool Parede(int, int y) { return y < PAREDE || y >= LADO_MAPA - PAREDE; }
bool Elipse(int x, int y)
{
    double dx = (x + 0.5 - FORMA_L / 2.0) / (FORMA_L / 2.0), dy = (y + 0.5 - FORMA_A / 2.0) / (FORMA_A / 2.0);
    return dx * dx + dy * dy <= 1.0;
}

bool Prepara()
{
    pasta = benchutil::CriaPasta("t2d2-bench-colisao");
    if (pasta.empty())
        return false;
    if (!getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    fflush(stdout);
    if (!T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_PADRAO, "bench"))
        return false;
    sprSolido = T2D2_CarregaSpriteSet(EscrevePNG("solido.png", 80, 80, Cheio).c_str(), 0, 0);
    sprMapa = T2D2_CarregaSpriteSet(EscrevePNG("mapa.png", LADO_MAPA, LADO_MAPA, Parede).c_str(), 0, 0);
    sprForma = T2D2_CarregaSpriteSet(EscrevePNG("forma.png", FORMA_L, FORMA_A, Elipse).c_str(), 0, 0);
    return sprSolido && sprMapa && sprForma;
}

// The plain reference: every pixel of the overlap, one bit of each mask at a time.
bool PixelAPixel(const T2D2_BitMask* a, const T2D2_BitMask* b, int offx, int offy)
{
    int x0 = offx > 0 ? offx : 0, y0 = offy > 0 ? offy : 0;
    int x1 = std::min(a->largura, offx + b->largura), y1 = std::min(a->altura, offy + b->altura);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int bx = x - offx, by = y - offy;
            bool pa = a->mask[size_t(y) * a->ldwords + x / 32] & (0x80000000u >> (x % 32));
            bool pb = b->mask[size_t(by) * b->ldwords + bx / 32] & (0x80000000u >> (bx % 32));
            if (pa && pb)
                return true;
        }
    return false;
}

struct Caso {
    unsigned id1;
    int x1, y1;
    unsigned id2;
    int x2, y2;
    bool esperado;
};

const Caso casos[] = {
    {0, 0, 0, 0, 40, 40, true},                 // two solid 80x80 frames
    {0, 0, 0, 0, LIVRE_X, LIVRE_Y, false},      // shape free inside the 2048x2048 frame
    {0, 0, 0, 0, PAREDE_X, PAREDE_Y, true},     // shape touching the wall
};

Caso Resolve(int i)
{
    Caso c = casos[i];
    c.id1 = i == 0 ? sprSolido : sprMapa;
    c.id2 = i == 0 ? sprSolido : sprForma;
    return c;
}

const char* const nomes[] = {"solid80x80_overlap", "shape_inside_2048_no_touch",
                             "shape_touching_wall_2048"};

void BM_ColidiuSprites(benchmark::State& st)
{
    Caso c = Resolve(int(st.range(0)));
    st.SetLabel(nomes[st.range(0)]);
    if (T2D2_ColidiuSprites(c.id1, 0, c.x1, c.y1, c.id2, 0, c.x2, c.y2) != c.esperado) {
        st.SkipWithError("wrong answer");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(T2D2_ColidiuSprites(c.id1, 0, c.x1, c.y1, c.id2, 0, c.x2, c.y2));
}

void BM_PixelAPixel(benchmark::State& st)
{
    Caso c = Resolve(int(st.range(0)));
    st.SetLabel(nomes[st.range(0)]);
    const T2D2_BitMask* a = sprites[c.id1 - 1].bmask[0];
    const T2D2_BitMask* b = sprites[c.id2 - 1].bmask[0];
    if (PixelAPixel(a, b, c.x2 - c.x1, c.y2 - c.y1) != c.esperado) {
        st.SkipWithError("wrong answer");
        return;
    }
    for (auto _ : st) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(PixelAPixel(a, b, c.x2 - c.x1, c.y2 - c.y1));
    }
}

BENCHMARK(BM_ColidiuSprites)->DenseRange(0, 2);
BENCHMARK(BM_PixelAPixel)->DenseRange(0, 2);

}  // namespace

int main(int argc, char** argv)
{
    if (!Prepara()) {
        fprintf(stderr, "could not start the library or load the pictures\n");
        if (!pasta.empty())
            benchutil::ApagaPasta(pasta);
        return 1;
    }
    return benchutil::RodaEEncerra(argc, argv, pasta);
}
