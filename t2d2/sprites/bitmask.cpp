/*
 * Torvex2D 2 -- bitmasks and collision.
 *
 * One bit per pixel, built once per frame when a sprite set is loaded, so that a collision
 * query touches only memory words: two masks are compared 32 pixels at a time. Depends on the
 * sprite-set table (torvex2d2.cpp) for the frames' masks. Owns nothing global; every mask
 * belongs to the sprite set that holds it.
 */
#include "t2d2/t2d2_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* const MSG_SPRITE_ZERO = "Tentou colidir com um sprite invalido (0)\n";

/* Words needed for one row of largura pixels. */
static int PalavrasPorLinha(int largura)
{
    return largura / 32 + (largura % 32 != 0 ? 1 : 0);
}

T2D2_BitMask* T2D2_CriaBitMask(int largura, int altura)
{
    if (largura < 0 || altura < 0)
        return nullptr;
    T2D2_BitMask* b = static_cast<T2D2_BitMask*>(malloc(sizeof(T2D2_BitMask)));
    if (!b)
        return nullptr;
    b->largura = largura;
    b->altura = altura;
    b->ldwords = PalavrasPorLinha(largura);
    b->mask = nullptr;
    size_t palavras = size_t(b->ldwords) * size_t(altura);
    if (palavras > 0) {
        b->mask = static_cast<Uint32*>(malloc(palavras * sizeof(Uint32)));
        if (!b->mask) {
            free(b);
            return nullptr;
        }
    }
    return b;
}

void T2D2_RemoveBitMask(T2D2_BitMask* bmask)
{
    if (!bmask)
        return;
    free(bmask->mask);
    free(bmask);
}

T2D2_BitMask** T2D2_CriaVetorBitMasks(SDL_Surface* /*imagem*/, int spx, int spy, int limagem,
                                      int aimagem)
{
    if (spx <= 0 || spy <= 0 || limagem < 0 || aimagem < 0)
        return nullptr;
    size_t nummasks = size_t(limagem / spx) * size_t(aimagem / spy);
    /* At least one slot, so that a grid without whole frames still gets a valid vector. */
    T2D2_BitMask** v =
        static_cast<T2D2_BitMask**>(calloc(nummasks > 0 ? nummasks : 1, sizeof(T2D2_BitMask*)));
    if (!v)
        return nullptr;
    for (size_t i = 0; i < nummasks; ++i) {
        v[i] = T2D2_CriaBitMask(spx, spy);
        if (!v[i]) {
            for (size_t j = 0; j < i; ++j)
                T2D2_RemoveBitMask(v[j]);
            free(v);
            return nullptr;
        }
    }
    return v;
}

static bool DentroDaMascara(const T2D2_BitMask* b, int x, int y)
{
    return b && b->mask && x >= 0 && y >= 0 && x < b->largura && y < b->altura;
}

void T2D2_SetBit(T2D2_BitMask* bmask, int x, int y, int val)
{
    if (!DentroDaMascara(bmask, x, y))
        return;
    Uint32& w = bmask->mask[size_t(y) * bmask->ldwords + x / 32];
    Uint32 bit = 0x80000000u >> (x % 32);
    if (val)
        w |= bit;
    else
        w &= ~bit;
}

bool T2D2_GetBit(T2D2_BitMask* bmask, int x, int y)
{
    if (!DentroDaMascara(bmask, x, y))
        return false;
    return (bmask->mask[size_t(y) * bmask->ldwords + x / 32] & (0x80000000u >> (x % 32))) != 0;
}

/* The pixel value at (x, y), reading only the pixel's own bytes. */
static Uint32 LeValor(const SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch +
                     size_t(x) * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 4: return *reinterpret_cast<const Uint32*>(p);
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 1: return *p;
    default:
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
#else
        return (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | Uint32(p[2]);
#endif
    }
}

/* Transparency of one pixel value: opaque magenta, or no alpha. On the library's 32-bit
 * surfaces the alpha is the top byte; narrower surfaces have no such byte, so there only an
 * alpha channel of their own can make a pixel transparent. */
static bool ValorTransparente(const SDL_PixelFormat* f, Uint32 v, Uint32 magenta)
{
    if (v == magenta)
        return true;
    if (f->BytesPerPixel == 4)
        return (v >> 24) == 0;
    if (f->Amask == 0)
        return false;
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, const_cast<SDL_PixelFormat*>(f), &r, &g, &b, &a);
    return a == 0;
}

