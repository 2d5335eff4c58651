// The macOS build's sprite functions: the frame size query, drawing centred on a point, and the
// conversion of every decoded picture to RGBA at load, which must keep the file's transparency.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using t2d2test::LePixel;
using t2d2test::Pixel;

class SpritesMacOS : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t2d2test::IniciaEmSilencio()); }
    void TearDown() override { t2d2test::EncerraEmSilencio(); }
    static std::string Dado(const char* nome) { return t2d2test::PastaTestdata() + "/" + nome; }
};

TEST_F(SpritesMacOS, FrameSizeQuery)
{
    unsigned id = T2D2_CarregaSpriteSet(Dado("png/basn6a08.png").c_str(), 16, 8);
    ASSERT_NE(id, 0u);
    struct Caso {
        const char* nome;
        unsigned id;
        bool resultado;
        int largura, altura;
        std::string saida;
    };
    const Caso casos[] = {
        {"loaded set", id, true, 16, 8, ""},
        {"handle 0", 0, false, -1, -1, "Sprite inv\xE1lido - 0.\n"},
        {"free entry", id + 1, false, -1, -1, ""},
        {"handle 1025", 1025, false, -1, -1, ""},
    };
    for (const Caso& c : casos) {
        int l = -1, a = -1;
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        bool r = T2D2_DimensoesSprite(c.id, &l, &a);
        EXPECT_EQ(cap.Termina(), c.saida) << c.nome;
        EXPECT_EQ(r, c.resultado) << c.nome;
        EXPECT_EQ(l, c.largura) << c.nome;
        EXPECT_EQ(a, c.altura) << c.nome;
    }
}

TEST_F(SpritesMacOS, CentredDrawingCoversTheRectangleAroundThePoint)
{
    unsigned id = T2D2_CarregaSpriteSet(Dado("png/basn2c08.png").c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    const Pixel fundo{0, 0, 255, 255};
    struct Caso {
        const char* nome;
        bool efeito;
    };
    for (const Caso& c : {Caso{"plain", false}, Caso{"with effect", true}}) {
        T2D2_TrocaCorLimpezaTela(0, 0, 255);
        T2D2_LimpaTela();
        bool r = c.efeito ? T2D2_DesenhaSpriteCentroEfeito(id, 0, 100.0, 50.0, 41, 21, 255, 255, 255, 255)
                          : T2D2_DesenhaSpriteCentro(id, 0, 100.0, 50.0, 41, 21);
        ASSERT_TRUE(r) << c.nome;
        // The rectangle from (80, 40) to (121, 61): its pixels 80..120 by 40..60.
        for (auto [x, y] : {std::pair{80, 40}, {120, 40}, {80, 60}, {120, 60}, {100, 50}})
            EXPECT_FALSE(LePixel(x, y) == fundo) << c.nome << " inside at " << x << "," << y;
        for (auto [x, y] : {std::pair{79, 50}, {121, 50}, {100, 39}, {100, 61}})
            EXPECT_EQ(LePixel(x, y), fundo) << c.nome << " outside at " << x << "," << y;
    }
    EXPECT_FALSE(T2D2_DesenhaSpriteCentro(id, 1, 100.0, 50.0, 41, 21)) << "frame out of range";
    EXPECT_FALSE(T2D2_DesenhaSpriteCentro(0, 0, 100.0, 50.0, 41, 21)) << "handle 0";
}

TEST_F(SpritesMacOS, ConversionKeepsTransparencyAndColours)
{
    struct Caso {
        const char* nome;
        const char* arquivo;
        int x, y;
        bool solido;
    };
    // Pixels known from the files: colour-keyed corners of the tRNS pictures, the alpha 0 corner
    // of an RGBA picture, and a CMYK JPEG whose K must not turn into transparency.
    const Caso casos[] = {
        {"palette with tRNS, transparent corner", "png/tbbn3p08.png", 0, 0, false},
        {"palette with tRNS, solid centre", "png/tbbn3p08.png", 16, 16, true},
        {"RGB with tRNS, transparent corner", "png/tbgn2c16.png", 0, 0, false},
        {"RGB with tRNS, solid centre", "png/tbgn2c16.png", 16, 16, true},
        {"RGBA, transparent corner", "png/basn6a08.png", 0, 0, false},
        {"RGBA, opaque corner", "png/basn6a08.png", 31, 0, true},
        {"CMYK JPEG", "jpeg/pil_pil_sample_cmyk.jpg", 10, 6, true},
        {"grey with tRNS, transparent corner", "png/tbbn0g04.png", 0, 0, false},
    };
    for (const Caso& c : casos) {
        unsigned id = T2D2_CarregaSpriteSet(Dado(c.arquivo).c_str(), 0, 0);
        ASSERT_NE(id, 0u) << c.nome;
        EXPECT_EQ(T2D2_GetBit(sprites[id - 1].bmask[0], c.x, c.y), c.solido) << c.nome;
        T2D2_RemoveSpriteSet(id);
    }
}

}  // namespace
