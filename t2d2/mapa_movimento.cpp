/*
 * Torvex2D 2 -- tile maps: moving a box pixel by pixel through the marker layer's solid blocks
 * and slopes (newer library only).
 *
 * Depends on the map table of mapa.cpp; owns nothing. Marker codes: 3 solid, 4 ... 9 floor
 * slopes, 10 ... 15 ceiling slopes, anything else free; cells outside the map are free, and
 * slopes count only on square blocks.
 */
#include "mapa_internal.h"

#include <climits>
#include <cstdlib>

namespace {

/* The marker layer as the movement sees it: codes per cell, with the block sides. Positions
 * and cells are 64-bit throughout: a box near the ends of the int range must not overflow. */
struct Grade {
    const T2D2M_Mapa* m;
    const Sint16* celulas;
    long long lb, ab; /* block width (columns) and height (rows) */
    bool rampas;      /* square blocks: slopes count */

    int Codigo(long long coluna, long long linha) const
    {
        if (coluna < 0 || coluna >= m->largura || linha < 0 || linha >= m->altura)
            return 0;
        int codigo = t2d2m_CodigoDaCelula(m, celulas[linha * m->largura + coluna]);
        if (!rampas && codigo != T2D2M_SOLIDO)
            return 0;
        return codigo;
    }
    bool Solido(long long coluna, long long linha) const
    {
        return Codigo(coluna, linha) == T2D2M_SOLIDO;
    }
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
long long AlturaSolida(int codigo, long long t, long long f)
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
bool AlcanceEsquerda(int codigo, long long t, long long y, long long* w)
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
bool AlcanceDireita(int codigo, long long t, long long y, long long* w)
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

/* The box being moved and the cells it covers; pixels left of or above the map lie in the
 * negative cells outside it. */
struct Caixa {
    long long x, y, largura, altura;
    long long r0, r1, c0, c1, cc, f;