bool PontoTransparente(SDL_Surface* surface, int x, int y)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return false;
    bool trava = SDL_MUSTLOCK(surface);
    if (trava && SDL_LockSurface(surface) != 0)
        return false;
    bool t = surface->pixels &&
             ValorTransparente(surface->format, LeValor(surface, x, y),
                               SDL_MapRGBA(surface->format, 255, 0, 255, 255));
    if (trava)
        SDL_UnlockSurface(surface);
    return t;
}

/* Fills one frame's mask from a 32-bit surface, a whole word of 32 pixels at a time. */
static void PreencheQuadro32(const SDL_Surface* s, int x0, int y0, T2D2_BitMask* m,
                             Uint32 magenta)
{
    for (int l = 0; l < m->altura; ++l) {
        const Uint32* linha = reinterpret_cast<const Uint32*>(
                                  static_cast<const Uint8*>(s->pixels) + size_t(y0 + l) * s->pitch) +
                              x0;
        Uint32* destino = m->mask + size_t(l) * m->ldwords;
        for (int c0 = 0, w = 0; c0 < m->largura; c0 += 32, ++w) {
            int n = m->largura - c0 < 32 ? m->largura - c0 : 32;
            const Uint32* px = linha + c0;
            Uint32 palavra = 0;
            for (int i = 0; i < n; ++i) {
                Uint32 v = px[i];
                Uint32 solido = Uint32(v != magenta) & Uint32((v >> 24) != 0);
                palavra |= solido << (31 - i);
            }
            destino[w] = palavra;
        }
    }
}

/* Fills one frame's mask pixel by pixel, for the narrower surface formats. */
static void PreencheQuadroGeral(const SDL_Surface* s, int x0, int y0, T2D2_BitMask* m,
                                Uint32 magenta)
{
    for (int l = 0; l < m->altura; ++l)
        for (int c = 0; c < m->largura; ++c)
            T2D2_SetBit(m, c, l,
                        !ValorTransparente(s->format, LeValor(s, x0 + c, y0 + l), magenta));
}

void T2D2_PreencheVetorBitMasks(SDL_Surface* imagem, int spx, int spy, int limagem, int aimagem,
                                T2D2_BitMask** bmask)
{
    if (!imagem || !bmask || spx <= 0 || spy <= 0 || limagem < 0 || aimagem < 0)
        return;
    const int colunas = limagem / spx, linhas = aimagem / spy;
    bool trava = SDL_MUSTLOCK(imagem);
    if (trava && SDL_LockSurface(imagem) != 0)
        return;
    Uint32 magenta = SDL_MapRGBA(imagem->format, 255, 0, 255, 255);
    for (int y = 0; y < linhas; ++y)
        for (int x = 0; x < colunas; ++x) {
            T2D2_BitMask* m = bmask[y * colunas + x];
            if (!m || !m->mask || m->largura != spx || m->altura != spy)
                continue;
            /* A frame that the surface does not fully hold is never read past the pixels;
             * it is left wholly transparent. */
            if (!imagem->pixels || (x + 1) * spx > imagem->w || (y + 1) * spy > imagem->h) {
                memset(m->mask, 0, size_t(m->ldwords) * m->altura * sizeof(Uint32));
                continue;
            }
            if (imagem->format->BytesPerPixel == 4)
                PreencheQuadro32(imagem, x * spx, y * spy, m, magenta);
            else
                PreencheQuadroGeral(imagem, x * spx, y * spy, m, magenta);
        }
    if (trava)
        SDL_UnlockSurface(imagem);
}

/* The 32 pixels starting at bit position p of word w (p in 0..31). The next word is read only
 * when the pixels reach into it. */
static inline Uint32 PalavraAlinhada(const Uint32* w, int p)
{
    return p == 0 ? w[0] : (w[0] << p) | (w[1] >> (32 - p));
}

/* Rows [0, n) of an overlap largura pixels wide, 32 bits at a time, never reading a word the
 * pixels do not reach: the rows at the very end of a mask, where a wider read could leave it. */
