// Support of the tile-map tests: small FMP maps written in the test, the big-endian twin of a
// real map, the SHA-1 of a layer's cells as the reference dumps give it, and a started library
// with the map module.
#ifndef T2D2TEST_MAPA_APOIO_H
#define T2D2TEST_MAPA_APOIO_H

#include "t2d2/maps/mapa_internal.h"
#include "t2d2/torvex2d2.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace t2d2test {

using Bytes = std::vector<uint8_t>;

inline void Poe16(Bytes& b, size_t p, uint16_t v, bool le)
{
    b[p] = uint8_t(le ? v : v >> 8);
    b[p + 1] = uint8_t(le ? v >> 8 : v);
}
inline void Poe32(Bytes& b, size_t p, uint32_t v, bool le)
{
    for (int i = 0; i < 4; ++i)
        b[p + i] = uint8_t(v >> (le ? 8 * i : 24 - 8 * i));
}
inline void Acrescenta32BE(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (24 - 8 * i)));
}

// A chunk: 4-character tag, big-endian length, data.
inline void Pedaco(Bytes& b, const char* tag, const Bytes& dados)
{
    b.insert(b.end(), tag, tag + 4);
    Acrescenta32BE(b, uint32_t(dados.size()));
    b.insert(b.end(), dados.begin(), dados.end());
}

// The "FORM"/"FMAP" container around already written chunks.
inline Bytes Container(const Bytes& pedacos)
{
    Bytes b = {'F', 'O', 'R', 'M'};
    Acrescenta32BE(b, uint32_t(pedacos.size() + 4));
    b.insert(b.end(), {'F', 'M', 'A', 'P'});
    b.insert(b.end(), pedacos.begin(), pedacos.end());
    return b;
}

// A small map as a test writes it: one map type, a byte order, layers of cells and animations.
struct MapaTeste {
    int largura = 10, altura = 10, larguraBloco = 16, alturaBloco = 16;
    bool le = true;
    int tipo = 1;
    std::map<int, std::vector<int16_t>> camadas;  // layer number -> cells (stored as they are)
    struct Anim {
        int8_t tipo;
        uint8_t atraso, contador, sentido;
        int32_t atual, inicio, fim;
    };
    std::vector<Anim> animacoes;                  // animation 1, 2, ... in order
    std::vector<int32_t> quadros;                 // the frame list
};

inline Bytes CabecalhoMPHD(const MapaTeste& m)
{
    Bytes h(24, 0);
    h[0] = 1;
    h[2] = m.le ? 1 : 0;
    h[3] = uint8_t(m.tipo);
    Poe16(h, 4, uint16_t(m.largura), m.le);
    Poe16(h, 6, uint16_t(m.altura), m.le);
    Poe16(h, 12, uint16_t(m.larguraBloco), m.le);
    Poe16(h, 14, uint16_t(m.alturaBloco), m.le);
    Poe16(h, 16, 32, m.le);
    Poe16(h, 18, 32, m.le);
    return h;
}

// The animation chunk: the frame list, then the records backwards, the end record first.
inline Bytes ChunkANDT(const MapaTeste& m)
{
    Bytes a(4 * m.quadros.size() + 16 * (m.animacoes.size() + 1), 0);
    for (size_t i = 0; i < m.quadros.size(); ++i)
        Poe32(a, 4 * i, uint32_t(m.quadros[i]), m.le);
    size_t fim = a.size();
    for (size_t k = 1; k <= m.animacoes.size() + 1; ++k) {
        size_t r = fim - 16 * k;
        if (k > m.animacoes.size()) {
            a[r] = 0xFF;
            break;
        }
        const MapaTeste::Anim& an = m.animacoes[k - 1];
        a[r] = uint8_t(an.tipo);
        a[r + 1] = an.atraso;
        a[r + 2] = an.contador;
        a[r + 3] = an.sentido;
        Poe32(a, r + 4, uint32_t(an.atual), m.le);
        Poe32(a, r + 8, uint32_t(an.inicio), m.le);
        Poe32(a, r + 12, uint32_t(an.fim), m.le);
    }
    return a;
}

// The whole file of a test map (plain layers).
inline Bytes EscreveFMP(const MapaTeste& m)
{
    Bytes pedacos;
    Pedaco(pedacos, "MPHD", CabecalhoMPHD(m));
    for (const auto& c : m.camadas) {
        Bytes d(2 * c.second.size());
        for (size_t i = 0; i < c.second.size(); ++i)
            Poe16(d, 2 * i, uint16_t(c.second[i]), m.le);
        char tag[5] = {'B', 'O', 'D', 'Y', 0};
        if (c.first != 0)
            snprintf(tag, sizeof tag, "LYR%d", c.first);
        Pedaco(pedacos, tag, d);
    }
    if (!m.animacoes.empty() || !m.quadros.empty())
        Pedaco(pedacos, "ANDT", ChunkANDT(m));
    return Container(pedacos);
}

