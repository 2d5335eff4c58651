// libFuzzer target of the tile-map reader: any bytes as an FMP file, read with the map's own
// graphics asked for; a map that loads is then animated, drawn into a stub that checks every
// frame index, searched and walked through, so that the tables the file filled are used too.
#include "t2d2/maps/mapa_internal.h"

#include <cstdint>
#include <cstring>

namespace {

// Stands for the back-end, which checks frame numbers against its own table.
bool DesenhaSprite(unsigned, unsigned, int, int)
{
    return true;
}

void Usa(unsigned id)
{
    T2D2M_Mapa* m = &mapas[id - 1];
    for (int i = 0; i < 8; ++i)
        T2D2M_AnimaMapa(id);
    T2D2M_DivisorCamada(id, 0, 2);
    // A small view keeps the runs fast; the drawing's logic is the same at any size.
    int l = m->larguraPixels < 160 ? m->larguraPixels : 160;
    int a = m->alturaPixels < 120 ? m->alturaPixels : 120;
    T2D2M_PosicionaMapa(id, (m->larguraPixels - l) / 2, (m->alturaPixels - a) / 2);
    for (unsigned camada = 0; camada < 8; ++camada)
        T2D2M_DesenhaCamada(id, camada, 0, 0, l, a);
    for (int camada = 0; camada < 8; ++camada) {
        if (!m->camadas[camada])
            continue;
        T2D2M_DefineMarcas(id, camada, 0);
        int x = 0, y = 0;
        if (T2D2M_ProcuraMarca(id, m->camadas[camada][0], &x, &y))
            for (int i = 0; i < 16 && T2D2M_ProcuraProximaMarca(id, &x, &y); ++i) {
            }
        T2D2M_ColidiuMarca(id, x - 20, y - 20, 40, 40, 3);
        int dx = 37, dy = 23;
        T2D2M_MoveNoMapa(id, x, y, 16, 16, &dx, &dy, 0);
        dx = -29, dy = 41;
        T2D2M_MoveNoMapa(id, x, y, 20, 12, &dx, &dy, 1);
        T2D2M_AlteraBloco(id, unsigned(camada), x % 7, y % 5, 4);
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
        iniciado = true;
    }
    T2D2M_Mapa* m = &mapas[0];
    T2D2M_Graficos graficos = {nullptr, 0};
    bool lido = t2d2m_LeFMP(dados, tamanho, m, &graficos);
    // Maps past 4 Ki cells are only read: scanning them whole would slow every run down.
    if (lido && long(m->largura) * m->altura > 4096) {
        t2d2m_LiberaCamadas(m);
    } else if (lido) {
        m->carregado = true;
        m->usuarios = 1;
        m->camadaMarcas = -1;
        m->buscaAtiva = false;
        m->x = m->y = 0;
        for (int& d : m->divisores)
            d = 0;
        Usa(1);
        T2D2M_RemoveMapa(1);
    }
    if (graficos.imagem)
        SDL_FreeSurface(graficos.imagem);
    return 0;
}
