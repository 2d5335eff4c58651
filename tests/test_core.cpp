// Library start, stop, dispatch, pacing, clearing and the clip area (OpenGL back-end).
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_opengl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using t2d2test::CapturaSaida;
using t2d2test::LePixel;
using t2d2test::Pixel;

// Pixels as LePixel returns them: red, green, blue, then alpha. Every colour here is fully opaque.
const Pixel PRETO{0, 0, 0, 255};
const Pixel VERMELHO{255, 0, 0, 255};
const Pixel VERDE{0, 255, 0, 255};
const Pixel BRANCO{255, 255, 255, 255};

std::string LinhasInicioGL(int largura, int altura, const std::string& linhaModo)
{
    return "Iniciando o modo de v\xED" "deo (OpenGL): " + std::to_string(largura) + "x" +
           std::to_string(altura) + "x32bpp\n" + linhaModo +
           "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo requisitado.\n"
           "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n"
           "A aplica\xE7\xE3o est\xE1 utilizando double buffer como esperado.\n"
           "Modo de v\xED" "deo iniciado com sucesso!\n"
           "O tamanho m\xE1ximo de textura suportado \xE9 de " +
           std::to_string(maxtexsize) + "x" + std::to_string(maxtexsize) + " pixels.\n";
}

const std::string LINHA_JANELA = "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em janela.\n";
// The line logged for a mode argument that is neither window nor any other known mode; the start
// then falls back to a window, as the case with mode 5 shows.
const std::string LINHA_INVALIDO =
    "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo inv\xE1lido. Por seguran\xE7" "a, ser\xE1 "
    "utilizado um modo em janela.\n";
// The shutdown log ends without a newline. The capture is compared whole, so a trailing newline on
// either side fails the test.
const std::string LINHAS_FIM_GL =
    "Apagando os spritesets e fontes do sistema.\nEncerrando a SDL.\nEncerrou a SDL+OpenGL";

// Each test stops the library afterwards, so an assertion that ends a test early does not leave
// the library started for the next one.
class Core : public ::testing::Test {
protected:
    void TearDown() override { t2d2test::Encerra(); }
};

TEST_F(Core, StartAndShutdownLogEveryLineByteForByte)
{
    struct Caso {
        const char* nome;
        int modo;
        const std::string& linhaModo;
    };
    const Caso casos[] = {{"window", T2D2_JANELA, LINHA_JANELA},
                          {"invalid mode opens a window", 5, LINHA_INVALIDO}};
    // Each case starts and stops the library in full, so the second case also checks that a
    // stopped library starts again with the same log.
    for (const Caso& c : casos) {
        CapturaSaida saida;
        saida.Comeca();
        ASSERT_TRUE(T2D2_Inicia(320, 200, c.modo, T2D2_DESENHO_OPENGL, "t")) << c.nome;
        std::string inicio = saida.Termina();
        EXPECT_EQ(inicio, LinhasInicioGL(320, 200, c.linhaModo)) << c.nome;
        EXPECT_EQ(screen->w, 320) << c.nome;
        EXPECT_EQ(render, T2D2_DESENHO_OPENGL) << c.nome;

        saida.Comeca();
        T2D2_Encerra();
        EXPECT_EQ(saida.Termina(), LINHAS_FIM_GL) << c.nome;
        EXPECT_FALSE(inicializado) << c.nome;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.nome;
    }
}

TEST_F(Core, SecondStartIsRefusedAndKeepsTheBoundBackEnd)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    // Saved so the test can show that neither refused start rebinds the dispatch pointers, not
    // even the one asking for render type 7, which would select the software back-end on a fresh
    // start.
    auto sincroniza = T2D2_Sincroniza;
    CapturaSaida saida;
    saida.Comeca();
    EXPECT_FALSE(T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_OPENGL, "x"));
    EXPECT_FALSE(T2D2_Inicia(640, 480, T2D2_JANELA, 7, "x"));
    // A refused second start writes no log line at all.
    EXPECT_EQ(saida.Termina(), "");
    EXPECT_EQ(T2D2_Sincroniza, sincroniza);
    EXPECT_EQ(screen->w, 320);
    EXPECT_TRUE(inicializado);
}

