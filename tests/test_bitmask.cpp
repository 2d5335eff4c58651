// Bitmasks and collision: bit layout, transparency rule, mask filling, the word-parallel overlap
// test against a plain pixel-by-pixel comparison, and the box and sprite collision queries.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Deleter for the Mascara alias: masks return through T2D2_RemoveBitMask when the unique_ptr
// leaves scope, including when an ASSERT ends a test early.
struct MascaraLivre {
    void operator()(T2D2_BitMask* m) const { T2D2_RemoveBitMask(m); }
};
using Mascara = std::unique_ptr<T2D2_BitMask, MascaraLivre>;

// A mask from rows of '#' (solid) and '.' (transparent).
Mascara DeDesenho(int largura, const std::vector<std::pair<int, int>>& solidos, int altura = 1)
{
    // Every bit is cleared before the listed (x, y) pairs are set, so the test never relies on
    // what a fresh mask holds; the default height of 1 gives a single-row mask.
    Mascara m(T2D2_CriaBitMask(largura, altura));
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            T2D2_SetBit(m.get(), x, y, 0);
    for (auto [x, y] : solidos)
        T2D2_SetBit(m.get(), x, y, 1);
    return m;
}

// The overlap answered pixel by pixel.
bool Referencia(T2D2_BitMask* a, T2D2_BitMask* b, int offx, int offy)
{
    // Walks b's pixels and asks a at the same pixel moved by the offset, so (offx, offy) is b's
    // position inside a; pixels of b that land outside a read false from T2D2_GetBit and count as
    // no hit.
    for (int y = 0; y < b->altura; ++y)
        for (int x = 0; x < b->largura; ++x)
            if (T2D2_GetBit(b, x, y) && T2D2_GetBit(a, x + offx, y + offy))
                return true;
    return false;
}

TEST(BitMask, LayoutPutsTheLeftmostPixelInTheTopBit)
{
    // Each case names a mask size, the expected words per row, one pixel, and the word index and
    // bit value it must set.
    struct Caso {
        const char* nome;
        int largura, altura, ldwords, x, y, palavra;
        Uint32 bit;
    };
    // Worked case: 70 wide needs ceil(70 / 32) = 3 words per row; pixel 69 of row 2 is word 2 * 3
    // + 69 / 32 = 8, and bit 31 - 69 % 32 = 26, i.e. 0x04000000.
    const Caso casos[] = {
        {"1x1 first pixel", 1, 1, 1, 0, 0, 0, 0x80000000u},
        {"32 wide, last pixel", 32, 2, 1, 31, 1, 1, 0x00000001u},
        {"33 wide, pixel 32", 33, 2, 2, 32, 0, 1, 0x80000000u},
        {"64 wide, pixel 33 of row 1", 64, 3, 2, 33, 1, 3, 0x40000000u},
        {"96 wide, pixel 40", 96, 1, 3, 40, 0, 1, 0x00800000u},
        {"70 wide, pixel 69 of row 2", 70, 3, 3, 69, 2, 8, 0x04000000u},
    };
    for (const Caso& c : casos) {
        Mascara m(T2D2_CriaBitMask(c.largura, c.altura));
        ASSERT_TRUE(m) << c.nome;
        EXPECT_EQ(m->ldwords, c.ldwords) << c.nome;
        // All ldwords * altura words are zeroed, so the one bit set next is the only nonzero bit
        // and every other word must read 0.
        std::fill(m->mask, m->mask + size_t(m->ldwords) * m->altura, 0u);
        T2D2_SetBit(m.get(), c.x, c.y, 1);
        for (int i = 0; i < m->ldwords * m->altura; ++i)
            EXPECT_EQ(m->mask[i], i == c.palavra ? c.bit : 0u) << c.nome << " word " << i;
        EXPECT_TRUE(T2D2_GetBit(m.get(), c.x, c.y)) << c.nome;
        // Clearing the pixel must bring its word back to 0, which shows that writing 0 clears
        // exactly that bit.
        T2D2_SetBit(m.get(), c.x, c.y, 0);
        EXPECT_EQ(m->mask[c.palavra], 0u) << c.nome;
    }
}

