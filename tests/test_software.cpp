// Software back-end: start and shutdown log, clearing, clip area, sprite-set loading (frame
// grid, magenta and file transparency, sharing), blitting and its refusals.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using t2d2test::Hex;
using t2d2test::Pixel;

// Opaque colours the tests paint with and compare read-back pixels against. A pixel read from the
// screen matches one of them only when all four channels agree, alpha 255 included.
const Pixel PRETO{0, 0, 0, 255};
const Pixel AZUL{0, 0, 255, 255};
const Pixel VERMELHO{255, 0, 0, 255};
const Pixel VERDE{0, 255, 0, 255};

// An RGBA picture filled with one colour.
struct Imagem {
    // Picture size in pixels. Poe uses w as the row length when it indexes px.
    int w, h;
    // w*h*4 bytes in row-major RGBA order with no row padding, so a 4x1 picture holds 16 bytes and
    // pixel (3,0) starts at byte 12.
    std::vector<Uint8> px;
    // The byte count is computed in size_t before the buffer is sized. The constructor then fills
    // every pixel with cor at alpha a, so a fresh Imagem has no gaps.
    Imagem(int w_, int h_, Pixel cor, Uint8 a = 255) : w(w_), h(h_), px(size_t(w_) * h_ * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Poe(x, y, cor, a);
    }
    // Writes one RGBA pixel at (x*4 + y*w*4). Nothing checks the coordinates, so callers keep x in
    // [0,w) and y in [0,h).
    void Poe(int x, int y, Pixel c, Uint8 a = 255)
    {
        Uint8* p = &px[(size_t(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = a;
    }
    // Saves the buffer as a 4-channel PNG and returns the same path, so a call can be passed
    // straight to T2D2_CarregaSpriteSet.
    std::string Grava(const std::string& caminho) const
    {
        t2d2test::GravaPNG(caminho, w, h, 4, px);
        return caminho;
    }
};

// Each test starts with the software back-end at 640x480 and its own temporary folder. TearDown
// shuts the library down because a start while already started is refused, as
// SecondStartFailsSilentlyAndKeepsTheBackEnd shows.
class Software : public ::testing::Test {
protected:
    // ASSERT inside SetUp stops the test body from running when the start fails.
    void SetUp() override { ASSERT_TRUE(t2d2test::IniciaSoftware(640, 480)); }
    void TearDown() override { t2d2test::Encerra(); }

    // The clear colour has to be set before the clear, because T2D2_LimpaTela paints with whatever
    // colour is current.
    void LimpaCom(Pixel c)
    {
        T2D2_TrocaCorLimpezaTela(c.r, c.g, c.b);
        T2D2_LimpaTela();
    }
    // Picture files for the test are written here. pasta / "name" yields a path string inside the
    // folder.
    t2d2test::PastaTemp pasta;
};

// ---- Start and shutdown ------------------------------------------------------------------

TEST(SoftwareInicio, LogsTheStartLinesAndOpensASoftwareSurface)
{
    // The last three log lines of every successful start. Each case expects the size line, its own
    // mode line and then these.
    const std::string comum_fim =
        "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo requisitado.\n"
        "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n"
        "Modo de v\xED" "deo iniciado com sucesso!\n";
    struct Caso {
        const char* nome;
        int modo;
        int tipoRender;
        // The only line that differs between cases. A mode number the library does not know (5)
        // gets its own line and the start still opens a window.
        const char* linhaModo;
    } casos[] = {
        {"window, named software type", T2D2_JANELA, T2D2_DESENHO_PADRAO,
         "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em janela.\n"},
        {"window, render type 7", T2D2_JANELA, 7,
         "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em janela.\n"},
        {"invalid mode 5", 5, T2D2_DESENHO_PADRAO,
         "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo inv\xE1lido. Por seguran\xE7" "a, "
         "ser\xE1 "
         "utilizado um modo em janela.\n"},
    };
    // Each case shuts down at the end of the loop body, so the next T2D2_Inicia is a first start
    // and not a refused second one.
    for (const Caso& c : casos) {
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        // Output is captured around the start call alone, so the expected text holds nothing but
        // the start log.
        bool ok = T2D2_Inicia(640, 480, c.modo, c.tipoRender, "janela de teste");
        std::string saida = cap.Termina();
        ASSERT_TRUE(ok) << c.nome;
        EXPECT_EQ(Hex(saida), Hex(std::string("Iniciando o modo de v\xED" "deo: 640x480x32bpp\n") +
                                  c.linhaModo + comum_fim))
            << c.nome;
        // Render type 7 is stored as T2D2_DESENHO_PADRAO, the same as the named software type.
        EXPECT_EQ(render, T2D2_DESENHO_PADRAO) << c.nome;
        ASSERT_NE(screen, nullptr) << c.nome;
        EXPECT_EQ(screen->w, 640) << c.nome;
        EXPECT_EQ(screen->h, 480) << c.nome;
        // Neither an OpenGL nor a fullscreen surface is opened, even for the invalid mode.
        EXPECT_EQ(screen->flags & SDL_OPENGL, 0u) << c.nome;
        EXPECT_EQ(screen->flags & SDL_FULLSCREEN, 0u) << c.nome;
        char* titulo = nullptr;
        // The window title must be the string passed to T2D2_Inicia.
        SDL_WM_GetCaption(&titulo, nullptr);
        EXPECT_STREQ(titulo, "janela de teste") << c.nome;
        // SDL_QUERY reads the cursor state without changing it. A result of 0 means the start hid
        // the cursor.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), 0) << c.nome;
        // The public draw entry point must lead to the software blitter after this start.
        EXPECT_EQ(T2D2_DesenhaSprite, &T2D2SDL_DesenhaSprite) << c.nome;
        t2d2test::Encerra();
    }
}

// Sizes past the int range must fail with a message and leave SDL shut. A later start must still
// succeed.
TEST(SoftwareInicio, FailedStartsSayWhyAndLeaveSdlClosed)
{
    // The lines logged between the size line and the mode check.
    const std::string pedido =
        "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em janela.\n"
        "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo requisitado.\n";
    // This failure line has no trailing newline, and the case compares it as the exact end of the
    // output.
    const std::string semModo =
        "O modo de v\xED" "deo n\xE3o \xE9 suportado pelo hardware. Encerrando.";
    struct Caso {
        const char* nome;
        // Passed as unsigned but logged as int, so 0x80000000 appears as -2147483648 and
        // 0xFFFFFFFF as -1 in the expected size line.
        unsigned largura, altura;
        std::string inicioSaida, fimSaida;
    } casos[] = {
        {"width past int", 0x80000000u, 480,
         "Iniciando o modo de v\xED" "deo: -2147483648x480x32bpp\n" + pedido, semModo},
        {"height past int", 640, 0xFFFFFFFFu,
         "Iniciando o modo de v\xED" "deo: 640x-1x32bpp\n" + pedido, semModo},
    };
    for (const Caso& c : casos) {
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        bool ok = T2D2_Inicia(c.largura, c.altura, T2D2_JANELA, T2D2_DESENHO_PADRAO, "x");
        std::string saida = cap.Termina();
        EXPECT_FALSE(ok) << c.nome;
        EXPECT_FALSE(inicializado) << c.nome;
        // The failed start must also shut SDL's video subsystem and not only clear the library's
        // flag.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.nome;
        // Guards both substr calls: without it, saida.size() - fimSaida.size() could wrap around
        // when the output is short.
        ASSERT_GE(saida.size(), c.inicioSaida.size() + c.fimSaida.size()) << c.nome;
        // Only the beginning and the end of the output are compared. The text between them is not
        // checked.
        EXPECT_EQ(Hex(saida.substr(0, c.inicioSaida.size())), Hex(c.inicioSaida)) << c.nome;
        EXPECT_EQ(Hex(saida.substr(saida.size() - c.fimSaida.size())), Hex(c.fimSaida)) << c.nome;
    }
    // After both failures the library must be startable again.
    ASSERT_TRUE(t2d2test::IniciaSoftware(64, 64)) << "a later start still works";
    t2d2test::Encerra();
}

// A video driver that cannot start leaves SDL unusable for the rest of the process, so the
// start is tried in a child process.
TEST(SoftwareInicioDeathTest, SdlThatCannotStartIsReported)
{
    // Runs in the death test's child process. SDL_VIDEODRIVER names a driver that does not exist,
    // so SDL cannot start video.
    auto tenta = [] {
        setenv("SDL_VIDEODRIVER", "sem-driver", 1);
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        bool ok = T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_PADRAO, "x");
        std::string saida = cap.Termina();
        const std::string inicio =
            "A Torvex2D 2 n\xE3o conseguiu iniciar a SDL. Mensagem do sistema: ";
        // Passes only on a failed start, with the flag still clear, the fixed prefix at the start
        // of the output and a single newline as its last byte. The SDL message therefore has to
        // fit on that one line.
        bool certo = !ok && !inicializado && saida.compare(0, inicio.size(), inicio) == 0 &&
                     saida.find('\n') == saida.size() - 1;
        // Prints what the child saw to stderr, so the cause of a failure shows up in the test log.
        if (!certo)
            fprintf(stderr, "start %d, output [%s]\n", int(ok), Hex(saida).c_str());
        // The verdict travels back as the exit code, because expectations inside the child are not
        // seen by the parent.
        std::exit(certo ? 0 : 1);
    };
    // The empty pattern accepts any stderr text; only exit code 0 counts.
    EXPECT_EXIT(tenta(), ::testing::ExitedWithCode(0), "");
}

TEST(SoftwareInicio, SecondStartFailsSilentlyAndKeepsTheBackEnd)
{
    // A plain TEST with no fixture, so it does its own first start.
    ASSERT_TRUE(t2d2test::IniciaSoftware(640, 480));
    t2d2test::CapturaSaida cap;
    cap.Comeca();
    // A second start is refused with either back-end and logs nothing.
    EXPECT_FALSE(t2d2test::IniciaGL(640, 480));
    EXPECT_FALSE(t2d2test::IniciaSoftware(320, 200));
    EXPECT_EQ(cap.Termina(), "");
    // The software functions stay installed and the screen keeps the first start's 640 width.
    EXPECT_EQ(T2D2_LimpaTela, &T2D2SDL_LimpaTela);
    EXPECT_EQ(screen->w, 640);
    t2d2test::Encerra();
}

TEST(SoftwareInicio, ShutdownLogsItsLinesOnceAndFreesTheTables)
{
    t2d2test::PastaTemp pasta;
    ASSERT_TRUE(t2d2test::IniciaSoftware(640, 480));
    // An 8x8 red picture loaded twice under the same name shares one entry, whose user count then
    // stands at 2.
    std::string arq = Imagem(8, 8, VERMELHO).Grava(pasta / "a.png");
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    ASSERT_NE(T2D2_CarregaSpriteSet(arq.c_str(), 0, 0), 0u);  // two users

    t2d2test::CapturaSaida cap;
    cap.Comeca();
    // Shutdown runs with the entry still at two users. The second call must add no lines to the
    // log.
    T2D2_Encerra();
    T2D2_Encerra();  // a second call does nothing
    EXPECT_EQ(Hex(cap.Termina()), Hex("Apagando os spritesets e fontes do sistema.\n"
                                      "Encerrando a SDL.\n"
                                      "Encerrou a SDL.\n"));
    EXPECT_FALSE(inicializado);
    // Handles are 1-based, so handle id lives in sprites[id - 1]. Shutdown must empty the entry
    // whatever its count.
    EXPECT_EQ(sprites[id - 1].imagem, nullptr);
    EXPECT_EQ(sprites[id - 1].bmask, nullptr);
    EXPECT_EQ(sprites[id - 1].usuarios, 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    // The library starts again afterwards, with either back-end.
    ASSERT_TRUE(t2d2test::IniciaSoftware(320, 240));
    EXPECT_EQ(screen->w, 320);
    t2d2test::Encerra();
}

TEST(SoftwareInicio, OperationsAfterShutdownDoNothing)
{
    ASSERT_TRUE(t2d2test::IniciaSoftware(320, 240));
    t2d2test::Encerra();
    // Shutdown leaves screen null. Each call below must then return or fail without touching a
    // surface.
    ASSERT_EQ(screen, nullptr);
    // Corner arrays for the effect draw. Their values do not matter, because the call must fail
    // before using them.
    int x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    T2D2_TrocaCorLimpezaTela(1, 2, 3);
    T2D2_LimpaTela();
    T2D2_LimitaAreaDesenho(0, 0, 10, 10);
    T2D2_LiberaAreaDesenho();
    T2D2_Sincroniza(T2D2_FPS_MAXIMO);
    T2D2_RemoveSpriteSet(1);
    // Both draw entry points report failure once the library is shut down.
    EXPECT_FALSE(T2D2_DesenhaSprite(1, 0, 0, 0));
    EXPECT_FALSE(T2D2_DesenhaSpriteEfeito(1, 0, x, y, 255, 255, 255, 255));
}

// ---- Frames, clearing, clip area ---------------------------------------------------------

TEST_F(Software, ClearPaintsTheWholeScreenInTheChosenColour)
{
    struct Caso {
        const char* nome;
        Pixel cor;
    } casos[] = {{"blue", AZUL}, {"red", VERMELHO}, {"grey", Pixel{128, 128, 128, 255}}};
    for (const Caso& c : casos) {
        LimpaCom(c.cor);
        // The four corners and the centre. (639,479) is the last pixel of a 640x480 screen.
        for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}})
            EXPECT_EQ(t2d2test::LePixel(x, y), c.cor) << c.nome << " at " << x << "," << y;
    }
}

