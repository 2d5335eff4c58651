// Drawing tile-map layers (newer library), read back from the screen in both back-ends: the
// columns drawn at a view offset, the map's edges, scroll divisors, animated cells and the maps'
// own block graphics; and the block animations' tick sequences of every kind.
#include "fixtures.h"
#include "harness.h"
#include "mapa_apoio.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace t2d2test;

// Background clear colour: Inicia sets the screen's clear colour from it, and a point expected to
// show block 0 must read back exactly this colour.
const Pixel FUNDO{0, 0, 64, 255};

// Block n of the test picture: a colour of its own.
Pixel CorDoBloco(int n) { return Pixel{Uint8(6 * n), Uint8(250 - 5 * n), 200, 255}; }

// Pairs a label for failure messages with the drawing mode that IniciaEmSilencio receives.
struct Backend {
    const char* nome;
    int desenho;
};
// Each test that walks this list starts, checks and shuts down the library once per entry, so
// every expectation must hold in both back-ends.
const Backend BACKENDS[] = {{"OpenGL", T2D2_DESENHO_OPENGL}, {"software", T2D2_DESENHO_PADRAO}};

class MapaDesenho : public ::testing::Test {
protected:
    // The tests call it at the end of each back-end's pass so that the next Inicia starts from a
    // shut-down library, and gtest calls it once more after the test ends.
    void TearDown() override
    {
        CapturaSaida cap;
        cap.Comeca();
        T2D2M_Encerra();
        cap.Termina();
        EncerraEmSilencio();
    }
    // Starts a back-end and loads a 10 x 4 map of 32-pixel blocks whose cell (c, r) shows block
    // r * 10 + c + 1, with a picture of 40 blocks of their own colours.
    unsigned Inicia(const Backend& b, const MapaTeste* outro = nullptr)
    {
        // Every failure returns 0, the value a failed T2D2M_CarregaMapa gives, so the callers'
        // ASSERT_NE(id, 0) also covers a failed setup.
        if (!IniciaEmSilencio(b.desenho) || !T2D2M_Inicia())
            return 0;
        T2D2_TrocaCorLimpezaTela(FUNDO.r, FUNDO.g, FUNDO.b);
        T2D2_LimpaTela();
        MapaTeste m;
        m.largura = 10;
        m.altura = 4;
        m.larguraBloco = m.alturaBloco = 32;
        m.camadas[0].resize(40);
        // Cell i holds block i + 1, so cell (3, 0) shows block 4 and cell (0, 1) shows block 11.
        for (int i = 0; i < 40; ++i)
            m.camadas[0][size_t(i)] = int16_t(i + 1);
        // The given map replaces everything built above, its size and block size included, while
        // the picture written below stays 320 x 128 in every case.
        if (outro)
            m = *outro;
        // Pixel (x, y) takes the colour of block (y / 32) * 10 + x / 32 + 1, so pixel (40, 70)
        // gets block 22; the colour is packed as RGBA with red in the top byte.
        bool ok = GravaFigura(pasta / "blocos.png", 320, 128, [](int x, int y) {
            Pixel p = CorDoBloco((y / 32) * 10 + x / 32 + 1);
            return Uint32(p.r) << 24 | Uint32(p.g) << 16 | Uint32(p.b) << 8 | 0xFF;
        });
        if (!ok || !GravaBytes(pasta / "mapa.fmp", EscreveFMP(m)))
            return 0;
        return T2D2M_CarregaMapa((pasta / "mapa.fmp").c_str(), (pasta / "blocos.png").c_str());
    }
    // One folder serves both back-ends, and each Inicia overwrites the files of the last one.
    PastaTemp pasta{"t2d2mapades"};
};

struct Ponto {
    int x, y;
    int bloco;  // block expected there, 0 for the background
};

