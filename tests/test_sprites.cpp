// Sprite sets in the OpenGL back-end: sharing by name, the frame grid, texture surfaces,
// transparency, failure messages, removal and shutdown, and drawing checked on read-back pixels.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using t2d2test::EstadoSprite;
using t2d2test::LePixel;
using t2d2test::Pixel;
using t2d2test::TabelaSprites;

// Colours as 0xRRGGBBAA.
constexpr Uint32 VERMELHO = 0xFF0000FFu, VERDE = 0x00FF00FFu, AZUL = 0x0000FFFFu,
                 AMARELO = 0xFFFF00FFu, BRANCO = 0xFFFFFFFFu, MAGENTA = 0xFF00FFFFu;

// Turns 0xRRGGBBAA into an opaque Pixel and drops the alpha byte. For example 0xFF00FF80 gives
// {255,0,255,255}, ready to compare with read-back pixels.
Pixel Cor(Uint32 c)
{
    return Pixel{Uint8(c >> 24), Uint8(c >> 16), Uint8(c >> 8), 255};
}

// One temporary folder serves the whole suite. Each test gets a fresh silent start and a screen
// cleared to black.
class SpritesGL : public ::testing::Test {
protected:
    // Runs once before the suite's first test. pasta_ keeps the folder's path for the static
    // picture helpers.
    static void SetUpTestSuite()
    {
        pastaTemp_ = std::make_unique<t2d2test::PastaTemp>("t2d2-sprites");
        pasta_ = pastaTemp_->Caminho();
    }
    static void TearDownTestSuite()
    {
        // The result is saved so that reset still runs when removal fails; the assertion comes
        // last.
        bool removida = pastaTemp_->Remove();
        pastaTemp_.reset();
        ASSERT_TRUE(removida);
    }
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaEmSilencio());
        // A black clear, so any pixel no draw touched reads as {0,0,0,255}.
        T2D2_TrocaCorLimpezaTela(0, 0, 0);
        T2D2_LimpaTela();
    }
    void TearDown() override { t2d2test::EncerraEmSilencio(); }

    // A PNG of w x h with 4 (RGBA) or 3 (RGB) channels; cor gives 0xRRGGBBAA per pixel.
    static std::string Figura(const std::string& nome, int w, int h,
                              const std::function<Uint32(int, int)>& cor, int canais = 4)
    {
        std::string arq = pasta_ + "/" + nome;
        // EXPECT rather than ASSERT because GoogleTest's ASSERT macros work only in functions that
        // return void.
        EXPECT_TRUE(t2d2test::GravaFigura(arq, w, h, cor, canais)) << arq;
        return arq;
    }
    static std::string Lisa(const std::string& nome, int w, int h, Uint32 cor = BRANCO)
    {
        return Figura(nome, w, h, [cor](int, int) { return cor; });
    }
    // Four quadrants: red, green / blue, yellow.
    static std::string Quadrantes(const std::string& nome, int lado)
    {
        // The quadrant index is (y >= lado/2)*2 + (x >= lado/2). With lado 64, pixel (40,10) gives
        // index 1, green.
        return Figura(nome, lado, lado, [lado](int x, int y) {
            static const Uint32 c[4] = {VERMELHO, VERDE, AZUL, AMARELO};
            return c[(y >= lado / 2) * 2 + (x >= lado / 2)];
        });
    }
    static std::string Jpeg(const std::string& nome, int w, int h, Uint32 cor)
    {
        std::string arq = pasta_ + "/" + nome;
        // Three channels, since JPEG here holds no alpha. Quality 95 keeps the colour close,
        // within the checks' tolerance.
        std::vector<Uint8> px = t2d2test::Pixels(w, h, [cor](int, int) { return cor; }, 3);
        EXPECT_TRUE(t2d2test::GravaJPEG(arq, w, h, px, 95)) << arq;
        return arq;
    }
    // Loads while capturing what the library writes.
    static unsigned Carrega(const std::string& arq, int w, int h, std::string* saida)
    {
        // Only the load is captured, so saida holds what the load alone wrote.
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), w, h);
        *saida = cap.Termina();
        return id;
    }
    // Loads arq expecting a refusal: handle 0 and the table left as it was. Returns what the
    // library wrote.
    static std::string Recusa(const std::string& arq, int w, int h)
    {
        // A refusal must leave the table exactly as this snapshot shows it.
        std::vector<EstadoSprite> antes = TabelaSprites();
        std::string saida;
        EXPECT_EQ(Carrega(arq, w, h, &saida), 0u) << arq;
        EXPECT_TRUE(TabelaSprites() == antes) << arq;
        return saida;
    }
    // Recusa() with the OpenGL texture size limit at limite for that one load.
    static std::string RecusaComLimite(const std::string& arq, GLint limite)
    {
        // The global limit is changed for this one load and restored afterwards, so later tests
        // see the real limit.
        const GLint salvo = maxtexsize;
        maxtexsize = limite;
        std::string saida = Recusa(arq, 0, 0);
        maxtexsize = salvo;
        return saida;
    }

    // The folder of the suite's pictures, and its path.
    static inline std::unique_ptr<t2d2test::PastaTemp> pastaTemp_;
    static inline std::string pasta_;
};

// Compares the colour channels within tol and ignores alpha.
bool Proximo(const Pixel& p, const Pixel& q, int tol = 2)
{
    return abs(p.r - q.r) <= tol && abs(p.g - q.g) <= tol && abs(p.b - q.b) <= tol;
}