TEST(BitMask, CoordinatesOutsideChangeNothing)
{
    // A 40-wide mask has 2 words per row, so 2 rows make the 4 words checked below.
    Mascara m(T2D2_CriaBitMask(40, 2));
    std::fill(m->mask, m->mask + 4, 0u);
    // (63, 1) lies in the unused padding bits 40 to 63 of row 1's second word: the word exists,
    // but the pixel is outside and must be refused.
    const int fora[][2] = {{-1, 0}, {0, -1}, {40, 0}, {0, 2}, {63, 1}, {1 << 30, 0}, {0, -1000}};
    for (auto& p : fora) {
        T2D2_SetBit(m.get(), p[0], p[1], 1);
        EXPECT_FALSE(T2D2_GetBit(m.get(), p[0], p[1])) << p[0] << "," << p[1];
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->mask[i], 0u) << "word " << i;
    // A negative width yields no mask, and removing a null mask must simply return.
    EXPECT_EQ(T2D2_CriaBitMask(-1, 4), nullptr);
    T2D2_RemoveBitMask(nullptr);
}

TEST(BitMask, VectorHasOneMaskPerWholeFrame)
{
    struct Caso {
        const char* nome;
        int spx, spy, limagem, aimagem, esperado;
    };
    const Caso casos[] = {
        {"3x2 frames", 30, 32, 100, 64, 6},
        {"single frame", 200, 100, 200, 100, 1},
        {"frame larger than the image", 64, 64, 32, 128, 0},
    };
    for (const Caso& c : casos) {
        // The surface is null here, so only the count and sizes of the masks are checked; the
        // count is (limagem / spx) * (aimagem / spy), e.g. 100 / 30 = 3 by 64 / 32 = 2 gives 6,
        // and a frame larger than the image gives 0 masks but still a vector.
        T2D2_BitMask** v = T2D2_CriaVetorBitMasks(nullptr, c.spx, c.spy, c.limagem, c.aimagem);
        ASSERT_NE(v, nullptr) << c.nome;
        for (int i = 0; i < c.esperado; ++i) {
            ASSERT_NE(v[i], nullptr) << c.nome;
            EXPECT_EQ(v[i]->largura, c.spx) << c.nome;
            EXPECT_EQ(v[i]->altura, c.spy) << c.nome;
            T2D2_RemoveBitMask(v[i]);
        }
        // The masks go through T2D2_RemoveBitMask one by one; the vector itself is released with
        // free.
        free(v);
    }
    // A frame width or height of zero or below yields no vector.
    EXPECT_EQ(T2D2_CriaVetorBitMasks(nullptr, 0, 8, 16, 16), nullptr);
    EXPECT_EQ(T2D2_CriaVetorBitMasks(nullptr, 8, -8, 16, 16), nullptr);
}

// 32-bit surface with red in the lowest byte of each pixel value and alpha in the highest, the
// layout the OpenGL back-end uses.
SDL_Surface* SuperficieRGBA(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                0xFF000000);
}

void Poe(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    // Addresses the pixel through pitch and BytesPerPixel and copies only that many bytes of the
    // mapped value, so one helper writes 16-, 24- and 32-bit surfaces.
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = SDL_MapRGBA(s->format, r, g, b, a);
    memcpy(p, &v, s->format->BytesPerPixel);
}