// Pixels outside the 100 x 64 rectangle are checked too: with map x 0, block 4 still reads at x
// 327, so whole blocks are drawn past the rectangle's right edge.
TEST_F(MapaDesenho, ViewOffsetsEdgesAndDivisors)
{
    struct Caso {
        const char* nome;
        int mapaX, mapaY, divisor;
        std::vector<Ponto> pontos;  // the rectangle is at (200, 100), 100 x 64
    };
    // Map x 220 is the last position, since 320 - 100 = 220: 220 = 6 * 32 + 28, so column 6 (block
    // 7) starts 28 pixels left of 200, at 172, and block 10 ends at 299.
    const Caso casos[] = {
        {"map x 0: 4 columns", 0, 0, 1,
         {{200, 100, 1}, {231, 163, 11}, {232, 100, 2}, {296, 110, 4}, {327, 110, 4}, {328, 110, 0},
          {199, 110, 0}}},
        {"map x 8: 5 columns from 8 pixels left", 8, 0, 1,
         {{192, 100, 1}, {191, 100, 0}, {223, 100, 1}, {224, 100, 2}, {320, 100, 5}, {351, 100, 5},
          {352, 100, 0}}},
        {"last view position: nothing past the map's right edge", 220, 0, 1,
         {{172, 100, 7}, {204, 100, 8}, {299, 100, 10}, {300, 100, 0}, {330, 100, 0}}},
        {"one pixel further: nothing drawn", 221, 0, 1, {{200, 100, 0}, {250, 130, 0}, {180, 100, 0}}},
        {"below the map: nothing drawn", 0, 65, 1, {{200, 100, 0}, {250, 130, 0}}},
        {"negative view: nothing drawn", -1, 0, 1, {{200, 100, 0}, {250, 130, 0}}},
        {"divisor 2 at (64, 32) draws from (32, 16)", 64, 32, 2,
         {{200, 100, 2}, {200, 115, 2}, {200, 116, 12}, {231, 100, 2}, {232, 100, 3}}},
        {"divisor 0 stays at the map's top left", 64, 32, 0, {{200, 100, 1}, {232, 132, 12}}},
    };
    for (const Backend& b : BACKENDS) {
        unsigned id = Inicia(b);
        ASSERT_NE(id, 0u) << b.nome;
        // Each case sets both position and divisor before drawing, so no case depends on the one
        // before it.
        for (const Caso& c : casos) {
            T2D2_LimpaTela();
            T2D2M_PosicionaMapa(id, c.mapaX, c.mapaY);
            T2D2M_DivisorCamada(id, 0, c.divisor);
            T2D2M_DesenhaCamada(id, 0, 200, 100, 100, 64);
            for (const Ponto& p : c.pontos)
                EXPECT_EQ(LePixel(p.x, p.y), p.bloco ? CorDoBloco(p.bloco) : FUNDO)
                    << b.nome << ": " << c.nome << " at " << p.x << "," << p.y;
        }
        // Shuts this back-end down before the next Inicia starts the other.
        TearDown();
    }
}

// The four cells are 32 pixels wide, so a pixel at x reads cell x / 32: 10, 42, 74 and 106 sample
// cells 0 to 3.
TEST_F(MapaDesenho, AnimatedCellsShowTheCurrentFrameAndBadReferencesNothing)
{
    MapaTeste m;
    m.largura = 4;
    m.altura = 1;
    m.larguraBloco = m.alturaBloco = 32;
    // Animation 1 cycles blocks 5, 6, 7 every tick; animation 2 points past the frame list.
    m.camadas[0] = {-1, -2, -200, 3};
    m.animacoes = {{1, 1, 1, 0, 0, 0, 3}, {1, 1, 1, 0, 5000, 5000, 5002}};
    m.quadros = {5, 6, 7};
    for (const Backend& b : BACKENDS) {
        unsigned id = Inicia(b, &m);
        ASSERT_NE(id, 0u) << b.nome;
        // Checks are made before the tick, so tick t must show block 5 + t % 3: blocks 5, 6 and 7,
        // then back to 5 on tick 3.
        for (int tique = 0; tique < 4; ++tique) {
            T2D2_LimpaTela();
            T2D2M_DesenhaCamada(id, 0, 0, 0, 128, 32);
            EXPECT_EQ(LePixel(10, 10), CorDoBloco(5 + tique % 3)) << b.nome << " tick " << tique;
            EXPECT_EQ(LePixel(42, 10), FUNDO) << b.nome << " frame outside the list";
            EXPECT_EQ(LePixel(74, 10), FUNDO) << b.nome << " animation past the records";
            EXPECT_EQ(LePixel(106, 10), CorDoBloco(3)) << b.nome;
            T2D2M_AnimaMapa(id);
        }
        TearDown();
    }
}

