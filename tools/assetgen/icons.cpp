// Asset generator -- desktop icons: the robot on a rounded blood-red tile, drawn at 256 x 256
// and reduced for the smaller sizes, plus the macOS icon container holding the same PNGs.
// Depends on the canvas and on the robot's frame drawing; owns nothing beyond the files.
#include "icons.h"

#include "assets.h"
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace ag {

namespace {

constexpr int kLado = 256;

float CaixaArredondada(float x, float y, float c, float meio, float raio) {
    float qx = std::fabs(x - c) - meio + raio, qy = std::fabs(y - c) - meio + raio;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - raio;
}

Imagem Icone256() {
    Imagem img(kLado, kLado);
    const float c = kLado / 2.0f;
    // The tile: a vessel-red radial gradient with a lighter rim, transparent outside.
    Preenche(img, 0, 0, kLado, kLado,
             [&](float x, float y) { return CaixaArredondada(x, y, c, 120, 44); },
             [&](float x, float y) {
                 float r = std::sqrt((x - c) * (x - c) + (y - c * 0.8f) * (y - c * 0.8f)) / 170;
                 Cor fundo = Mistura(Rgb(0.78f, 0.12f, 0.14f), Rgb(0.28f, 0.02f, 0.05f), Limita(r, 0, 1));
                 float borda = CaixaArredondada(x, y, c, 120, 44);
                 return Mistura(fundo, Rgb(0.95f, 0.45f, 0.42f), 0.5f * Suave(-6, 0, borda));
             });
    // The robot, cut around its hull and aura and enlarged to fill most of the tile.
    Imagem robo = Recorta(QuadroRobo(0), 12, 16, 130, 128);
    Cola(img, Redimensiona(robo, 216, 213), 20, 22);
    return img;
}

void Be32(std::vector<uint8_t>& v, uint32_t n) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(n >> s));
}

bool LeArquivo(const std::string& caminho, std::vector<uint8_t>& dados) {
    std::ifstream f(caminho, std::ios::binary);
    dados.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return f.good() || f.eof();
}

}  // namespace

bool GravaIcones(const std::string& pasta) {
    Imagem grande = Icone256();
    struct Entrada {
        int lado;
        const char* tipo;  // the icns element type that holds a PNG of that size
    };
    const Entrada icns[] = {{256, "ic08"}, {128, "ic07"}, {64, "icp6"}, {32, "icp5"}, {16, "icp4"}};
    std::vector<uint8_t> corpo;
    for (int lado : kTamanhosIcone) {
        std::string nome = pasta + "/zentrivo_" + std::to_string(lado) + ".png";
        if (!GravaPng(nome, lado == kLado ? grande : Redimensiona(grande, lado, lado), 9))
            return false;
        for (const Entrada& e : icns) {
            if (e.lado != lado) continue;
            std::vector<uint8_t> png;
            if (!LeArquivo(nome, png) || png.empty()) return false;
            corpo.insert(corpo.end(), e.tipo, e.tipo + 4);
            Be32(corpo, uint32_t(png.size() + 8));
            corpo.insert(corpo.end(), png.begin(), png.end());
        }
    }
    std::vector<uint8_t> arquivo = {'i', 'c', 'n', 's'};
    Be32(arquivo, uint32_t(corpo.size() + 8));
    arquivo.insert(arquivo.end(), corpo.begin(), corpo.end());
    std::ofstream f(pasta + "/Zentrivo.icns", std::ios::binary);
    f.write(reinterpret_cast<const char*>(arquivo.data()), std::streamsize(arquivo.size()));
    return bool(f);
}

}  // namespace ag