// The rule: a pixel is transparent only when it is exactly (255, 0, 255) at alpha 255, or when its
// alpha is 0 whatever its colour; half-transparent magenta counts as solid.
TEST(BitMask, TransparencyIsOpaqueMagentaOrZeroAlpha)
{
    struct Caso {
        const char* nome;
        Uint8 r, g, b, a;
        bool transparente;
    };
    const Caso casos[] = {
        {"opaque magenta", 255, 0, 255, 255, true},
        {"near magenta", 255, 0, 254, 255, false},
        {"half transparent magenta", 255, 0, 255, 128, false},
        {"alpha 0", 10, 20, 30, 0, true},
        {"alpha 1", 10, 20, 30, 1, false},
        {"opaque black", 0, 0, 0, 255, false},
    };
    // The OpenGL back-end's RGBA layout and the software back-end's ARGB display layout.
    SDL_Surface* formatos[] = {
        SuperficieRGBA(4, 4),
        SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                             0xFF000000)};
    // Every case is checked in both channel orders, so the rule must read colours through the
    // surface's format and not through fixed byte positions.
    for (SDL_Surface* s : formatos)
        for (const Caso& c : casos) {
            Poe(s, 1, 2, c.r, c.g, c.b, c.a);
            EXPECT_EQ(PontoTransparente(s, 1, 2), c.transparente)
                << c.nome << " Rmask " << std::hex << s->format->Rmask;
        }
    // Coordinates outside the 4x4 surface and a null surface both answer not transparent.
    for (int p : {-1, 4})
        EXPECT_FALSE(PontoTransparente(formatos[0], p, 0)) << p;
    EXPECT_FALSE(PontoTransparente(nullptr, 0, 0));
    for (SDL_Surface* s : formatos)
        SDL_FreeSurface(s);
}

// A surface of random pixels drawn from a small palette that holds every case of the rule.
SDL_Surface* SuperficieAleatoria(std::mt19937& rng, int bpp, int w, int h)
{
    // Depths other than 32 use zero masks, leaving SDL to choose the format; on those surfaces the
    // palette's alpha is dropped, so the rule's answer for a colour can depend on the format.
    SDL_Surface* s = bpp == 32 ? SuperficieRGBA(w, h)
                               : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, 0, 0, 0, 0);
    const Uint8 cores[][4] = {{255, 0, 255, 255}, {255, 0, 254, 255}, {0, 0, 0, 0},
                              {9, 9, 9, 1},       {200, 10, 10, 255}, {255, 0, 255, 0}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Uniform pick among the six palette entries, which include exact magenta, near
            // magenta, alpha 0, alpha 1, opaque red and magenta at alpha 0.
            const Uint8* c = cores[rng() % 6];
            Poe(s, x, y, c[0], c[1], c[2], c[3]);
        }
    return s;
}

TEST(BitMask, FillingMatchesThePixelRuleForEveryFrame)
{
    std::mt19937 rng(7);
    struct Caso {
        const char* nome;
        int bpp, w, h, spx, spy;
    };
    const Caso casos[] = {
        {"32-bit 2x2 grid of 32x16", 32, 64, 32, 32, 16},
        {"32-bit frames 37 wide", 32, 111, 20, 37, 10},
        {"32-bit frames 70 wide, extra columns", 32, 150, 9, 70, 3},
        {"32-bit one frame 1x1", 32, 1, 1, 1, 1},
        {"24-bit frames 33 wide", 24, 99, 8, 33, 4},
        {"16-bit one frame", 16, 45, 7, 45, 7},
    };
    // The expected bits come from PontoTransparente on the same surface, not from the palette,
    // because the formats without alpha change which colours count as transparent.
    for (const Caso& c : casos) {
        SDL_Surface* s = SuperficieAleatoria(rng, c.bpp, c.w, c.h);
        // Creating the vector and filling it are two separate calls: creation sizes the masks, and
        // filling reads the surface's pixels into them.
        T2D2_BitMask** v = T2D2_CriaVetorBitMasks(s, c.spx, c.spy, c.w, c.h);
        ASSERT_NE(v, nullptr) << c.nome;
        T2D2_PreencheVetorBitMasks(s, c.spx, c.spy, c.w, c.h, v);
        // Integer division drops partial frames: 150 / 70 = 2 columns leaves the last 10 pixel
        // columns unused, and frames are numbered row by row as fy * colunas + fx.
        int colunas = c.w / c.spx, linhas = c.h / c.spy;
        for (int fy = 0; fy < linhas; ++fy)
            for (int fx = 0; fx < colunas; ++fx)
                for (int l = 0; l < c.spy; ++l)
                    for (int k = 0; k < c.spx; ++k)
                        ASSERT_EQ(T2D2_GetBit(v[fy * colunas + fx], k, l),
                                  !PontoTransparente(s, fx * c.spx + k, fy * c.spy + l))
                            << c.nome << " frame " << fy * colunas + fx << " pixel " << k << ","
                            << l;
        for (int i = 0; i < colunas * linhas; ++i)
            T2D2_RemoveBitMask(v[i]);
        free(v);
        SDL_FreeSurface(s);
    }
}

