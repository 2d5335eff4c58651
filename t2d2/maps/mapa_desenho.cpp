/*
 * Torvex2D 2 -- tile maps: drawing a layer through the view and ticking the block animations
 * (newer library only).
 *
 * Depends on the map table of mapa.cpp and on the sprite drawing of the bound back-end; owns
 * nothing.
 */
#include "t2d2/maps/mapa_internal.h"

void T2D2M_DesenhaCamada(unsigned id, unsigned camada, int x, int y, int largura, int altura)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    Sint16* c = m ? t2d2m_Camada(m, camada) : nullptr;
    if (!c || !T2D2_DesenhaSprite || m->larguraBloco <= 0 || m->alturaBloco <= 0)
        return;
    if (m->x < 0 || m->y < 0 || long(m->x) > long(m->larguraPixels) - largura ||
        long(m->y) > long(m->alturaPixels) - altura)
        return;

    int d = m->divisores[camada];
    int sx = d != 0 ? m->x / d : 0, sy = d != 0 ? m->y / d : 0;
    /* A negative divisor would start the grid left of the map; those cells are skipped below. */
    int c0 = sx / m->larguraBloco, r0 = sy / m->alturaBloco;
    int ox = sx % m->larguraBloco, oy = sy % m->alturaBloco;
    int colunas = (largura + m->larguraBloco - 1) / m->larguraBloco + (ox != 0);
    int linhas = (altura + m->alturaBloco - 1) / m->alturaBloco + (oy != 0);

    for (int i = 0; i < linhas; ++i) {
        long r = long(r0) + i;
        if (r < 0 || r >= m->altura)
            continue;
        for (int j = 0; j < colunas; ++j) {
            long col = long(c0) + j;
            if (col < 0 || col >= m->largura)
                continue;
            int bloco = t2d2m_BlocoDaCelula(m, c[r * m->largura + col]);
            if (bloco > 0)
                T2D2_DesenhaSprite(m->idSpriteSet, unsigned(bloco - 1),
                                   x - ox + j * m->larguraBloco, y - oy + i * m->alturaBloco);
        }
    }
}

/* One step of an animation whose counter ran out, by its kind. Worked in 64 bits so that any
 * indices a file holds step without overflowing; the drawing checks them against the table. */
static void Avanca(T2D2M_Animacao* a)
{
    long long atual = a->atual, inicio = a->inicio, fim = a->fim;
    switch (a->tipo) {
    case 1:
        if (++atual >= fim)
            atual = inicio;
        break;
    case 2:
        if (--atual < inicio)
            atual = fim - 1;
        break;
    case 3:
        if (!a->sentido && ++atual >= fim - 1)
            a->sentido = 1;
        break;
    case 5:
    case 6: {
        /* Kind 5 starts moving back, kind 6 forward; sentido flips the direction. */
        bool paraTras = (a->tipo == 5) != (a->sentido != 0);
        if (paraTras && --atual < inicio) {
            atual = inicio + 1;
            a->sentido = !a->sentido;
        } else if (!paraTras && ++atual >= fim) {
            atual = fim - 2;
            a->sentido = !a->sentido;
        }
        break;
    }
    default:
        return;
    }
    a->atual = Sint32(atual < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : atual > 0x7FFFFFFFLL ? 0x7FFFFFFFLL
                                                                                 : atual);
}

void T2D2M_AnimaMapa(unsigned id)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (!m)
        return;
    for (int k = 1; k < T2D2M_MAX_ANIMACOES && m->animacoes[k].tipo != -1; ++k) {
        T2D2M_Animacao* a = &m->animacoes[k];
        if (a->tipo == 0)
            continue;
        if (--a->contador == 0) {
            a->contador = a->atraso;
            Avanca(a);
        }
    }
}
