// Loading maps made in Tiled (newer library), each beside two floors measured in the same run:
//   the first only reads the file, parses its XML and decompresses its cell data;
//   the second also reads each tileset and decodes its picture with the decoder the library
//   uses (SDL_image): a load without a picture name composes the blocks from those pictures,
//   so any loader must decode them, and for a small map that decoding outweighs all the rest.
// The maps:
//   a 1000 x 1000 map of four zstd-compressed layers of 16-pixel tiles, one embedded tileset;
//   a 256 x 256 map of Tiled's own example tileset (desert.tsx, external, zlib-compressed layer),
//     when Tiled's examples are installed.
// Each figure is the best of several calls. Goal: a load within 1.5 x its floor. Drawing needs no
// figure of its own: a Tiled map fills the same map entry as an FMP map, drawn by the same code.
// Software back-end (SDL's dummy video driver without a display).
#include "bench_util.h"
#include "tiled_codifica.h"

#include "t2d2/torvex2d2.h"

#include <SDL/SDL_image.h>
#include <pugixml.hpp>
#include <zlib.h>
#include <zstd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using t2d2test::Base64;

std::vector<unsigned char> DeBase64(const char* s)
{
    static signed char t[256];
    static bool pronto = false;
    if (!pronto) {
        const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 256; ++i)
            t[i] = -1;
        for (int i = 0; i < 64; ++i)
            t[Uint8(a[i])] = Sint8(i);
        pronto = true;
    }
    std::vector<unsigned char> b;
    Uint32 acc = 0;
    int bits = 0;
    for (; *s; ++s) {
        int v = t[Uint8(*s)];
        if (v < 0)
            continue;
        acc = acc << 6 | Uint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            b.push_back(Uint8(acc >> bits));
        }
    }
    return b;
}

Uint32 Hash(Uint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// Cell ids of one layer: tiles 1 ... n, one cell in ten empty, coherent in runs as drawn maps are.
std::vector<unsigned char> Celulas(int l, int a, int n, Uint32 semente)
{
    std::vector<unsigned char> b(size_t(l) * size_t(a) * 4);
    for (long i = 0; i < long(l) * a; ++i) {
        Uint32 h = Hash(Uint32(i / 4) * 2654435761u + semente);
        Uint32 v = h % 10 == 0 ? 0 : 1 + h / 10 % Uint32(n);
        for (int k = 0; k < 4; ++k)
            b[size_t(i) * 4 + size_t(k)] = Uint8(v >> (8 * k));
    }
    return b;
}

bool Grava(const std::string& caminho, const std::string& texto)
{
    std::ofstream f(caminho, std::ios::binary);
    f << texto;
    return bool(f);
}

std::string Mapa(int l, int a, int tile, const std::string& tileset,
                 const std::vector<std::string>& camadas)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
                    "orientation=\"orthogonal\" width=\"" + std::to_string(l) + "\" height=\"" +
                    std::to_string(a) + "\" tilewidth=\"" + std::to_string(tile) +
                    "\" tileheight=\"" + std::to_string(tile) + "\" infinite=\"0\">\n" + tileset;
    for (size_t i = 0; i < camadas.size(); ++i)
        s += " <layer name=\"c" + std::to_string(i) + "\" width=\"" + std::to_string(l) +
             "\" height=\"" + std::to_string(a) + "\">\n" + camadas[i] + " </layer>\n";
    return s + "</map>\n";
}

std::string Pasta(const std::string& caminho)
{
    size_t p = caminho.find_last_of('/');
    return p == std::string::npos ? std::string() : caminho.substr(0, p + 1);
}

// Reads each tileset (embedded, or its .tsx) and decodes its picture.
void Imagens(const pugi::xml_node& mapa, const std::string& pasta)
{
    for (pugi::xml_node t : mapa.children("tileset")) {
        std::string dir = pasta;
        pugi::xml_document tsx;
        if (const char* fonte = t.attribute("source").value(); *fonte) {
            std::ifstream f(pasta + fonte, std::ios::binary);
            std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            tsx.load_buffer(texto.data(), texto.size());
            t = tsx.child("tileset");
            dir = Pasta(pasta + fonte);
        }
        if (SDL_Surface* img = IMG_Load((dir + t.child("image").attribute("source").value()).c_str()))
            SDL_FreeSurface(img);
    }
}