static bool SobrepoeLinhasExatas(const Uint32* linhaA, const Uint32* linhaB, size_t lda,
                                 size_t ldb, int n, int bita, int bitb, int largura)
{
    const int quads = largura / 32, resto = largura % 32;
    /* The last, partial word of each row: only its first resto pixels belong to the overlap,
     * and the word after it is read only when those pixels reach into it. */
    const Uint32 corte = resto != 0 ? 0xFFFFFFFFu << (32 - resto) : 0;
    const bool proximaA = 32 - bita < resto, proximaB = 32 - bitb < resto;
    for (int l = 0; l < n; ++l, linhaA += lda, linhaB += ldb) {
        for (int c = 0; c < quads; ++c)
            if (PalavraAlinhada(linhaA + c, bita) & PalavraAlinhada(linhaB + c, bitb))
                return true;
        if (resto != 0) {
            const Uint32* wa = linhaA + quads;
            const Uint32* wb = linhaB + quads;
            Uint32 pa = proximaA ? PalavraAlinhada(wa, bita) : wa[0] << bita;
            Uint32 pb = proximaB ? PalavraAlinhada(wb, bitb) : wb[0] << bitb;
            if (pa & pb & corte)
                return true;
        }
    }
    return false;
}

/* Two stored words as one 64-bit word in the stored order (the first word's pixels in the
 * high half): a little-endian load swaps the halves, and the rotation swaps them back. */
static inline Uint64 Le64(const Uint32* w)
{
    Uint64 v;
    memcpy(&v, w, sizeof v);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    v = (v << 32) | (v >> 32);
#endif
    return v;
}

/* The 64 pixels starting at bit p (0..31) of word w. Desloca false: p is 0, and ordem false
 * leaves the halves swapped as loaded, for a comparison between two such windows. Tres: the
 * pixels reach into a third word, which is then read too; shifting it left by p and taking
 * its high half gives its first p bits without a shift count of 32. */
template <bool Desloca, bool Tres>
static inline Uint64 Janela(const Uint32* w, unsigned p, bool ordem)
{
    if (!Desloca) {
        if (ordem)
            return Le64(w);
        Uint64 v;
        memcpy(&v, w, sizeof v);
        return v;
    }
    if (!Tres)
        return Le64(w) << p;
    return (Le64(w) << p) | ((Uint64(w[2]) << p) >> 32);
}

/* The pixels from bit p of word w up to bit fim (p + the overlap's width, at most 63), as
 * Janela gives them, reading only the words those pixels lie in. */
static inline Uint64 JanelaExata(const Uint32* w, unsigned p, unsigned fim)
{
    Uint64 v = fim > 32 ? Le64(w) : Uint64(w[0]) << 32;
    return v << p;
}

/* The overlap's geometry for the out-of-line parts, packed so that they take their arguments
 * in registers: both start bits and the width. */
static inline Uint64 Empacota(unsigned bita, unsigned bitb, int largura)
{
    return bita | (bitb << 5) | (Uint64(unsigned(largura)) << 10);
}

/* What Empacota packed. */
struct Forma {
    unsigned bita, bitb;
    int largura;
};

static inline Forma Desempacota(Uint64 forma)
{
    return {unsigned(forma & 31), unsigned((forma >> 5) & 31), int(forma >> 10)};
}

/* An overlap 33 to 64 pixels wide, altura rows, two rows per test. Each window reads just the
 * words that hold its row's overlap pixels, so no read leaves a mask. DeslocaA / DeslocaB:
 * whether the overlap starts inside a word of a / of b (at most one does); Tres: whether the
 * shifted one's pixels reach into a third word. */
template <bool DeslocaA, bool DeslocaB, bool Tres>
static inline int SobrepoeEstreito(const Uint32* pa, const Uint32* pb, size_t lda, size_t ldb,
                                   unsigned bita, unsigned bitb, int largura, int altura)
{
    /* When neither window is shifted, both keep their halves swapped as loaded and the cut is
     * swapped instead, once. */
    const bool ordem = DeslocaA || DeslocaB;
    Uint64 corte = ~Uint64(0) << (64 - largura);
    if (!ordem)
        corte = (corte << 32) | (corte >> 32);
    int n = altura;
    for (; n >= 2; n -= 2, pa += 2 * lda, pb += 2 * ldb) {
        Uint64 t = (Janela<DeslocaA, Tres>(pa, bita, ordem) & Janela<DeslocaB, Tres>(pb, bitb, ordem)) |
                   (Janela<DeslocaA, Tres>(pa + lda, bita, ordem) &
                    Janela<DeslocaB, Tres>(pb + ldb, bitb, ordem));
        if (t & corte)
            return -1;
    }
    if (n == 1 &&
        (Janela<DeslocaA, Tres>(pa, bita, ordem) & Janela<DeslocaB, Tres>(pb, bitb, ordem) & corte))
        return -1;
    return 0;
}