TEST_F(MapaDesenho, OwnGraphicsShowEachBlockAsTheEditorDoes)
{
    // plataforma.png holds the editor's blocks 0 ... 15 in order. Drawn from the file's own
    // graphics, cell value n must look exactly like tile n of that picture.
    const std::string dir = PastaTestdata() + "/fmp/";
    // Without the data folder the test is skipped rather than failed.
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        GTEST_SKIP() << "conformance data not found (set ZENTRIVO_TESTDATA)";
    for (const Backend& b : BACKENDS) {
        ASSERT_TRUE(IniciaEmSilencio(b.desenho)) << b.nome;
        ASSERT_TRUE(T2D2M_Inicia());
        // A null picture makes the map use the graphics stored in its own file.
        unsigned id = T2D2M_CarregaMapa((dir + "plataforma.FMP").c_str(), nullptr);
        unsigned png = T2D2_CarregaSpriteSet((dir + "plataforma.png").c_str(), 32, 32);
        ASSERT_NE(id, 0u) << b.nome;
        ASSERT_NE(png, 0u) << b.nome;
        // 700 = 21 * 32 + 28, so column 21 is drawn from x -28.
        const int vistaX = 700;
        T2D2_LimpaTela();
        T2D2M_PosicionaMapa(id, vistaX, 0);
        T2D2M_DivisorCamada(id, 0, 1);
        T2D2M_DesenhaCamada(id, 0, 0, 0, 1024, 480);
        std::vector<Uint8> doArquivo = LeQuadro();
        T2D2_LimpaTela();
        // mapas is indexed by handle - 1, and the loop below assumes 15 rows of 100 cells of 32
        // pixels, matching the 1024 x 480 rectangle drawn above (480 / 32 = 15).
        const T2D2M_Mapa& m = mapas[id - 1];
        for (int r = 0; r < 15; ++r)
            for (int c = vistaX / 32; c <= (vistaX + 1024) / 32 && c < 100; ++c)
                T2D2_DesenhaSprite(png, unsigned(m.camadas[0][r * 100 + c]), c * 32 - vistaX, r * 32);
        // Both frames are compared byte for byte, so any difference in position or colour fails.
        EXPECT_TRUE(doArquivo == LeQuadro()) << b.nome << ": the file's graphics differ from the picture";
        TearDown();
    }
}

TEST_F(MapaDesenho, EveryRealMapDrawsItsOwnGraphicsWithTheTransparentColourHidden)
{
    const std::string dir = PastaTestdata() + "/fmp/";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        GTEST_SKIP() << "conformance data not found (set ZENTRIVO_TESTDATA)";
    ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_OPENGL));
    ASSERT_TRUE(T2D2M_Inicia());
    // Same background as FUNDO, and the counting below also compares against (0, 0, 64).
    T2D2_TrocaCorLimpezaTela(0, 0, 64);
    for (const char* nome : {"FM2L1.FMP", "GundamLevel.fmp", "Hextst2.fmp", "PROJA.FMP", "TEST2.FMP",
                             "isometric.fmp", "map02.FMP", "mpgame.fmp", "plataforma.FMP",
                             "simple.FMP", "test.fmp"}) {
        unsigned id = T2D2M_CarregaMapa((dir + nome).c_str(), nullptr);
        ASSERT_NE(id, 0u) << nome;
        int l = 0, a = 0;
        ASSERT_TRUE(T2D2M_DimensoesMapa(id, &l, &a));
        // The view is clipped to 1024 x 768, so larger maps are drawn only from their top-left
        // corner.
        int vl = l < 1024 ? l : 1024, va = a < 768 ? a : 768;
        size_t desenhados = 0, magenta = 0;
        // Each of the two layers is drawn on its own cleared screen, and both counts add up over
        // the two layers.
        for (int camada = 0; camada < 2; ++camada) {
            T2D2_LimpaTela();
            T2D2M_DivisorCamada(id, unsigned(camada), 1);
            T2D2M_DesenhaCamada(id, unsigned(camada), 0, 0, vl, va);
            std::vector<Uint8> q = LeQuadro();
            // Frames are read as three bytes per pixel, red first.
            for (size_t i = 0; i + 2 < q.size(); i += 3) {
                desenhados += !(q[i] == 0 && q[i + 1] == 0 && q[i + 2] == 64);
                // Any pixel in full magenta (255, 0, 255) means the transparent colour was drawn.
                magenta += q[i] == 255 && q[i + 1] == 0 && q[i + 2] == 255;
            }
        }
        EXPECT_GT(desenhados, 0u) << nome;
        EXPECT_EQ(magenta, 0u) << nome;
        // Removes the map, so each file is loaded into a fresh library slot.
        T2D2M_RemoveMapa(id);
    }
}