// Refused, but only after the tables were emptied: entries left as if by an earlier run (names,
// counts, a surface the test owns) are all free afterwards.
TEST_F(Core, StartRefusedWhileSomethingElseOwnsSdlVideo)
{
    // The surface is planted in several entries and freed by the test once, after both rounds.
    SDL_Surface* sobra = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0);
    ASSERT_NE(sobra, nullptr);
    // Both render types are tried because the tables must be emptied whichever back-end the
    // refused start asked for.
    for (int tipo : {int(T2D2_DESENHO_OPENGL), int(T2D2_DESENHO_PADRAO)}) {
        // The first entry, a middle one and the last, so a clearing loop that stops short of the
        // end is caught.
        for (unsigned i : {0u, 5u, unsigned(T2D2_MAX_SPRITESETS) - 1}) {
            snprintf(sprites[i].apelido, sizeof sprites[i].apelido, "sobra%u.png", i);
            sprites[i].usuarios = 3;
            sprites[i].imagem = sobra;
            sprites[i].textura = 7;
            sprites[i].texturaLigada = true;
        }
        snprintf(fontes[2].apelido, sizeof fontes[2].apelido, "fonte.png");
        fontes[2].idSpriteSet = 6;
        fontes[2].usuarios = 2;

        // With SDL video already open here, the start is refused with no output at all.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << tipo;
        CapturaSaida saida;
        saida.Comeca();
        EXPECT_FALSE(T2D2_Inicia(320, 200, T2D2_JANELA, tipo, "t")) << tipo;
        EXPECT_EQ(saida.Termina(), "") << tipo;
        EXPECT_FALSE(inicializado) << tipo;
        // Closed again before checking, so the next round and later tests begin with SDL video
        // closed.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);

        // Every entry is checked, not only the planted ones.
        for (unsigned i = 0; i < T2D2_MAX_SPRITESETS; ++i) {
            const T2D2_SpriteSet& s = sprites[i];
            ASSERT_TRUE(s.apelido[0] == '\0' && s.usuarios == 0 && !s.imagem && !s.bmask &&
                        s.textura == 0 && !s.texturaLigada)
                << "render type " << tipo << ", sprite entry " << i;
        }
        for (unsigned i = 0; i < T2D2_MAX_FONTES; ++i)
            ASSERT_TRUE(fontes[i].apelido[0] == '\0' && fontes[i].idSpriteSet == 0 &&
                        fontes[i].usuarios == 0)
                << "render type " << tipo << ", font entry " << i;
    }
    SDL_FreeSurface(sobra);
}

// Failures that leave SDL unusable for the rest of the process (a video driver that cannot
// start, one without OpenGL) are tried in a child process; the mode check is tried here. Each
// writes the lines up to its failure, ends with its own message and leaves SDL's video closed.
const std::string INICIO_GL_640 =
    "Iniciando o modo de v\xED" "deo (OpenGL): 640x480x32bpp\n" + LINHA_JANELA +
    "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo requisitado.\n";

// Optionally forces SDL's video driver through the environment, then tries a 640x480 OpenGL start
// while capturing its log. The setting lasts for the whole process, which is why callers run this
// in a child process. On a mismatch it prints both texts as hex to stderr, because the child's
// exit code alone does not say what differed.
bool FalhaDeInicioGL(const char* driver, const std::string& esperado)
{
    if (driver)
        setenv("SDL_VIDEODRIVER", driver, 1);
    CapturaSaida saida;
    saida.Comeca();
    bool ok = t2d2test::IniciaGL(640, 480);
    std::string texto = saida.Termina();
    // True only if all four hold: the start failed, the library is not marked started, SDL video
    // is closed, and the log matches byte for byte.
    bool certo = !ok && !inicializado && SDL_WasInit(SDL_INIT_VIDEO) == 0 && texto == esperado;
    if (!certo)
        fprintf(stderr, "start %d, output [%s], expected [%s]\n", int(ok),
                t2d2test::Hex(texto).c_str(), t2d2test::Hex(esperado).c_str());
    return certo;
}

