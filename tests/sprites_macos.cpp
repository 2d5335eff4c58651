// The macOS build's sprite functions: the frame size query, drawing centred on a point, and the
// conversion of every decoded picture to RGBA at load, which must keep the file's transparency.
// The pictures are written by the test: PNG layouts through libpng, a CMYK JPEG through libjpeg.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using t2d2test::LePixel;
using t2d2test::Pixel;

// A PNG as libpng writes it: any colour type and depth, rows already packed, with an optional
// palette and transparency chunk.
struct Png {
    int w, h, profundidade, tipo;
    std::vector<std::vector<png_byte>> linhas;
    std::vector<png_color> paleta;
    std::vector<png_byte> alfaPaleta;  // tRNS of a palette picture
    const png_color_16* corTransparente = nullptr;  // tRNS of a grey or RGB picture
};

bool Grava(const std::string& caminho, const Png& p)
{
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, p.w, p.h, p.profundidade, p.tipo, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!p.paleta.empty())
            png_set_PLTE(png, info, p.paleta.data(), int(p.paleta.size()));
        if (!p.alfaPaleta.empty() || p.corTransparente)
            png_set_tRNS(png, info, p.alfaPaleta.empty() ? nullptr : p.alfaPaleta.data(),
                         int(p.alfaPaleta.size()), p.corTransparente);
        png_write_info(png, info);
        for (const auto& linha : p.linhas)
            png_write_row(png, linha.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0 && ok;
}

// A w x h picture whose rows are made by linha(y).
template <typename F>
Png Figura(int w, int h, int profundidade, int tipo, F linha)
{
    Png p{w, h, profundidade, tipo, {}, {}, {}, nullptr};
    for (int y = 0; y < h; ++y)
        p.linhas.push_back(linha(y));
    return p;
}

// A w x h CMYK JPEG of one colour, the four bytes written as given (an Adobe reader takes them
// as inverted: 0 is full ink).
bool GravaJpegCmyk(const std::string& caminho, int w, int h, const Uint8 cmyk[4])
{
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c;
    jpeg_error_mgr erro;
    c.err = jpeg_std_error(&erro);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> linha(size_t(w) * 4);
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k)
            linha[size_t(x) * 4 + k] = cmyk[k];
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = linha.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return fclose(f) == 0;
}

class SpritesMacOS : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t2d2test::IniciaEmSilencio()); }
    void TearDown() override { t2d2test::EncerraEmSilencio(); }
    // A 32x32 opaque picture with no pure blue in it, RGBA or RGB.
    std::string Opaca(const char* nome, int canais)
    {
        std::string arq = pasta / nome;
        EXPECT_TRUE(t2d2test::GravaFigura(
            arq, 32, 32, [](int x, int y) { return Uint32(x * 8) << 24 | Uint32(y * 8) << 16 | 0x64FFu; },
            canais));
        return arq;
    }
    t2d2test::PastaTemp pasta;
};

TEST_F(SpritesMacOS, FrameSizeQuery)
{
    unsigned id = T2D2_CarregaSpriteSet(Opaca("rgba.png", 4).c_str(), 16, 8);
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
    unsigned id = T2D2_CarregaSpriteSet(Opaca("rgb.png", 3).c_str(), 0, 0);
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
    // Pictures whose transparency lies in different places of the file: a palette with a tRNS
    // alpha per entry, an RGB and a grey tRNS colour key (16-bit keys with equal bytes: the
    // image loader compares a 16-bit key's low byte with the samples' high byte), an alpha
    // channel; and a CMYK JPEG
    // whose K must not turn into transparency. Each is transparent (or, for the JPEG, black) in
    // its top-left quarter and solid elsewhere.
    auto canto = [](int x, int y) { return x < 16 && y < 16; };
    Png paleta = Figura(32, 32, 8, PNG_COLOR_TYPE_PALETTE, [&](int y) {
        std::vector<png_byte> l(32);
        for (int x = 0; x < 32; ++x)
            l[size_t(x)] = canto(x, y) ? 0 : 1;
        return l;
    });
    paleta.paleta = {{10, 20, 30}, {200, 50, 50}};
    paleta.alfaPaleta = {0, 255};
    const png_color_16 chaveRgb{0, 0x1212, 0x5656, 0x9A9A, 0};
    Png rgb16 = Figura(32, 32, 16, PNG_COLOR_TYPE_RGB, [&](int y) {
        std::vector<png_byte> l;
        for (int x = 0; x < 32; ++x)
            for (png_uint_16 v : {canto(x, y) ? chaveRgb.red : png_uint_16(0x8000),
                                  canto(x, y) ? chaveRgb.green : png_uint_16(0x4000),
                                  canto(x, y) ? chaveRgb.blue : png_uint_16(0x2000)}) {
                l.push_back(png_byte(v >> 8));
                l.push_back(png_byte(v & 0xFF));
            }
        return l;
    });
    rgb16.corTransparente = &chaveRgb;
    const png_color_16 chaveCinza{0, 0, 0, 0, 3};
    Png cinza4 = Figura(32, 32, 4, PNG_COLOR_TYPE_GRAY, [&](int y) {
        std::vector<png_byte> l(16);
        for (int x = 0; x < 32; ++x)
            l[size_t(x / 2)] |= png_byte((canto(x, y) ? 3 : 12) << (x % 2 ? 0 : 4));
        return l;
    });
    cinza4.corTransparente = &chaveCinza;
    Png rgba = Figura(32, 32, 8, PNG_COLOR_TYPE_RGB_ALPHA, [&](int y) {
        std::vector<png_byte> l;
        for (int x = 0; x < 32; ++x)
            for (png_byte b : {png_byte(x * 8), png_byte(y * 8), png_byte(90),
                               png_byte(canto(x, y) ? 0 : 255)})
                l.push_back(b);
        return l;
    });
    ASSERT_TRUE(Grava(pasta / "paleta.png", paleta));
    ASSERT_TRUE(Grava(pasta / "rgb16.png", rgb16));
    ASSERT_TRUE(Grava(pasta / "cinza4.png", cinza4));
    ASSERT_TRUE(Grava(pasta / "rgba.png", rgba));
    const Uint8 preto[4] = {0, 0, 0, 0};
    ASSERT_TRUE(GravaJpegCmyk(pasta / "cmyk.jpg", 32, 32, preto));

    struct Caso {
        const char* nome;
        const char* arquivo;
        int x, y;
        bool solido;
    };
    const Caso casos[] = {
        {"palette with tRNS, transparent corner", "paleta.png", 0, 0, false},
        {"palette with tRNS, solid centre", "paleta.png", 16, 16, true},
        {"RGB with tRNS, transparent corner", "rgb16.png", 0, 0, false},
        {"RGB with tRNS, solid centre", "rgb16.png", 16, 16, true},
        {"RGBA, transparent corner", "rgba.png", 0, 0, false},
        {"RGBA, opaque corner", "rgba.png", 31, 0, true},
        {"CMYK JPEG, full black ink", "cmyk.jpg", 10, 6, true},
        {"grey with tRNS, transparent corner", "cinza4.png", 0, 0, false},
        {"grey with tRNS, solid centre", "cinza4.png", 16, 16, true},
    };
    for (const Caso& c : casos) {
        unsigned id = T2D2_CarregaSpriteSet((pasta / c.arquivo).c_str(), 0, 0);
        ASSERT_NE(id, 0u) << c.nome;
        EXPECT_EQ(T2D2_GetBit(sprites[id - 1].bmask[0], c.x, c.y), c.solido) << c.nome;
        T2D2_RemoveSpriteSet(id);
    }
}

}  // namespace