/* An overlap at most 32 pixels wide: three-word windows, which may read up to two words past
 * the row's pixels; every row but the last two stays inside both masks that way (the overlap
 * always ends at the bottom of one of them), and those two read only their pixels' words. */
static __attribute__((noinline)) int SobrepoeCurto(const Uint32* pa, const Uint32* pb, size_t lda,
                                                   size_t ldb, Uint64 forma, int altura)
{
    const auto [bita, bitb, largura] = Desempacota(forma);
    const Uint64 corte = ~Uint64(0) << (64 - largura);
    int l = 0;
    for (; l < altura - 2; ++l, pa += lda, pb += ldb)
        if (Janela<true, true>(pa, bita, true) & Janela<true, true>(pb, bitb, true) & corte)
            return -1;
    for (; l < altura; ++l, pa += lda, pb += ldb)
        if (JanelaExata(pa, bita, bita + unsigned(largura)) &
            JanelaExata(pb, bitb, bitb + unsigned(largura)) & corte)
            return -1;
    return 0;
}

/* An overlap wider than 64 pixels: whole 64-pixel windows, then the cut one; each window
 * reads a third word, and the cut one may read up to two words past the row's last pixel, so
 * the last two rows go through the exact loop (the overlap always ends at the bottom of a
 * mask). */
static __attribute__((noinline)) int SobrepoeLargo(const Uint32* pa, const Uint32* pb, size_t lda,
                                                   size_t ldb, Uint64 forma, int altura)
{
    const auto [bita, bitb, largura] = Desempacota(forma);
    const Uint64 corte = ~Uint64(0) << ((64 - largura % 64) % 64);
    const int inteiras = (largura - 1) / 64;
    const int rapidas = altura > 2 ? altura - 2 : 0;
    for (int l = 0; l < rapidas; ++l, pa += lda, pb += ldb) {
        int c = 0;
        for (; c < inteiras; ++c)
            if (Janela<true, true>(pa + 2 * c, bita, true) & Janela<true, true>(pb + 2 * c, bitb, true))
                return -1;
        if (Janela<true, true>(pa + 2 * c, bita, true) & Janela<true, true>(pb + 2 * c, bitb, true) & corte)
            return -1;
    }
    return SobrepoeLinhasExatas(pa, pb, lda, ldb, altura - rapidas, int(bita), int(bitb), largura)
               ? -1
               : 0;
}

int T2D2_SobrepoeBitMasks(T2D2_BitMask* a, T2D2_BitMask* b, int offx, int offy)
{
    if (!a || !b || !a->mask || !b->mask)
        return 0;
    /* The overlap: altura rows of largura pixels, from bit bita of word pa in a and bit bitb
     * of word pb in b. */
    const Uint32* pa = a->mask;
    const Uint32* pb = b->mask;
    const size_t lda = size_t(a->ldwords), ldb = size_t(b->ldwords);
    unsigned bita, bitb;
    int largura, altura;
    if (offx >= 0) {
        largura = a->largura - offx < b->largura ? a->largura - offx : b->largura;
        if (largura <= 0)
            return 0;
        pa += unsigned(offx) / 32;
        bita = unsigned(offx) % 32;
        bitb = 0;
    } else {
        /* Size first: for the most negative offset, negating it would overflow. */
        largura = b->largura + offx;
        if (largura > a->largura)
            largura = a->largura;
        if (largura <= 0)
            return 0;
        pb += unsigned(-offx) / 32;
        bita = 0;
        bitb = unsigned(-offx) % 32;
    }
    if (offy >= 0) {
        altura = a->altura - offy < b->altura ? a->altura - offy : b->altura;
        if (altura <= 0)
            return 0;
        pa += size_t(offy) * lda;
    } else {
        altura = b->altura + offy;
        if (altura > a->altura)
            altura = a->altura;
        if (altura <= 0)
            return 0;
        pb += size_t(-offy) * ldb;
    }
    if (largura > 64)
        return SobrepoeLargo(pa, pb, lda, ldb, Empacota(bita, bitb, largura), altura);
    if (largura <= 32)
        return SobrepoeCurto(pa, pb, lda, ldb, Empacota(bita, bitb, largura), altura);
    /* At most one of the two starts inside a word: the other overlap starts at column 0. */
    if (bita != 0)
        return bita + unsigned(largura) > 64
                   ? SobrepoeEstreito<true, false, true>(pa, pb, lda, ldb, bita, bitb, largura, altura)
                   : SobrepoeEstreito<true, false, false>(pa, pb, lda, ldb, bita, bitb, largura, altura);
    if (bitb != 0)
        return bitb + unsigned(largura) > 64
                   ? SobrepoeEstreito<false, true, true>(pa, pb, lda, ldb, bita, bitb, largura, altura)
                   : SobrepoeEstreito<false, true, false>(pa, pb, lda, ldb, bita, bitb, largura, altura);
    return SobrepoeEstreito<false, false, false>(pa, pb, lda, ldb, bita, bitb, largura, altura);
}