TEST_F(Core, VideoModeNotSupportedIsReported)
{
    // The tail is shared by all three cases and has no final newline.
    const std::string fim = LINHA_JANELA +
                            "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED"
                            "deo requisitado.\n"
                            "O modo de v\xED" "deo n\xE3o \xE9 suportado pelo hardware. Encerrando.";
    struct Caso {
        const char* nome;
        unsigned largura, altura;
        const char* tamanho;  // as the first line writes it
    } casos[] = {
        {"larger than the display", 5000, 4000, "5000x4000"},
        {"width past int", 0x80000000u, 480, "-2147483648x480"},
        {"height past int", 640, 0xFFFFFFFFu, "640x-1"},
    };
    // Unsigned sizes past INT_MAX are logged as the int they convert to: 0x80000000 appears as
    // -2147483648 and 0xFFFFFFFF as -1, and the mode check must still refuse them.
    for (const Caso& c : casos) {
        CapturaSaida saida;
        saida.Comeca();
        EXPECT_FALSE(T2D2_Inicia(c.largura, c.altura, T2D2_JANELA, T2D2_DESENHO_OPENGL, "t"))
            << c.nome;
        EXPECT_EQ(t2d2test::Hex(saida.Termina()),
                  t2d2test::Hex(std::string("Iniciando o modo de v\xED" "deo (OpenGL): ") +
                                c.tamanho + "x32bpp\n" + fim))
            << c.nome;
        EXPECT_FALSE(inicializado) << c.nome;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.nome;
    }
    // A refusal leaves nothing behind that would block the next start.
    ASSERT_TRUE(t2d2test::IniciaGL(64, 64)) << "a later start still works";
}

// The DeathTest suite name makes gtest run this in a child process, so the broken driver setting
// never reaches the other tests.
TEST(CoreInicioGLDeathTest, SdlThatCannotStartIsReported)
{
    auto tenta = [] {
        setenv("SDL_VIDEODRIVER", "sem-driver", 1);
        CapturaSaida saida;
        saida.Comeca();
        bool ok = t2d2test::IniciaGL(640, 480);
        std::string texto = saida.Termina();
        const std::string inicio =
            "A Torvex2D 2 n\xE3o conseguiu iniciar a SDL. Mensagem do sistema: ";
        // The message ends with SDL's own text, which is not known here. So only the prefix is
        // compared, and the rest must be non-empty with its only newline at the very end.
        bool certo = !ok && !inicializado && texto.compare(0, inicio.size(), inicio) == 0 &&
                     texto.size() > inicio.size() + 1 && texto.find('\n') == texto.size() - 1;
        if (!certo)
            fprintf(stderr, "start %d, output [%s]\n", int(ok), t2d2test::Hex(texto).c_str());
        // The exit code carries the verdict, since only the child's exit status is checked by
        // EXPECT_EXIT.
        std::exit(certo ? 0 : 1);
    };
    EXPECT_EXIT(tenta(), ::testing::ExitedWithCode(0), "");
}

