// Bitmap fonts: glyph measuring, sharing and removal, drawing with the three alignments,
// measuring text, failure messages, and the size limits of each back-end. Every case runs in
// both back-ends: fonts draw through the dispatched sprite operations.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using t2d2test::Hex;
using t2d2test::Pixel;

// Each drawing test clears to AZUL through LimpaAzul and expects inked pixels to read back as
// BRANCO, because Tinta paints glyph ink pure white.
const Pixel AZUL{0, 0, 255, 255};
const Pixel BRANCO{255, 255, 255, 255};

// A font picture of 16 x 16 cells of t pixels: magenta (blank) with white ink put per glyph.
struct FonteImg {
    int t, lado;
    std::vector<Uint8> px;
    // The side defaults to 16 cells of t pixels, so t = 16 gives a 256 x 256 picture. Every pixel
    // starts as opaque magenta, which the loader measures as blank, so a cell no Tinta call
    // touches measures as empty.
    explicit FonteImg(int t_, int lado_ = 0) : t(t_), lado(lado_ ? lado_ : 16 * t_)
    {
        px.resize(size_t(lado) * lado * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 255;
            px[i + 1] = 0;
            px[i + 2] = 255;
            px[i + 3] = 255;
        }
    }
    // Ink in columns x0..x1 (and rows y0..y1) of the cell of character c.
    void Tinta(unsigned char c, int x0, int x1, int y0 = 0, int y1 = -1, Uint8 a = 255)
    {
        // A negative y1 means the full height of the cell, rows 0 to t - 1.
        if (y1 < 0)
            y1 = t - 1;
        // Characters fill the 16 x 16 grid row by row. For example, 'A' (65) with t = 16 sits in
        // column 1, row 4, so its cell starts at pixel (16, 64).
        int cx = (c % 16) * t, cy = (c / 16) * t;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // RGBA bytes, row-major, with a stride of lado pixels.
                Uint8* p = &px[(size_t(cy + y) * lado + cx + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // The alpha is kept separate from the white colour, so a stroke can be white yet
                // count as blank (alpha 0), as glyph 'F' of Fonte16 tests.
                p[3] = a;
            }
    }
    std::string Grava(const std::string& caminho) const
    {
        // Returns the path so a call can go straight into T2D2_CarregaFonte.
        t2d2test::GravaPNG(caminho, lado, lado, 4, px);
        return caminho;
    }
};

// Replaces each '%' and the one character after it with the next value, in order. For example,
// "%ix%i" with {"128", "128"} becomes "128x128". There must be at least as many '%' as values.
std::string Formata(std::string modelo, const std::vector<std::string>& valores)
{
    for (const std::string& v : valores) {
        size_t p = modelo.find('%');
        modelo.replace(p, 2, v);
    }
    return modelo;
}

// The strings are byte-exact Latin-1 and are compared through Hex. The split literals stop a hex
// escape from absorbing the following 'e', which is itself a hex digit.
const char* const MSG_NAO_ABRIU = "N\xE3o conseguir abrir a fonte do arquivo %s.\n";
const char* const MSG_DIMENSOES =
    "As dimens\xF5" "es da fonte s\xE3o inv\xE1lidas. utilize um arquivo de %ix%i pixels, com as "
    "fontes numa matriz 16x16.\n";
const char* const MSG_SEM_DIMENSOES =
    "Falhou ao procurar as dimens\xF5" "es do texto %s com a fonte %s.\n";

// Loads a font while capturing what the library writes into *saida.
unsigned CarregaFonte(const std::string& arquivo, int dimensao, std::string* saida)
{
    // Comeca must come before the load and Termina after it. Termina returns only what the library
    // wrote in between.
    t2d2test::CapturaSaida cap;
    cap.Comeca();
    unsigned h = T2D2_CarregaFonte(arquivo.c_str(), dimensao);
    *saida = cap.Termina();
    return h;
}

// Each test runs once per back-end. SetUp starts a 640 x 480 library in that back-end, and
// TearDown shuts it down, so every test starts with empty font and sprite tables.
class Fontes : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        bool gl = GetParam() == T2D2_DESENHO_OPENGL;
        ASSERT_TRUE(gl ? t2d2test::IniciaGL(640, 480) : t2d2test::IniciaSoftware(640, 480));
    }
    void TearDown() override { t2d2test::Encerra(); }
    bool OpenGL() const { return GetParam() == T2D2_DESENHO_OPENGL; }
    // The colour must be set before the clear, because the clear paints the current clear colour.
    void LimpaAzul()
    {
        T2D2_TrocaCorLimpezaTela(0, 0, 255);
        T2D2_LimpaTela();
    }

    // The 16-pixel fixture font of the measuring and drawing cases.
    unsigned Fonte16()
    {
        // The expected offsets and widths in GlyphsAreMeasuredByTheirInk and the pixel positions
        // in the drawing tests all follow from these strokes.
        FonteImg f(16);
        f.Tinta('A', 3, 12);
        f.Tinta('B', 2, 15);
        f.Tinta('C', 1, 14);
        f.Tinta('D', 2, 4);
        f.Tinta('D', 7, 9);
        f.Tinta(' ', 0, 15);
        // Column 5 has alpha 0, so it counts as blank. Column 6 (alpha 1) is the first ink, and
        // 'F' then measures from offset 6.
        f.Tinta('F', 5, 5, 0, 15, 0);  // alpha 0: blank
        f.Tinta('F', 6, 8, 0, 15, 1);  // alpha 1: ink
        f.Tinta('G', 4, 4, 15, 15);
        f.Tinta('H', 0, 13);
        f.Tinta(0xFF, 5, 6);
        return T2D2_CarregaFonte(f.Grava(pasta / "f16.png").c_str(), 16);
    }
    t2d2test::PastaTemp pasta;
};