// Checks the per-frame hook, key input and frame presentation of T2D2_Sincroniza through the
// scripted input harness.
TEST_F(Software, SincronizaRunsTheHookOnceShowsTheFrameAndReadsInput)
{
    int chamadas = 0;
    t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
    // The hook counts calls, which shows the sync runs it exactly once per frame.
    r.Instala();
    r.aCadaQuadro = [&](int) { ++chamadas; };
    // A tap of A on frame 0: the first sync must report it as pressed and the second as released.
    r.Toque(0, SDLK_a);
    T2D2_Sincroniza(T2D2_FPS_PADRAO);
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(T2D2_PegaTeclas()[T2D2_A].pressionado);
    T2D2_Sincroniza(T2D2_FPS_PADRAO);
    EXPECT_EQ(chamadas, 2);
    EXPECT_TRUE(T2D2_PegaTeclas()[T2D2_A].liberado);
}

TEST_F(Software, ClipAreaLimitsBlitsAndClears)
{
    // A 32x32 red sprite, so its edge at 31 falls inside a clip area that starts at 10.
    std::string arq = Imagem(32, 32, VERMELHO).Grava(pasta / "vermelho.png");
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);

    // The whole screen is cleared black first, so pixels outside the clip area have a known
    // colour.
    LimpaCom(PRETO);
    // Position (10,10) with size 100x100 covers pixels 10 to 109 on each axis.
    T2D2_LimitaAreaDesenho(10, 10, 100, 100);
    // Under a clip area the clear paints only that area blue.
    LimpaCom(AZUL);
    // Drawn at (0,0), the sprite reaches the screen only from 10 to 31. The rest of the clip area
    // stays blue, and 32..109 is where blue shows.
    EXPECT_TRUE(T2D2_DesenhaSprite(id, 0, 0, 0));
    struct Caso {
        int x, y;
        Pixel esperado;
    } casos[] = {
        {0, 0, PRETO},     {9, 9, PRETO},      {9, 20, PRETO},   {20, 9, PRETO},
        {10, 10, VERMELHO}, {31, 31, VERMELHO}, {32, 32, AZUL},   {109, 109, AZUL},
        {110, 50, PRETO},  {50, 110, PRETO},   {200, 200, PRETO},
    };
    // Traced: (9,9) is left of the area and black, (10,10) and (31,31) are red sprite pixels,
    // (32,32) and (109,109) are blue, and (110,50) is just past the area and black.
    for (const Caso& c : casos)
        EXPECT_EQ(t2d2test::LePixel(c.x, c.y), c.esperado) << "clipped, at " << c.x << "," << c.y;

    // Releasing the clip area lets both the blit and the clear reach the whole screen again.
    T2D2_LiberaAreaDesenho();
    EXPECT_TRUE(T2D2_DesenhaSprite(id, 0, 0, 0));
    EXPECT_EQ(t2d2test::LePixel(0, 0), VERMELHO);
    LimpaCom(VERDE);
    EXPECT_EQ(t2d2test::LePixel(639, 479), VERDE);
}