TEST(CoreInicioGLDeathTest, VideoModeThatCannotOpenIsReported)
{
    // SDL's dummy video driver offers every mode but no OpenGL.
    const std::string esperado =
        INICIO_GL_640 + "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n"
                        "N\xE3o foi poss\xEDvel iniciar o modo de v\xED" "deo requisitado. "
                        "Encerrando.";
    // The child exits 0 only if FalhaDeInicioGL saw exactly the expected failure.
    EXPECT_EXIT(std::exit(FalhaDeInicioGL("dummy", esperado) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(Core, ShutdownTwiceDoesNothingTheSecondTimeAndRestartWorks)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    T2D2_Encerra();
    CapturaSaida saida;
    saida.Comeca();
    // The second shutdown writes nothing, and c_shutdown stays set until the next start clears it.
    T2D2_Encerra();
    EXPECT_EQ(saida.Termina(), "");
    EXPECT_TRUE(c_shutdown);

    ASSERT_TRUE(t2d2test::IniciaGL(400, 300));
    EXPECT_FALSE(c_shutdown);
    EXPECT_EQ(screen->w, 400);
    T2D2_TrocaCorLimpezaTela(0, 0, 255);
    T2D2_LimpaTela();
    // The centre of a 400x300 screen reading back blue shows that both the new size and the clear
    // colour took effect.
    EXPECT_EQ(LePixel(200, 150), (Pixel{0, 0, 255, 255}));
}

TEST_F(Core, ClearColourFillsTheWholeFrame)
{
    ASSERT_TRUE(t2d2test::IniciaGL(1024, 768));
    T2D2_LimpaTela();
    EXPECT_EQ(LePixel(0, 0), PRETO) << "clear colour is black after the start";
    T2D2_TrocaCorLimpezaTela(255, 0, 0);
    T2D2_LimpaTela();
    std::vector<Uint8> quadro = t2d2test::LeQuadro();
    // LeQuadro returns three bytes per pixel for the whole 1024x768 frame.
    ASSERT_EQ(quadro.size(), size_t(1024) * 768 * 3);
    size_t diferentes = 0;
    for (size_t i = 0; i < quadro.size(); i += 3)
        diferentes += !(quadro[i] == 255 && quadro[i + 1] == 0 && quadro[i + 2] == 0);
    EXPECT_EQ(diferentes, 0u);
}

// Paints the whole screen green with plain OpenGL, as any draw call would.
void PintaVerde()
{
    // Texturing and blending are turned off so the quad comes out in flat opaque green, drawn in
    // the library's screen coordinates.
    setaTexturizacao(false);
    alteraBlend(false);
    glColor4ub(0, 255, 0, 255);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(screen->w, 0);
    glVertex2i(screen->w, screen->h);
    glVertex2i(0, screen->h);
    glEnd();
}

// Edges near the int limits are summed without wrapping: a rectangle reaching past the screen
// ends at its edge, one lying wholly off it leaves nothing drawable.
TEST_F(Core, ClipAreaNearTheIntLimitsNeverWrapsOverTheScreen)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    struct Caso {
        const char* nome;
        int x, y, largura, altura;
        Pixel fora, dentro;  // at (5, 5) and at (100, 100), after the screen is painted green
    } casos[] = {
        {"from (10, 20) to past the int limits", 10, 20, INT_MAX, INT_MAX, PRETO, VERDE},
        {"starting at the int limits", INT_MAX, INT_MAX, 10, 10, PRETO, PRETO},
        {"negative size past the int limits", -10, -10, INT_MIN, INT_MIN, PRETO, PRETO},
        {"negative size within the screen", 150, 150, -100, -100, PRETO, VERDE},
    };
    for (const Caso& c : casos) {
        // The clip is released first so each case starts from an unclipped screen, and the black
        // clear shows through wherever the clip stops the green.
        T2D2_LiberaAreaDesenho();
        T2D2_TrocaCorLimpezaTela(0, 0, 0);
        T2D2_LimpaTela();
        // In the last case the test expects x 150 with width -100 to cover 50..150, which puts
        // (100, 100) inside and (5, 5) outside.
        T2D2_LimitaAreaDesenho(c.x, c.y, c.largura, c.altura);
        PintaVerde();
        EXPECT_EQ(LePixel(5, 5), c.fora) << c.nome;
        EXPECT_EQ(LePixel(100, 100), c.dentro) << c.nome;
    }
    T2D2_LiberaAreaDesenho();
}

TEST_F(Core, ClipAreaLimitsDrawingToItsRectangle)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    T2D2_LimpaTela();
    T2D2_LimitaAreaDesenho(10, 20, 30, 40);
    // Setting the clip already paints its rectangle white, before any draw.
    EXPECT_EQ(LePixel(10, 20), BRANCO) << "the clip rectangle is painted white";
    EXPECT_EQ(LePixel(9, 20), PRETO);
    PintaVerde();
    struct Caso {
        int x, y;
        Pixel esperado;
    } casos[] = {{10, 20, VERDE}, {39, 59, VERDE}, {9, 20, PRETO}, {40, 20, PRETO},
                 {10, 60, PRETO}, {200, 100, PRETO}};
    // (39, 59) is the last pixel inside (10+30-1, 20+40-1); (40, 20) and (10, 60) are the first
    // pixels past each edge.
    for (const Caso& c : casos)
        EXPECT_EQ(LePixel(c.x, c.y), c.esperado) << "at " << c.x << "," << c.y;

    // A clear with the clip still active wipes the stencil: nothing at all can be drawn.
    T2D2_TrocaCorLimpezaTela(255, 0, 0);
    // With the clip still active, the test expects (20, 30) to stay black after this red clear,
    // and again after the green quad.
    T2D2_LimpaTela();
    EXPECT_EQ(LePixel(20, 30), PRETO);
    PintaVerde();
    EXPECT_EQ(LePixel(20, 30), PRETO);

    // Releasing the clip lets drawing reach the whole screen again.
    T2D2_LiberaAreaDesenho();
    PintaVerde();
    EXPECT_EQ(LePixel(200, 100), VERDE);
}