// A hit must come back as exactly -1 and a miss as 0; the reference answer only separates zero
// from nonzero.
TEST(BitMask, OverlapCases)
{
    struct Caso {
        const char* nome;
        int la, aa;
        std::vector<std::pair<int, int>> sa;
        int lb, ab;
        std::vector<std::pair<int, int>> sb;
        int offx, offy;
        int esperado;
    };
    // Worked cases: with b shifted 20, b's pixel 44 lands on a's pixel 64, a hit, but misses a's
    // pixel 60; with offsets (-39, 2), b's (39, 0) lands on a's (0, 2).
    const Caso casos[] = {
        {"one-pixel frames, same place", 1, 1, {{0, 0}}, 1, 1, {{0, 0}}, 0, 0, -1},
        {"one-pixel frames, one apart", 1, 1, {{0, 0}}, 1, 1, {{0, 0}}, 1, 0, 0},
        {"one-pixel frames, one apart left", 1, 1, {{0, 0}}, 1, 1, {{0, 0}}, -1, 0, 0},
        {"96 wide, column 40 both", 96, 1, {{40, 0}}, 96, 1, {{40, 0}}, 0, 0, -1},
        {"64 wide, a at 32, b at 0 shifted 5", 64, 1, {{32, 0}}, 64, 1, {{0, 0}}, 5, 0, 0},
        {"70 vs 64, a at 60, b at 44 shifted 20", 70, 1, {{60, 0}}, 64, 1, {{44, 0}}, 20, 0, 0},
        {"70 vs 64, a at 64, b at 44 shifted 20", 70, 1, {{64, 0}}, 64, 1, {{44, 0}}, 20, 0, -1},
        {"negative offsets 40x3", 40, 3, {{0, 2}}, 40, 3, {{39, 0}}, -39, 2, -1},
        // The overlap's last pixel is the first of a third word, on the odd last row.
        {"60 wide b at 5: last pixel in a's third word", 96, 3, {{64, 2}}, 60, 3, {{59, 2}}, 5, 0, -1},
        {"60 wide a, b from 5: last pixel in b's third word", 60, 3, {{59, 2}}, 96, 3, {{64, 2}}, -5, 0, -1},
        {"b entirely right of a", 10, 1, {{9, 0}}, 10, 1, {{0, 0}}, 10, 0, 0},
        {"b entirely below a", 10, 2, {{0, 1}}, 10, 1, {{0, 0}}, 0, 2, 0},
        {"b entirely above a", 10, 2, {{0, 0}}, 10, 2, {{0, 1}}, 0, -2, 0},
        {"solid but disjoint bits in a word", 32, 1, {{0, 0}, {2, 0}}, 32, 1, {{1, 0}, {3, 0}}, 0, 0, 0},
        {"most negative x offset", 4, 1, {{0, 0}}, 4, 1, {{0, 0}}, INT_MIN, 0, 0},
        {"most negative y offset", 4, 1, {{0, 0}}, 4, 1, {{0, 0}}, 0, INT_MIN, 0},
        {"largest offsets", 4, 1, {{0, 0}}, 4, 1, {{0, 0}}, INT_MAX, INT_MAX, 0},
    };
    // Each case also checks the reference against the expected answer, so a wrong expectation
    // cannot pass unnoticed.
    for (const Caso& c : casos) {
        Mascara a = DeDesenho(c.la, c.sa, c.aa), b = DeDesenho(c.lb, c.sb, c.ab);
        EXPECT_EQ(T2D2_SobrepoeBitMasks(a.get(), b.get(), c.offx, c.offy), c.esperado) << c.nome;
        EXPECT_EQ(c.esperado != 0, Referencia(a.get(), b.get(), c.offx, c.offy))
            << c.nome << " (reference disagrees with the expectation)";
    }
}

