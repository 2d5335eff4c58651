/*
 * Torvex2D 2 -- tile maps: moving a box pixel by pixel through the marker layer's solid blocks
 * and slopes (newer library only).
 *
 * Depends on the map table of mapa.cpp; owns nothing. Marker codes: 3 solid, 4 ... 9 floor
 * slopes, 10 ... 15 ceiling slopes, anything else free; cells outside the map are free, and
 * slopes count only on square blocks.
 */
#include "mapa_internal.h"

#include <cstdlib>

namespace {

/* The marker layer as the movement sees it: codes per cell, with the block sides. */
struct Grade {
    const T2D2M_Mapa* m;
    const Sint16* celulas;
    int lb, ab;   /* block width (columns) and height (rows) */
    bool rampas;  /* square blocks: slopes count */

    int Codigo(int coluna, int linha) const
    {
        if (coluna < 0 || coluna >= m->largura || linha < 0 || linha >= m->altura)
            return 0;
        int codigo = celulas[long(linha) * m->largura + coluna] - m->codigoBase;
        if (!rampas && codigo != T2D2M_SOLIDO)
            return 0;
        return codigo;
    }
    bool Solido(int coluna, int linha) const { return Codigo(coluna, linha) == T2D2M_SOLIDO; }
};

bool RampaPiso(int codigo)
{
    return codigo >= T2D2M_RAMPA_PISO_PRIMEIRA && codigo <= T2D2M_RAMPA_PISO_ULTIMA;
}

bool RampaTeto(int codigo)
{
    return codigo >= T2D2M_RAMPA_TETO_PRIMEIRA && codigo <= T2D2M_RAMPA_TETO_ULTIMA;
}

/* Solid height of a slope at horizontal offset f inside a block of side t. */
int AlturaSolida(int codigo, int t, int f)
{
    switch (codigo) {
    case 4: case 13: return f + 1;
    case 7: case 10: return t - f;
    case 5: case 14: return (f + 1) / 2;
    case 9: case 12: return (t - f) / 2;
    case 6: case 15: return (t + f + 1) / 2;
    case 8: case 11: return (2 * t - f) / 2;
    default: return 0;
    }
}

/* Mode 0: whether the cell at the box's left holds a slope that acts there (codes 7 ... 12),
 * and in *w how far it reaches into its block at row offset y. */
bool AlcanceEsquerda(int codigo, int t, int y, int* w)
{
    switch (codigo) {
    case 7: *w = y + 1; return true;
    case 10: *w = t - y; return true;
    case 8: *w = 2 * (y + 1); return true;
    case 11: *w = 2 * (t - y); return true;
    case 9: *w = 2 * (y + 1) - t; return true;
    case 12: *w = 2 * (t - y) - t; return true;
    default: return false;
    }
}

/* Mode 0: the same at the box's right (codes 4, 5, 6, 13, 14, 15). */
bool AlcanceDireita(int codigo, int t, int y, int* w)
{
    switch (codigo) {
    case 4: *w = y + 1; return true;
    case 13: *w = t - y; return true;
    case 5: *w = 2 * (y + 1) - t; return true;
    case 14: *w = 2 * (t - y) - t; return true;
    case 6: *w = 2 * (y + 1); return true;
    case 15: *w = 2 * (t - y); return true;
    default: return false;
    }
}

/* The box being moved and the cells it covers. */
struct Caixa {
    int x, y, largura, altura;
    int r0, r1, c0, c1, cc, f;