// A scripted clock for frame pacing: time moves only when the test or a sleep moves it.
class RelogioRoteiro {
public:
    // Saves the library's clock hooks and swaps in the scripted ones until the destructor puts
    // them back. The state is static and reset here, so only one instance can be live at a time.
    RelogioRoteiro() : salvo_(t2d2_relogio)
    {
        agora = 0;
        dormidas.clear();
        t2d2_relogio = {&Agora, &Dorme};
    }
    ~RelogioRoteiro() { t2d2_relogio = salvo_; }
    static inline Uint32 agora = 0;
    static inline std::vector<Uint32> dormidas;

private:
    static Uint32 Agora() { return agora; }
    // Each sleep is recorded and moves time forward by exactly its length, so a test sees both
    // what was asked and what it cost.
    static void Dorme(Uint32 ms)
    {
        dormidas.push_back(ms);
        agora += ms;
    }
    T2D2_Relogio salvo_;
};

// At 60 fps the period is 16 ms: ending work at 1005 after a previous end at 1000 leaves 1016 -
// 1005 = 11 ms to wait. Ending at 1030 gives -14, a late frame. At 255 fps the period is 1000/255
// = 3 ms.
TEST_F(Core, PacingWaitsWhatIsLeftOfTheFramePeriod)
{
    struct Caso {
        const char* nome;
        Uint8 fps;
        Uint32 anterior, agora;  // the previous wait's end, and the clock when the frame ends
        Sint32 espera;
    } casos[] = {
        {"5 ms of work at 60 fps", 60, 1000, 1005, 11},
        {"the whole period used", 60, 1000, 1016, 0},
        {"30 ms of work at 60 fps does not sleep", 60, 1000, 1030, -14},
        {"fps 0 paces like fps 1", 0, 1000, 1005, 995},
        {"fps 1", 1, 1000, 1000, 1000},
        {"255 fps: 3 ms period", 255, 1000, 1000, 3},
        // After a restart SDL's ticks begin again below the previous run's last frame end.
        {"previous end in the future", 60, 61000, 1000, -984},
    };
    for (const Caso& c : casos) {
        RelogioRoteiro relogio;
        RelogioRoteiro::agora = c.agora;
        Uint32 anterior = c.anterior;
        // The result is the signed wait; zero or less means the frame is late and no sleep is
        // made.
        EXPECT_EQ(t2d2_EsperaQuadro(c.fps, &anterior), c.espera) << c.nome;
        const std::vector<Uint32> dormiu =
            c.espera > 0 ? std::vector<Uint32>{Uint32(c.espera)} : std::vector<Uint32>{};
        EXPECT_EQ(RelogioRoteiro::dormidas, dormiu) << c.nome;
        // The previous end moves to the current clock plus whatever was slept.
        EXPECT_EQ(anterior, c.agora + (c.espera > 0 ? Uint32(c.espera) : 0))
            << c.nome << ": tempoAnterior is the wait's end";
    }
}