// Random masks whose unused bits past each row's width are set, so that reading them would
// show up as false hits.
Mascara MascaraAleatoria(std::mt19937& rng, int largura, int altura, unsigned densidade)
{
    // Every word starts as all ones, and T2D2_SetBit then writes only in-range pixels, so the
    // padding bits past each row's width stay set.
    Mascara m(T2D2_CriaBitMask(largura, altura));
    std::fill(m->mask, m->mask + size_t(m->ldwords) * altura, 0xFFFFFFFFu);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            T2D2_SetBit(m.get(), x, y, rng() % 1000 < densidade);
    return m;
}

TEST(BitMask, WordParallelTestEqualsPixelComparison)
{
    std::mt19937 rng(12345);
    const int larguras[] = {1, 5, 31, 32, 33, 63, 64, 65, 96, 100, 128, 161};
    int colisoes = 0, total = 0;
    for (int rodada = 0; rodada < 4000; ++rodada) {
        // The widths sit on both sides of multiples of 32, so rows end inside words, exactly at
        // word ends and one pixel past them.
        int la = larguras[rng() % 12], lb = larguras[rng() % 12];
        int aa = 1 + rng() % 12, ab = 1 + rng() % 12;
        // Sparse masks, so that both answers are common.
        unsigned densidade = 5 + rng() % 120;
        Mascara a = MascaraAleatoria(rng, la, aa, densidade);
        Mascara b = MascaraAleatoria(rng, lb, ab, densidade);
        // offx ranges from -lb - 5 to la + 4, e.g. la = 32, lb = 5 gives -10 to 36, covering b
        // fully left of a, overlapping, and fully right, with a margin; offy likewise spans -ab -
        // 2 to aa + 1.
        int offx = int(rng() % (la + lb + 10)) - lb - 5;
        int offy = int(rng() % (aa + ab + 4)) - ab - 2;
        bool esperado = Referencia(a.get(), b.get(), offx, offy);
        // ASSERT stops at the first disagreement and reports both sizes and the offset, enough to
        // rebuild the case.
        ASSERT_EQ(T2D2_SobrepoeBitMasks(a.get(), b.get(), offx, offy) != 0, esperado)
            << "a " << la << "x" << aa << " b " << lb << "x" << ab << " offset " << offx << ","
            << offy;
        colisoes += esperado;
        ++total;
    }
    // Both outcomes must have been exercised for the comparison to mean anything.
    EXPECT_GT(colisoes, total / 10);
    EXPECT_LT(colisoes, total - total / 10);
}

// Boxes count their far edges: a box at x with width 10 meets one starting at x + 10 but not one
// at x + 11, in every direction.
TEST(BitMask, BoxesMeetWhenTheyTouch)
{
    struct Caso {
        const char* nome;
        int x1, y1, l1, a1, x2, y2, l2, a2;
        bool esperado;
    };
    const Caso casos[] = {
        {"touching on the right", 0, 0, 10, 10, 10, 0, 10, 10, true},
        {"one past the right", 0, 0, 10, 10, 11, 0, 10, 10, false},
        {"touching on the left", 10, 0, 10, 10, 0, 0, 10, 10, true},
        {"one past the left", 11, 0, 10, 10, 0, 0, 10, 10, false},
        {"touching below", 0, 0, 10, 10, 0, 10, 10, 10, true},
        {"one past below", 0, 0, 10, 10, 0, 11, 10, 10, false},
        {"one past above", 0, 11, 10, 10, 0, 0, 10, 10, false},
        {"inside", 0, 0, 100, 100, 40, 40, 5, 5, true},
        {"far apart across the int range", -2000000000, 0, 10, 10, 2000000000, 0, 10, 10, false},
    };
    // The last case puts the boxes 4,000,000,000 apart, a distance that fits in no int, and still
    // expects a miss.
    for (const Caso& c : casos)
        EXPECT_EQ(T2D2_ColidiuQuadrados(c.x1, c.y1, c.l1, c.a1, c.x2, c.y2, c.l2, c.a2), c.esperado)
            << c.nome;
}