    void Cobre(const Grade& g)
    {
        r0 = t2d2m_BlocoDoPixel(y, g.ab);
        r1 = t2d2m_BlocoDoPixel(y + altura - 1, g.ab);
        c0 = t2d2m_BlocoDoPixel(x, g.lb);
        c1 = t2d2m_BlocoDoPixel(x + largura - 1, g.lb);
        long long centro = x + largura / 2;
        cc = t2d2m_BlocoDoPixel(centro, g.lb);
        f = centro - cc * g.lb;
    }
};

/* One horizontal pixel step in direction passo, with the slope lifts and the wall stop. */
void PassoHorizontal(const Grade& g, Caixa& b, int passo)
{
    b.x += passo;
    b.Cobre(g);
    long long t = g.lb;
    int codigo = g.Codigo(b.cc, b.r1);
    if (RampaPiso(codigo)) {
        long long livre = (b.r1 + 1) * t - b.y - b.altura - 1;
        long long s = AlturaSolida(codigo, t, b.f);
        if (livre < s)
            b.y += livre - s;
        --b.r1;
    }
    codigo = g.Codigo(b.cc, b.r0);
    if (RampaTeto(codigo)) {
        long long topo = b.r0 * t;
        long long s = AlturaSolida(codigo, t, b.f);
        if (b.y - topo < s)
            b.y = topo + s;
        ++b.r0;
    }
    for (long long r = b.r0 < 0 ? 0 : b.r0; r <= b.r1 && r < g.m->altura; ++r) {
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
    long long t = g.lb;
    long long meio = b.y + b.altura / 2;
    long long rc = t2d2m_BlocoDoPixel(meio, t), y = meio - rc * t;
    long long w = 0;
    if (AlcanceEsquerda(g.Codigo(b.c0, rc), t, y, &w)) {
        long long k = b.c0 * t;
        if (b.x - k < w)
            b.x = k + w;
        *semEsquerda = true;
    }
    if (AlcanceDireita(g.Codigo(b.c1, rc), t, y, &w)) {
        long long k = (b.c1 + 1) * t;
        if (k - b.largura - 1 - b.x < w)
            b.x = k - b.largura - 1 - w;
        *semDireita = true;
    }
}

/* Mode 1 slopes: floors and ceilings under and over the box's centre. */
void RampasComoChao(const Grade& g, Caixa& b, bool* semEsquerda, bool* semDireita)
{
    long long t = g.lb;
    int codigo = g.Codigo(b.cc, b.r1);
    if (RampaPiso(codigo)) {
        long long livre = (b.r1 + 1) * t - b.y - b.altura - 1;
        if (livre < AlturaSolida(codigo, t, b.f))
            b.y -= 1;
        *semEsquerda = true;
    }
    codigo = g.Codigo(b.cc, b.r0);
    if (RampaTeto(codigo)) {
        long long s = AlturaSolida(codigo, t, b.f);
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
    for (long long c = b.c0 < 0 ? 0 : b.c0; c <= b.c1 && c < g.m->largura; ++c) {
        if ((c == b.c0 && semEsquerda) || (c == b.c1 && semDireita))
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

/* One axis of a move: the wanted step and the progress (wanted * i / n) of the passes done.
 * The step's pixels fall in the passes where the progress grows; with a = |wanted| that is
 * pass j exactly when a * j / n grows, so the passes with and without one can be counted. */
struct Eixo {
    long long pedido, feito;
    bool ativo;

    long long Absoluto() const { return pedido < 0 ? -pedido : pedido; }
    long long Progresso(long long i, long long n) const { return ativo ? pedido * i / n : 0; }
    /* The last pass, from i on, after which the progress has grown by at most k pixels. */
    long long UltimoPasso(long long i, long long n, long long k) const
    {
        long long a = Absoluto();
        long long limite = (feito < 0 ? -feito : feito) + k;
        if (!ativo || limite >= a)
            return n;
        long long ultimo = ((limite + 1) * n - 1) / a; /* largest j with a * j / n <= limite */
        return ultimo < i ? i : ultimo;
    }
    /* The first pass after i that takes no step of this axis, or n + 1 when none does. */
    long long ProximoSemPasso(long long i, long long n) const
    {
        long long b = n - (ativo ? Absoluto() : 0);
        if (b <= 0)
            return n + 1;
        long long sem = (b * i + n - 1) / n; /* passes without a step up to i */
        long long j = sem * n / b + 1;
        return j > i ? j : i + 1;
    }
};

/* How the box lies beside the map on one axis, moving in direction sentido (0: it stands):
 * -2 while its cells can meet the map's; -1 when it is clear of the map and never comes nearer;
 * else the pixels it can still come nearer staying clear of it. */
long long Folga(long long inicio, long long tamanho, long long mapa, long long sentido)
{
    if (inicio + tamanho <= 0) /* wholly left of or above the map */
        return sentido > 0 ? -inicio - tamanho : -1;
    if (inicio >= mapa) /* wholly right of or below it */
        return sentido < 0 ? inicio - mapa : -1;
    return -2;
}

/* Both axes at the progress of pass i, with the box moved by the same amounts. */
void Avanca(Eixo& h, Eixo& v, Caixa& b, long long i, long long n, bool move)
{
    long long px = h.Progresso(i, n), py = v.Progresso(i, n);
    if (move) {
        b.x += px - h.feito;
        b.y += py - v.feito;
    }
    h.feito = px;
    v.feito = py;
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

    /* Worked in 64 bits, and never pixel by pixel where the outcome is known: off the map every
     * cell is free, and a box that a kind of pass leaves where it stands stays there through
     * every pass of that kind. A move thus costs at most a crossing of the map and its way out
     * of it, whatever the step asked. */
    Eixo h = {*dx, 0, *dx != 0};
    Eixo v = {*dy, 0, *dy != 0 && modo <= 1};
    const long long n = h.Absoluto() > v.Absoluto() ? h.Absoluto() : v.Absoluto();
    Caixa b = {x, y, largura, altura, 0, 0, 0, 0, 0, 0};
    /* Kinds of pass (1: only the horizontal step, 2: only the vertical one, 4: both) known to
     * leave the box where it now stands, and the kinds that the move's passes can have. */
    unsigned parados = 0, presentes = 0;
    const bool sempreX = h.ativo && h.Absoluto() == n, sempreY = v.ativo && v.Absoluto() == n;
    if (sempreX)
        presentes = sempreY ? 4u : 1u | (v.ativo ? 4u : 0u);
    else if (sempreY)
        presentes = 2u | (h.ativo ? 4u : 0u);
    else if (h.ativo)
        presentes = 1u;
    long long i = 0;
    while (i < n && presentes != 0) {
        long long fx = Folga(b.x, b.largura, m->larguraPixels, h.ativo ? h.pedido : 0);
        long long fy = Folga(b.y, b.altura, m->alturaPixels, v.ativo ? v.pedido : 0);
        if (fx == -1 || fy == -1) {
            Avanca(h, v, b, n, n, true);
            break;
        }
        long long ate = i;
        if (fx >= 0)
            ate = h.UltimoPasso(i, n, fx);
        if (fy >= 0) {
            long long ateY = v.UltimoPasso(i, n, fy);
            ate = ateY > ate ? ateY : ate;
        }
        if (ate > i) {
            Avanca(h, v, b, ate, n, true);
            i = ate;
            parados = 0;
            continue;
        }

        ++i;
        long long px = h.Progresso(i, n), py = v.Progresso(i, n);
        bool passoX = px != h.feito, passoY = py != v.feito;
        if (!passoX && !passoY) {
            /* Only the horizontal axis steps, now and then: go to the pass before its next. */
            long long proximo = h.UltimoPasso(i, n, 0);
            Avanca(h, v, b, proximo, n, false);
            i = proximo;
            continue;
        }
        unsigned tipo = passoX && passoY ? 4u : passoX ? 1u : 2u;
        if (!(parados & tipo)) {
            long long antesX = b.x, antesY = b.y;
            if (passoX)
                PassoHorizontal(g, b, h.pedido > 0 ? 1 : -1);
            if (passoY)
                PassoVertical(g, b, v.pedido > 0 ? 1 : -1, modo);
            parados = b.x == antesX && b.y == antesY ? parados | tipo : 0;
        }
        h.feito = px;
        v.feito = py;
        if (parados == 0)
            continue;
        if ((presentes & ~parados) == 0)
            break; /* every kind of pass left leaves the box where it stands */
        /* One kind stands still here: skip its passes up to the next pass of the other kind.
         * With one axis stepping in every pass, the kinds differ by the other axis's step. */
        const Eixo& outro = sempreX ? v : h;
        long long proximo = (parados & 4u) ? outro.ProximoSemPasso(i, n) - 1
                                           : outro.UltimoPasso(i, n, 0);
        if (proximo > n)
            proximo = n;
        if (proximo > i) {
            Avanca(h, v, b, proximo, n, false);
            i = proximo;
        }
    }
    /* A box pushed back beyond the step's own range reports the nearest int. */
    long long rx = b.x - x, ry = b.y - y;
    *dx = rx > INT_MAX ? INT_MAX : rx < INT_MIN ? INT_MIN : int(rx);
    *dy = ry > INT_MAX ? INT_MAX : ry < INT_MIN ? INT_MIN : int(ry);
}