TEST_F(MapaDesenho, AnimationKindsStepAsSpecified)
{
    ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO));
    ASSERT_TRUE(T2D2M_Inicia());
    struct Caso {
        const char* nome;
        MapaTeste::Anim anim;
        std::vector<int> atuais;  // atual after each tick
    };
    // Worked example for the first case: atual moves on every second tick, and after 5 it goes
    // back to 3, so the end value 6 is never shown: 3, 4, 4, 5, 5, 3, 3, 4.
    const Caso casos[] = {
        {"type 1, delay 2, from 3 in 3..6", {1, 2, 2, 0, 3, 3, 6}, {3, 4, 4, 5, 5, 3, 3, 4}},
        {"type 2 runs backwards", {2, 1, 1, 0, 0, 0, 3}, {2, 1, 0, 2, 1}},
        {"type 3 stops on its last frame", {3, 1, 1, 0, 0, 0, 3}, {1, 2, 2, 2, 2}},
        {"type 4 stays", {4, 1, 1, 0, 1, 0, 3}, {1, 1, 1}},
        {"type 5 starts backwards", {5, 1, 1, 0, 1, 0, 3}, {0, 1, 2, 1, 0, 1}},
        {"type 6 starts forwards", {6, 1, 1, 0, 1, 0, 3}, {2, 1, 0, 1, 2, 1}},
        {"type 7 does nothing", {7, 1, 1, 0, 1, 0, 3}, {1, 1}},
        {"counter 0 wraps: 256 ticks to the first step", {1, 1, 0, 0, 0, 0, 3}, {0, 0}},
    };
    for (const Caso& c : casos) {
        MapaTeste m;
        // Every cell is -1, which refers to the first record, the case under test.
        m.camadas[0] = std::vector<int16_t>(100, -1);
        // The second record is a plain cycle of three that moves on every tick, so it shows
        // whether the case's record disturbs its neighbour.
        m.animacoes = {c.anim, {1, 1, 1, 0, 0, 0, 3}};
        m.quadros = {10, 11, 12, 13, 14, 15, 16};
        ASSERT_TRUE(GravaBytes(pasta / "anim.fmp", EscreveFMP(m))) << c.nome;
        // A one-colour 16 x 16 picture, needed only so that the map loads.
        ASSERT_TRUE(GravaFigura(pasta / "b.png", 16, 16, [](int, int) { return 0xFFu; }));
        unsigned id = T2D2M_CarregaMapa((pasta / "anim.fmp").c_str(), (pasta / "b.png").c_str());
        ASSERT_NE(id, 0u) << c.nome;
        const T2D2M_Mapa& mm = mapas[id - 1];
        std::vector<int> atuais, blocos, esperados;
        for (size_t t = 0; t < c.atuais.size(); ++t) {
            T2D2M_AnimaMapa(id);
            // The records land at indexes 1 and 2 of the loaded map, in the order they were
            // written.
            atuais.push_back(mm.animacoes[1].atual);
            blocos.push_back(t2d2m_BlocoDaCelula(&mm, -1));
            // The frames begin at block 10, so atual k must give block 10 + k.
            esperados.push_back(10 + c.atuais[t]);
        }
        EXPECT_EQ(atuais, c.atuais) << c.nome;
        EXPECT_EQ(blocos, esperados) << c.nome;
        // After n ticks the neighbour record stands at n % 3; for example, 8 ticks leave it at 2.
        EXPECT_EQ(mm.animacoes[2].atual, int(c.atuais.size()) % 3) << c.nome << ": the next record";
        T2D2M_RemoveMapa(id);
    }
}

}  // namespace
