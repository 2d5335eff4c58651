// plataforma.FMP holds only its picture layer, whose block numbers are not marker codes. This
// writes a copy of the file with a second layer (LYR1) of marker codes derived from the blocks,
// so actors find its ground, platforms and hill slopes: brick (1), crate (2), hill (13, 14)
// and the valley between hills (15) are solid (3); the hill's left edge (11) is a 45° floor
// rising to the right (4), its right edge (12) one rising to the left (7).
#ifndef PLATAFORMA_MARCAS_H
#define PLATAFORMA_MARCAS_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plataforma {

// Marker layer and base value of the written copy.
enum { CAMADA_MARCAS = 1, CODIGO_BASE = 0 };

inline int CodigoDoBloco(int bloco)
{
    switch (bloco) {
    case 1: case 2: case 13: case 14: case 15: return 3;
    case 11: return 4;
    case 12: return 7;
    default: return 0;
    }
}

inline uint32_t LeBE32(const std::string& s, size_t p)
{
    return uint32_t(uint8_t(s[p])) << 24 | uint32_t(uint8_t(s[p + 1])) << 16 |
           uint32_t(uint8_t(s[p + 2])) << 8 | uint32_t(uint8_t(s[p + 3]));
}

inline void PoeBE32(std::string& s, size_t p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[p + size_t(i)] = char((v >> (24 - 8 * i)) & 0xFF);
}

// Copies the map file origem to destino with the marker layer added; false when origem is not
// a readable FORM/FMAP file with a header and a BODY layer, or destino cannot be written.
inline bool GravaComMarcas(const std::string& origem, const std::string& destino)
{
    std::string f;
    if (FILE* a = std::fopen(origem.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, a)) > 0)
            f.append(buf, n);
        std::fclose(a);
    }
    if (f.size() < 12 || f.compare(0, 4, "FORM") != 0 || f.compare(8, 4, "FMAP") != 0)
        return false;
    bool pequeno = false;
    std::string camada;
    for (size_t p = 12; p + 8 <= f.size();) {
        const std::string tag = f.substr(p, 4);
        const size_t n = LeBE32(f, p + 4);
        if (n > f.size() - p - 8)
            return false;
        if (tag == "MPHD" && n > 2)
            pequeno = f[p + 10] != 0;
        if (tag == "BODY") {
            camada.assign(n, '\0');
            for (size_t i = 0; i + 1 < n; i += 2) {
                const uint8_t b0 = uint8_t(f[p + 8 + i]), b1 = uint8_t(f[p + 9 + i]);
                const int16_t bloco = int16_t(pequeno ? (b1 << 8 | b0) : (b0 << 8 | b1));
                const uint16_t c = uint16_t(CodigoDoBloco(bloco) + CODIGO_BASE);
                camada[i] = char(pequeno ? (c & 0xFF) : (c >> 8));
                camada[i + 1] = char(pequeno ? (c >> 8) : (c & 0xFF));
            }
        }
        p += 8 + n;
    }
    if (camada.empty())
        return false;
    std::string bloco = "LYR1    " + camada;
    PoeBE32(bloco, 4, uint32_t(camada.size()));
    f += bloco;
    PoeBE32(f, 4, uint32_t(f.size() - 8));
    FILE* s = std::fopen(destino.c_str(), "wb");
    if (!s)
        return false;
    const bool ok = std::fwrite(f.data(), 1, f.size(), s) == f.size();
    return std::fclose(s) == 0 && ok;
}

}  // namespace plataforma

#endif
