/*
 * Torvex2D 2 -- tile maps: reading an FMP file held in memory (newer library only).
 *
 * Turns the chunks of a "FORM"/"FMAP" buffer into a map entry's size, layers and animations,
 * and, on request, the map's own block graphics into one picture. Every map type the editor
 * writes ends up as plain block numbers and frame-list indices:
 *   type 0 (header version 0.x): cells, frame-list values and block-structure graphics are byte
 *     offsets (a block is the header's block-structure size long, an animation reference 16
 *     bytes); the animation records hold negative byte offsets counted from the chunk's end;
 *   type 1 and any unknown type: block numbers and indices as they stand;
 *   types 2 and 3: every layer row run-length encoded (a signed 16-bit count k; k > 0: k
 *     literal cells; k < 0: one value v, repeated -k times (type 2) or a back-reference to the
 *     cells v places back, -k of them (type 3)).
 * Depends on SDL only for the picture of the graphics; owns nothing beyond what it returns.
 * Every read is checked against the buffer and every write against the layer or table.
 */
#include "t2d2/maps/mapa_internal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

/* Largest layer accepted: 16 Mi cells (32 MiB), far above any editor map. */
const long MAX_CELULAS = 1L << 24;
/* Largest picture of block graphics accepted, in pixels. */
const long MAX_PIXELS_GRAFICOS = 1L << 24;
/* The editor's block-structure size, used when the header does not give one. */
const int TAMANHO_ESTRUTURA_PADRAO = 32;

Uint32 Le32(const unsigned char* p, bool le)
{
    return le ? Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24
              : Uint32(p[3]) | Uint32(p[2]) << 8 | Uint32(p[1]) << 16 | Uint32(p[0]) << 24;
}

Uint16 Le16(const unsigned char* p, bool le)
{
    return le ? Uint16(p[0] | p[1] << 8) : Uint16(p[1] | p[0] << 8);
}

/* A bounded view of one chunk's bytes. */
struct Trecho {
    const unsigned char* dados;
    size_t tamanho;
};

/* What the header says, as far as the rest of the file needs it. */
struct Cabecalho {
    bool lido;
    bool le;            /* 16- and 32-bit values are little-endian */
    int tipo;           /* map type, header byte 3 */
    int profundidade;   /* bits per pixel of the block graphics, 0 when not given */
    int estrutura;      /* block-structure size in bytes */
    Uint8 chave8;       /* transparent palette index */
    Uint8 chaveR, chaveG, chaveB; /* transparent colour */
};

bool LeCabecalho(Trecho t, Cabecalho* c, T2D2M_Mapa* m)
{
    if (t.tamanho < 16)
        return false;
    const unsigned char* d = t.dados;
    c->le = d[2] != 0;
    c->tipo = d[3];
    long largura = Le16(d + 4, c->le), altura = Le16(d + 6, c->le);
    long lb = Le16(d + 12, c->le), ab = Le16(d + 14, c->le);
    /* A map without cells or blocks cannot be drawn or searched, and sizes past these bounds
     * would not fit the pixel sizes or memory. */
    if (largura < 1 || altura < 1 || lb < 1 || ab < 1 || largura * altura > MAX_CELULAS ||
        largura * lb > 0x7FFFFFFFL || altura * ab > 0x7FFFFFFFL)
        return false;
    m->largura = int(largura);
    m->altura = int(altura);
    m->larguraBloco = int(lb);
    m->alturaBloco = int(ab);
    m->larguraPixels = int(largura * lb);
    m->alturaPixels = int(altura * ab);
    c->profundidade = t.tamanho >= 18 ? Le16(d + 16, c->le) : 0;
    c->estrutura = t.tamanho >= 20 ? Le16(d + 18, c->le) : 0;
    if (c->estrutura < 4)
        c->estrutura = TAMANHO_ESTRUTURA_PADRAO;
    c->chave8 = t.tamanho >= 25 ? d[24] : 0;
    c->chaveR = t.tamanho >= 28 ? d[25] : 255;
    c->chaveG = t.tamanho >= 28 ? d[26] : 0;
    c->chaveB = t.tamanho >= 28 ? d[27] : 255;
    c->lido = true;
    return true;
}

/* A type-0 cell as a block number (byte offset / structure size) or animation reference. */
Sint16 CelulaDeDeslocamento(Sint16 v, int estrutura)
{
    return v >= 0 ? Sint16(v / estrutura) : Sint16(-(-int(v) / 16));
}