TEST_F(SpritesGL, SameNameIsSharedAndCountsUsers)
{
    // Two distinct files. Each test starts with an empty table, so the first load takes handle 1.
    std::string a = Lisa("a.png", 8, 8), b = Lisa("b.png", 8, 8);
    unsigned ida = T2D2_CarregaSpriteSet(a.c_str(), 0, 0);
    ASSERT_EQ(ida, 1u);
    // A second load under the same name returns the same handle, even with another frame size.
    EXPECT_EQ(T2D2_CarregaSpriteSet(a.c_str(), 4, 4), ida) << "second load shares the set";
    EXPECT_EQ(sprites[0].usuarios, 2u);
    EXPECT_EQ(sprites[0].spLargura, 8) << "the first load's frame size stays";
    unsigned idb = T2D2_CarregaSpriteSet(b.c_str(), 0, 0);
    EXPECT_EQ(idb, 2u);
    EXPECT_EQ(T2D2_ProcuraSpriteSet(a.c_str()), ida);

    // Removing one of two users leaves the set drawable.
    T2D2_RemoveSpriteSet(ida);
    EXPECT_EQ(sprites[0].usuarios, 1u);
    EXPECT_TRUE(T2D2_DesenhaSprite(ida, 0, 0, 0)) << "one user left: still drawable";
    // The last removal empties the whole entry: image, name, mask and texture.
    T2D2_RemoveSpriteSet(ida);
    EXPECT_EQ(sprites[0].imagem, nullptr);
    EXPECT_EQ(sprites[0].usuarios, 0u);
    EXPECT_STREQ(sprites[0].apelido, "");
    EXPECT_EQ(sprites[0].bmask, nullptr);
    EXPECT_EQ(sprites[0].textura, 0u);
    EXPECT_FALSE(T2D2_DesenhaSprite(ida, 0, 0, 0));
    EXPECT_EQ(T2D2_ProcuraSpriteSet(a.c_str()), 0u);

    // The first free entry is entry 1 again.
    EXPECT_EQ(T2D2_CarregaSpriteSet(a.c_str(), 0, 0), 1u) << "reloaded into the first free entry";
    EXPECT_EQ(sprites[0].usuarios, 1u);

    // Removing what is not there changes nothing.
    std::vector<EstadoSprite> antes = TabelaSprites();
    // Handle 0, the free entry 3, the out-of-range 1025 and the largest unsigned value.
    for (unsigned id : {0u, 3u, 1025u, 0xFFFFFFFFu})
        T2D2_RemoveSpriteSet(id);
    EXPECT_TRUE(TabelaSprites() == antes);
}

TEST_F(SpritesGL, DotSlashNameIsAnotherSet)
{
    Lisa("ponto.png", 4, 4);
    char antiga[4096];
    ASSERT_NE(getcwd(antiga, sizeof antiga), nullptr);
    // Changes into the picture folder so the relative names resolve to the same file.
    ASSERT_EQ(chdir(pasta_.c_str()), 0);
    // Names are compared as text, so "./ponto.png" gets a second entry with one user of its own.
    unsigned nu = T2D2_CarregaSpriteSet("ponto.png", 0, 0);
    unsigned comPonto = T2D2_CarregaSpriteSet("./ponto.png", 0, 0);
    // The directory is restored before any assertion that could end the test early.
    ASSERT_EQ(chdir(antiga), 0);
    EXPECT_NE(nu, 0u);
    EXPECT_NE(comPonto, 0u);
    EXPECT_NE(nu, comPonto);
    EXPECT_EQ(sprites[nu - 1].usuarios, 1u);
    EXPECT_EQ(sprites[comPonto - 1].usuarios, 1u);
}

TEST_F(SpritesGL, FrameGridIsRefusedOnlyWhenNeitherSideDivides)
{
    std::string i100x64 = Lisa("g100x64.png", 100, 64), i100x60 = Lisa("g100x60.png", 100, 60),
                i90x60 = Lisa("g90x60.png", 90, 60);
    // The expected refusal text, built from the path and the requested frame size.
    auto recusa = [](const std::string& arq, int w, int h) {
        return "A imagem " + arq + " n\xE3o pode ser usada como fonte de sprites de tamanho " +
               std::to_string(w) + "x" + std::to_string(h) + "\n.";
    };
    struct Caso {
        const char* nome;
        std::string arq;
        int w, h;
        bool aceita;
        int matrizX, matrizY, spL, spA;
        std::string mensagem;
    };
    const Caso casos[] = {
        {"100x64 by 30x32: height divides", i100x64, 30, 32, true, 3, 2, 30, 32, ""},
        {"100x60 by 30x32: neither divides", i100x60, 30, 32, false, 0, 0, 0, 0, recusa(i100x60, 30, 32)},
        {"90x60 by 30x32: width divides", i90x60, 30, 32, true, 3, 1, 30, 32, ""},
        {"width 0: one frame", i100x60, 0, 32, true, 1, 1, 100, 60, ""},
        {"height 0: one frame", i100x60, 30, 0, true, 1, 1, 100, 60, ""},
        {"negative width", i100x64, -30, 32, false, 0, 0, 0, 0, recusa(i100x64, -30, 32)},
        {"negative height", i100x64, 50, -32, false, 0, 0, 0, 0, recusa(i100x64, 50, -32)},
    };
    for (const Caso& c : casos) {
        std::vector<EstadoSprite> antes = TabelaSprites();
        std::string saida;
        unsigned id = Carrega(c.arq, c.w, c.h, &saida);
        EXPECT_EQ(saida, c.mensagem) << c.nome;
        if (!c.aceita) {
            EXPECT_EQ(id, 0u) << c.nome;
            EXPECT_TRUE(TabelaSprites() == antes) << c.nome;
            continue;
        }
        ASSERT_NE(id, 0u) << c.nome;
        const T2D2_SpriteSet& s = sprites[id - 1];
        EXPECT_EQ(s.matrizX, c.matrizX) << c.nome;
        EXPECT_EQ(s.matrizY, c.matrizY) << c.nome;
        EXPECT_EQ(s.spLargura, c.spL) << c.nome;
        EXPECT_EQ(s.spAltura, c.spA) << c.nome;
        // Each frame has its own mask, as wide as a frame.
        for (int i = 0; i < c.matrizX * c.matrizY; ++i) {
            ASSERT_NE(s.bmask[i], nullptr) << c.nome;
            EXPECT_EQ(s.bmask[i]->largura, c.spL) << c.nome;
        }
        // The last frame, count - 1, draws. An index equal to the count is refused.
        EXPECT_TRUE(T2D2_DesenhaSprite(id, unsigned(c.matrizX * c.matrizY - 1), 0, 0)) << c.nome;
        EXPECT_FALSE(T2D2_DesenhaSprite(id, unsigned(c.matrizX * c.matrizY), 0, 0)) << c.nome;
        T2D2_RemoveSpriteSet(id);
    }
}