// Clip coordinates and sizes beyond 16 bits, or negative, must not be shortened into a small area
// on screen.
TEST_F(Software, ClipAreaOutOfRangeNeverWrapsIntoTheScreen)
{
    std::string arq = Imagem(32, 32, VERMELHO).Grava(pasta / "vermelho.png");
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    struct Caso {
        const char* nome;
        int x, y, l, a;
        int dentroX, dentroY;  // a pixel the draw must reach, or -1
        int foraX, foraY;      // a pixel it must not reach
    } casos[] = {
        // 65546 would wrap to 10 in a 16-bit field.
        {"far right", 65546, 0, 100, 100, -1, -1, 15, 15},
        {"far down", 0, 65546, 100, 100, -1, -1, 15, 15},
        {"negative width", 0, 0, -20, 100, -1, -1, 5, 5},
        {"width wrapping to 20", 0, 0, 65556, 20, 25, 5, 5, 25},
        {"partly above the screen", -5, -5, 20, 20, 14, 14, 15, 15},
    };
    // Each case clears to black, draws under its clip area and releases it before reading pixels.
    for (const Caso& c : casos) {
        LimpaCom(PRETO);
        T2D2_LimitaAreaDesenho(c.x, c.y, c.l, c.a);
        // The draw's return value is not checked; only the pixels decide the case.
        T2D2_DesenhaSprite(id, 0, 0, 0);
        T2D2_LiberaAreaDesenho();
        if (c.dentroX >= 0) {
            EXPECT_EQ(t2d2test::LePixel(c.dentroX, c.dentroY), VERMELHO) << c.nome;
        }
        EXPECT_EQ(t2d2test::LePixel(c.foraX, c.foraY), PRETO) << c.nome;
    }
}