/* Plain layers: as many cells as the chunk holds, the rest stays empty. */
void LeCamadaSimples(Trecho t, const Cabecalho& c, Sint16* celulas, long total)
{
    long n = long(t.tamanho / 2) < total ? long(t.tamanho / 2) : total;
    for (long i = 0; i < n; ++i) {
        Sint16 v = Sint16(Le16(t.dados + 2 * i, c.le));
        celulas[i] = c.tipo == 0 ? CelulaDeDeslocamento(v, c.estrutura) : v;
    }
}

/* Run-length layers, row by row. A run that overshoots its row is cut at the row's end; a
 * back-reference before the layer's first cell gives empty cells; a chunk that ends early
 * leaves the rest empty. */
void LeCamadaRLE(Trecho t, const Cabecalho& c, Sint16* celulas, int largura, int altura)
{
    size_t p = 0;
    auto proximo = [&](Sint16* v) {
        if (t.tamanho < 2 || p > t.tamanho - 2)
            return false;
        *v = Sint16(Le16(t.dados + p, c.le));
        p += 2;
        return true;
    };
    for (int linha = 0; linha < altura; ++linha) {
        Sint16* lin = celulas + long(linha) * largura;
        long destino = long(linha) * largura;
        int coluna = 0;
        while (coluna < largura) {
            Sint16 k, v;
            if (!proximo(&k))
                return;
            if (k >= 0) {
                for (int i = 0; i < k; ++i) {
                    if (!proximo(&v))
                        return;
                    if (coluna < largura)
                        lin[coluna++] = v;
                }
                continue;
            }
            if (!proximo(&v))
                return;
            for (int i = 0; i < -int(k) && coluna < largura; ++i, ++coluna) {
                if (c.tipo == 2) {
                    lin[coluna] = v;
                } else {
                    long origem = destino + coluna - v;
                    lin[coluna] = v > 0 && origem >= 0 ? celulas[origem] : 0;
                }
            }
        }
    }
}

/* Reads a "BODY" or "LYR" chunk into layer camada, replacing (and freeing) an earlier one. */
bool LeCamada(Trecho t, const Cabecalho& c, T2D2M_Mapa* m, int camada)
{
    long total = long(m->largura) * m->altura;
    Sint16* celulas = static_cast<Sint16*>(calloc(size_t(total), sizeof(Sint16)));
    if (!celulas)
        return false;
    if (c.tipo == 2 || c.tipo == 3)
        LeCamadaRLE(t, c, celulas, m->largura, m->altura);
    else
        LeCamadaSimples(t, c, celulas, total);
    free(m->camadas[camada]);
    m->camadas[camada] = celulas;
    return true;
}

/* Empties the animations: every record an end record, so that a reference to an animation
 * the file does not hold shows nothing. */
void SemAnimacoes(T2D2M_Mapa* m)
{
    memset(m->animacoes, 0, sizeof m->animacoes);
    memset(m->quadros, 0, sizeof m->quadros);
    for (T2D2M_Animacao& a : m->animacoes)
        a.tipo = -1;
}

/* A type-0 record field, a negative byte offset from the chunk's end, as a frame-list index. */
Sint32 IndiceDeDeslocamento(Uint32 v, size_t tamanho)
{
    long long i = (static_cast<long long>(Sint32(v)) + static_cast<long long>(tamanho)) / 4;
    return i < -0x7FFFFFFFLL ? -0x7FFFFFFF : i > 0x7FFFFFFFLL ? 0x7FFFFFFF : Sint32(i);
}

/* Reads "ANDT": the records stored backwards from the chunk's end down to the end record (at
 * most 255 of them plus the end record that fits the table), then the frame list before them
 * (at most 2048 values). An earlier "ANDT" is replaced. */