// Sprite collision needs loaded sets: pictures are written to a temporary folder.
class ColisaoSprites : public ::testing::Test {
protected:
    // One temporary folder and one started library are shared by every test in the suite, since
    // loading sprite sets needs the library started.
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<t2d2test::PastaTemp>("t2d2-bitmask");
        ASSERT_TRUE(t2d2test::IniciaGL());
    }
    // The library shuts down before the folder goes; the removal result is kept and asserted only
    // after the pointer is reset, so the folder object is released even when removal fails.
    static void TearDownTestSuite()
    {
        t2d2test::Encerra();
        bool removida = pasta_->Remove();
        pasta_.reset();
        ASSERT_TRUE(removida);
    }

    // A picture of w x h, every pixel given by cor(x, y) as RGBA.
    static std::string Figura(const std::string& nome, int w, int h,
                              const std::function<Uint32(int, int)>& cor)
    {
        // EXPECT and not ASSERT, because gtest's ASSERT cannot be used in a function that returns
        // a value.
        std::string arq = *pasta_ / nome;
        EXPECT_TRUE(t2d2test::GravaFigura(arq, w, h, cor));
        return arq;
    }

    // Static inline, so one folder outlives the individual tests and is owned by the suite.
    static inline std::unique_ptr<t2d2test::PastaTemp> pasta_;
};