TEST_F(SpritesGL, TextureSurfaceIsSquarePowerOfTwo)
{
    struct Caso {
        const char* nome;
        std::string arq;
        int w, h, lado;
    };
    // The texture side is the smallest power of two that holds the larger side: 200x100 gives 256,
    // 512x256 gives 512, 3x2 gives 4.
    const Caso casos[] = {
        {"256x256 RGBA used unchanged", Lisa("t256.png", 256, 256, VERDE), 256, 256, 256},
        {"200x100 into 256x256", Lisa("t200x100.png", 200, 100, VERDE), 200, 100, 256},
        {"24-bit 256x256 JPEG copied", Jpeg("t256.jpg", 256, 256, VERDE), 256, 256, 256},
        {"24-bit 256x256 PNG copied", Figura("t256rgb.png", 256, 256, [](int, int) { return VERDE; }, 3),
         256, 256, 256},
        {"512x256 into 512x512", Lisa("t512x256.png", 512, 256, VERDE), 512, 256, 512},
        {"2048x2048 copied, above the unchanged sizes", Lisa("t2048.png", 2048, 2048, VERDE), 2048,
         2048, 2048},
        {"3x2 into the smallest, 4x4", Lisa("t3x2.png", 3, 2, VERDE), 3, 2, 4},
        {"8x8 RGBA, below the unchanged sizes", Lisa("t8.png", 8, 8, VERDE), 8, 8, 8},
    };
    for (const Caso& c : casos) {
        unsigned id = T2D2_CarregaSpriteSet(c.arq.c_str(), 0, 0);
        ASSERT_NE(id, 0u) << c.nome;
        const T2D2_SpriteSet& s = sprites[id - 1];
        EXPECT_EQ(s.largura, c.w) << c.nome;
        EXPECT_EQ(s.altura, c.h) << c.nome;
        EXPECT_EQ(s.larguraTextura, c.lado) << c.nome;
        EXPECT_EQ(s.alturaTextura, c.lado) << c.nome;
        ASSERT_EQ(s.imagem->w, c.lado) << c.nome;
        ASSERT_EQ(s.imagem->h, c.lado) << c.nome;
        EXPECT_EQ(s.imagem->format->BytesPerPixel, 4) << c.nome;
        // The texture surface uses the library's global channel masks.
        EXPECT_EQ(s.imagem->format->Rmask, rmask) << c.nome;
        EXPECT_EQ(s.imagem->format->Amask, amask) << c.nome;
        EXPECT_TRUE(s.texturaLigada) << c.nome;
        EXPECT_NE(s.textura, 0u) << c.nome;
        // Picture pixels keep their colour (JPEG within its loss), the rest is transparent black.
        const Uint8* px = static_cast<const Uint8*>(s.imagem->pixels);
        // dentro is the picture's last pixel, at (w-1, h-1), found through the surface pitch.
        const Uint8* dentro = px + size_t(c.h - 1) * s.imagem->pitch + size_t(c.w - 1) * 4;
        // Green within a sum of 12 over the three channels, which allows for JPEG loss.
        EXPECT_LE(abs(dentro[1] - 255) + dentro[0] + dentro[2], 12) << c.nome;
        EXPECT_EQ(dentro[3], 255) << c.nome;
        if (c.w < c.lado) {
            // The first pixel right of the picture in row 0 must be zero in all four bytes.
            const Uint8* fora = px + size_t(c.w) * 4;
            EXPECT_EQ(fora[0] | fora[1] | fora[2] | fora[3], 0) << c.nome;
        }
        // And the texture shows it.
        T2D2_LimpaTela();
        ASSERT_TRUE(T2D2_DesenhaSprite(id, 0, 0, 0)) << c.nome;
        // The read point is clamped to 1023x767, so the 2048 case reads a pixel that is on screen.
        EXPECT_TRUE(Proximo(LePixel(std::min(c.w, 1024) - 1, std::min(c.h, 768) - 1), Cor(VERDE), 6))
            << c.nome << " drew " << LePixel(c.w - 1, c.h - 1);
        T2D2_RemoveSpriteSet(id);
    }
}