// What every loader must do: read the bytes, parse the XML, decompress each layer's cells; with
// imagens, also decode the tilesets' pictures.
void Piso(const std::string& caminho, bool imagens)
{
    std::ifstream f(caminho, std::ios::binary);
    std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    pugi::xml_document doc;
    doc.load_buffer(texto.data(), texto.size());
    pugi::xml_node mapa = doc.child("map");
    size_t bytes = size_t(mapa.attribute("width").as_int()) * size_t(mapa.attribute("height").as_int()) * 4;
    std::vector<unsigned char> saida(bytes);
    for (pugi::xml_node c : mapa.children("layer")) {
        pugi::xml_node d = c.child("data");
        std::vector<unsigned char> z = DeBase64(d.text().get());
        if (std::string(d.attribute("compression").value()) == "zstd") {
            ZSTD_decompress(saida.data(), saida.size(), z.data(), z.size());
        } else {
            uLongf n = uLongf(saida.size());
            uncompress(saida.data(), &n, z.data(), uLong(z.size()));
        }
    }
    if (imagens)
        Imagens(mapa, Pasta(caminho));
}

// The best time of several calls of f, in milliseconds. Each figure's calls run together: between
// calls of different kinds the allocator's state left by one (memory kept or given back) would
// weigh on the next.
double Melhor(int vezes, const std::function<void()>& f)
{
    double melhor = 1e30;
    for (int i = 0; i < vezes; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        melhor = ms < melhor ? ms : melhor;
    }
    return melhor;
}

void Compara(const char* nome, const std::string& caminho, int vezes)
{
    unsigned falhas = 0;
    double carga = Melhor(vezes, [&] {
        unsigned id = T2D2M_CarregaMapa(caminho.c_str(), nullptr);
        falhas += id == 0;
        T2D2M_RemoveMapa(id);
    });
    double piso = Melhor(vezes, [&] { Piso(caminho, false); });
    double pisoImagens = Melhor(vezes, [&] { Piso(caminho, true); });
    if (falhas)
        std::printf("%s: the map did not load\n", nome);
    std::printf("%-40s load %7.2f ms | floor (read + parse + decompress) %7.2f ms  %5.2f x | "
                "floor + tileset pictures %7.2f ms  %5.2f x\n",
                nome, carga, piso, carga / piso, pisoImagens, carga / pisoImagens);
}

}  // namespace

int main()
{
    std::string pasta = benchutil::CriaPasta("t2d2-bench-tiled");
    if (pasta.empty())
        return 1;
    if (!getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!T2D2_Inicia(1024, 768, T2D2_JANELA, T2D2_DESENHO_PADRAO, "bench") || !T2D2M_Inicia())
        return 1;

    // 32 tiles of 16 pixels, 8 x 4.
    std::vector<unsigned char> px(128 * 64 * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = Uint8(i * 7 + i / 384);
    stbi_write_png((pasta + "/tiles.png").c_str(), 128, 64, 3, px.data(), 128 * 3);
    std::vector<std::string> camadas;
    for (Uint32 c = 0; c < 4; ++c) {
        std::vector<unsigned char> b = Celulas(1000, 1000, 32, c * 977);
        std::vector<unsigned char> z(ZSTD_compressBound(b.size()));
        z.resize(ZSTD_compress(z.data(), z.size(), b.data(), b.size(), 3));
        camadas.push_back("  <data encoding=\"base64\" compression=\"zstd\">\n   " + Base64(z) +
                          "\n  </data>\n");
    }
    std::string grande = pasta + "/grande.tmx";
    Grava(grande, Mapa(1000, 1000, 16, " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
                                       "tileheight=\"16\" tilecount=\"32\" columns=\"8\">\n  <image "
                                       "source=\"tiles.png\" width=\"128\" height=\"64\"/>\n "
                                       "</tileset>\n", camadas));
    Compara("1000 x 1000, four zstd layers", grande, 20);

    const std::string ex = "/usr/share/doc/tiled/examples";
    std::ifstream tsx(ex + "/desert.tsx");
    if (tsx) {
        std::string copia = "cp '" + ex + "/desert.tsx' '" + ex + "/tmw_desert_spacing.png' '" + pasta + "/'";
        if (std::system(copia.c_str()) == 0) {
            std::vector<unsigned char> b = Celulas(256, 256, 48, 5);
            std::vector<unsigned char> z(compressBound(uLong(b.size())));
            uLongf n = uLongf(z.size());
            compress2(z.data(), &n, b.data(), uLong(b.size()), 9);
            z.resize(n);
            std::string deserto = pasta + "/deserto.tmx";
            Grava(deserto, Mapa(256, 256, 32, " <tileset firstgid=\"1\" source=\"desert.tsx\"/>\n",
                                {"  <data encoding=\"base64\" compression=\"zlib\">\n   " +
                                 Base64(z) + "\n  </data>\n"}));
            Compara("256 x 256, Tiled's desert tileset, zlib", deserto, 200);
        }
    } else {
        std::printf("256 x 256 map of Tiled's examples: skipped (tiled's examples not installed)\n");
    }
    T2D2M_Encerra();
    T2D2_Encerra();
    return benchutil::ApagaPasta(pasta) ? 0 : 1;
}
