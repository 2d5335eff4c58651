// libFuzzer target of the Tiled map readers: any bytes as a .tmx map (built with
// FUZZ_TILED_JSON=0) or a .tmj map (FUZZ_TILED_JSON=1), read with the tilesets' pictures
// composed (every picture a small generated one, so that composition, flips and animations run);
// a map that loads is then animated, drawn into a stub that checks every frame index against
// the composed picture, searched by layer name and walked through.
#include "t2d2/maps/mapa_tiled_internal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef FUZZ_TILED_JSON
#define FUZZ_TILED_JSON 0
#endif

namespace {

int blocos = 0;

// Stands for the back-end: a frame past the composed picture would be a reader fault.
bool DesenhaSprite(unsigned, unsigned indice, int, int)
{
    if (int(indice) >= blocos)
        abort();
    return true;
}

// Every tileset picture: 64 x 64 pixels, opaque except one corner, as a decoded file would be.
SDL_Surface* Imagem(const char*)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    if (s)
        for (int i = 0; i < 64 * 64; ++i)
            static_cast<Uint32*>(s->pixels)[i] = i == 0 ? 0 : 0xFF000000u | Uint32(i * 2654435761u);
    return s;
}

void Usa(unsigned id)
{
    T2D2M_Mapa* m = &mapas[id - 1];
    for (int i = 0; i < 8; ++i)
        T2D2M_AnimaMapa(id);
    int l = m->larguraPixels < 160 ? m->larguraPixels : 160;
    int a = m->alturaPixels < 120 ? m->alturaPixels : 120;
    T2D2M_PosicionaMapa(id, (m->larguraPixels - l) / 2, (m->alturaPixels - a) / 2);
    for (unsigned camada = 0; camada < 8; ++camada)
        T2D2M_DesenhaCamada(id, camada, 0, 0, l, a);
    T2D2M_CamadaPorNome(id, "");
    for (int camada = 0; camada < 8; ++camada) {
        if (!m->camadas[camada])
            continue;
        T2D2M_DefineMarcas(id, camada, 0);
        int x = 0, y = 0;
        T2D2M_ProcuraMarca(id, m->camadas[camada][0], &x, &y);
        int dx = 37, dy = 23;
        T2D2M_MoveNoMapa(id, x, y, 16, 16, &dx, &dy, 1);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static bool iniciado = false;
    if (!iniciado) {
        T2D2M_Inicia();
        T2D2_DesenhaSprite = DesenhaSprite;
        t2d2m_ImagemTileset = Imagem;
        // The refusal lines would only slow the runs down.
        if (!freopen("/dev/null", "w", stdout))
            return 0;
        iniciado = true;
    }
    // Each target keeps to its own format; the other one's inputs are not its to explore.
    size_t i = 0;
    while (i < tamanho && (dados[i] == ' ' || dados[i] == '\n' || dados[i] == '\r' || dados[i] == '\t'))
        ++i;
    if (i == tamanho || dados[i] != (FUZZ_TILED_JSON ? '{' : '<'))
        return 0;
    T2D2M_Mapa* m = &mapas[0];
    T2D2M_Graficos graficos = {nullptr, 0};
    bool lido = t2d2m_LeTiled(dados, tamanho, "fuzz-nada/mapa", m, &graficos);
    if (lido && graficos.imagem) {
        // Frames of the composed picture, as the sprite loader cuts it.
        blocos = (graficos.imagem->w / m->larguraBloco) * (graficos.imagem->h / m->alturaBloco);
        if (long(m->largura) * m->altura <= 1 << 16) {
            m->carregado = true;
            m->usuarios = 1;
            m->camadaMarcas = -1;
            m->buscaAtiva = false;
            m->x = m->y = 0;
            for (int& d : m->divisores)
                d = 1;
            Usa(1);
            T2D2M_RemoveMapa(1);
        } else {
            t2d2m_LiberaCamadas(m);
        }
    }
    if (graficos.imagem)
        SDL_FreeSurface(graficos.imagem);
    return 0;
}