TEST_F(SpritesGL, PictureAboveTheTextureLimitIsRefused)
{
    // 300 pixels wide, past a 256 limit.
    std::string arq = Lisa("grande.png", 300, 20);
    // A limit of 256, as on an implementation with small textures.
    EXPECT_EQ(RecusaComLimite(arq, 256),
              "A imagem excede o limite de 256x256 para uma textura OpenGL no sistema.\n");
}

TEST_F(SpritesGL, TextureSurfaceThatCannotBeMadeIsReported)
{
    // 9000 pixels wide: within the limit, but SDL here refuses to create its 16384x16384
    // texture surface (it makes no surface 16384 pixels wide).
    std::string arq = Lisa("estreita.png", 9000, 1);
    // The limit is raised so the size check passes and only the surface creation can fail.
    std::string saida = RecusaComLimite(arq, 1 << 20);
    // SDL_GetError is read after the load, so it holds the error the load saw.
    EXPECT_EQ(saida, "N\xE3o conseguiu criar a imagem tempor\xE1ria ao carregar o sprite set. Arquivo: " +
                         arq + ". Erro: " + SDL_GetError() + ".\n");
}

TEST_F(SpritesGL, FullTableRefusesTheNextNameSilently)
{
    std::vector<std::string> nomes;
    // One more file than the table has entries.
    for (int i = 0; i <= T2D2_MAX_SPRITESETS; ++i)
        nomes.push_back(Lisa("cheia" + std::to_string(i) + ".png", 1, 1));
    for (int i = 0; i < T2D2_MAX_SPRITESETS; ++i)
        ASSERT_EQ(T2D2_CarregaSpriteSet(nomes[i].c_str(), 0, 0), unsigned(i + 1)) << nomes[i];
    // The extra name is refused without output, and the table stays as it was.
    EXPECT_EQ(Recusa(nomes.back(), 0, 0), "");
    // A name already in the table is still shared.
    EXPECT_EQ(T2D2_CarregaSpriteSet(nomes[5].c_str(), 0, 0), 6u);
}

TEST_F(SpritesGL, NamesThatDoNotFitAreRefused)
{
    Lisa("longo.png", 2, 2);
    // Same file, path padded with "./" to the wanted length.
    auto caminho = [&](size_t tamanho, const char* fim) {
        std::string base = pasta_ + "/";
        std::string resto = std::string(fim);
        std::string s = base;
        while (s.size() + resto.size() + 2 <= tamanho)
            s += "./";
        if (s.size() + resto.size() < tamanho)
            s += "/";
        return s + resto;
    };
    // 2047 bytes is the longest name accepted; 2048 and 2049 are refused.
    std::string cabe = caminho(2047, "longo.png");
    std::string longo1 = caminho(2048, "longo.png"), longo2 = caminho(2049, "longo.png");
    ASSERT_EQ(cabe.size(), 2047u);
    ASSERT_EQ(longo1.size(), 2048u);
    ASSERT_EQ(longo2.size(), 2049u);
    auto mensagem = [](size_t n) {
        return "A fun\xE7\xE3o T2D2_CarregaSPriteset recusou um nome de arquivo de " +
               std::to_string(n) + " bytes. O limite \xE9 de 2047 bytes.\n";
    };

    std::string saida;
    unsigned id = Carrega(cabe, 0, 0, &saida);
    EXPECT_NE(id, 0u) << saida;
    EXPECT_EQ(T2D2_ProcuraSpriteSet(cabe.c_str()), id);
    for (const std::string& n : {longo1, longo2})
        EXPECT_EQ(Recusa(n, 0, 0), mensagem(n.size())) << n.size();
    // A 5000-byte name gets the same message with its own length.
    EXPECT_EQ(Carrega(std::string(5000, 'a'), 0, 0, &saida), 0u);
    EXPECT_EQ(saida, mensagem(5000));
}