inline bool GravaBytes(const std::string& caminho, const Bytes& b)
{
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return false;
    bool ok = b.empty() || fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

inline Bytes LeBytes(const std::string& caminho)
{
    Bytes b;
    FILE* f = fopen(caminho.c_str(), "rb");
    if (!f)
        return b;
    int c;
    while ((c = fgetc(f)) != EOF)
        b.push_back(uint8_t(c));
    fclose(f);
    return b;
}

inline void Troca16(Bytes& b, size_t p) { std::swap(b[p], b[p + 1]); }
inline void Troca32(Bytes& b, size_t p)
{
    std::swap(b[p], b[p + 3]);
    std::swap(b[p + 1], b[p + 2]);
}

// The big-endian twin of a little-endian FMP file: the header's byte-order flag cleared and
// every 16- and 32-bit value of the header, the layers, the animations and the block
// structures swapped. Pixel bytes, palettes and text stay as they are.
inline Bytes GemeoBigEndian(Bytes b)
{
    size_t p = 12;
    uint32_t estrutura = 32;
    while (p + 8 <= b.size()) {
        std::string tag(b.begin() + long(p), b.begin() + long(p) + 4);
        size_t n = size_t(b[p + 4]) << 24 | size_t(b[p + 5]) << 16 | size_t(b[p + 6]) << 8 |
                   b[p + 7];
        size_t d = p + 8;
        if (d + n > b.size())
            break;
        if (tag == "MPHD") {
            b[d + 2] = 0;
            if (n >= 20)
                estrutura = b[d + 18] | b[d + 19] << 8;
            for (size_t o : {4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 28, 30, 32, 34, 36, 38})
                if (o + 2 <= n)
                    Troca16(b, d + o);
        } else if (tag == "BODY" || tag.compare(0, 3, "LYR") == 0) {
            for (size_t o = 0; o + 2 <= n; o += 2)
                Troca16(b, d + o);
        } else if (tag == "ANDT") {
            size_t r = n;
            while (r >= 16) {
                r -= 16;
                for (size_t o : {4, 8, 12})
                    Troca32(b, d + r + o);
                if (b[d + r] == 0xFF)
                    break;
            }
            for (size_t o = 0; o + 4 <= r; o += 4)
                Troca32(b, d + o);
        } else if (tag == "BKDT" && estrutura >= 32) {
            for (size_t s = 0; s + estrutura <= n; s += estrutura) {
                for (size_t o = 0; o < 24; o += 4)
                    Troca32(b, d + s + o);
                Troca16(b, d + s + 24);
                Troca16(b, d + s + 26);
            }
        }
        p = d + n;
    }
    return b;
}

// SHA-1 of a byte string, as 40 lowercase hex digits.
inline std::string Sha1(const Bytes& dados)
{
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    Bytes m = dados;
    uint64_t bits = uint64_t(dados.size()) * 8;
    m.push_back(0x80);
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int i = 7; i >= 0; --i)
        m.push_back(uint8_t(bits >> (8 * i)));
    auto rot = [](uint32_t v, int n) { return v << n | v >> (32 - n); };
    for (size_t bloco = 0; bloco < m.size(); bloco += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m[bloco + 4 * i]) << 24 | uint32_t(m[bloco + 4 * i + 1]) << 16 |
                   uint32_t(m[bloco + 4 * i + 2]) << 8 | m[bloco + 4 * i + 3];
        for (int i = 16; i < 80; ++i)
            w[i] = rot(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            uint32_t t = rot(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rot(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    char s[41];
    for (int i = 0; i < 5; ++i)
        snprintf(s + 8 * i, 9, "%08x", h[i]);
    return s;
}

// The cells of a layer of a loaded map (empty when the layer is missing).
inline std::vector<int16_t> Celulas(unsigned id, int camada)
{
    const T2D2M_Mapa& m = mapas[id - 1];
    if (!m.camadas[camada])
        return {};
    return std::vector<int16_t>(m.camadas[camada], m.camadas[camada] + m.largura * m.altura);
}

// The SHA-1 of cells stored as 16-bit little-endian values, row by row.
inline std::string Sha1Celulas(const std::vector<int16_t>& c)
{
    Bytes b;
    for (int16_t v : c) {
        b.push_back(uint8_t(uint16_t(v)));
        b.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return Sha1(b);
}

}  // namespace t2d2test

#endif