// ---- Sprite sets -------------------------------------------------------------------------

TEST_F(Software, FrameGridIsRefusedWhenEitherSideDoesNotDivide)
{
    // %s stands for the file path and is replaced with it for each case.
    const std::string refusa =
        "Erro ao carregar a imagem %s. A altura e largura da imagem deve ser m\xFAltiplos do "
        "tamanho do sprite.\n";
    struct Caso {
        const char* nome;
        // spL and spA are the requested frame size. The last four fields give the grid the set
        // must end up with when it is accepted.
        int w, h, spL, spA;
        bool aceita;
        int spLargura, spAltura, matrizX, matrizY;
    } casos[] = {
        {"100x64 by 30x32: width does not divide", 100, 64, 30, 32, false, 0, 0, 0, 0},
        {"100x60 by 30x32: neither divides", 100, 60, 30, 32, false, 0, 0, 0, 0},
        {"90x60 by 30x32: height does not divide", 90, 60, 30, 32, false, 0, 0, 0, 0},
        {"90x64 by 30x32", 90, 64, 30, 32, true, 30, 32, 3, 2},
        {"100x64 as one frame (0)", 100, 64, 0, 0, true, 100, 64, 1, 1},
        {"100x64 as one frame (negative)", 100, 64, -3, 32, true, 100, 64, 1, 1},
        {"frame larger than the image", 16, 16, 32, 32, false, 0, 0, 0, 0},
    };
    // n gives each case its own file name. A repeated name would share the earlier entry instead
    // of loading again.
    int n = 0;
    for (const Caso& c : casos) {
        std::string nome = "g" + std::to_string(n++) + ".png";
        std::string arq = Imagem(c.w, c.h, VERDE).Grava(pasta / nome);
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), c.spL, c.spA);
        std::string saida = cap.Termina();
        if (!c.aceita) {
            EXPECT_EQ(id, 0u) << c.nome;
            std::string esperado = refusa;
            // Fills the path into the message in place of %s.
            esperado.replace(esperado.find("%s"), 2, arq);
            EXPECT_EQ(Hex(saida), Hex(esperado)) << c.nome;
            // A refused load leaves nothing findable under its name.
            EXPECT_EQ(T2D2_ProcuraSpriteSet(arq.c_str()), 0u) << c.nome << ": entry not freed";
            // Accepted cases remove their sets, so the first entry must still be empty after a
            // refusal.
            EXPECT_EQ(sprites[0].imagem, nullptr) << c.nome;
            continue;
        }
        ASSERT_NE(id, 0u) << c.nome;
        EXPECT_EQ(saida, "") << c.nome;
        // Traced for 90x64 by 30x32: 90/30 gives 3 columns and 64/32 gives 2 rows. A frame size of
        // 0 or a negative width makes the whole 100x64 picture one frame.
        const T2D2_SpriteSet& s = sprites[id - 1];
        EXPECT_EQ(s.largura, c.w) << c.nome;
        EXPECT_EQ(s.altura, c.h) << c.nome;
        EXPECT_EQ(s.spLargura, c.spLargura) << c.nome;
        EXPECT_EQ(s.spAltura, c.spAltura) << c.nome;
        EXPECT_EQ(s.matrizX, c.matrizX) << c.nome;
        EXPECT_EQ(s.matrizY, c.matrizY) << c.nome;
        EXPECT_EQ(s.usuarios, 1u) << c.nome;
        // The software back-end makes no texture, so the texture name stays 0.
        EXPECT_EQ(s.textura, 0u) << c.nome;
        ASSERT_NE(s.bmask, nullptr) << c.nome;
        ASSERT_NE(s.imagem, nullptr) << c.nome;
        // Whatever the file held, the stored image is 32 bits per pixel with an alpha channel.
        EXPECT_EQ(s.imagem->format->BytesPerPixel, 4) << c.nome;
        EXPECT_NE(s.imagem->format->Amask, 0u) << c.nome;
        // s refers into the table, so after removal it shows the emptied entry.
        T2D2_RemoveSpriteSet(id);
        EXPECT_EQ(s.imagem, nullptr) << c.nome;
    }
}