TEST_F(SpritesGL, UnreadableFilesGiveTheLoadFailureMessage)
{
    std::string lixo = pasta_ + "/lixo.png";
    // A file whose content is not any picture format.
    FILE* f = fopen(lixo.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("isto nao e uma imagem", f);
    fclose(f);
    // The empty name also names every free entry: it must not hand one out.
    const std::string casos[] = {pasta_ + "/nao-existe.png", lixo, pasta_, ""};
    for (const std::string& arq : casos) {
        std::string saida = Recusa(arq, 0, 0);
        // The message carries the path and SDL's error text.
        EXPECT_EQ(saida, "A fun\xE7\xE3o T2D2_CarregaSPriteset falhou ao carregar o arquivo " + arq +
                             ". Erro: " + SDL_GetError() + ".\n");
    }
    std::string saida;
    t2d2test::CapturaSaida cap;
    cap.Comeca();
    // A null name has its own message, and the call returns 0.
    EXPECT_EQ(T2D2_CarregaSpriteSet(nullptr, 0, 0), 0u);
    EXPECT_EQ(cap.Termina(), "A fun\xE7\xE3o T2D2_CarregaSPriteset recebeu um nome de arquivo nulo.\n");
}

TEST_F(SpritesGL, OpaqueMagentaBecomesTransparentAndNotSolid)
{
    struct Caso {
        const char* nome;
        Uint32 cor;
        bool transparente;
    };
    // Only exact opaque magenta and alpha 0 count as transparent. One step off in either red or
    // blue, or magenta at alpha 128, stays visible.
    const Caso casos[] = {
        {"opaque magenta", MAGENTA, true},
        {"(255, 0, 254)", 0xFF00FEFFu, false},
        {"(254, 0, 255)", 0xFE00FFFFu, false},
        {"magenta at alpha 128", 0xFF00FF80u, false},
        {"alpha 0", 0x10203000u, true},
    };
    const int n = int(sizeof casos / sizeof casos[0]);
    // One pixel per case along row 0, in case order.
    std::string arq = Figura("magenta.png", n, 1, [&](int x, int) { return casos[x].cor; });
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    const T2D2_SpriteSet& s = sprites[id - 1];
    // A blue background, so transparent pixels read back as blue.
    T2D2_TrocaCorLimpezaTela(0, 0, 255);
    T2D2_LimpaTela();
    ASSERT_TRUE(T2D2_DesenhaSprite(id, 0, 10, 10));
    const Uint8* px = static_cast<const Uint8*>(s.imagem->pixels);
    for (int i = 0; i < n; ++i) {
        const Caso& c = casos[i];
        // Row 0 of the texture surface, so pixel i starts at byte i*4 with no pitch involved.
        const Uint8* p = px + i * 4;
        EXPECT_EQ(T2D2_GetBit(s.bmask[0], i, 0), !c.transparente) << c.nome;
        // The mask and PontoTransparente must agree for each pixel.
        EXPECT_EQ(PontoTransparente(s.imagem, i, 0), c.transparente) << c.nome;
        // Keyed-out magenta is stored as all-zero bytes.
        if (c.transparente && c.cor == MAGENTA) {
            EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << c.nome << ": transparent black";
        }
        Pixel visto = LePixel(10 + i, 10);
        // Opaque pixels show their own colour. Magenta at alpha 128 over blue blends to about
        // (128,0,255).
        if (c.transparente)
            EXPECT_EQ(visto, Cor(AZUL)) << c.nome;
        else if ((c.cor & 0xFF) == 255)
            EXPECT_EQ(visto, Cor(c.cor)) << c.nome;
        else
            EXPECT_TRUE(Proximo(visto, Pixel{128, 0, 255, 255})) << c.nome << " " << visto;
    }
}

// A 16-bit picture's channels are widened as SDL 2 widens them, with either SDL: SDL 1.2 alone
// shifts them, so that its full channels read 248 or 252 and its magenta stays opaque.
TEST_F(SpritesGL, SixteenBitPicturesWidenToFullChannelsAndLoseTheirMagenta)
{
    struct Caso {
        const char* nome;
        Uint16 r5, g6, b5;
        Uint32 textura;  // RGBA as read from the texture surface
    };
    const Caso casos[] = {
        {"magenta", 31, 0, 31, 0x00000000u},
        {"white", 31, 63, 31, 0xFFFFFFFFu},
        {"green", 0, 63, 0, 0x00FF00FFu},
        {"middle", 16, 32, 16, 0x838183FFu},  // 16 * 255 / 31, 32 * 255 / 63
    };
    const int n = int(sizeof casos / sizeof casos[0]);
    std::vector<Uint16> pixels;
    for (const Caso& c : casos)
        pixels.push_back(Uint16(c.r5 << 11 | c.g6 << 5 | c.b5));
    std::string arq = pasta_ + "/rgb565.bmp";
    ASSERT_TRUE(t2d2test::GravaBMP565(arq, n, 1, pixels));

    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    const T2D2_SpriteSet& s = sprites[id - 1];
    ASSERT_TRUE(T2D2_DesenhaSprite(id, 0, 10, 10));  // the first draw makes the texture surface
    const Uint8* px = static_cast<const Uint8*>(s.imagem->pixels);
    for (int i = 0; i < n; ++i) {
        const Caso& c = casos[i];
        const Uint8* p = px + i * 4;
        // The four texture bytes are read in memory order as R, G, B, A and joined into
        // 0xRRGGBBAA.
        Uint32 visto = Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3];
        EXPECT_EQ(visto, c.textura) << c.nome;
        // The mask is solid wherever the texture pixel is not all zero, which means every pixel
        // except magenta.
        EXPECT_EQ(T2D2_GetBit(s.bmask[0], i, 0), c.textura != 0) << c.nome;
    }
    T2D2_RemoveSpriteSet(id);
}

TEST_F(SpritesGL, FramesAreCutRowByRowFromTheTextureGrid)
{
    // A 64x64 four-quadrant picture cut into 32x32 frames makes a 2x2 grid.
    unsigned id = T2D2_CarregaSpriteSet(Quadrantes("grade.png", 64).c_str(), 32, 32);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(sprites[id - 1].matrizX, 2);
    const Uint32 esperado[4] = {VERMELHO, VERDE, AZUL, AMARELO};
    for (unsigned q = 0; q < 4; ++q) {
        // Frames are drawn 40 pixels apart, so neighbouring 32-wide frames never touch.
        int x = 100 + 40 * int(q);
        ASSERT_TRUE(T2D2_DesenhaSprite(id, q, x, 100)) << q;
        // Every pixel of the drawn frame, corners included, is the quadrant's colour.
        for (int dy : {0, 15, 31})
            for (int dx : {0, 16, 31})
                EXPECT_EQ(LePixel(x + dx, 100 + dy), Cor(esperado[q]))
                    << "frame " << q << " pixel " << dx << "," << dy;
        // (x+32, 100) and (x, 132) lie just past the frame's right and bottom edges.
        EXPECT_EQ(LePixel(x + 32, 100), Cor(0x000000FFu)) << "frame " << q << " is 32 wide";
        EXPECT_EQ(LePixel(x, 132), Cor(0x000000FFu)) << "frame " << q << " is 32 high";
    }

    // One 200x100 frame of a 256x256 texture: left half red, right half blue, on a 200x100 quad.
    unsigned larga = T2D2_CarregaSpriteSet(
        Figura("larga.png", 200, 100, [](int x, int) { return x < 100 ? VERMELHO : AZUL; }).c_str(),
        0, 0);
    ASSERT_NE(larga, 0u);
    T2D2_LimpaTela();
    ASSERT_TRUE(T2D2_DesenhaSprite(larga, 0, 10, 300));
    // Drawn at (10,300): x 10..108 is the red half, 111..209 the blue half, and 210 and row 400
    // lie outside the 200x100 quad.
    EXPECT_EQ(LePixel(10, 300), Cor(VERMELHO));
    EXPECT_EQ(LePixel(108, 399), Cor(VERMELHO));
    EXPECT_EQ(LePixel(111, 300), Cor(AZUL));
    EXPECT_EQ(LePixel(209, 399), Cor(AZUL));
    EXPECT_EQ(LePixel(210, 300), Cor(0x000000FFu));
    EXPECT_EQ(LePixel(10, 400), Cor(0x000000FFu));
}