// ---- Measuring -------------------------------------------------------------------------

TEST_P(Fontes, GlyphsAreMeasuredByTheirInk)
{
    // The widths below come out as first blank column after the ink + spacing - offset, capped at
    // t - offset. Spacing is 1, 2 and 3 for cells of 16, 32 and 64. For example, 64-pixel 'B'
    // gives 62 + 3 - 0 = 65, capped to 64.
    FonteImg f32(32);
    f32.Tinta('A', 10, 29);
    f32.Tinta('B', 10, 28);
    f32.Tinta('C', 0, 5);
    FonteImg f64(64);
    f64.Tinta('A', 0, 9);
    f64.Tinta('B', 0, 61);
    unsigned h16 = Fonte16();
    unsigned h32 = T2D2_CarregaFonte(f32.Grava(pasta / "f32.png").c_str(), 32);
    unsigned h64 = T2D2_CarregaFonte(f64.Grava(pasta / "f64.png").c_str(), 64);
    ASSERT_NE(h16, 0u);
    ASSERT_NE(h32, 0u);
    ASSERT_NE(h64, 0u);
    struct Caso {
        const char* nome;
        unsigned fonte;
        unsigned char c;
        int deslocamento, largura;
    } casos[] = {
        {"16: ink 3..12, blank 13: 13 + 1 - 3", h16, 'A', 3, 11},
        {"16: ink to the last column", h16, 'B', 2, 14},
        {"16: ink to the last but one", h16, 'C', 1, 15},
        {"16: two strokes, measured to the gap", h16, 'D', 2, 4},
        {"16: blank cell is a full cell", h16, 'E', 0, 16},
        {"16: space is half a cell despite its ink", h16, ' ', 0, 8},
        {"16: alpha 0 is blank, alpha 1 is ink", h16, 'F', 6, 4},
        {"16: one pixel at the bottom counts", h16, 'G', 4, 2},
        {"16: code above 127", h16, 0xFF, 5, 3},
        {"32: first blank at 30 caps at the cell", h32, 'A', 10, 22},
        {"32: first blank at 29 gives 31 - first", h32, 'B', 10, 21},
        {"32: spacing 2", h32, 'C', 0, 8},
        {"32: space", h32, ' ', 0, 16},
        {"64: spacing 3", h64, 'A', 0, 13},
        {"64: spacing capped at the cell", h64, 'B', 0, 64},
    };
    for (const Caso& c : casos) {
        // Handles are 1-based indices into the fontes table, and 0 means failure.
        const T2D2_Fonte& f = fontes[c.fonte - 1];
        EXPECT_EQ(f.deslocamentos[c.c], c.deslocamento) << c.nome;
        EXPECT_EQ(f.larguras[c.c], c.largura) << c.nome;
    }
    EXPECT_EQ(fontes[h32 - 1].tamanhoFonte, 32);
}

