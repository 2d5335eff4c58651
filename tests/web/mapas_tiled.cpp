/*
 * The map examples' level in three encodings (CSV, base64 of zlib data, base64 of zstd data,
 * written by mapas_comprimidos), each loaded and drawn by the software back-end; one line each
 * with the cells of every layer (FNV-1a hashes) and the pixels drawn (block averages). Built
 * natively and for the page: tests/web/teste.mjs compares the page's lines with the native ones.
 *   mapas_tiled [folder]     (the page: /mapas)
 */
#include "t2d2/maps/mapa_internal.h"
#include "t2d2/torvex2d2.h"

#include <cstdio>
#include <string>

namespace {

const int LARGURA = 640, ALTURA = 480;

struct Fnv {
    Uint32 h = 2166136261u;
    void Poe(Uint32 v)
    {
        for (int i = 0; i < 4; ++i)
            h = (h ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
    }
};

// The screen's pixels as 8-bit RGB averaged over blocks of LADO x LADO pixels, in hex, row by
// row: the page's canvas blends translucent pixels with its own rounding, so the pixels drawn are
// compared with a tolerance.
const int LADO = 32;
std::string MediasDaTela()
{
    SDL_Surface* s = SDL_GetVideoSurface();
    if (SDL_LockSurface(s) != 0)
        return "?";
    std::string texto;
    char hex[8];
    for (int by = 0; by + LADO <= s->h; by += LADO)
        for (int bx = 0; bx + LADO <= s->w; bx += LADO) {
            unsigned soma[3] = {0, 0, 0};
            for (int y = by; y < by + LADO; ++y)
                for (int x = bx; x < bx + LADO; ++x) {
                    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                     x * s->format->BytesPerPixel;
                    Uint32 v = 0;
                    for (int b = 0; b < s->format->BytesPerPixel; ++b)
                        v |= Uint32(p[b]) << (8 * b);
                    Uint8 c[3];
                    SDL_GetRGB(v, s->format, &c[0], &c[1], &c[2]);
                    for (int i = 0; i < 3; ++i)
                        soma[i] += c[i];
                }
            for (unsigned v : soma) {
                std::snprintf(hex, sizeof hex, "%02x", (v + LADO * LADO / 2) / (LADO * LADO));
                texto += hex;
            }
        }
    SDL_UnlockSurface(s);
    return texto;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string pasta = argc > 1 ? argv[1] : "/mapas";
    if (!T2D2_Inicia(LARGURA, ALTURA, T2D2_JANELA, T2D2_DESENHO_PADRAO, "mapas") || !T2D2M_Inicia())
        return 1;
    T2D2_TrocaCorLimpezaTela(0, 0, 40);
    int falhas = 0;
    for (const char* nome : {"plataforma.tmx", "plataforma_zlib.tmx", "plataforma_zstd.tmx"}) {
        const std::string arquivo = pasta + "/" + nome;
        const unsigned id = T2D2M_CarregaMapa(arquivo.c_str(), nullptr);
        if (id == 0) {
            std::printf("%s: not loaded\n", nome);
            ++falhas;
            continue;
        }
        const T2D2M_Mapa& m = mapas[id - 1];
        std::string linha = std::string(nome) + ": " + std::to_string(m.largura) + "x" +
                            std::to_string(m.altura);
        char texto[32];
        for (int c = 0; c < T2D2M_CAMADAS; ++c) {
            if (!m.camadas[c])
                continue;
            Fnv f;
            for (int i = 0; i < m.largura * m.altura; ++i)
                f.Poe(Uint16(m.camadas[c][i]));
            std::snprintf(texto, sizeof texto, ", layer %d %08x", c, unsigned(f.h));
            linha += texto;
        }
        // Both layers from a view inside the level, the markers' layer over the scenery.
        T2D2_LimpaTela();
        T2D2M_PosicionaMapa(id, 500, 0);
        for (unsigned c = 0; c < 2; ++c)
            T2D2M_DesenhaCamada(id, c, 0, 0, LARGURA, ALTURA);
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
        std::printf("%s, drawn %s\n", linha.c_str(), MediasDaTela().c_str());
        std::fflush(stdout);
        T2D2M_RemoveMapa(id);
    }
    std::printf("maps done, %d not loaded\n", falhas);
    std::fflush(stdout);
    T2D2M_Encerra();
    T2D2_Encerra();
    return falhas == 0 ? 0 : 1;
}