    void Cobre(const Grade& g)
    {
        r0 = y / g.ab;
        r1 = (y + altura - 1) / g.ab;
        c0 = x / g.lb;
        c1 = (x + largura - 1) / g.lb;
        cc = (x + largura / 2) / g.lb;
        f = x + largura / 2 - cc * g.lb;
    }
};

/* One horizontal pixel step in direction passo, with the slope lifts and the wall stop. */
void PassoHorizontal(const Grade& g, Caixa& b, int passo)
{
    b.x += passo;
    b.Cobre(g);
    int t = g.lb;
    int codigo = g.Codigo(b.cc, b.r1);
    if (RampaPiso(codigo)) {
        int livre = (b.r1 + 1) * t - b.y - b.altura - 1;
        int s = AlturaSolida(codigo, t, b.f);
        if (livre < s)
            b.y += livre - s;
        --b.r1;
    }
    codigo = g.Codigo(b.cc, b.r0);
    if (RampaTeto(codigo)) {
        int topo = b.r0 * t;
        int s = AlturaSolida(codigo, t, b.f);
        if (b.y - topo < s)
            b.y = topo + s;
        ++b.r0;
    }
    for (int r = b.r0; r <= b.r1; ++r) {
        if (r < 0 || r >= g.m->altura)
            continue;
        if (passo < 0 && g.Solido(b.c0, r)) {
            b.x += 1;
            break;
        }
        if (passo > 0 && g.Solido(b.c1, r)) {
            b.x -= 1;
            break;
        }
    }
}

/* Mode 0 slopes: diagonal walls pushing the box sideways. Returns through the flags which side
 * columns the wall test leaves out. */
void RampasComoParedes(const Grade& g, Caixa& b, bool* semEsquerda, bool* semDireita)
{
    int t = g.lb;
    int meio = b.y + b.altura / 2;
    int rc = meio / t, y = meio % t;
    int w = 0;
    if (AlcanceEsquerda(g.Codigo(b.c0, rc), t, y, &w)) {
        int k = b.c0 * t;
        if (b.x - k < w)
            b.x = k + w;
        *semEsquerda = true;
    }
    if (AlcanceDireita(g.Codigo(b.c1, rc), t, y, &w)) {
        int k = (b.c1 + 1) * t;
        if (k - b.largura - 1 - b.x < w)
            b.x = k - b.largura - 1 - w;
        *semDireita = true;
    }
}

/* Mode 1 slopes: floors and ceilings under and over the box's centre. */
void RampasComoChao(const Grade& g, Caixa& b, bool* semEsquerda, bool* semDireita)
{
    int t = g.lb;
    int codigo = g.Codigo(b.cc, b.r1);
    if (RampaPiso(codigo)) {
        int livre = (b.r1 + 1) * t - b.y - b.altura - 1;
        if (livre < AlturaSolida(codigo, t, b.f))
            b.y -= 1;
        *semEsquerda = true;
    }
    codigo = g.Codigo(b.cc, b.r0);
    if (RampaTeto(codigo)) {
        int s = AlturaSolida(codigo, t, b.f);
        if (b.y - b.r0 * t < s)
            b.y = b.r0 * t + s;
        *semDireita = true;
    }
}

/* One vertical pixel step in direction passo, with the slopes of the mode and the wall stop. */
void PassoVertical(const Grade& g, Caixa& b, int passo, unsigned char modo)
{
    b.y += passo;
    b.Cobre(g);
    bool semEsquerda = false, semDireita = false;
    if (g.rampas) {
        if (modo == 0)
            RampasComoParedes(g, b, &semEsquerda, &semDireita);
        else
            RampasComoChao(g, b, &semEsquerda, &semDireita);
    }
    for (int c = b.c0; c <= b.c1; ++c) {
        if (c < 0 || c >= g.m->largura || (c == b.c0 && semEsquerda) ||
            (c == b.c1 && semDireita))
            continue;
        if (passo < 0 && g.Solido(c, b.r0)) {
            b.y += 1;
            break;
        }
        if (passo > 0 && g.Solido(c, b.r1)) {
            b.y -= 1;
            break;
        }
    }
}

} // namespace

void T2D2M_MoveNoMapa(unsigned id, int x, int y, int largura, int altura, int* dx, int* dy,
                      unsigned char modo)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (!m || !dx || !dy || m->camadaMarcas < 0)
        return;
    const Sint16* celulas = t2d2m_Camada(m, unsigned(m->camadaMarcas));
    if (!celulas)
        return;
    Grade g = {m, celulas, m->larguraBloco, m->alturaBloco, m->larguraBloco == m->alturaBloco};

    long long h = *dx, v = *dy;
    long long n = llabs(h) > llabs(v) ? llabs(h) : llabs(v);
    long long ph = 0, pv = 0;
    Caixa b = {x, y, largura, altura, 0, 0, 0, 0, 0, 0};
    for (long long i = 1; i <= n; ++i) {
        if (h != 0 && h * i / n != ph) {
            PassoHorizontal(g, b, h > 0 ? 1 : -1);
            ph = h * i / n;
        }
        if (v != 0 && v * i / n != pv && modo <= 1) {
            PassoVertical(g, b, v > 0 ? 1 : -1, modo);
            pv = v * i / n;
        }
    }
    *dx = b.x - x;
    *dy = b.y - y;
}