TEST_P(Fontes, TextIsMeasuredWithNullPointersAllowed)
{
    unsigned h = Fonte16();
    ASSERT_NE(h, 0u);
    struct Caso {
        const char* nome;
        unsigned fonte;
        const char* texto;
        bool querLargura, querAltura;
        bool resultado;
        // Width is the sum of the glyph widths and height is the cell size. For example, "AB" is
        // 11 + 14 = 25 and " E" is 8 + 16 = 24. The -7 sentinel shows that a null pointer was left
        // unwritten and that a refused call writes nothing.
        int largura, altura;  // -7: left untouched
    } casos[] = {
        {"two glyphs", h, "AB", true, true, true, 25, 16},
        {"space and blank", h, " E", true, true, true, 24, 16},
        {"empty text", h, "", true, true, true, 0, 16},
        {"width only", h, "AB", true, false, true, 25, -7},
        {"height only", h, "AB", false, true, true, -7, 16},
        {"neither", h, "AB", false, false, true, -7, -7},
        {"handle 0", 0, "AB", true, true, false, -7, -7},
        {"handle 65", 65, "AB", true, true, false, -7, -7},
        {"free entry", 9, "AB", true, true, false, -7, -7},
        {"null text", h, nullptr, true, true, false, -7, -7},
    };
    for (const Caso& c : casos) {
        int l = -7, a = -7;
        bool r = T2D2_DimensoesTexto(c.fonte, c.texto, c.querLargura ? &l : nullptr,
                                     c.querAltura ? &a : nullptr);
        EXPECT_EQ(r, c.resultado) << c.nome;
        EXPECT_EQ(l, c.largura) << c.nome;
        EXPECT_EQ(a, c.altura) << c.nome;
    }
}

// ---- Drawing ---------------------------------------------------------------------------

