// Asset generator -- float RGBA pictures, noise and writers (libpng for PNG, stb for JPEG).
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ag {

// Blends each channel linearly and does not clamp t. With t = 0.25, red going from 0 to 1 gives
// 0.25; t = 0 returns p and t = 1 returns q.
Cor Mistura(const Cor& p, const Cor& q, float t) {
    return Cor{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
               p.a + (q.a - p.a) * t};
}

// Straight-alpha source-over. Example: an opaque source at cobertura 0.5 over an opaque d gives a
// = 0.5 and oa = 0.5 + 1 * 0.5 = 1, so each channel ends as half source plus half old value.
void Sobre(Cor& d, const Cor& c, float cobertura) {
    float a = c.a * cobertura;
    // Zero or negative coverage leaves d exactly as it was.
    if (a <= 0) return;
    float oa = a + d.a * (1 - a);
    // When both colours are essentially transparent, d is reset to all zeros, so the division
    // below never uses a near-zero alpha.
    if (oa <= 1e-6f) {
        d = Cor{};
        return;
    }
    // Both colours are weighted by their alpha contributions, then divided by the new alpha, so d
    // stays in straight (non-premultiplied) form.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / oa;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / oa;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / oa;
    d.a = oa;
}

// Pixels that land outside dst are skipped, so img may hang off any edge, and x or y may be
// negative.
void Cola(Imagem& dst, const Imagem& img, int x, int y, float opacidade) {
    for (int j = 0; j < img.h; ++j) {
        int dy = y + j;
        if (dy < 0 || dy >= dst.h) continue;
        for (int i = 0; i < img.w; ++i) {
            int dx = x + i;
            if (dx < 0 || dx >= dst.w) continue;
            Sobre(dst.at(dx, dy), img.at(i, j), opacidade);
        }
    }
}

// Reads are clamped to img, so any part of the region beyond its border repeats the nearest edge
// pixel instead of becoming transparent.
Imagem Recorta(const Imagem& img, int sx, int sy, int w, int h) {
    Imagem r(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int x = std::clamp(sx + i, 0, img.w - 1), y = std::clamp(sy + j, 0, img.h - 1);
            r.at(i, j) = img.at(x, y);
        }
    return r;
}

Imagem Redimensiona(const Imagem& img, int w, int h) {
    Imagem r(w, h);
    float fx = float(img.w) / w, fy = float(img.h) / h;
    // Each output pixel takes nx by ny bilinear taps, where nx and ny are the shrink factor
    // rounded up and at least 1. Shrinking 256 to 16 gives fx = 16, so 16 x 16 taps per pixel;
    // enlarging gives a single tap.
    int nx = std::max(1, int(std::ceil(fx))), ny = std::max(1, int(std::ceil(fy)));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Average premultiplied samples so transparent pixels do not darken edges.
            float sr = 0, sg = 0, sb = 0, sa = 0;
            int n = 0;
            for (int b = 0; b < ny; ++b)
                for (int a = 0; a < nx; ++a) {
                    // Tap centres sit evenly inside the output pixel and are mapped to source
                    // coordinates whose integer values are pixel centres, hence the -0.5.
                    float u = (i + (a + 0.5f) / nx) * fx - 0.5f, v = (j + (b + 0.5f) / ny) * fy - 0.5f;
                    int x0 = int(std::floor(u)), y0 = int(std::floor(v));
                    float tx = u - x0, ty = v - y0;
                    // Bit 0 of k selects the right neighbour and bit 1 the lower one, so the four
                    // k values cover the 2 x 2 bilinear footprint.
                    for (int k = 0; k < 4; ++k) {
                        int x = std::clamp(x0 + (k & 1), 0, img.w - 1);
                        int y = std::clamp(y0 + (k >> 1), 0, img.h - 1);
                        float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                        const Cor& c = img.at(x, y);
                        sr += c.r * c.a * wgt;
                        sg += c.g * c.a * wgt;
                        sb += c.b * c.a * wgt;
                        sa += c.a * wgt;
                    }
                    ++n;
                }
            Cor& o = r.at(i, j);
            // Alpha is the mean over all taps. Colour is the alpha-weighted mean; where every tap
            // is transparent, colour stays at the zero default.
            o.a = sa / n;
            if (sa > 1e-6f) {
                o.r = sr / sa;
                o.g = sg / sa;
                o.b = sb / sa;
            }
        }
    return r;
}

// A running-sum box filter of width 2 * raio + 1 along one row (passo 1) or one column (passo =
// image width). The line is copied to tmp first because p is overwritten while the sum still needs
// the original values. Ends are edge-replicated, and each step adds one entering sample and drops
// one leaving one, so the cost does not grow with the radius.
static void BoxLinha(Cor* p, int n, int passo, int raio, std::vector<Cor>& tmp) {
    tmp.resize(n);
    for (int i = 0; i < n; ++i) tmp[i] = p[size_t(i) * passo];
    float inv = 1.0f / (2 * raio + 1);
    Cor s{};
    for (int k = -raio; k <= raio; ++k) {
        const Cor& c = tmp[std::clamp(k, 0, n - 1)];
        s.r += c.r * c.a; s.g += c.g * c.a; s.b += c.b * c.a; s.a += c.a;
    }
    for (int i = 0; i < n; ++i) {
        Cor o{};
        o.a = s.a * inv;
        if (s.a > 1e-6f) { o.r = s.r / s.a; o.g = s.g / s.a; o.b = s.b / s.a; }
        p[size_t(i) * passo] = o;
        const Cor& sai = tmp[std::clamp(i - raio, 0, n - 1)];
        const Cor& entra = tmp[std::clamp(i + raio + 1, 0, n - 1)];
        s.r += entra.r * entra.a - sai.r * sai.a;
        s.g += entra.g * entra.a - sai.g * sai.a;
        s.b += entra.b * entra.a - sai.b * sai.a;
        s.a += entra.a - sai.a;
    }
}

