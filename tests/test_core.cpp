// Library start, stop, dispatch, pacing, clearing and the clip area (OpenGL back-end).
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_opengl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using t2d2test::CapturaSaida;
using t2d2test::LePixel;
using t2d2test::Pixel;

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
const std::string LINHA_INVALIDO =
    "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo inv\xE1lido. Por seguran\xE7" "a, ser\xE1 "
    "utilizado um modo em janela.\n";
const std::string LINHAS_FIM_GL =
    "Apagando os spritesets e fontes do sistema.\nEncerrando a SDL.\nEncerrou a SDL+OpenGL";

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
    auto sincroniza = T2D2_Sincroniza;
    CapturaSaida saida;
    saida.Comeca();
    EXPECT_FALSE(T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_OPENGL, "x"));
    EXPECT_FALSE(T2D2_Inicia(640, 480, T2D2_JANELA, 7, "x"));
    EXPECT_EQ(saida.Termina(), "");
    EXPECT_EQ(T2D2_Sincroniza, sincroniza);
    EXPECT_EQ(screen->w, 320);
    EXPECT_TRUE(inicializado);
}

TEST_F(Core, StartRefusedWhileSomethingElseOwnsSdlVideo)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    CapturaSaida saida;
    saida.Comeca();
    EXPECT_FALSE(t2d2test::IniciaGL(320, 200));
    EXPECT_EQ(saida.Termina(), "");
    EXPECT_FALSE(inicializado);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(Core, ShutdownTwiceDoesNothingTheSecondTimeAndRestartWorks)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    T2D2_Encerra();
    CapturaSaida saida;
    saida.Comeca();
    T2D2_Encerra();
    EXPECT_EQ(saida.Termina(), "");
    EXPECT_TRUE(c_shutdown);

    ASSERT_TRUE(t2d2test::IniciaGL(400, 300));
    EXPECT_FALSE(c_shutdown);
    EXPECT_EQ(screen->w, 400);
    T2D2_TrocaCorLimpezaTela(0, 0, 255);
    T2D2_LimpaTela();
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
    ASSERT_EQ(quadro.size(), size_t(1024) * 768 * 3);
    size_t diferentes = 0;
    for (size_t i = 0; i < quadro.size(); i += 3)
        diferentes += !(quadro[i] == 255 && quadro[i + 1] == 0 && quadro[i + 2] == 0);
    EXPECT_EQ(diferentes, 0u);
}

// Paints the whole screen green with plain OpenGL, as any draw call would.
void PintaVerde()
{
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

TEST_F(Core, ClipAreaLimitsDrawingToItsRectangle)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    T2D2_LimpaTela();
    T2D2_LimitaAreaDesenho(10, 20, 30, 40);
    EXPECT_EQ(LePixel(10, 20), BRANCO) << "the clip rectangle is painted white";
    EXPECT_EQ(LePixel(9, 20), PRETO);
    PintaVerde();
    struct Caso {
        int x, y;
        Pixel esperado;
    } casos[] = {{10, 20, VERDE}, {39, 59, VERDE}, {9, 20, PRETO}, {40, 20, PRETO},
                 {10, 60, PRETO}, {200, 100, PRETO}};
    for (const Caso& c : casos)
        EXPECT_EQ(LePixel(c.x, c.y), c.esperado) << "at " << c.x << "," << c.y;

    // A clear with the clip still active wipes the stencil: nothing at all can be drawn.
    T2D2_TrocaCorLimpezaTela(255, 0, 0);
    T2D2_LimpaTela();
    EXPECT_EQ(LePixel(20, 30), PRETO);
    PintaVerde();
    EXPECT_EQ(LePixel(20, 30), PRETO);

    T2D2_LiberaAreaDesenho();
    PintaVerde();
    EXPECT_EQ(LePixel(200, 100), VERDE);
}

TEST_F(Core, PacingWaitsWhatIsLeftOfTheFramePeriod)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    struct Caso {
        const char* nome;
        Uint8 fps;
        Uint32 trabalho;  // ms spent by the caller since the previous wait
        Sint32 minimo, maximo;
    } casos[] = {
        {"5 ms of work at 60 fps", 60, 5, 9, 11},
        {"30 ms of work at 60 fps does not sleep", 60, 30, -32, -14},
        {"fps 0 paces like fps 1", 0, 5, 990, 995},
        {"255 fps: 3 ms period", 255, 0, 2, 3},
    };
    for (const Caso& c : casos) {
        Uint32 anterior = SDL_GetTicks();
        SDL_Delay(c.trabalho);
        Sint32 espera = t2d2_EsperaQuadro(c.fps, &anterior);
        EXPECT_GE(espera, c.minimo) << c.nome;
        EXPECT_LE(espera, c.maximo) << c.nome;
        EXPECT_GE(anterior, SDL_GetTicks() - 1) << c.nome << ": tempoAnterior is the wait's end";
    }
    // After a restart SDL's ticks begin again below the previous run's last frame end.
    Uint32 deOutraExecucao = SDL_GetTicks() + 60000;
    EXPECT_LE(t2d2_EsperaQuadro(60, &deOutraExecucao), 16) << "no freeze after a restart";
}

int chamadasGancho = 0;
Uint32 ticksGancho = 0;
void GanchoLento()
{
    ++chamadasGancho;
    ticksGancho = SDL_GetTicks();
    SDL_Delay(5);  // the hook's time counts towards the frame
}

TEST_F(Core, UserHookRunsOncePerFrameBeforeTheWait)
{
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    chamadasGancho = 0;
    T2D2_DefineSincronizaUsuario(GanchoLento);
    Uint32 anterior = SDL_GetTicks();
    Sint32 espera = t2d2_EsperaQuadro(60, &anterior);
    EXPECT_EQ(chamadasGancho, 1);
    EXPECT_GE(espera, 9);
    EXPECT_LE(espera, 11);
    for (int i = 0; i < 3; ++i)
        T2D2_Sincroniza(60);
    EXPECT_EQ(chamadasGancho, 4);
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
    EXPECT_EQ(T2D2_ProcuraSpriteSet(nullptr), 0u);
    EXPECT_EQ(t2d2_EntradaSprite(0), nullptr);
    EXPECT_EQ(t2d2_EntradaSprite(T2D2_MAX_SPRITESETS + 1), nullptr);
    EXPECT_EQ(t2d2_EntradaSprite(T2D2_MAX_SPRITESETS), &sprites[T2D2_MAX_SPRITESETS - 1]);
}

TEST_F(Core, AnyRenderTypeOtherThanOpenGLStartsTheSoftwareBackEnd)
{
    for (int tipo : {int(T2D2_DESENHO_PADRAO), 7}) {
        ASSERT_TRUE(T2D2_Inicia(320, 200, T2D2_JANELA, tipo, "t")) << tipo;
        EXPECT_EQ(render, T2D2_DESENHO_PADRAO) << tipo;
        EXPECT_EQ(T2D2_LimpaTela, &T2D2SDL_LimpaTela) << tipo;
        T2D2_Encerra();
    }
    ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
    EXPECT_EQ(render, T2D2_DESENHO_OPENGL);
    EXPECT_EQ(T2D2_LimpaTela, &T2D2GL_LimpaTela);
}

}  // namespace