TEST_F(Software, MagentaBecomesTransparentAndNearMagentaStays)
{
    // A 4x1 row, one pixel per case, on a green background.
    Imagem img(4, 1, VERDE);
    img.Poe(0, 0, Pixel{255, 0, 255, 255});
    img.Poe(1, 0, Pixel{255, 0, 254, 255});
    img.Poe(2, 0, Pixel{255, 0, 255, 255}, 128);  // magenta, but not opaque
    img.Poe(3, 0, VERDE, 0);                        // the file's own transparency
    // Loaded as one frame with no grid.
    unsigned id = T2D2_CarregaSpriteSet(img.Grava(pasta / "m.png").c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    LimpaCom(AZUL);
    // Drawn over blue at (100,100), so a transparent pixel reads back as blue.
    ASSERT_TRUE(T2D2_DesenhaSprite(id, 0, 100, 100));
    struct Caso {
        const char* nome;
        int x;
        Pixel visto;
        bool solido;
    } casos[] = {
        {"opaque magenta", 0, AZUL, false},
        {"near magenta", 1, Pixel{255, 0, 254, 255}, true},
        {"half-transparent magenta", 2, Pixel{127, 0, 255, 255}, true},
        {"alpha 0", 3, AZUL, false},
    };
    for (const Caso& c : casos) {
        Pixel p = t2d2test::LePixel(100 + c.x, 100);
        if (c.x == 2) {
            // Only the red channel is compared for the blended pixel, within 2.
            EXPECT_NEAR(p.r, c.visto.r, 2) << c.nome;  // blending rounds
        } else {
            EXPECT_EQ(p, c.visto) << c.nome;
        }
        // The mask bit is set for pixels that count as solid; the alpha-128 magenta counts as
        // solid.
        EXPECT_EQ(T2D2_GetBit(sprites[id - 1].bmask[0], c.x, 0), c.solido) << c.nome;
    }
}

// Files without an alpha channel still lose their magenta and blend it away.
TEST_F(Software, OpaqueFormatsLoseTheirMagenta)
{
    // Three pixels stored as RGB without alpha: magenta, magenta with blue 254, and green.
    std::string rgb = pasta / "rgb.png";
    const std::vector<Uint8> px = {255, 0, 255, 255, 0, 254, 0, 255, 0};
    ASSERT_TRUE(t2d2test::GravaPNG(rgb, 3, 1, 3, px));

    // Writes the same three colours as an 8-bit palettised BMP or a 16-bit 5-6-5 BMP and returns
    // the path.
    auto grava = [&](int bits, const char* nome) {
        std::string arq = pasta / nome;
        if (bits == 16) {
            // Written by hand: SDL_SaveBMP would widen it to 24 bits with its own rounding.
            EXPECT_TRUE(t2d2test::GravaBMP565(arq, 3, 1, {0xF81F, 0xF81E, 0x07E0}));
            return arq;
        }
        // Passing no masks at depth 8 makes a palettised surface.
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, 8, 0, 0, 0, 0);
        // The fourth field of each SDL_Color is not a colour channel and is left 0.
        SDL_Color pal[3] = {{255, 0, 255, 0}, {255, 0, 254, 0}, {0, 255, 0, 0}};
        SDL_SetColors(s, pal, 0, 3);
        SDL_LockSurface(s);
        for (int x = 0; x < 3; ++x)
            static_cast<Uint8*>(s->pixels)[x] = Uint8(x);
        SDL_UnlockSurface(s);
        SDL_SaveBMP(s, arq.c_str());
        SDL_FreeSurface(s);
        return arq;
    };
    struct Caso {
        const char* nome;
        std::string arquivo;
        bool quaseMagentaVisivel;  // a 16-bit format cannot tell 254 from 255
    } casos[] = {
        {"24-bit PNG", rgb, true},
        {"palettised BMP", grava(8, "p.bmp"), true},
        {"16-bit BMP", grava(16, "h.bmp"), false},
    };
    for (const Caso& c : casos) {
        unsigned id = T2D2_CarregaSpriteSet(c.arquivo.c_str(), 0, 0);
        ASSERT_NE(id, 0u) << c.nome;
        LimpaCom(AZUL);
        T2D2_DesenhaSprite(id, 0, 0, 0);
        // The magenta pixel at x 0 leaves the blue background showing and is clear in the mask.
        EXPECT_EQ(t2d2test::LePixel(0, 0), AZUL) << c.nome;
        EXPECT_FALSE(T2D2_GetBit(sprites[id - 1].bmask[0], 0, 0)) << c.nome;
        // The near-magenta pixel is compared only where the format can store blue 254.
        if (c.quaseMagentaVisivel) {
            EXPECT_EQ(t2d2test::LePixel(1, 0), (Pixel{255, 0, 254, 255})) << c.nome;
        }
        // The green pixel draws as green and is solid in the mask.
        EXPECT_EQ(t2d2test::LePixel(2, 0), VERDE) << c.nome;
        EXPECT_TRUE(T2D2_GetBit(sprites[id - 1].bmask[0], 2, 0)) << c.nome;
        T2D2_RemoveSpriteSet(id);
    }
}

