/*
 * Torvex2D 2 -- tile maps: moving a box through the marker layer's walls and slopes (newer
 * library only).
 */
#include "mapa_internal.h"

void T2D2M_MoveNoMapa(unsigned id, int x, int y, int largura, int altura, int* dx, int* dy,
                      unsigned char modo)
{
    (void)id; (void)x; (void)y; (void)largura; (void)altura; (void)dx; (void)dy; (void)modo;
}
