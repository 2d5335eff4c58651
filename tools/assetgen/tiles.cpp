// Asset generator -- the tile picture of the map examples' platform level (see tiles.h).
#include "tiles.h"

#include "canvas.h"

#include <algorithm>

namespace ag {

namespace {

const int T = 32;

// Solid height of a marker code's slope at column f (as the movement reads it), in pixels.
int Altura(int codigo, int f)
{
    switch (codigo) {
    case 4: case 13: return f + 1;
    case 7: case 10: return T - f;
    case 5: case 14: return (f + 1) / 2;
    case 9: case 12: return (T - f) / 2;
    case 6: case 15: return (T + f + 1) / 2;
    case 8: case 11: return (2 * T - f) / 2;
    default: return T;
    }
}

Cor Terra(int x, int y, uint32_t semente)
{
    float n = 0.5f + 0.5f * Ruido(x / 5.0f, y / 5.0f, semente);
    return Mistura(Rgb(0.42f, 0.27f, 0.14f), Rgb(0.55f, 0.36f, 0.19f), n);
}

// Earth from row topo down, grass on its first four rows.
void Chao(Imagem& img, int x0, int y0, int coluna, int topo)
{
    for (int y = topo; y < T; ++y) {
        Cor c = Terra(x0 + coluna, y0 + y, 7);
        if (y - topo < 4)
            c = Mistura(Rgb(0.25f, 0.62f, 0.2f), Rgb(0.35f, 0.75f, 0.25f), Hash01(coluna, y, 3));
        img.at(x0 + coluna, y0 + y) = c;
    }
}

void Tile(Imagem& img, int indice)
{
    int x0 = (indice % 8) * T, y0 = (indice / 8) * T;
    auto pinta = [&](int x, int y, Cor c) { img.at(x0 + x, y0 + y) = c; };
    switch (indice) {
    case 0: case 6:
        for (int x = 0; x < T; ++x)
            Chao(img, x0, y0, x, indice == 0 ? 0 : 8);
        return;
    case 1:
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x)
                pinta(x, y, Terra(x, y, 7));
        return;
    case 2:
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                bool junta = y % 8 == 7 || (x + (y / 8 % 2) * 8) % 16 == 15;
                pinta(x, y, junta ? Rgb(0.75f, 0.72f, 0.66f)
                                  : Mistura(Rgb(0.62f, 0.2f, 0.12f), Rgb(0.72f, 0.3f, 0.18f),
                                            Hash01(x / 4, y / 8, 11)));
            }
        return;
    case 3:
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                bool borda = x < 3 || y < 3 || x >= T - 3 || y >= T - 3 || std::abs(x - y) < 2 ||
                             std::abs(x + y - T + 1) < 2;
                pinta(x, y, borda ? Rgb(0.45f, 0.3f, 0.12f) : Rgb(0.78f, 0.58f, 0.3f));
            }
        return;
    case 4: case 5:
        // The ground's surface follows the slope that the marker layer gives the cell.
        for (int x = 0; x < T; ++x)
            Chao(img, x0, y0, x, T - Altura(indice == 4 ? 4 : 7, x));
        return;
    case 7:
        Preenche(img, x0, y0, x0 + T, y0 + T,
                 [&](float x, float y) {
                     float a = std::hypot(x - x0 - 11, y - y0 - 18) - 8;
                     float b = std::hypot(x - x0 - 20, y - y0 - 14) - 10;
                     return std::min(a, b);
                 },
                 [](float, float) { return Rgb(0.96f, 0.97f, 1.0f); });
        return;
    default:
        break;
    }
    if (indice < 16) {
        // Plants and stones: a round shape of a colour per tile on the ground line.
        Cor c = Mistura(Rgb(0.2f, 0.55f, 0.2f), Rgb(0.6f, 0.6f, 0.62f), (indice - 8) / 7.0f);
        float raio = 6.0f + float(indice % 4) * 2.0f;
        Preenche(img, x0, y0, x0 + T, y0 + T,
                 [&](float x, float y) { return std::hypot(x - x0 - 16, y - y0 - T) - raio; },
                 [&](float x, float y) {
                     return Mistura(c, Rgb(0, 0, 0), 0.2f * Hash01(int(x), int(y), 5));
                 });
        return;
    }
    // Marker tiles: the solid part of the code's block, translucent, with a frame.
    int codigo = indice - 16;
    Cor cor = codigo == 3 ? Rgb(0.9f, 0.15f, 0.15f, 0.55f)
              : codigo >= 4 && codigo <= 9 ? Rgb(0.15f, 0.8f, 0.2f, 0.55f)
              : codigo >= 10 ? Rgb(0.2f, 0.4f, 0.95f, 0.55f)
                             : Rgb(0.5f, 0.5f, 0.5f, 0.3f);
    for (int x = 0; x < T; ++x) {
        int h = codigo >= 3 ? Altura(codigo, x) : 0;
        for (int y = 0; y < T; ++y) {
            bool solido = codigo >= 10 ? y < h : y >= T - h;
            bool borda = x == 0 || y == 0 || x == T - 1 || y == T - 1;
            if (borda)
                pinta(x, y, Rgb(0, 0, 0, 0.6f));
            else if (solido)
                pinta(x, y, cor);
        }
    }
}

}  // namespace

bool GravaTilesPlataforma(const std::string& arquivo)
{
    Imagem img(8 * T, 4 * T);
    for (int i = 0; i < 32; ++i)
        Tile(img, i);
    return GravaPng(arquivo, img, 9);
}

}  // namespace ag