// A palettised picture whose palette lacks magenta: its nearest colour must stay visible.
TEST_F(Software, PaletteWithoutMagentaKeepsEveryColour)
{
    // A 2x1 palettised picture whose palette has no exact magenta, only (200,0,200).
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 8, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr);
    SDL_Color pal[2] = {{200, 0, 200, 0}, {0, 255, 0, 0}};
    SDL_SetColors(s, pal, 0, 2);
    static_cast<Uint8*>(s->pixels)[0] = 0;
    static_cast<Uint8*>(s->pixels)[1] = 1;
    std::string arq = pasta / "paleta.bmp";
    // SDL_SaveBMP returns 0 on success.
    ASSERT_EQ(SDL_SaveBMP(s, arq.c_str()), 0);
    SDL_FreeSurface(s);

    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    LimpaCom(AZUL);
    T2D2_DesenhaSprite(id, 0, 0, 0);
    // The colour nearest magenta is drawn as it is and stays solid in the mask.
    EXPECT_EQ(t2d2test::LePixel(0, 0), (Pixel{200, 0, 200, 255}));
    EXPECT_EQ(t2d2test::LePixel(1, 0), VERDE);
    EXPECT_TRUE(T2D2_GetBit(sprites[id - 1].bmask[0], 0, 0));
}

