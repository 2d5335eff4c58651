/*
 * Torvex2D 2 -- tile maps: moving a box pixel by pixel through the marker layer's solid blocks
 * and slopes (newer library only).
 *
 * Depends on the map table of mapa.cpp; owns nothing. Marker codes: 3 solid, 4 ... 9 floor
 * slopes, 10 ... 15 ceiling slopes, anything else free; cells outside the map are free, and
 * slopes count only on square blocks.
 */
#include "t2d2/maps/mapa_internal.h"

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

/* One horizontal pixel step in direction passo, with the slope lifts and the wall stop. This
 * and the slope steps below are forced inline: the walk is built in two forms, and a call per
 * pass would cost a fifth of a short move. */
[[gnu::always_inline]] inline void
PassoHorizontal(const Grade& g, Caixa& b, int passo)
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
[[gnu::always_inline]] inline void
RampasComoParedes(const Grade& g, Caixa& b, bool* semEsquerda, bool* semDireita)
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
[[gnu::always_inline]] inline void
RampasComoChao(const Grade& g, Caixa& b, bool* semEsquerda, bool* semDireita)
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
[[gnu::always_inline]] inline void
PassoVertical(const Grade& g, Caixa& b, int passo, unsigned char modo)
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

/* Greatest common divisor. */
long long Mdc(long long a, long long b)
{
    while (b != 0) {
        long long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

/* Brent's cycle finding over the positions a box takes under one deterministic step: told
 * each new position, it returns the period once a position comes back, else 0. */
struct Ciclo {
    long long x, y, potencia, passos;

    void Comeca(long long px, long long py)
    {
        x = px;
        y = py;
        potencia = 1;
        passos = 0;
    }
    long long Passo(long long px, long long py)
    {
        ++passos;
        if (px == x && py == y)
            return passos;
        if (passos == potencia) {
            x = px;
            y = py;
            potencia *= 2;
            passos = 0;
        }
        return 0;
    }
};

/* The box's positions at each multiple of bloco, the passes after which the order of the kinds
 * of pass comes back. A position there that comes back does so every period after. */
struct Blocos {
    long long bloco, proximo;
    bool vigia;
    Ciclo ciclo;

    /* After the move went on to pass i, the box at x, y; exato tells that it stood there at
     * every pass it went over. Returns the last multiple of bloco it may go on to, still there,
     * or 0. */
    long long Depois(long long i, long long x, long long y, long long n, bool exato)
    {
        if (!exato || !vigia) {
            vigia = i % bloco == 0;
            if (vigia)
                ciclo.Comeca(x, y);
            proximo = (i / bloco + 1) * bloco;
            return 0;
        }
        if (i < proximo)
            return 0;
        long long multiplo = i / bloco * bloco;
        proximo = multiplo + bloco;
        long long periodo = ciclo.Passo(x, y);
        if (periodo == 0)
            return 0;
        ciclo.Comeca(x, y);
        long long passo = periodo * bloco, j = multiplo + (n - multiplo) / passo * passo;
        if (j <= i)
            return 0;
        proximo = j + bloco;
        return j;
    }
};

/* The n passes of a move, from the box's place to where it ends; Procura: whether to look for
 * rounds that come back, which pays only in long moves. */
template <bool Procura>
Caixa Percorre(const Grade& g, Caixa b, Eixo h, Eixo v, long long n, unsigned char modo)
{
    /* Kinds of pass: 1 steps only horizontally, 2 only vertically, 4 both. One axis steps in
     * every pass; when the other steps in some only, the move has two kinds: the common one
     * (the first axis alone) and 4. The rarer of the two never comes twice in a row. */
    const bool sempreX = h.ativo && h.Absoluto() == n, sempreY = v.ativo && v.Absoluto() == n;
    const bool doisTipos = sempreX != sempreY && (sempreX ? v.ativo : h.ativo);
    const unsigned comum = sempreX ? 1u : 2u;
    const unsigned presentes =
        n == 0 ? 0u : doisTipos ? comum | 4u : sempreX && sempreY ? 4u : comum;
    Eixo& outro = sempreX ? v : h; /* with two kinds, the axis that steps in some passes */
    const long long raros4 = outro.Absoluto(), rarosComum = n - raros4;
    const unsigned raro = doisTipos ? (raros4 <= rarosComum ? 4u : comum) : 0u;
    const unsigned frequente = presentes & ~raro;
    /* With two kinds, their order comes back every `bloco` passes. */
    const long long bloco = doisTipos && Procura ? n / Mdc(n, raros4) : 0;

    unsigned parados = 0;   /* kinds known to leave the box where it now stands */
    Ciclo corrida{};        /* positions through the run of one kind under way */
    Ciclo voltas{};         /* positions after each rare pass */
    Blocos blocos = {bloco, bloco, false, {}};
    unsigned tipoCorrida = 0; /* kind of the run under way; 0: none */
    bool vigiaVoltas = false;
    long long i = 0;

    while (i < n) {
        long long fx = Folga(b.x, b.largura, g.m->larguraPixels, h.ativo ? h.pedido : 0);
        long long fy = Folga(b.y, b.altura, g.m->alturaPixels, v.ativo ? v.pedido : 0);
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
            tipoCorrida = 0;
            vigiaVoltas = false;
            if (bloco != 0)
                blocos.Depois(i, b.x, b.y, n, false);
            continue;
        }

        ++i;
        long long px = h.Progresso(i, n), py = v.Progresso(i, n);
        bool passoX = px != h.feito, passoY = py != v.feito;
        unsigned tipo = passoX && passoY ? 4u : passoX ? 1u : 2u;
        const bool frequenteParado = (parados & frequente) != 0;
        if (Procura && tipo != tipoCorrida) {
            corrida.Comeca(b.x, b.y);
            tipoCorrida = tipo;
        }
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
        if ((presentes & ~parados) == 0)
            break; /* every kind of pass left leaves the box where it stands */
        if (bloco != 0) {
            long long j = blocos.Depois(i, b.x, b.y, n, true);
            if (j > 0) {
                Avanca(h, v, b, j, n, false);
                i = j;
                tipoCorrida = 0;
                vigiaVoltas = false;
                continue;
            }
        }
        if (i >= n)
            continue;

        if (tipo == raro) {
            /* Where the box stands after a rare pass decides where it stands after the next
             * one when the run between comes to rest before it ends, as the shortest run is at
             * most one pass shorter. A position that comes back then comes back each period. */
            if (!Procura)
                continue;
            tipoCorrida = 0;
            long long periodo = 0;
            if (vigiaVoltas && frequenteParado)
                periodo = voltas.Passo(b.x, b.y);
            else
                voltas.Comeca(b.x, b.y);
            vigiaVoltas = true;
            if (periodo > 0) {
                long long total = raro == 4u ? raros4 : rarosComum;
                long long feitosOutro = outro.feito < 0 ? -outro.feito : outro.feito;
                long long passados = raro == 4u ? feitosOutro : i - feitosOutro;
                long long k = passados + (total - passados) / periodo * periodo;
                long long j = raro == 4u ? (k * n + raros4 - 1) / raros4
                                         : (k - 1) * n / rarosComum + 1;
                voltas.Comeca(b.x, b.y);
                if (j > i) {
                    Avanca(h, v, b, j, n, false);
                    i = j;
                    if (bloco != 0)
                        blocos.Depois(i, b.x, b.y, n, false);
                }
            }
            continue;
        }

        /* A run of one kind: skip it where its passes leave the box standing, or bring it back
         * where it stood, up to the run's last pass. */
        const bool parado = (parados & tipo) != 0;
        long long periodo = parado ? 1 : Procura ? corrida.Passo(b.x, b.y) : 0;
        if (periodo == 0)
            continue;
        long long fim = !doisTipos      ? n
                        : tipo == comum ? outro.UltimoPasso(i, n, 0)
                                        : outro.ProximoSemPasso(i, n) - 1;
        if (fim > n)
            fim = n;
        if (fim > i) {
            long long j = i + (fim - i) / periodo * periodo;
            corrida.Comeca(b.x, b.y);
            if (j > i) {
                Avanca(h, v, b, j, n, false);
                i = j;
                long long k = bloco != 0 ? blocos.Depois(i, b.x, b.y, n, parado) : 0;
                if (k > 0) {
                    Avanca(h, v, b, k, n, false);
                    i = k;
                    tipoCorrida = 0;
                    vigiaVoltas = false;
                }
            }
        }
    }
    return b;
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
     * cell is free, and a box that the passes leave where it stands, or bring back where it
     * stood, keeps that course through the like passes to come. */
    Eixo h = {*dx, 0, *dx != 0};
    Eixo v = {*dy, 0, *dy != 0 && modo <= 1};
    /* An axis that does not move takes no part in the count of passes. */
    const long long n = h.ativo && (!v.ativo || h.Absoluto() > v.Absoluto()) ? h.Absoluto()
                        : v.ativo                                          ? v.Absoluto()
                                                                           : 0;
    Caixa b = {x, y, largura, altura, 0, 0, 0, 0, 0, 0};
    /* In a short move, looking for rounds costs more than it could save. */
    b = n > 1024 ? Percorre<true>(g, b, h, v, n, modo) : Percorre<false>(g, b, h, v, n, modo);
    /* A box pushed back beyond the step's own range reports the nearest int. */
    long long rx = b.x - x, ry = b.y - y;
    *dx = rx > INT_MAX ? INT_MAX : rx < INT_MIN ? INT_MIN : int(rx);
    *dy = ry > INT_MAX ? INT_MAX : ry < INT_MIN ? INT_MIN : int(ry);
}