TEST_F(SpritesGL, EffectDrawsOntoAnyQuadrilateralWithColourAndOpacity)
{
    unsigned id = T2D2_CarregaSpriteSet(Quadrantes("efeito.png", 64).c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    unsigned branco = T2D2_CarregaSpriteSet(Lisa("branco.png", 16, 16).c_str(), 0, 0);
    ASSERT_NE(branco, 0u);
    // Every case clears to this blue before drawing.
    const Uint32 fundo = 0x0000FFFFu;
    struct Ponto {
        int x, y;
        Uint32 cor;
    };
    struct Caso {
        const char* nome;
        unsigned id;
        int x[4], y[4];
        Uint8 r, g, b, a;
        std::vector<Ponto> pontos;
        int tolerancia;
    };
    // The corners go in picture order: top-left, top-right, bottom-right, bottom-left. Trading the
    // second and fourth corners transposes the picture, and trading left for right mirrors it.
    const Caso casos[] = {
        {"full-screen stretch", id, {0, 1024, 1024, 0}, {0, 0, 768, 768}, 255, 255, 255, 255,
         {{100, 100, VERMELHO}, {900, 100, VERDE}, {100, 700, AZUL}, {900, 700, AMARELO}}, 0},
        {"transposed", id, {0, 0, 1024, 1024}, {0, 768, 768, 0}, 255, 255, 255, 255,
         {{100, 100, VERMELHO}, {900, 100, AZUL}, {100, 700, VERDE}, {900, 700, AMARELO}}, 0},
        {"mirrored", id, {1024, 0, 0, 1024}, {0, 0, 768, 768}, 255, 255, 255, 255,
         {{100, 100, VERDE}, {900, 100, VERMELHO}}, 0},
        {"opacity 0", id, {0, 1024, 1024, 0}, {0, 0, 768, 768}, 255, 255, 255, 0,
         {{100, 100, fundo}, {900, 700, fundo}}, 0},
        {"opacity 128 over blue", branco, {0, 64, 64, 0}, {0, 0, 64, 64}, 255, 255, 255, 128,
         {{10, 10, 0x8080FFFFu}, {100, 100, fundo}}, 2},
        {"red only of white", branco, {0, 64, 64, 0}, {0, 0, 64, 64}, 255, 0, 0, 255,
         {{10, 10, VERMELHO}, {50, 50, VERMELHO}, {64, 64, fundo}}, 0},
    };
    for (const Caso& c : casos) {
        T2D2_TrocaCorLimpezaTela(0, 0, 255);
        T2D2_LimpaTela();
        int x[4], y[4];
        std::copy(c.x, c.x + 4, x);
        std::copy(c.y, c.y + 4, y);
        ASSERT_TRUE(T2D2_DesenhaSpriteEfeito(c.id, 0, x, y, c.r, c.g, c.b, c.a)) << c.nome;
        for (const Ponto& p : c.pontos)
            EXPECT_TRUE(Proximo(LePixel(p.x, p.y), Cor(p.cor), c.tolerancia))
                << c.nome << " at " << p.x << "," << p.y << ": " << LePixel(p.x, p.y)
                << " expected " << Cor(p.cor);
    }
}

TEST_F(SpritesGL, RefusedDrawsDrawNothingAndSayNothing)
{
    unsigned id = T2D2_CarregaSpriteSet(Quadrantes("recusa.png", 64).c_str(), 32, 32);
    ASSERT_NE(id, 0u);
    int x[4] = {0, 1024, 1024, 0}, y[4] = {0, 0, 768, 768};
    struct Caso {
        const char* nome;
        unsigned id, indice;
    };
    // An invalid handle, a free entry and any frame index at or past the count (4 here) are
    // refused without output.
    const Caso casos[] = {
        {"handle 0", 0, 0},         {"handle 1025", 1025, 0},       {"free entry", id + 1, 0},
        {"frame = count", id, 4},   {"huge frame", id, 0xFFFFFFFFu}, {"frame 2^31", id, 0x80000000u},
    };
    for (const Caso& c : casos) {
        T2D2_LimpaTela();
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        EXPECT_FALSE(T2D2_DesenhaSprite(c.id, c.indice, 0, 0)) << c.nome;
        EXPECT_FALSE(T2D2_DesenhaSpriteEfeito(c.id, c.indice, x, y, 255, 255, 255, 255)) << c.nome;
        EXPECT_EQ(cap.Termina(), "") << c.nome;
        // Nothing was drawn, so the screen stays black.
        EXPECT_EQ(LePixel(10, 10), Cor(0x000000FFu)) << c.nome;
    }
    // A null corner array is refused.
    EXPECT_FALSE(T2D2_DesenhaSpriteEfeito(id, 0, nullptr, y, 255, 255, 255, 255));
    // Far off screen, at the ends of the int range: issued, and nothing shows.
    T2D2_LimpaTela();
    // Coordinates at the ends of int are accepted but reach no visible pixel.
    EXPECT_TRUE(T2D2_DesenhaSprite(id, 0, INT_MAX, INT_MAX));
    EXPECT_TRUE(T2D2_DesenhaSprite(id, 0, INT_MIN, INT_MIN));
    EXPECT_EQ(LePixel(0, 0), Cor(0x000000FFu));
    EXPECT_EQ(LePixel(1023, 767), Cor(0x000000FFu));
}

TEST_F(SpritesGL, LoadingAndRemovingBetweenDrawsKeepsTheRightTexture)
{
    unsigned vermelho = T2D2_CarregaSpriteSet(Lisa("c-vermelho.png", 16, 16, VERMELHO).c_str(), 0, 0);
    unsigned verde = T2D2_CarregaSpriteSet(Lisa("c-verde.png", 16, 16, VERDE).c_str(), 0, 0);
    ASSERT_NE(vermelho, 0u);
    ASSERT_NE(verde, 0u);
    T2D2_LimpaTela();
    ASSERT_TRUE(T2D2_DesenhaSprite(vermelho, 0, 0, 0));
    // Loading binds the new texture itself; the next draw must still bind its own.
    unsigned azul = T2D2_CarregaSpriteSet(Lisa("c-azul.png", 16, 16, AZUL).c_str(), 0, 0);
    ASSERT_NE(azul, 0u);
    // Drawing red after blue's load must show red, not the texture that load left bound.
    ASSERT_TRUE(T2D2_DesenhaSprite(vermelho, 0, 20, 0));
    EXPECT_EQ(LePixel(25, 5), Cor(VERMELHO));
    // A removed texture's name can be handed out again to the next load.
    T2D2_RemoveSpriteSet(vermelho);
    unsigned amarelo = T2D2_CarregaSpriteSet(Lisa("c-amarelo.png", 16, 16, AMARELO).c_str(), 0, 0);
    ASSERT_NE(amarelo, 0u);
    ASSERT_TRUE(T2D2_DesenhaSprite(amarelo, 0, 40, 0));
    ASSERT_TRUE(T2D2_DesenhaSprite(verde, 0, 60, 0));
    ASSERT_TRUE(T2D2_DesenhaSprite(azul, 0, 80, 0));
    EXPECT_EQ(LePixel(45, 5), Cor(AMARELO));
    EXPECT_EQ(LePixel(65, 5), Cor(VERDE));
    EXPECT_EQ(LePixel(85, 5), Cor(AZUL));
}

// The OpenGL state calls the cache has let through so far, as one comparable value.
std::vector<unsigned long> ChamadasEstado()
{
    // Counters of OpenGL state calls, returned in the same order as each step's cost vector.
    const T2D2GL_ChamadasEstado& c = t2d2gl_chamadas;
    return {c.blend, c.texturizacao, c.textura, c.modoBlend, c.parametro, c.ambiente};
}

// Wrap and filter are cached with each texture and the rest per frame, so once each set has been
// drawn and the frame has had its first draw, only a change of set costs a call: one texture bind.
TEST_F(SpritesGL, ConsecutiveDrawsOfOneSetCostNoStateCalls)
{
    // 32x16 cut into 16x16 frames gives two frames.
    unsigned vermelho = T2D2_CarregaSpriteSet(Lisa("e-vermelho.png", 32, 16, VERMELHO).c_str(), 16, 16);
    unsigned verde = T2D2_CarregaSpriteSet(Lisa("e-verde.png", 16, 16, VERDE).c_str(), 0, 0);
    ASSERT_NE(vermelho, 0u);
    ASSERT_NE(verde, 0u);
    // An effect quad over x 100..116 at the top of the screen.
    int x[4] = {100, 116, 116, 100}, y[4] = {0, 0, 16, 16};
    struct Passo {
        const char* nome;
        std::function<bool()> desenho;
        // blend, texturing, bind, blend function, parameters, texture environment
        std::vector<unsigned long> custo;
    };
    // Changing the tint to a non-white colour costs one texture environment call, and so does
    // going back to a plain draw. Switching sets costs one texture bind.
    const Passo passos[] = {
        {"same set, same frame", [&] { return T2D2_DesenhaSprite(vermelho, 0, 20, 0); },
         {0, 0, 0, 0, 0, 0}},
        {"same set, other frame", [&] { return T2D2_DesenhaSprite(vermelho, 1, 40, 0); },
         {0, 0, 0, 0, 0, 0}},
        {"same set, effect draw",
         [&] { return T2D2_DesenhaSpriteEfeito(vermelho, 1, x, y, 255, 255, 255, 255); },
         {0, 0, 0, 0, 0, 0}},
        {"same set tinted: the texture modulates the colour",
         [&] { return T2D2_DesenhaSpriteEfeito(vermelho, 1, x, y, 255, 255, 254, 255); },
         {0, 0, 0, 0, 0, 1}},
        {"same set tinted again", [&] { return T2D2_DesenhaSpriteEfeito(vermelho, 1, x, y, 9, 9, 9, 255); },
         {0, 0, 0, 0, 0, 0}},
        {"same set plain: the texture replaces it", [&] { return T2D2_DesenhaSprite(vermelho, 0, 100, 0); },
         {0, 0, 0, 0, 0, 1}},
        {"another set", [&] { return T2D2_DesenhaSprite(verde, 0, 60, 0); }, {0, 0, 1, 0, 0, 0}},
        {"that set again", [&] { return T2D2_DesenhaSprite(verde, 0, 80, 0); }, {0, 0, 0, 0, 0, 0}},
        {"back to the first", [&] { return T2D2_DesenhaSprite(vermelho, 0, 120, 0); },
         {0, 0, 1, 0, 0, 0}},
    };
    T2D2_LimpaTela();
    ASSERT_TRUE(T2D2_DesenhaSprite(verde, 0, 60, 0));  // each set's first draw sets its texture
    ASSERT_TRUE(T2D2_DesenhaSprite(vermelho, 0, 0, 0));  // the frame's first draw sets it all
    for (const Passo& p : passos) {
        // Each step's cost is the difference of the counters around its draw.
        std::vector<unsigned long> antes = ChamadasEstado();
        ASSERT_TRUE(p.desenho()) << p.nome;
        std::vector<unsigned long> custo = ChamadasEstado();
        for (size_t i = 0; i < custo.size(); ++i)
            custo[i] -= antes[i];
        EXPECT_EQ(custo, p.custo) << p.nome;
    }
    // And every one of those draws still shows.
    for (int px : {5, 25, 45, 105, 125})
        EXPECT_EQ(LePixel(px, 5), Cor(VERMELHO)) << "at x " << px;
    for (int px : {65, 85})
        EXPECT_EQ(LePixel(px, 5), Cor(VERDE)) << "at x " << px;
}

// Without a context there is no texture to make; a set loaded anyway would be dropped unfreed
// by the next start.
TEST_F(SpritesGL, LoadWhileStoppedIsRefused)
{
    // The picture is written first, then the library is stopped.
    std::string arq = Lisa("parado.png", 8, 8);
    t2d2test::EncerraEmSilencio();
    std::vector<EstadoSprite> antes = TabelaSprites();
    t2d2test::CapturaSaida cap;
    cap.Comeca();
    // With the library stopped the load returns 0, logs nothing and leaves the table unchanged.
    EXPECT_EQ(T2D2_CarregaSpriteSet(arq.c_str(), 0, 0), 0u);
    EXPECT_EQ(cap.Termina(), "");
    EXPECT_TRUE(TabelaSprites() == antes);
    // After a new start the same file loads.
    ASSERT_TRUE(t2d2test::IniciaEmSilencio());
    EXPECT_NE(T2D2_CarregaSpriteSet(arq.c_str(), 0, 0), 0u) << "started again, it loads";
}

// A TGA file has no signature: only its name says what it is. Both back-ends load it.
TEST(SpritesTGA, PicturesKnownByTheirExtensionLoad)
{
    t2d2test::PastaTemp pasta;
    // 8x4: a red frame and a green one, each with an opaque magenta pixel at its top left.
    std::vector<Uint8> px = t2d2test::Pixels(8, 4, [](int x, int y) -> Uint32 {
        if (x % 4 == 0 && y == 0)
            return MAGENTA;
        return x < 4 ? VERMELHO : VERDE;
    });
    const std::string arq = pasta / "quadros.tga";
    ASSERT_TRUE(t2d2test::GravaTGA(arq, 8, 4, 4, px));
    // The same file is loaded under each back-end in turn.
    for (int tipo : {int(T2D2_DESENHO_OPENGL), int(T2D2_DESENHO_PADRAO)}) {
        ASSERT_TRUE(t2d2test::IniciaEmSilencio(tipo)) << tipo;
        // 8x4 cut into 4x4 frames gives two frames, red then green.
        unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 4, 4);
        EXPECT_NE(id, 0u) << tipo;
        if (id != 0) {
            T2D2_TrocaCorLimpezaTela(0, 0, 255);
            T2D2_LimpaTela();
            // Frame 1 at (10,10): its magenta corner leaves blue at (10,10), and x 14 is one pixel
            // past its width.
            EXPECT_TRUE(T2D2_DesenhaSprite(id, 1, 10, 10)) << tipo;
            EXPECT_EQ(LePixel(11, 11), Cor(VERDE)) << tipo;
            EXPECT_EQ(LePixel(10, 10), Cor(AZUL)) << tipo << ": magenta is transparent";
            EXPECT_EQ(LePixel(14, 11), Cor(AZUL)) << tipo << ": nothing past the frame";
        }
        t2d2test::EncerraEmSilencio();
    }
}

TEST_F(SpritesGL, ShutdownFreesEverySetWhateverItsCount)
{
    std::string arq = Lisa("fim.png", 8, 8);
    unsigned id = 0;
    // Three loads of one name leave one entry with three users.
    for (int i = 0; i < 3; ++i)
        id = T2D2_CarregaSpriteSet(arq.c_str(), 4, 4);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(sprites[id - 1].usuarios, 3u);
    t2d2test::CapturaSaida cap;
    cap.Comeca();
    // The shutdown log is captured and discarded.
    T2D2_Encerra();
    cap.Termina();
    // Shutdown empties the entry completely even though three users remained.
    const T2D2_SpriteSet& s = sprites[id - 1];
    EXPECT_EQ(s.imagem, nullptr);
    EXPECT_EQ(s.usuarios, 0u);
    EXPECT_STREQ(s.apelido, "");
    EXPECT_EQ(s.bmask, nullptr);
    EXPECT_EQ(s.textura, 0u);
    EXPECT_FALSE(s.texturaLigada);
}

}  // namespace