// Every valid picture of the conformance set loads; pixels its own transparent colour marks
// stay transparent, whatever the file's format.
TEST_F(Software, ConformancePicturesLoadAndKeepTheirTransparentColour)
{
    T2D2TEST_PEDE_TESTDATA("png");
    // The manifest lists one picture per line with tab-separated fields.
    std::ifstream manifesto(t2d2test::PastaTestdata() + "/png/manifest.tsv");
    ASSERT_TRUE(manifesto) << "png/manifest.tsv missing from the conformance data";
    std::string linha;
    // The first line is a header and is skipped.
    std::getline(manifesto, linha);
    int carregados = 0;
    while (std::getline(manifesto, linha)) {
        // The file name is the first field.
        std::string nome = linha.substr(0, linha.find('\t'));
        // A picture is valid when one of its fields is exactly "yes" between tabs.
        bool valido = linha.find("\tyes\t") != std::string::npos;
        std::string arq = t2d2test::PastaTestdata() + "/png/" + nome;
        // SDL_image's own load is the reference. Where it fails, the library must refuse the file
        // and write a message.
        SDL_Surface* ref = IMG_Load(arq.c_str());
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
        std::string saida = cap.Termina();
        if (!ref) {
            EXPECT_EQ(id, 0u) << nome;
            EXPECT_NE(saida, "") << nome << ": refused without a message";
            continue;
        }
        // Valid pictures must load. Others may load or be refused, and the loaded ones are checked
        // below.
        if (valido) {
            EXPECT_NE(id, 0u) << nome;
        }
        if (id == 0) {
            SDL_FreeSurface(ref);
            continue;
        }
        ++carregados;
        const T2D2_SpriteSet& s = sprites[id - 1];
        // Only pictures that SDL_image gives a colour key are checked pixel by pixel.
        if (ref->flags & SDL_SRCCOLORKEY) {
            SDL_LockSurface(ref);
            for (int y = 0; y < ref->h; ++y)
                for (int x = 0; x < ref->w; ++x) {
                    // The pixel's address is its row at y*pitch plus x times the bytes per pixel.
                    const Uint8* p = static_cast<const Uint8*>(ref->pixels) + y * ref->pitch +
                                     x * ref->format->BytesPerPixel;
                    // v starts at 0, so the bytes memcpy does not fill stay zero.
                    Uint32 v = 0;
                    memcpy(&v, p, ref->format->BytesPerPixel);
                    if (ref->format->BytesPerPixel == 3)
                        v &= 0xFFFFFF;
                    // Every pixel equal to the key must be clear in the first frame's mask.
                    if (v == ref->format->colorkey) {
                        ASSERT_FALSE(T2D2_GetBit(s.bmask[0], x, y))
                            << nome << " at " << x << "," << y;
                    }
                }
            SDL_UnlockSurface(ref);
        }
        SDL_FreeSurface(ref);
        T2D2_RemoveSpriteSet(id);
    }
    // More than 50 pictures must load, so a run that refuses nearly everything fails.
    EXPECT_GT(carregados, 50);
}

TEST_F(Software, SharingCountsUsersAndTheLastRemovalFrees)
{
    std::string arq = Imagem(16, 16, VERMELHO).Grava(pasta / "s.png");
    // The second load asks for a different grid but shares the first load's entry.
    unsigned a = T2D2_CarregaSpriteSet(arq.c_str(), 8, 8);
    unsigned b = T2D2_CarregaSpriteSet(arq.c_str(), 4, 4);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(sprites[a - 1].usuarios, 2u);
    EXPECT_EQ(sprites[a - 1].spLargura, 8);  // the first load's frame size stays

    // After one removal a user remains. Frame 3, the last of the 2x2 grid of 8x8 frames in 16x16,
    // still draws.
    T2D2_RemoveSpriteSet(a);
    EXPECT_TRUE(T2D2_DesenhaSprite(a, 3, 0, 0));
    // The second removal drops the count to 0 and frees the image and masks.
    T2D2_RemoveSpriteSet(a);
    EXPECT_EQ(sprites[a - 1].imagem, nullptr);
    EXPECT_EQ(sprites[a - 1].bmask, nullptr);
    EXPECT_EQ(T2D2_ProcuraSpriteSet(arq.c_str()), 0u);
    EXPECT_FALSE(T2D2_DesenhaSprite(a, 0, 0, 0));
    // Handle 0 and 1025 lie outside the table. Removing them, or an entry already free, must
    // change nothing.
    T2D2_RemoveSpriteSet(a);  // removing a free entry changes nothing
    T2D2_RemoveSpriteSet(0);
    T2D2_RemoveSpriteSet(1025);
    // A new load takes the freed entry again and gets the same handle.
    EXPECT_EQ(T2D2_CarregaSpriteSet(arq.c_str(), 8, 8), a);
}

// ---- Drawing -----------------------------------------------------------------------------