TEST_P(Fontes, TextIsDrawnProportionallyFromItsPen)
{
    unsigned h = Fonte16();
    ASSERT_NE(h, 0u);
    LimpaAzul();
    // Each glyph is drawn from its ink offset, not from its cell start. 'A' takes pen 50 to 60
    // (ink 50 to 59, blank spacing at 60), and 'B' inks 61 to 74. The rows run from 100 to 115.
    ASSERT_TRUE(T2D2_DesenhaTexto(h, 50, 100, "AB", T2D2_ESQUERDA_ALINHADO));
    struct Caso {
        int x, y;
        Pixel esperado;
    } casos[] = {
        {49, 100, AZUL},   {50, 100, BRANCO}, {59, 100, BRANCO}, {60, 100, AZUL},
        {61, 100, BRANCO}, {74, 100, BRANCO}, {75, 100, AZUL},   {50, 115, BRANCO},
        {50, 116, AZUL},   {50, 99, AZUL},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(t2d2test::LePixel(c.x, c.y), c.esperado) << "at " << c.x << "," << c.y;
}

TEST_P(Fontes, AlignmentsPlaceTheFirstGlyph)
{
    unsigned h = Fonte16();
    ASSERT_NE(h, 0u);
    // "H" is 15 pixels wide with its ink from the cell's first column.
    struct Caso {
        const char* nome;
        unsigned alinhamento;
        // 'H' is 15 wide (ink 0 to 13, blank at 14, plus spacing 1). Centred gives 100 - 15 / 2 =
        // 93, right-aligned gives 100 - 15 = 85, and the ink spans inicio to inicio + 13.
        int inicio;
    } casos[] = {
        {"centred at 100", T2D2_CENTRALIZADO, 93},
        {"ending at 100", T2D2_DIREITA_ALINHADO, 85},
        {"starting at 100", T2D2_ESQUERDA_ALINHADO, 100},
        {"any other value starts", 77, 100},
    };
    for (const Caso& c : casos) {
        LimpaAzul();
        EXPECT_TRUE(T2D2_DesenhaTexto(h, 100, 200, "H", c.alinhamento)) << c.nome;
        EXPECT_EQ(t2d2test::LePixel(c.inicio - 1, 205), AZUL) << c.nome;
        EXPECT_EQ(t2d2test::LePixel(c.inicio, 205), BRANCO) << c.nome;
        EXPECT_EQ(t2d2test::LePixel(c.inicio + 13, 205), BRANCO) << c.nome;
        EXPECT_EQ(t2d2test::LePixel(c.inicio + 14, 205), AZUL) << c.nome;
    }
}

TEST_P(Fontes, RefusedDrawsAndEmptyText)
{
    unsigned h = Fonte16();
    ASSERT_NE(h, 0u);
    struct Caso {
        const char* nome;
        unsigned fonte;
        const char* texto;
        bool resultado;
        // Only a free entry inside the table prints a message, and it names the font as empty
        // because free entries hold an empty name. Handles 0 and 65 and a null text fail silently.
        std::string saida;
    } casos[] = {
        {"empty text", h, "", true, ""},
        {"handle 0", 0, "abc", false, ""},
        {"handle 65", 65, "abc", false, ""},
        {"free entry", 5, "abc", false, Formata(MSG_SEM_DIMENSOES, {"abc", ""})},
        {"null text", h, nullptr, false, ""},
    };
    for (const Caso& c : casos) {
        LimpaAzul();
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        bool r = T2D2_DesenhaTexto(c.fonte, 10, 10, c.texto, T2D2_ESQUERDA_ALINHADO);
        std::string saida = cap.Termina();
        EXPECT_EQ(r, c.resultado) << c.nome;
        EXPECT_EQ(Hex(saida), Hex(c.saida)) << c.nome;
        // (15, 15) lies inside the first glyph cell drawn at (10, 10), so blue there shows nothing
        // was drawn.
        EXPECT_EQ(t2d2test::LePixel(15, 15), AZUL) << c.nome;
    }
}

// A pen far out of int range skips its glyphs instead of wrapping them back onto the screen.
TEST_P(Fontes, PenNearTheEndsOfIntDrawsNothing)
{
    unsigned h = Fonte16();
    ASSERT_NE(h, 0u);
    struct Caso {
        const char* nome;
        int x;
        unsigned alinhamento;
    } casos[] = {
        {"starting near the largest int", INT_MAX - 20, T2D2_ESQUERDA_ALINHADO},
        {"ending near the smallest int", INT_MIN + 20, T2D2_DIREITA_ALINHADO},
        {"centred near the smallest int", INT_MIN + 20, T2D2_CENTRALIZADO},
    };
    for (const Caso& c : casos) {
        LimpaAzul();
        // Eight 'H' glyphs span 120 pixels, so the pen arithmetic runs past the end of int in each
        // case. The draw still reports success.
        EXPECT_TRUE(T2D2_DesenhaTexto(h, c.x, 0, "HHHHHHHH", c.alinhamento)) << c.nome;
        std::vector<Uint8> q = t2d2test::LeQuadro();
        int branco = 0;
        // LeQuadro returns 3 bytes per pixel, and any pure white pixel means a glyph landed on
        // screen.
        for (size_t i = 0; i + 2 < q.size(); i += 3)
            branco += q[i] == 255 && q[i + 1] == 255 && q[i + 2] == 255;
        EXPECT_EQ(branco, 0) << c.nome;
    }
}

TEST(FontesSemBiblioteca, LoadingNeedsAStartedLibrary)
{
    t2d2test::PastaTemp pasta;
    std::string arq = FonteImg(1).Grava(pasta / "f.png");
    std::string saida;
    // Without a started library the load returns 0 and prints nothing.
    EXPECT_EQ(CarregaFonte(arq, 1, &saida), 0u);
    EXPECT_EQ(saida, "");
}

// ---- Loading, sharing, removal ---------------------------------------------------------

TEST_P(Fontes, SameFileIsSharedAndFreedWithItsLastUser)
{
    FonteImg f(8);
    f.Tinta('A', 0, 3);
    std::string arq = f.Grava(pasta / "f8.png");
    unsigned a = T2D2_CarregaFonte(arq.c_str(), 8);
    // Sharing matches the file name alone. The second load returns the same handle and a second
    // user, and keeps the first size of 8.
    unsigned b = T2D2_CarregaFonte(arq.c_str(), 4);  // the size is not compared
    ASSERT_NE(a, 0u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(T2D2_ProcuraFonte(arq.c_str()), a);
    EXPECT_EQ(fontes[a - 1].usuarios, 2);
    EXPECT_EQ(fontes[a - 1].tamanhoFonte, 8);
    unsigned sprite = fontes[a - 1].idSpriteSet;

    T2D2_RemoveFonte(a);
    // With one user left, the font still draws. Alignment 2 is just another value here.
    EXPECT_TRUE(T2D2_DesenhaTexto(a, 0, 0, "A", 2));
    T2D2_RemoveFonte(a);
    EXPECT_EQ(fontes[a - 1].idSpriteSet, 0u);
    EXPECT_EQ(fontes[a - 1].usuarios, 0);
    EXPECT_EQ(T2D2_ProcuraFonte(arq.c_str()), 0u);
    // The last removal empties the entry and releases the sprite set behind it.
    EXPECT_EQ(sprites[sprite - 1].imagem, nullptr) << "the font's sprite set is released";
    T2D2_RemoveFonte(a);  // a free entry: nothing happens
    T2D2_RemoveFonte(0);
    T2D2_RemoveFonte(65);
    // The freed entry is the lowest free one, so a new load gets the same handle back.
    EXPECT_EQ(T2D2_CarregaFonte(arq.c_str(), 8), a) << "the lowest free entry is reused";
    EXPECT_EQ(T2D2_ProcuraFonte(nullptr), 0u);
    EXPECT_EQ(T2D2_CarregaFonte(nullptr, 8), 0u);
}

TEST_P(Fontes, FailedLoadsSayWhyAndLeaveTheEntryFree)
{
    FonteImg grande(16);
    std::string arq16 = grande.Grava(pasta / "g16.png");
    std::string falta = pasta / "nao-existe.png";
    struct Caso {
        const char* nome;
        std::string arquivo;
        int dimensao;
        // Only the end of the output is compared, so anything printed earlier does not matter. The
        // size in the message is 16 times the requested cell. For example, cells of 8 give 128,
        // which does not match the 256-pixel picture.
        std::string fimSaida;
    } casos[] = {
        {"missing file", falta, 16, Formata(MSG_NAO_ABRIU, {falta})},
        // Free entries hold the empty name: it must not share one of them.
        {"empty name", "", 16, Formata(MSG_NAO_ABRIU, {""})},
        {"cells of 8 in a 256 picture", arq16, 8, Formata(MSG_DIMENSOES, {"128", "128"})},
        {"cells of 32 in a 256 picture", arq16, 32, Formata(MSG_DIMENSOES, {"512", "512"})},
        {"cell size 0", arq16, 0, Formata(MSG_DIMENSOES, {"0", "0"})},
    };
    for (const Caso& c : casos) {
        std::string saida;
        unsigned h = CarregaFonte(c.arquivo, c.dimensao, &saida);
        EXPECT_EQ(h, 0u) << c.nome;
        ASSERT_GE(saida.size(), c.fimSaida.size()) << c.nome;
        EXPECT_EQ(Hex(saida.substr(saida.size() - c.fimSaida.size())), Hex(c.fimSaida)) << c.nome;
        if (!c.arquivo.empty()) {  // the empty name is every free entry's
            EXPECT_EQ(T2D2_ProcuraFonte(c.arquivo.c_str()), 0u) << c.nome;
            // A refused load must not leave the picture loaded as a sprite set.
            EXPECT_EQ(T2D2_ProcuraSpriteSet(c.arquivo.c_str()), 0u) << c.nome << ": sprite set kept";
        }
        // The first table entry stays free after each failure, so no half-built entry remains.
        EXPECT_EQ(fontes[0].idSpriteSet, 0u) << c.nome;
        EXPECT_EQ(fontes[0].usuarios, 0) << c.nome;
    }
}

// A picture already loaded as a sprite set of another frame size cannot serve as a font: its
// frames would not be the glyph cells.
TEST_P(Fontes, PictureSharedWithAnotherFrameSizeIsRefused)
{
    FonteImg f(16);
    std::string arq = f.Grava(pasta / "s.png");
    // Frame size 0, 0 loads the picture as a single frame. The font load then finds this set
    // shared under the same name, and refuses it because its frames are not 16-pixel cells.
    unsigned sprite = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(sprite, 0u);
    std::string saida;
    EXPECT_EQ(CarregaFonte(arq, 16, &saida), 0u);
    EXPECT_EQ(Hex(saida), Hex(Formata(MSG_DIMENSOES, {"256", "256"})));
    // The refusal leaves the existing set's users and image as they were.
    EXPECT_EQ(sprites[sprite - 1].usuarios, 1u);
    EXPECT_NE(sprites[sprite - 1].imagem, nullptr);
}

TEST_P(Fontes, TableHoldsSixtyFourFonts)
{
    std::vector<std::string> nomes;
    for (int i = 0; i < 65; ++i)
        nomes.push_back(FonteImg(1).Grava(pasta / ("t" + std::to_string(i) + ".png")));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(T2D2_CarregaFonte(nomes[i].c_str(), 1), unsigned(i + 1)) << "font " << i;
    std::string saida;
    EXPECT_EQ(CarregaFonte(nomes[64], 1, &saida), 0u);
    EXPECT_EQ(saida, "") << "a full table";
    // Even with the table full, a name already loaded is found and shared, and the load stays
    // silent.
    EXPECT_EQ(CarregaFonte(nomes[3], 1, &saida), 4u) << "a loaded one is still shared";
    EXPECT_EQ(saida, "") << "a loaded one is still shared";
}

TEST_P(Fontes, ShutdownFreesEveryFontWhateverItsUsers)
{
    unsigned h = Fonte16();
    ASSERT_NE(h, 0u);
    // Loading by the entry's own stored name shares it, which raises the users to 2 before
    // shutdown.
    ASSERT_EQ(T2D2_CarregaFonte(fontes[h - 1].apelido, 16), h);
    unsigned sprite = fontes[h - 1].idSpriteSet;
    t2d2test::Encerra();
    // Shutdown clears the entry and its sprite set even with users remaining.
    EXPECT_EQ(fontes[h - 1].idSpriteSet, 0u);
    EXPECT_EQ(fontes[h - 1].usuarios, 0);
    EXPECT_EQ(sprites[sprite - 1].imagem, nullptr);
}

// Under OpenGL the picture becomes a square power-of-two surface, so only cell sides whose
// 16-fold is a power of two load there; the software back-end takes any side.
TEST_P(Fontes, CellSizeLimitsOfTheBackEnd)
{
    struct Caso {
        int t;
        bool software, opengl;
    } casos[] = {
        {1, true, true}, {12, true, false}, {16, true, true}, {24, true, false}, {32, true, true},
    };
    for (const Caso& c : casos) {
        FonteImg f(c.t);
        f.Tinta('A', 0, 0);
        std::string arq = f.Grava(pasta / ("c" + std::to_string(c.t) + ".png"));
        std::string saida;
        unsigned h = CarregaFonte(arq, c.t, &saida);
        bool aceita = OpenGL() ? c.opengl : c.software;
        EXPECT_EQ(h != 0, aceita) << "cell " << c.t;
        if (aceita) {
            EXPECT_EQ(saida, "") << "cell " << c.t;
            // The single ink pixel sits in column 0, so an accepted font measures 'A' at offset 0
            // in either back-end.
            EXPECT_EQ(fontes[h - 1].deslocamentos['A'], 0) << "cell " << c.t;
            T2D2_RemoveFonte(h);
        } else {
            std::string lado = std::to_string(16 * c.t);
            EXPECT_EQ(Hex(saida), Hex(Formata(MSG_DIMENSOES, {lado, lado}))) << "cell " << c.t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Fontes,
                         ::testing::Values(int(T2D2_DESENHO_OPENGL), int(T2D2_DESENHO_PADRAO)),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // The suffixes name the back-end each run used, so a failure shows
                             // which one broke.
                             return std::string(i.param == T2D2_DESENHO_OPENGL ? "OpenGL"
                                                                                : "Software");
                         });

}  // namespace