/* The box test on 64-bit coordinates, so that far-apart boxes cannot wrap around into a hit. */
static bool QuadradosSeEncontram(long long x1b, long long y1b, long long l1b, long long a1b,
                                 long long x2b, long long y2b, long long l2b, long long a2b)
{
    long long offx = x2b - x1b, offy = y2b - y1b;
    if (offx >= 0 ? offx > l1b : -offx > l2b)
        return false;
    if (offy >= 0 ? offy > a1b : -offy > a2b)
        return false;
    return true;
}

bool T2D2_ColidiuQuadrados(int x1b, int y1b, int l1b, int a1b, int x2b, int y2b, int l2b,
                           int a2b)
{
    return QuadradosSeEncontram(x1b, y1b, l1b, a1b, x2b, y2b, l2b, a2b);
}

/* The mask of frame indice of a loaded set, or null when the handle or frame is out of range. */
static T2D2_BitMask* MascaraDoQuadro(unsigned id, unsigned indice, T2D2_SpriteSet** set)
{
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s || !s->imagem || !s->bmask || s->matrizX <= 0 || s->matrizY <= 0)
        return nullptr;
    if (indice >= unsigned(s->matrizX) * unsigned(s->matrizY))
        return nullptr;
    *set = s;
    return s->bmask[indice];
}

bool T2D2_ColidiuSprites(unsigned id1, unsigned indice1, int x1, int y1, unsigned id2,
                         unsigned indice2, int x2, int y2)
{
    if (id1 == 0 || id2 == 0) {
        fputs(MSG_SPRITE_ZERO, stdout);
        return false;
    }
    T2D2_SpriteSet *s1 = nullptr, *s2 = nullptr;
    T2D2_BitMask* m1 = MascaraDoQuadro(id1, indice1, &s1);
    T2D2_BitMask* m2 = MascaraDoQuadro(id2, indice2, &s2);
    if (!m1 || !m2)
        return false;
    long long offx = (long long)x2 - x1, offy = (long long)y2 - y1;
    if (offx >= 0 ? offx > s1->spLargura : -offx > s2->spLargura)
        return false;
    if (offy >= 0 ? offy > s1->spAltura : -offy > s2->spAltura)
        return false;
    return T2D2_SobrepoeBitMasks(m1, m2, int(offx), int(offy)) != 0;
}

bool T2D2_ColidiuSprites(unsigned id1, unsigned indice1, int x1, int y1, int x1b, int y1b,
                         int l1b, int a1b, unsigned id2, unsigned indice2, int x2, int y2,
                         int x2b, int y2b, int l2b, int a2b)
{
    if (id1 == 0 || id2 == 0) {
        fputs(MSG_SPRITE_ZERO, stdout);
        return false;
    }
    T2D2_SpriteSet *s1 = nullptr, *s2 = nullptr;
    if (!MascaraDoQuadro(id1, indice1, &s1) || !MascaraDoQuadro(id2, indice2, &s2))
        return false;
    if (!QuadradosSeEncontram((long long)x1 + x1b, (long long)y1 + y1b, l1b, a1b,
                              (long long)x2 + x2b, (long long)y2 + y2b, l2b, a2b))
        return false;
    return T2D2_ColidiuSprites(id1, indice1, x1, y1, id2, indice2, x2, y2);
}
