/*
 * Torvex2D 2 -- Tiled maps in the browser flavour.
 *
 * The browser build has no zlib, zstd or pugixml to link against, so the newer library there
 * reads FMP maps only: a Tiled map is told apart as in the native builds and refused with the
 * Tiled readers' line, and no layer has a name. Depends on the map table; owns nothing.
 */
#include "mapa_internal.h"
#include "mapa_tiled_internal.h"

#include <cstdio>

bool t2d2m_LeTiled(const unsigned char*, size_t, const char* arquivo, T2D2M_Mapa*,
                   T2D2M_Graficos* graficos)
{
    if (graficos) {
        graficos->imagem = nullptr;
        graficos->blocos = 0;
    }
    printf("O mapa do Tiled %s foi recusado: %s.\n", arquivo ? arquivo : "",
           "o navegador l\xEA s\xF3 mapas FMP");
    return false;
}

void t2d2m_EsqueceNomes(const T2D2M_Mapa*) {}

int T2D2M_CamadaPorNome(unsigned, const char*)
{
    return -1;
}
