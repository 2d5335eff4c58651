// Asset generator -- text rasterised from TrueType fonts with stb_truetype.
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace ag {

namespace {

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<int> Decodifica(const std::string& s) {
    std::vector<int> r;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // n counts the continuation bytes the lead byte announces: below 0x80 gives 0, 110xxxxx
        // gives 1, 1110xxxx gives 2, 11110xxx gives 3, and anything else gives -1.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A multi-byte sequence needs all n continuation bytes inside the string, so i + n must
        // stay below the size. For n == 0 the extra 1 makes this test never fail.
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
            r.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For "é" (C3 A9), 0x3F >> 1 is 0x1F, so cp
        // starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        int cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        r.push_back(ok ? cp : 0xFFFD);
        // After a bad continuation byte, only the lead byte is consumed, so the following byte is
        // decoded again as a fresh start.
        i += ok ? n + 1 : 1;
    }
    return r;
}

const stbtt_fontinfo* Info(const std::vector<unsigned char>& v) {
    // The byte vector is only storage for an stbtt_fontinfo and must have been sized for it, as
    // the constructor does.
    return reinterpret_cast<const stbtt_fontinfo*>(v.data());
}

}  // namespace

Fonte::Fonte(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    dados_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stbtt_InitFont keeps pointers into dados_, so dados_ must not be resized after this point.
    info_.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    // Uses the first font in the file. If the file is empty or unreadable, ok_ stays false;
    // Largura then returns 0 and Mascara draws nothing.
    ok_ = !dados_.empty() && stbtt_InitFont(info, dados_.data(), stbtt_GetFontOffsetForIndex(dados_.data(), 0));
    if (!ok_) std::fprintf(stderr, "assetgen: cannot read the font %s\n", arquivo.c_str());
}

float Fonte::Largura(const std::string& utf8, float px) const {
    if (!ok_) return 0;
    const stbtt_fontinfo* info = Info(info_);
    // The scale maps font units to pixels so that the font's ascent-to-descent span measures px
    // pixels.
    float esc = stbtt_ScaleForPixelHeight(info, px);
    std::vector<int> cps = Decodifica(utf8);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int av, lsb;
        stbtt_GetCodepointHMetrics(info, cps[i], &av, &lsb);
        w += av * esc;
        // Kerning applies only between a code point and the next one, so the last glyph adds its
        // advance alone.
        if (i + 1 < cps.size()) w += esc * stbtt_GetCodepointKernAdvance(info, cps[i], cps[i + 1]);
    }
    return w;
}

void Fonte::Mascara(Imagem& m, const std::string& utf8, float x, float y, float px, Alinha a) const {
    if (!ok_) return;
    const stbtt_fontinfo* info = Info(info_);
    float esc = stbtt_ScaleForPixelHeight(info, px);
    // Shifts the pen start by the measured width. For width 40 at x = 100, Centro starts at 80 and
    // Direita at 60.
    if (a != Alinha::Esquerda) x -= Largura(utf8, px) * (a == Alinha::Centro ? 0.5f : 1.0f);
    std::vector<int> cps = Decodifica(utf8);
    std::vector<unsigned char> bmp;
    for (size_t i = 0; i < cps.size(); ++i) {
        int av, lsb;
        stbtt_GetCodepointHMetrics(info, cps[i], &av, &lsb);
        // The fractional pen position is rendered into the glyph bitmap, and the integer part is
        // added when placing it.
        float fx = x - std::floor(x), fy = y - std::floor(y);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(info, cps[i], esc, esc, fx, fy, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            bmp.assign(size_t(w) * h, 0);
            stbtt_MakeCodepointBitmapSubpixel(info, bmp.data(), w, h, w, esc, esc, fx, fy, cps[i]);
            int bx = int(std::floor(x)) + x0, by = int(std::floor(y)) + y0;
            for (int j = 0; j < h; ++j)
                for (int k = 0; k < w; ++k) {
                    int px2 = bx + k, py2 = by + j;
                    if (px2 < 0 || py2 < 0 || px2 >= m.w || py2 >= m.h) continue;
                    float v = bmp[size_t(j) * w + k] / 255.0f;
                    float& d = m.at(px2, py2).a;
                    // Combines coverage as d + v - d·v, so overlapping glyphs never exceed 1. For
                    // example, 0.5 over 0.5 gives 0.75.
                    d = d + v - d * v;
                }
        }
        // The pen advances even when the glyph has an empty box, as a space does.
        x += av * esc;
        if (i + 1 < cps.size()) x += esc * stbtt_GetCodepointKernAdvance(info, cps[i], cps[i + 1]);
    }
}

const Fonte& FonteNormal() {
    // The font loads once, on the first call. A missing file leaves it not ok, and text drawn with
    // it is invisible.
    static const Fonte f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return f;
}

const Fonte& FonteNegrito() {
    static const Fonte f("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return f;
}

void Escreve(Imagem& img, const Fonte& f, const std::string& utf8, float x, float y, float px,
             Alinha a, const EstiloTexto& e) {
    // Work in a box around the string only: blurs of whole screens would be slow.
    float w = f.Largura(utf8, px);
    float esq = x - (a == Alinha::Esquerda ? 0.0f : a == Alinha::Centro ? w * 0.5f : w);
    // The margin leaves room for the glow radius or the blurred, offset shadow, whichever is
    // larger.
    int pad = 4 + std::max(e.brilho.a > 0 ? e.raioBrilho * 2 : 0,
                           e.sombra.a > 0 ? e.desfoqueSombra * 2 + int(e.desvioSombra) : 0);
    // The box top sits 1.05·px above the baseline so ascenders fit, and a height of 1.4·px leaves
    // room for descenders.
    int bx = int(std::floor(esq)) - pad, by = int(std::floor(y - px * 1.05f)) - pad;
    int bw = int(w) + 2 * pad + 2, bh = int(px * 1.4f) + 2 * pad;
    Imagem m(bw, bh);
    // Alignment is already folded into esq, so the mask is drawn left-aligned in box coordinates.
    f.Mascara(m, utf8, esq - bx, y - by, px, Alinha::Esquerda);
    auto pinta = [&](const Imagem& mask, const Cor& c, int dx, int dy) {
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i) {
                int ti = bx + i + dx, tj = by + j + dy;
                if (ti < 0 || tj < 0 || ti >= img.w || tj >= img.h) continue;
                float v = mask.at(i, j).a;
                if (v > 0) Sobre(img.at(ti, tj), c, v);
            }
    };
    if (e.brilho.a > 0) {
        Imagem g = m;
        Desfoca(g, e.raioBrilho);
        // Doubling the blurred alpha, capped at 1, makes the glow denser than a plain blur.
        for (Cor& c : g.px) c.a = std::min(1.0f, c.a * 2.0f);
        pinta(g, e.brilho, 0, 0);
    }
    if (e.sombra.a > 0) {
        Imagem s = m;
        Desfoca(s, e.desfoqueSombra);
        int d = int(e.desvioSombra);
        pinta(s, e.sombra, d, d);
    }
    // The glow and the shadow are painted first, so the text lies on top of both.
    pinta(m, e.cor, 0, 0);
}

}  // namespace ag