void LeAnimacoes(Trecho t, const Cabecalho& c, T2D2M_Mapa* m)
{
    SemAnimacoes(m);
    size_t registros = 0;
    for (int k = 1; k < T2D2M_MAX_ANIMACOES && 16 * size_t(k) <= t.tamanho; ++k) {
        const unsigned char* r = t.dados + t.tamanho - 16 * size_t(k);
        T2D2M_Animacao* a = &m->animacoes[k];
        a->tipo = Sint8(r[0]);
        a->atraso = r[1];
        a->contador = r[2];
        a->sentido = r[3];
        Uint32 campos[3] = {Le32(r + 4, c.le), Le32(r + 8, c.le), Le32(r + 12, c.le)};
        Sint32* destinos[3] = {&a->atual, &a->inicio, &a->fim};
        for (int i = 0; i < 3; ++i)
            *destinos[i] = c.tipo == 0 ? IndiceDeDeslocamento(campos[i], t.tamanho)
                                       : Sint32(campos[i]);
        registros = size_t(k);
        if (a->tipo == -1)
            break;
    }
    size_t valores = (t.tamanho - 16 * registros) / 4;
    if (valores > size_t(T2D2M_MAX_QUADROS))
        valores = T2D2M_MAX_QUADROS;
    for (size_t i = 0; i < valores; ++i) {
        Sint32 v = Sint32(Le32(t.dados + 4 * i, c.le));
        m->quadros[i] = c.tipo == 0 ? v / c.estrutura : v;
    }
}

/* The colour of pixel i of one block graphic, as bytes R, G, B, A (A 0 = transparent). */
void PixelRGBA(const unsigned char* g, size_t i, const Cabecalho& c, Trecho paleta,
               unsigned char* rgba)
{
    unsigned r = 0, gr = 0, b = 0;
    bool transparente = false;
    switch (c.profundidade) {
    case 8: {
        unsigned indice = g[i];
        if (3 * size_t(indice) + 2 < paleta.tamanho) {
            r = paleta.dados[3 * indice];
            gr = paleta.dados[3 * indice + 1];
            b = paleta.dados[3 * indice + 2];
        }
        transparente = indice == c.chave8;
        break;
    }
    case 15:
    case 16: {
        /* The editor stores these pixels high byte first in every file. */
        unsigned v = unsigned(g[2 * i]) << 8 | g[2 * i + 1];
        bool cinco = c.profundidade == 15;
        unsigned chave = cinco ? (c.chaveR >> 3) << 10 | (c.chaveG >> 3) << 5 | c.chaveB >> 3
                               : (c.chaveR >> 3) << 11 | (c.chaveG >> 2) << 5 | c.chaveB >> 3;
        transparente = v == chave;
        r = cinco ? (v >> 10 & 31) * 255 / 31 : (v >> 11 & 31) * 255 / 31;
        gr = cinco ? (v >> 5 & 31) * 255 / 31 : (v >> 5 & 63) * 255 / 63;
        b = (v & 31) * 255 / 31;
        break;
    }
    default: {
        size_t bpp = c.profundidade == 24 ? 3 : 4;
        const unsigned char* p = g + bpp * i + (bpp == 4 ? 1 : 0);
        r = p[0];
        gr = p[1];
        b = p[2];
        transparente = r == c.chaveR && gr == c.chaveG && b == c.chaveB;
        break;
    }
    }
    rgba[0] = transparente ? 0 : Uint8(r);
    rgba[1] = transparente ? 0 : Uint8(gr);
    rgba[2] = transparente ? 0 : Uint8(b);
    rgba[3] = transparente ? 0 : 255;
}

/* The map's own block graphics as one picture, frames row by row in a near-square grid (so a
 * texture stays small): frame f shows the graphic that block structure f + 1 of "BKDT" points
 * to, so that block n, drawn as frame n - 1, looks as the editor shows it (its structure 0 is
 * the empty block, which cell value 0 stands for here).
 * Null when the file lacks them, their depth is unknown or the picture would be too large. */