TEST_F(ColisaoSprites, HandleZeroIsReportedAndRefused)
{
    // A 1x1 opaque white picture loaded with frame size 0, 0 holds a single frame, which the frame
    // 1 case below depends on.
    unsigned id = T2D2_CarregaSpriteSet(
        Figura("ponto.png", 1, 1, [](int, int) { return 0xFFFFFFFFu; }).c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    // Only handle 0 prints this exact line; every other bad handle or frame number must return
    // false and print nothing.
    const std::string linha = "Tentou colidir com um sprite invalido (0)\n";
    struct Caso {
        const char* nome;
        std::function<bool()> chamada;
        std::string saida;
    };
    const Caso casos[] = {
        {"first handle 0", [&] { return T2D2_ColidiuSprites(0, 0, 0, 0, id, 0, 0, 0); }, linha},
        {"second handle 0", [&] { return T2D2_ColidiuSprites(id, 0, 0, 0, 0, 0, 0, 0); }, linha},
        {"box form, handle 0",
         [&] { return T2D2_ColidiuSprites(0, 0, 0, 0, 0, 0, 1, 1, id, 0, 0, 0, 0, 0, 1, 1); },
         linha},
        {"handle 1025", [&] { return T2D2_ColidiuSprites(1025, 0, 0, 0, id, 0, 0, 0); }, ""},
        {"free entry", [&] { return T2D2_ColidiuSprites(id + 1, 0, 0, 0, id, 0, 0, 0); }, ""},
        {"frame 1 of a one-frame set", [&] { return T2D2_ColidiuSprites(id, 1, 0, 0, id, 0, 0, 0); }, ""},
        {"huge frame number", [&] { return T2D2_ColidiuSprites(id, 0, 0, 0, id, 0xFFFFFFFFu, 0, 0); }, ""},
        {"box form, frame out of range",
         [&] { return T2D2_ColidiuSprites(id, 0, 0, 0, 0, 0, 1, 1, id, 7, 0, 0, 0, 0, 1, 1); }, ""},
    };
    for (const Caso& c : casos) {
        // Output is captured between Comeca and Termina and compared exactly, so an extra or
        // missing line fails the case.
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        bool r = c.chamada();
        EXPECT_FALSE(r) << c.nome;
        EXPECT_EQ(cap.Termina(), c.saida) << c.nome;
    }
    T2D2_RemoveSpriteSet(id);
}

TEST_F(ColisaoSprites, FramesCollideOnlyThroughSolidPixels)
{
    // 16x16 frames: a solid 4x4 square in the middle, magenta around it in frame 0 and fully
    // transparent pixels around it in frame 1.
    std::string arq = Figura("quadrado.png", 32, 16, [](int x, int y) -> Uint32 {
        // Taking x modulo 16 puts the same 4x4 square at columns and rows 6 to 9 of each frame's
        // own coordinates.
        int cx = x % 16;
        bool dentro = cx >= 6 && cx < 10 && y >= 6 && y < 10;
        if (dentro)
            return 0x208040FFu;
        // As RGBA values, 0xFF00FFFF is opaque magenta and 0x12345600 has alpha 0, the two
        // transparent kinds of the rule.
        return x < 16 ? 0xFF00FFFFu : 0x12345600u;
    });
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 16, 16);
    ASSERT_NE(id, 0u);
    unsigned ponto = T2D2_CarregaSpriteSet(
        Figura("ponto1.png", 1, 1, [](int, int) { return 0x000000FFu; }).c_str(), 0, 0);
    ASSERT_NE(ponto, 0u);
    struct Caso {
        const char* nome;
        unsigned quadro;
        int px, py;
        bool esperado;
    };
    // With the frame at (100, 100) the square covers 106 to 109 in both axes, so the point hits at
    // 106 and 109 and misses at 105 and 110.
    const Caso casos[] = {
        {"magenta border, top-left corner", 0, 100, 100, false},
        {"magenta border, next to the square", 0, 105, 107, false},
        {"square's first pixel", 0, 106, 106, true},
        {"square's last pixel", 0, 109, 109, true},
        {"just past the square", 0, 110, 109, false},
        {"transparent border", 1, 100, 100, false},
        {"transparent border next to the square", 1, 107, 110, false},
        {"square of frame 1", 1, 108, 108, true},
        {"outside the frame", 0, 120, 100, false},
        {"left of the frame", 0, 99, 106, false},
    };
    for (const Caso& c : casos) {
        // Each case is also checked with the two sprites swapped, and both orders must agree.
        EXPECT_EQ(T2D2_ColidiuSprites(id, c.quadro, 100, 100, ponto, 0, c.px, c.py), c.esperado)
            << c.nome;
        EXPECT_EQ(T2D2_ColidiuSprites(ponto, 0, c.px, c.py, id, c.quadro, 100, 100), c.esperado)
            << c.nome << " (swapped)";
    }
    // Positions at the ends of the int range neither wrap into a hit nor misbehave.
    EXPECT_FALSE(T2D2_ColidiuSprites(id, 0, INT_MIN, INT_MIN, ponto, 0, INT_MAX, INT_MAX));
    // Positions at opposite ends of the int range put the sprites about 4,294,967,295 apart, a
    // distance that must not wrap into a hit.
    EXPECT_FALSE(T2D2_ColidiuSprites(id, 0, INT_MAX, 0, ponto, 0, INT_MIN, 0));
    // The 16-argument form adds, per sprite, a box given by an offset and a size inside its frame.
    EXPECT_FALSE(T2D2_ColidiuSprites(id, 0, INT_MAX, INT_MAX, 0, 0, 16, 16, ponto, 0, INT_MIN,
                                     INT_MIN, INT_MAX, INT_MAX, 1, 1));
    // The boxes filter; the pixels still decide.
    EXPECT_FALSE(T2D2_ColidiuSprites(id, 0, 100, 100, 0, 0, 4, 4, ponto, 0, 106, 106, 0, 0, 1, 1))
        << "boxes apart";
    // Moving the box to offset (6, 6) reaches (106, 106), where the boxes meet and the pixel is
    // solid.
    EXPECT_TRUE(T2D2_ColidiuSprites(id, 0, 100, 100, 6, 6, 4, 4, ponto, 0, 106, 106, 0, 0, 1, 1))
        << "boxes meet on a solid pixel";
    // The boxes meet at (101, 101), but that pixel is magenta, so no hit.
    EXPECT_FALSE(T2D2_ColidiuSprites(id, 0, 100, 100, 0, 0, 16, 16, ponto, 0, 101, 101, 0, 0, 1, 1))
        << "boxes meet on a transparent pixel";
    // The boxes meet around (101, 101), while the only solid overlap, at (106, 106), lies
    // outside both: the boxes only filter, the whole frames' pixels decide.
    EXPECT_TRUE(T2D2_ColidiuSprites(id, 0, 100, 100, 0, 0, 2, 2, ponto, 0, 106, 106, -5, -5, 2, 2))
        << "solid overlap outside both boxes";
    // Both sets are removed here, as the library stays started for the rest of the suite.
    T2D2_RemoveSpriteSet(ponto);
    T2D2_RemoveSpriteSet(id);
}

}  // namespace
