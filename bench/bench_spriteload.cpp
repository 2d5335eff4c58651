// Cost of loading a 2048x2048 RGBA PNG as an OpenGL sprite set, whole and step by step:
// decoding, the texture-sized surface, magenta removal, the frame bitmask, the texture upload.
// The bitmask is built word at a time from the 32-bit pixels; beside it, the same mask built
// with the per-pixel transparency test, which must give the same bits. Needs an X display
// (run under xvfb-run).
#include "bench_util.h"

#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Side of the picture, the sprite and its mask; passing it as both frame and sheet size makes one
// single frame.
constexpr int LADO = 2048;
// Set by main and EscreveFigura before any benchmark runs, and read by all of them.
std::string pasta, arquivo;

// A map-like picture: textured walls with a magenta vessel between them and some
// half-transparent and fully transparent pixels, so that no step can take a shortcut.
void EscreveFigura()
{
    std::vector<Uint8> px(size_t(LADO) * LADO * 4);
    unsigned semente = 12345;
    for (int y = 0; y < LADO; ++y) {
        // The left wall's edge waves between 180 and 420 pixels; the right wall starts at 1748.
        int esquerda = 300 + int(120 * std::sin(y * 0.01)), direita = LADO - 300;
        for (int x = 0; x < LADO; ++x) {
            Uint8* p = &px[(size_t(y) * LADO + x) * 4];
            // A linear congruential generator with a fixed seed, so every run writes the same
            // picture.
            semente = semente * 1103515245u + 12345u;
            int ruido = (semente >> 16) & 15;
            bool parede = x < esquerda || x >= direita;
            p[0] = parede ? Uint8(120 + ruido + (y & 31)) : 255;
            p[1] = parede ? Uint8(30 + ruido) : 0;
            p[2] = parede ? Uint8(40 + (x & 15)) : 255;
            // Between the walls every pixel is opaque magenta; in the walls, noise 0 (about one
            // pixel in 16) gives alpha 0 and noise 1 gives alpha 128.
            p[3] = parede ? (ruido == 0 ? 0 : ruido == 1 ? 128 : 255) : 255;
        }
    }
    arquivo = pasta + "/mapa2048.png";
    stbi_write_png(arquivo.c_str(), LADO, LADO, 4, px.data(), LADO * 4);
}

// The whole load, with glFinish so the texture upload completes inside the timed part; removal is
// not timed.
void BM_CarregaSpriteSet_Inteiro(benchmark::State& st)
{
    for (auto _ : st) {
        unsigned id = T2D2_CarregaSpriteSet(arquivo.c_str(), 0, 0);
        if (!id) {
            st.SkipWithError("load failed");
            return;
        }
        glFinish();
        st.PauseTiming();
        T2D2_RemoveSpriteSet(id);
        st.ResumeTiming();
    }
}

void BM_1_DecodificaPNG(benchmark::State& st)
{
    for (auto _ : st) {
        SDL_Surface* s = IMG_Load(arquivo.c_str());
        benchmark::DoNotOptimize(s);
        st.PauseTiming();
        SDL_FreeSurface(s);
        st.ResumeTiming();
    }
}

// Copies the decoded rows into a new 32-bit surface of the texture's size one row at a time, since
// the two pitches can differ; each row copies w * 4 bytes.
void BM_2_SuperficieDeTextura(benchmark::State& st)
{
    SDL_Surface* origem = IMG_Load(arquivo.c_str());
    for (auto _ : st) {
        SDL_Surface* t =
            SDL_CreateRGBSurface(SDL_SWSURFACE, LADO, LADO, 32, rmask, gmask, bmask, amask);
        for (int y = 0; y < origem->h; ++y)
            memcpy(static_cast<Uint8*>(t->pixels) + size_t(y) * t->pitch,
                   static_cast<Uint8*>(origem->pixels) + size_t(y) * origem->pitch,
                   size_t(origem->w) * 4);
        benchmark::DoNotOptimize(t->pixels);
        st.PauseTiming();
        SDL_FreeSurface(t);
        st.ResumeTiming();
    }
    SDL_FreeSurface(origem);
}