void Desfoca(Imagem& img, int raio) {
    if (raio < 1) return;
    // Each of the three passes uses half the radius, since repeated passes widen the kernel.
    // Radius 6 gives r = 3, a window of 7 per pass; radius 1 still uses r = 1.
    int r = std::max(1, raio / 2);
    std::vector<Cor> tmp;
    for (int it = 0; it < 3; ++it) {
        for (int y = 0; y < img.h; ++y) BoxLinha(&img.at(0, y), img.w, 1, r, tmp);
        for (int x = 0; x < img.w; ++x) BoxLinha(&img.at(x, 0), img.h, img.w, r, tmp);
    }
}

// Amplitudes 0.5, 0.25, and so on are summed and divided by their total, 0.875 for three octaves.
// Each octave shifts and scales its coordinates and offsets its seed by 101, so the lattices do
// not line up.
float Fbm(float x, float y, int oitavas, uint32_t semente) {
    float s = 0, amp = 0.5f, tot = 0;
    for (int o = 0; o < oitavas; ++o) {
        s += amp * Ruido(x, y, semente + o * 101u);
        tot += amp;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    return s / tot;
}

// Three xorshift steps on the 64-bit state, returning bits 16 to 47.
uint32_t Sorteio::Proximo() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return uint32_t(s >> 16);
}

float Sorteio::Unif(float a, float b) { return a + (b - a) * (Proximo() * (1.0f / 4294967296.0f)); }

// Hermite smoothstep. Suave(0, 10, 2.5) gives t = 0.25, so 0.0625 * 2.5 = 0.15625.
float Suave(float a, float b, float x) {
    float t = Limita((x - a) / (b - a), 0, 1);
    return t * t * (3 - 2 * t);
}

// Clamps to [0, 1] and rounds to nearest, so 0.5 becomes 128.
static uint8_t Byte(float v) { return uint8_t(Limita(v, 0, 1) * 255.0f + 0.5f); }

// The PNG path keeps straight alpha and zeroes the colour of fully transparent pixels. The JPEG
// path multiplies colour by alpha, which composites over black.
static std::vector<uint8_t> Empacota(const Imagem& img, bool alfa) {
    int n = alfa ? 4 : 3;
    std::vector<uint8_t> b(size_t(img.w) * img.h * n);
    for (size_t i = 0; i < img.px.size(); ++i) {
        const Cor& c = img.px[i];
        uint8_t* o = &b[i * n];
        if (alfa) {
            o[0] = Byte(c.r); o[1] = Byte(c.g); o[2] = Byte(c.b); o[3] = Byte(c.a);
            if (o[3] == 0) o[0] = o[1] = o[2] = 0;
        } else {
            o[0] = Byte(c.r * c.a); o[1] = Byte(c.g * c.a); o[2] = Byte(c.b * c.a);
        }
    }
    return b;
}

bool GravaPngRgba8(const std::string& caminho, int w, int h, const uint8_t* rgba, int nivel) {
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", caminho.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Rows are copied into linha because rgba is const, and the magenta nudge must not alter the
    // caller's data.
    std::vector<uint8_t> linha(size_t(w) * 4);
    bool ok = png && info;
    // On a libpng error, control longjmps back here with ok set to false, and the cleanup below
    // still runs.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_compression_level(png, nivel);
        png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            std::copy(rgba + size_t(y) * w * 4, rgba + size_t(y + 1) * w * 4, linha.begin());
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &linha[size_t(x) * 4];
                // Opaque magenta means "transparent" to the sprite loader: keep it visible.
                if (p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] == 255) p[2] = 254;
            }
            png_write_row(png, linha.data());
        }
        png_write_end(png, nullptr);
    }
    // The write struct is freed and the file closed on every path; a failing fclose also counts as
    // a failed write.
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "assetgen: failed writing %s\n", caminho.c_str());
    return ok;
}

bool GravaPng(const std::string& caminho, const Imagem& img, int nivel) {
    std::vector<uint8_t> b = Empacota(img, true);
    return GravaPngRgba8(caminho, img.w, img.h, b.data(), nivel);
}

bool GravaJpg(const std::string& caminho, const Imagem& img, int qualidade) {
    std::vector<uint8_t> b = Empacota(img, false);
    // stbi_write_jpg returns zero when it fails.
    if (!stbi_write_jpg(caminho.c_str(), img.w, img.h, 3, b.data(), qualidade)) {
        std::fprintf(stderr, "assetgen: failed writing %s\n", caminho.c_str());
        return false;
    }
    return true;
}

}  // namespace ag
