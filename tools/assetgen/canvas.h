// Asset generator -- float RGBA pictures, procedural noise and the file writers.
//
// Pictures are built in straight (non-premultiplied) float RGBA and converted to 8 bits only
// when written. Everything here is deterministic: noise comes from integer hashes, never from
// the clock or a global random state.
#ifndef ASSETGEN_CANVAS_H
#define ASSETGEN_CANVAS_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

struct Cor {
    float r = 0, g = 0, b = 0, a = 0;
};
inline Cor Rgb(float r, float g, float b, float a = 1.0f) { return Cor{r, g, b, a}; }
Cor Mistura(const Cor& p, const Cor& q, float t);  // linear blend of every channel

struct Imagem {
    int w = 0, h = 0;
    std::vector<Cor> px;
    Imagem() = default;
    Imagem(int w_, int h_, Cor fundo = Cor{}) : w(w_), h(h_), px(size_t(w_) * h_, fundo) {}
    Cor& at(int x, int y) { return px[size_t(y) * w + x]; }
    const Cor& at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Source-over compositing of colour c (its alpha multiplied by cobertura) onto d.
void Sobre(Cor& d, const Cor& c, float cobertura = 1.0f);
// Draws img over dst with its top-left corner at (x, y), alpha scaled by opacidade.
void Cola(Imagem& dst, const Imagem& img, int x, int y, float opacidade = 1.0f);
// Part of img from (sx, sy), w x h, as a new picture.
Imagem Recorta(const Imagem& img, int sx, int sy, int w, int h);
// Bilinear resize (box-filtered when shrinking).
Imagem Redimensiona(const Imagem& img, int w, int h);
// Separable box blur repeated three times (close to a Gaussian of the given radius).
void Desfoca(Imagem& img, int raio);

// Signed-distance fill: for every pixel of the box, dist(x, y) gives the signed distance to a
// shape (negative inside) and cor(x, y) its colour; the edge is anti-aliased over one pixel.
template <class Dist, class Colore>
void Preenche(Imagem& img, int x0, int y0, int x1, int y1, Dist dist, Colore cor) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > img.w) x1 = img.w;
    if (y1 > img.h) y1 = img.h;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = dist(px, py);
            float cob = 0.5f - d;
            if (cob <= 0) continue;
            if (cob > 1) cob = 1;
            Sobre(img.at(x, y), cor(px, py), cob);
        }
}

// ---- Noise ----
inline uint32_t Hash(int32_t x, int32_t y, uint32_t semente) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ semente * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}
// In [0, 1).
inline float Hash01(int32_t x, int32_t y, uint32_t semente) {
    return (Hash(x, y, semente) >> 8) * (1.0f / 16777216.0f);
}
// Smooth value noise in [-1, 1], lattice spacing 1.
inline float Ruido(float x, float y, uint32_t semente) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash01(ix, iy, semente), b = Hash01(ix + 1, iy, semente);
    float c = Hash01(ix, iy + 1, semente), d = Hash01(ix + 1, iy + 1, semente);
    float v = a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
    return v * 2 - 1;
}
// Fractal sum of Ruido, octaves halving in size, result roughly in [-1, 1].
float Fbm(float x, float y, int oitavas, uint32_t semente);
// Deterministic pseudo-random sequence (xorshift) for placing things.
struct Sorteio {
    uint64_t s;
    explicit Sorteio(uint64_t semente) : s(semente * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint32_t Proximo();
    float Unif(float a = 0, float b = 1);
};

float Suave(float a, float b, float x);  // smoothstep
inline float Limita(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }

// ---- Writers ----
// RGBA PNG (8 bits per channel) through libpng; nivel is the zlib level. Opaque pure magenta
// is nudged, since the library turns it transparent.
bool GravaPng(const std::string& caminho, const Imagem& img, int nivel = 6);
// The same from 8-bit RGBA rows already packed.
bool GravaPngRgba8(const std::string& caminho, int w, int h, const uint8_t* rgba, int nivel);
// Baseline JPEG, alpha ignored (composited over black).
bool GravaJpg(const std::string& caminho, const Imagem& img, int qualidade = 90);

}  // namespace ag

#endif