TEST_F(Software, FramesAreCutRowByRow)
{
    // 2 x 2 frames of 8x8: red, green / blue, white.
    Imagem img(16, 16, VERMELHO);
    // Frame colours in frame order. The picture is filled from them at index (y/8)*2 + x/8, so
    // pixel (12,3) lands in frame 1, green.
    const Pixel cores[4] = {VERMELHO, VERDE, AZUL, Pixel{255, 255, 255, 255}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.Poe(x, y, cores[(y / 8) * 2 + x / 8]);
    unsigned id = T2D2_CarregaSpriteSet(img.Grava(pasta / "q.png").c_str(), 8, 8);
    ASSERT_NE(id, 0u);
    // Frame q comes from the grid row by row, left to right.
    for (unsigned q = 0; q < 4; ++q) {
        LimpaCom(PRETO);
        EXPECT_TRUE(T2D2_DesenhaSprite(id, q, 50, 60)) << "frame " << q;
        // (50,60) and (57,67) are the first and last pixels of the 8x8 frame drawn at (50,60).
        EXPECT_EQ(t2d2test::LePixel(50, 60), cores[q]) << "frame " << q;
        EXPECT_EQ(t2d2test::LePixel(57, 67), cores[q]) << "frame " << q;
        // (58,60) and (50,68) lie just right of and just below the frame, so they must stay black.
        EXPECT_EQ(t2d2test::LePixel(58, 60), PRETO) << "frame " << q;
        EXPECT_EQ(t2d2test::LePixel(50, 68), PRETO) << "frame " << q;
    }
}

TEST_F(Software, RefusedDrawsWriteNothingOutsideTheirPlace)
{
    std::string arq = Imagem(16, 16, VERMELHO).Grava(pasta / "r.png");
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 8, 8);  // 4 frames
    ASSERT_NE(id, 0u);
    // %i stands for the handle and is replaced with it per case.
    const std::string msg =
        "Erro ao tentar desenhar o spriteset %i. Este \xEDndice \xE9 inv\xE1lido.\n";
    auto comMsg = [&](const char* n) {
        std::string m = msg;
        return m.replace(m.find("%i"), 2, n);
    };
    struct Caso {
        const char* nome;
        unsigned id, indice;
        int x, y;
        bool resultado;
        std::string saida;
    } casos[] = {
        {"handle 1025", 1025, 0, 0, 0, false, comMsg("1025")},
        {"handle 0", 0, 0, 0, 0, false, comMsg("0")},
        {"free entry", 7, 0, 0, 0, false, ""},
        // The frame number is not compared with the count: such a draw is issued, and shows
        // nothing.
        {"frame equal to the count", id, 4, 0, 0, true, ""},
        {"frame far past the count", id, 0xFFFFFFFFu, 0, 0, true, ""},
        // 65556 and -65516 would wrap to 20 in a 16-bit rectangle.
        {"far right", id, 0, 65556, 20, true, ""},
        {"far left", id, 0, -65516, 20, true, ""},
        {"far down", id, 0, 20, 65556, true, ""},
        {"partly off the top left", id, 0, -4, -4, true, ""},
    };
    // Each case starts from a black screen and captures only the draw.
    for (const Caso& c : casos) {
        LimpaCom(PRETO);
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        bool r = T2D2_DesenhaSprite(c.id, c.indice, c.x, c.y);
        std::string saida = cap.Termina();
        EXPECT_EQ(r, c.resultado) << c.nome;
        EXPECT_EQ(Hex(saida), Hex(c.saida)) << c.nome;
        // (20,20) must stay black in every case. If 65556 or -65516 were cut to 16 bits the sprite
        // would land at 20.
        EXPECT_EQ(t2d2test::LePixel(20, 20), PRETO) << c.nome;
        // Only the case drawn at (-4,-4) paints (0,0): its 8x8 frame covers 0..3, so (4,4) stays
        // black.
        EXPECT_EQ(t2d2test::LePixel(0, 0), c.x == -4 ? VERMELHO : PRETO) << c.nome;
        EXPECT_EQ(t2d2test::LePixel(4, 4), PRETO) << c.nome;
    }
}

TEST_F(Software, EffectDrawIsNotSupported)
{
    std::string arq = Imagem(16, 16, VERMELHO).Grava(pasta / "e.png");
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    LimpaCom(PRETO);
    // A quad covering the whole 640x480 screen.
    int x[4] = {0, 640, 640, 0}, y[4] = {0, 0, 480, 480};
    // The software back-end refuses the effect draw and paints nothing.
    EXPECT_FALSE(T2D2_DesenhaSpriteEfeito(id, 0, x, y, 255, 255, 255, 255));
    EXPECT_EQ(t2d2test::LePixel(5, 5), PRETO);
    EXPECT_EQ(t2d2test::LePixel(320, 240), PRETO);
}

}  // namespace