void BM_3_MagentaTransparente(benchmark::State& st)
{
    SDL_Surface* origem = IMG_Load(arquivo.c_str());
    // The copy is made once; each iteration restores its pixels untimed, because the magenta step
    // changes them in place and a second pass would find no magenta.
    SDL_Surface* copia = SDL_ConvertSurface(origem, origem->format, SDL_SWSURFACE);
    for (auto _ : st) {
        st.PauseTiming();
        memcpy(copia->pixels, origem->pixels, size_t(origem->pitch) * origem->h);
        st.ResumeTiming();
        MagentaParaPontoTransparente(copia);
    }
    SDL_FreeSurface(copia);
    SDL_FreeSurface(origem);
}

// A decoded surface with magenta already removed, as the mask and upload steps receive it.
SDL_Surface* SuperficiePronta()
{
    SDL_Surface* s = IMG_Load(arquivo.c_str());
    MagentaParaPontoTransparente(s);
    return s;
}

// With one frame only the first mask is freed, then the array itself.
void LiberaVetor(T2D2_BitMask** v)
{
    T2D2_RemoveBitMask(v[0]);
    free(v);
}

void BM_4_BitMask(benchmark::State& st)
{
    SDL_Surface* s = SuperficiePronta();
    for (auto _ : st) {
        // Both creating and filling the mask array are timed.
        T2D2_BitMask** v = T2D2_CriaVetorBitMasks(s, LADO, LADO, LADO, LADO);
        T2D2_PreencheVetorBitMasks(s, LADO, LADO, LADO, LADO, v);
        benchmark::DoNotOptimize(v[0]->mask);
        st.PauseTiming();
        LiberaVetor(v);
        st.ResumeTiming();
    }
    SDL_FreeSurface(s);
}

// The same mask through PontoTransparente pixel by pixel; checked to agree with the fast one.
void BM_4_BitMaskPorPixel(benchmark::State& st)
{
    SDL_Surface* s = SuperficiePronta();
    T2D2_BitMask** rapido = T2D2_CriaVetorBitMasks(s, LADO, LADO, LADO, LADO);
    T2D2_PreencheVetorBitMasks(s, LADO, LADO, LADO, LADO, rapido);
    T2D2_BitMask* m = T2D2_CriaBitMask(LADO, LADO);
    // Only the per-pixel building is timed; the fast mask was made once, before the loop.
    for (auto _ : st)
        for (int y = 0; y < LADO; ++y)
            for (int x = 0; x < LADO; ++x)
                T2D2_SetBit(m, x, y, !PontoTransparente(s, x, y));
    // After all iterations the two masks are compared bit by bit; the first difference marks the
    // benchmark as failed.
    for (int y = 0; y < LADO; ++y)
        for (int x = 0; x < LADO; ++x)
            if (T2D2_GetBit(m, x, y) != T2D2_GetBit(rapido[0], x, y)) {
                st.SkipWithError("masks differ");
                // Ends the outer loop too, so only one difference is reported.
                y = LADO;
                break;
            }
    T2D2_RemoveBitMask(m);
    LiberaVetor(rapido);
    SDL_FreeSurface(s);
}

// Texture upload alone, on a fresh texture each iteration; glFinish waits until the upload
// completes.
void BM_5_EnviaTextura(benchmark::State& st)
{
    SDL_Surface* s = SuperficiePronta();
    for (auto _ : st) {
        GLuint t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, LADO, LADO, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     s->pixels);
        glFinish();
        st.PauseTiming();
        glDeleteTextures(1, &t);
        st.ResumeTiming();
    }
    resetaGL();
    SDL_FreeSurface(s);
}

// The whole load and the decoding run at least 2 seconds each; the other steps use the library's
// default minimum time.
BENCHMARK(BM_CarregaSpriteSet_Inteiro)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_1_DecodificaPNG)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_2_SuperficieDeTextura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3_MagentaTransparente)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_4_BitMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_4_BitMaskPorPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_5_EnviaTextura)->Unit(benchmark::kMillisecond);

}  // namespace

// The picture is written before the library starts; if OpenGL cannot start, the folder is deleted
// before the program exits.
int main(int argc, char** argv)
{
    pasta = benchutil::CriaPasta("t2d2-bench-carga");
    if (pasta.empty())
        return 1;
    EscreveFigura();
    if (!T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_OPENGL, "bench")) {
        fprintf(stderr, "could not start the library with OpenGL: run under xvfb-run\n");
        benchutil::ApagaPasta(pasta);
        return 1;
    }
    return benchutil::RodaEEncerra(argc, argv, pasta);
}
