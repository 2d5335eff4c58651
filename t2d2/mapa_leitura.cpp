/*
 * Torvex2D 2 -- tile maps: reading an FMP file held in memory (newer library only).
 */
#include "mapa_internal.h"

bool t2d2m_LeFMP(const unsigned char* buf, size_t tamanho, T2D2M_Mapa* m,
                 T2D2M_Graficos* graficos)
{
    (void)buf; (void)tamanho; (void)m; (void)graficos;
    return false;
}