// Written by the hook and reset by the test before use.
int chamadasGancho = 0;
Uint32 relogioNoGancho = 0;
void GanchoLento()
{
    ++chamadasGancho;
    relogioNoGancho = RelogioRoteiro::agora;
    RelogioRoteiro::agora += 5;  // the hook's time counts towards the frame
}

TEST_F(Core, UserHookRunsOncePerFrameBeforeTheWait)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    RelogioRoteiro relogio;
    RelogioRoteiro::agora = 2000;
    chamadasGancho = 0;
    T2D2_DefineSincronizaUsuario(GanchoLento);
    Uint32 anterior = 2000;
    // The hook runs at 2000 and moves the clock to 2005, so the wait is 2000 + 16 - 2005 = 11.
    EXPECT_EQ(t2d2_EsperaQuadro(60, &anterior), 11);
    EXPECT_EQ(chamadasGancho, 1);
    EXPECT_EQ(relogioNoGancho, 2000u) << "the hook runs before the wait";
    // T2D2_Sincroniza is the bound back-end entry; each call runs the hook once, giving 1 + 3 = 4
    // calls.
    for (int i = 0; i < 3; ++i)
        T2D2_Sincroniza(60);
    EXPECT_EQ(chamadasGancho, 4);
    // Passing null removes the hook, so the next frame leaves the count at 4.
    T2D2_DefineSincronizaUsuario(nullptr);
    T2D2_Sincroniza(60);
    EXPECT_EQ(chamadasGancho, 4);
}

TEST_F(Core, SearchBySpriteSetName)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    EXPECT_EQ(T2D2_ProcuraSpriteSet("nunca.png"), 0u);
    // Free entries hold the empty name, so the first of them answers the empty string.
    EXPECT_EQ(T2D2_ProcuraSpriteSet(""), 1u);
    // A null name matches nothing.
    EXPECT_EQ(T2D2_ProcuraSpriteSet(nullptr), 0u);
    // Handles are 1-based: 0 and MAX+1 are out of range, and MAX maps to the last entry.
    EXPECT_EQ(t2d2_EntradaSprite(0), nullptr);
    EXPECT_EQ(t2d2_EntradaSprite(T2D2_MAX_SPRITESETS + 1), nullptr);
    EXPECT_EQ(t2d2_EntradaSprite(T2D2_MAX_SPRITESETS), &sprites[T2D2_MAX_SPRITESETS - 1]);
}

TEST_F(Core, AnyRenderTypeOtherThanOpenGLStartsTheSoftwareBackEnd)
{
    // Type 7 is no known render type, yet it still starts the software back-end.
    for (int tipo : {int(T2D2_DESENHO_PADRAO), 7}) {
        ASSERT_TRUE(T2D2_Inicia(320, 200, T2D2_JANELA, tipo, "t")) << tipo;
        EXPECT_EQ(render, T2D2_DESENHO_PADRAO) << tipo;
        // The back-end is identified by comparing the dispatch pointer with that back-end's own
        // function.
        EXPECT_EQ(T2D2_LimpaTela, &T2D2SDL_LimpaTela) << tipo;
        T2D2_Encerra();
    }
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    EXPECT_EQ(render, T2D2_DESENHO_OPENGL);
    EXPECT_EQ(T2D2_LimpaTela, &T2D2GL_LimpaTela);
}

}  // namespace