SDL_Surface* MontaGraficos(const Cabecalho& c, const T2D2M_Mapa* m, Trecho estruturas,
                           Trecho graficos, Trecho paleta, int* blocos)
{
    size_t bpp = c.profundidade == 8 ? 1 : c.profundidade == 15 || c.profundidade == 16 ? 2
               : c.profundidade == 24 ? 3 : c.profundidade == 32 ? 4 : 0;
    if (bpp == 0 || !estruturas.dados || !graficos.dados)
        return nullptr;
    size_t pixels = size_t(m->larguraBloco) * size_t(m->alturaBloco);
    size_t tamanhoGrafico = pixels * bpp;
    size_t nGraficos = graficos.tamanho / tamanhoGrafico;
    long nBlocos = long(estruturas.tamanho / size_t(c.estrutura)) - 1;
    if (nGraficos == 0 || nBlocos <= 0 || double(nBlocos) * double(pixels) > MAX_PIXELS_GRAFICOS)
        return nullptr;
    long colunas = long(std::ceil(std::sqrt(double(nBlocos))));
    long linhas = (nBlocos + colunas - 1) / colunas;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, int(colunas * m->larguraBloco),
                                          int(linhas * m->alturaBloco), 32, 0x000000FF,
                                          0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!s)
        return nullptr;
    /* Locked whatever SDL_MUSTLOCK says: where a surface's pixels live elsewhere than its memory
     * (the browser keeps them on a canvas), only the unlock hands them over. */
    if (SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    memset(s->pixels, 0, size_t(s->pitch) * size_t(s->h));
    for (long f = 0; f < nBlocos; ++f) {
        long long v =
            Sint32(Le32(estruturas.dados + size_t(f + 1) * size_t(c.estrutura), c.le));
        long long g = c.tipo == 0 ? v / static_cast<long long>(tamanhoGrafico) : v;
        if (v < 0 || g < 0 || g >= static_cast<long long>(nGraficos))
            continue;
        const unsigned char* origem = graficos.dados + size_t(g) * tamanhoGrafico;
        long x0 = (f % colunas) * m->larguraBloco, y0 = (f / colunas) * m->alturaBloco;
        for (int y = 0; y < m->alturaBloco; ++y) {
            unsigned char* destino = static_cast<unsigned char*>(s->pixels) +
                                     size_t(y0 + y) * size_t(s->pitch) + size_t(x0) * 4;
            for (int x = 0; x < m->larguraBloco; ++x)
                PixelRGBA(origem, size_t(y) * size_t(m->larguraBloco) + size_t(x), c, paleta,
                          destino + 4 * x);
        }
    }
    SDL_UnlockSurface(s);
    *blocos = int(nBlocos);
    return s;
}

} // namespace

bool t2d2m_LeFMP(const unsigned char* buf, size_t tamanho, T2D2M_Mapa* m,
                 T2D2M_Graficos* graficos)
{
    if (graficos) {
        graficos->imagem = nullptr;
        graficos->blocos = 0;
    }
    if (!buf || tamanho < 12 || memcmp(buf, "FORM", 4) != 0 || memcmp(buf + 8, "FMAP", 4) != 0)
        return false;
    size_t declarado = size_t(Le32(buf + 4, false)) + 8;
    if (declarado < 13)
        return false;
    size_t fim = declarado < tamanho ? declarado : tamanho;

    SemAnimacoes(m);
    Cabecalho c = {};
    Trecho estruturas = {nullptr, 0}, imagens = {nullptr, 0}, paleta = {nullptr, 0};
    bool ok = true;
    size_t p = 12;
    while (ok && fim - p >= 8) {
        const unsigned char* tag = buf + p;
        size_t n = Le32(buf + p + 4, false);
        size_t inicio = p + 8;
        /* A chunk that claims more than the file holds is read as far as the file goes. */
        Trecho t = {buf + inicio, n < fim - inicio ? n : fim - inicio};
        if (memcmp(tag, "MPHD", 4) == 0) {
            /* Only the first header counts: a second one would resize the layers read. */
            if (!c.lido && !LeCabecalho(t, &c, m))
                ok = false;
        } else if (!c.lido) {
            /* Chunks before the header cannot be read; they are skipped. */
        } else if (memcmp(tag, "BODY", 4) == 0) {
            ok = LeCamada(t, c, m, 0);
        } else if (memcmp(tag, "LYR", 3) == 0 && tag[3] >= '1' && tag[3] <= '7') {
            ok = LeCamada(t, c, m, tag[3] - '0');
        } else if (memcmp(tag, "ANDT", 4) == 0) {
            LeAnimacoes(t, c, m);
        } else if (memcmp(tag, "BKDT", 4) == 0) {
            estruturas = t;
        } else if (memcmp(tag, "BGFX", 4) == 0) {
            imagens = t;
        } else if (memcmp(tag, "CMAP", 4) == 0) {
            paleta = t;
        }
        if (n > fim - inicio)
            break;
        p = inicio + n;
    }
    if (!ok || !c.lido) {
        t2d2m_LiberaCamadas(m);
        return false;
    }
    if (graficos)
        graficos->imagem = MontaGraficos(c, m, estruturas, imagens, paleta, &graficos->blocos);
    return true;
}
