// The OpenGL back-end's batch of sprite quads: a scene that crosses every point where the batch
// must be sent (changes of texture, tint, opacity, blending and filtering; clip areas set and
// released; primitives between sprites; a read-back and a swap mid-frame; a texture uploaded by
// a first draw and one released right after its draws; a clear; a batch filled to its limit)
// reads back, pixel for pixel and alpha included, what the same scene gives with every quad sent
// on its own; and a run of draws that share their state reaches OpenGL in a handful of draws.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"
#include "t2d2/t2d2_primitivas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A varied colour per pixel, so that a texel read from the wrong place, or with the wrong
// state, shows.
Uint32 Ruido(int x, int y, Uint32 semente)
{
    Uint32 h = Uint32(x) * 374761393u + Uint32(y) * 668265263u + semente * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The frame being built, as a program making its own OpenGL calls reads it.
std::vector<Uint8> LeRGBA()
{
    std::vector<Uint8> px(size_t(1024) * 768 * 4);
    T2D2_EnviaDesenhos();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// What the user's frame hook reads: the frame as OpenGL holds it when T2D2_Sincroniza calls
// the hook, without sending the batch itself.
std::vector<Uint8> lidoNoGancho;
void LeNoGancho()
{
    lidoNoGancho.assign(size_t(1024) * 768 * 4, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, lidoNoGancho.data());
}

void NaoDorme(Uint32) {}

class LotesGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaEmSilencio());
        ASSERT_TRUE(T2D2P_Inicia());
        relogio_ = t2d2_relogio;
        t2d2_relogio.dorme = NaoDorme;
        fundo_ = Carrega("fundo.png", 512, 384, 0, 0,
                         [](int x, int y) { return Ruido(x, y, 1) | 0xFF; });
        alfa_ = Carrega("alfa.png", 64, 64, 32, 32, [](int x, int y) { return Ruido(x, y, 2); });
        opaco_ = Carrega("opaco.png", 96, 48, 32, 24,
                         [](int x, int y) { return Ruido(x, y, 3) | 0xFF; });
        // Large frames with transparent, opaque and translucent regions: drawn by blocks.
        blocos_ = Carrega("blocos.png", 600, 400, 300, 400, [](int x, int y) {
            switch ((x / 150 + y / 130) % 3) {
            case 0: return Ruido(x, y, 4) & 0xFFFFFF00u;
            case 1: return Ruido(x, y, 5) | 0xFF;
            default: return Ruido(x, y, 6);
            }
        });
        ASSERT_TRUE(t2d2test::GravaFigura(pasta_ / "tardio.png", 40, 40,
                                          [](int x, int y) { return Ruido(x, y, 7); }));
    }
    void TearDown() override
    {
        t2d2gl_lotes = true;
        t2d2_relogio = relogio_;
        T2D2_DefineSincronizaUsuario(nullptr);
        t2d2test::EncerraEmSilencio();
    }

    unsigned Carrega(const char* nome, int w, int h, int gradeX, int gradeY,
                     Uint32 (*cor)(int, int))
    {
        const std::string arq = pasta_ / nome;
        EXPECT_TRUE(t2d2test::GravaFigura(arq, w, h, cor)) << arq;
        const unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), gradeX, gradeY);
        EXPECT_NE(id, 0u) << nome;
        return id;
    }

    static bool Efeito(unsigned id, unsigned indice, std::vector<int> xs, std::vector<int> ys,
                       Uint8 r, Uint8 g, Uint8 b, Uint8 a)
    {
        return T2D2_DesenhaSpriteEfeito(id, indice, xs.data(), ys.data(), r, g, b, a);
    }

    // Sprites of every kind, interleaved, on and off the screen's edges: the sets, tints,
    // opacities and filters change from one draw to the next, or stay for a few draws.
    void Mistura(int semente, int quantos)
    {
        for (int i = 0; i < quantos; ++i) {
            const Uint32 h = Ruido(i, semente, 9);
            const int x = int(h % 1000) - 20, y = int((h >> 10) % 740) - 20;
            const unsigned quadro = (h >> 20) % 4;
            switch ((h >> 24) % 7) {
            case 0: T2D2_DesenhaSprite(alfa_, quadro, x, y); break;
            case 1: T2D2_DesenhaSprite(opaco_, quadro, x, y); break;
            case 2:
                Efeito(alfa_, quadro, {x, x + 32, x + 32, x}, {y, y, y + 32, y + 32}, Uint8(h),
                       Uint8(h >> 8), 255, Uint8(h >> 16));
                break;
            case 3:  // any quadrilateral
                Efeito(opaco_, quadro, {x, x + 50, x + 40, x - 5}, {y, y + 7, y + 45, y + 30},
                       255, 255, 255, 255);
                break;
            case 5:  // turned
                Efeito(alfa_, quadro, {x, x + 30, x + 14, x - 16}, {y, y + 16, y + 46, y + 30},
                       255, Uint8(h >> 3), 255, Uint8(h >> 12));
                break;
            case 4:
                Efeito(opaco_, quadro, {x, x + 32, x + 32, x}, {y, y, y + 32, y + 32}, 255, 255,
                       255, Uint8(h >> 4));
                break;
            default:
                T2D2_DesenhaSprite(alfa_, quadro, x, y);
                T2D2_DesenhaSprite(alfa_, 3 - quadro, x + 9, y + 5);
            }
        }
    }

    // Turned and stretched frames of one set in one state, some of them crossing the screen's
    // edges: a driver may compute a whole draw differently when any of it needs clipping.
    void Giros(int semente, int quantos)
    {
        for (int i = 0; i < quantos; ++i) {
            const Uint32 h = Ruido(i, semente, 11);
            const int x = int(h % 1064) - 20, y = int((h >> 11) % 808) - 20;
            const int dx = int((h >> 22) % 31) - 15, dy = int((h >> 27) % 31) - 15;
            Efeito(alfa_, (h >> 8) % 4, {x, x + 40, x + 40 + dx, x + dx}, {y, y + dy, y + 50 + dy, y + 50},
                   255, 255, 255, 255);
        }
    }

    // The scene; returns what was read at each of its read-backs.
    std::vector<std::vector<Uint8>> Cena()
    {
        std::vector<std::vector<Uint8>> lidos;
        T2D2_TrocaCorLimpezaTela(10, 20, 30);
        T2D2_LimpaTela();
        T2D2_DesenhaSprite(fundo_, 0, 100, 50);
        Mistura(1, 120);
        Giros(1, 400);
        lidos.push_back(LeRGBA());  // read-back mid-frame, then more draws over it
        Mistura(2, 60);
        T2D2P_RetanguloPreenchidoAlfa(50, 60, 400, 300, 200, 30, 90, 120);
        Mistura(3, 40);
        T2D2P_Linha(0, 0, 1023, 767, 255, 255, 0);
        T2D2P_CirculoPreenchido(600, 400, 90, 0, 200, 200);
        Mistura(4, 40);
        T2D2_LimitaAreaDesenho(150, 120, 500, 330);
        Mistura(5, 80);
        T2D2_DesenhaSprite(blocos_, 1, 200, 150);
        Efeito(blocos_, 0, {400, 700, 700, 400}, {100, 100, 500, 500}, 90, 255, 160, 255);
        Mistura(6, 40);
        T2D2_LiberaAreaDesenho();
        T2D2_DesenhaSprite(blocos_, 0, 500, 300);
        // A set whose texture is uploaded by its first draw, amid queued quads of others, and
        // released right after its own draws, before anything else is drawn.
        const unsigned tardio = T2D2_CarregaSpriteSet((pasta_ / "tardio.png").c_str(), 20, 20);
        EXPECT_NE(tardio, 0u);
        Mistura(7, 20);
        for (unsigned q = 0; q < 4; ++q)
            T2D2_DesenhaSprite(tardio, q, 300 + int(q) * 23, 600);
        T2D2_RemoveSpriteSet(tardio);
        T2D2_DesenhaSprite(opaco_, 2, 305, 610);
        // The swap: the frame is read by the user's hook, as the swap will show it.
        T2D2_DefineSincronizaUsuario(LeNoGancho);
        T2D2_Sincroniza(60);
        T2D2_DefineSincronizaUsuario(nullptr);
        lidos.push_back(lidoNoGancho);
        // A new frame: draws that a clear wipes, a batch filled past its limit, and a clip area
        // left active over a clear.
        Mistura(12, 30);
        T2D2_LimpaTela();
        for (int i = 0; i < 5000; ++i)
            T2D2_DesenhaSprite(alfa_, unsigned(i % 4), (i * 37) % 300, (i * 53) % 200);
        Mistura(8, 30);
        lidos.push_back(LeRGBA());
        T2D2_LimitaAreaDesenho(20, 20, 200, 200);
        Mistura(9, 30);
        T2D2_LimpaTela();
        Mistura(10, 30);
        T2D2_LiberaAreaDesenho();
        Mistura(11, 30);
        lidos.push_back(LeRGBA());
        return lidos;
    }

    t2d2test::PastaTemp pasta_{"t2d2-lotes"};
    T2D2_Relogio relogio_{};
    unsigned fundo_ = 0, alfa_ = 0, opaco_ = 0, blocos_ = 0;
};

TEST_F(LotesGL, BatchedSceneReadsBackAsEveryQuadSentAlone)
{
    t2d2gl_lotes = false;
    const std::vector<std::vector<Uint8>> sos = Cena();
    t2d2gl_lotes = true;
    const std::vector<std::vector<Uint8>> lotes = Cena();
    const char* const leituras[] = {"read back mid-frame", "read in the frame hook",
                                    "read back in the second frame", "read back at the end"};
    ASSERT_EQ(sos.size(), 4u);
    ASSERT_EQ(lotes.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_EQ(sos[k].size(), lotes[k].size()) << leituras[k];
        size_t diferentes = 0, primeiro = sos[k].size();
        for (size_t i = 0; i < sos[k].size(); i += 4)
            if (sos[k][i] != lotes[k][i] || sos[k][i + 1] != lotes[k][i + 1] ||
                sos[k][i + 2] != lotes[k][i + 2] || sos[k][i + 3] != lotes[k][i + 3]) {
                diferentes++;
                primeiro = std::min(primeiro, i / 4);
            }
        EXPECT_EQ(diferentes, 0u) << leituras[k] << ": first at x " << primeiro % 1024
                                  << ", y from the bottom " << primeiro / 1024;
    }
}

// Draws that change only position, frame and tint share one run: a batch's worth and 904 more
// reach OpenGL as two draws, where sent alone they are as many as the quads.
TEST_F(LotesGL, DrawsSharingTheirStateReachOpenGLTogether)
{
    const int n = int(t2d2gl_quadsPorLote) + 904;
    struct Caso {
        const char* nome;
        bool lotes;
        unsigned long envios;
    } casos[] = {{"batched", true, 2}, {"each quad alone", false, (unsigned long)n}};
    for (const Caso& c : casos) {
        t2d2gl_lotes = c.lotes;
        T2D2_LimpaTela();
        T2D2_DesenhaSprite(alfa_, 0, 0, 0);  // the state of the run is set
        t2d2gl_Descarrega();
        const unsigned long antes = t2d2gl_envios;
        for (int i = 0; i < n; ++i) {
            int xs[4] = {i % 900, i % 900 + 32, i % 900 + 32, i % 900};
            int ys[4] = {i % 700, i % 700, i % 700 + 32, i % 700 + 32};
            // Never opaque white, which the texture environment draws in a mode of its own.
            T2D2_DesenhaSpriteEfeito(alfa_, unsigned(i % 4), xs, ys, Uint8(i % 200), 255,
                                     Uint8(i % 180), 255);
        }
        t2d2gl_Descarrega();
        EXPECT_EQ(t2d2gl_envios - antes, c.envios) << c.nome;
    }
}

// The arrays the batch draws with stay on between its draws and go off when the program takes
// OpenGL over, so that the program's own calls find them as it left them; a context made by a
// restart starts with them off, and the batch turns them on again.
TEST_F(LotesGL, SendingTheDrawsHandsBackTheArraysOff)
{
    auto ligados = [] {
        return std::string(glIsEnabled(GL_VERTEX_ARRAY) ? "v" : "-") +
               (glIsEnabled(GL_TEXTURE_COORD_ARRAY) ? "t" : "-");
    };
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "first start" : "after a restart");
        T2D2_LimpaTela();
        T2D2_DesenhaSprite(alfa_, 0, 10, 10);
        t2d2gl_Descarrega();
        EXPECT_EQ(ligados(), "vt") << "between the batch's draws";
        T2D2_DesenhaSprite(opaco_, 0, 100, 10);
        T2D2_EnviaDesenhos();
        EXPECT_EQ(ligados(), "--") << "after T2D2_EnviaDesenhos";
        // The program's own immediate-mode quad, then the library's next draw.
        glDisable(GL_TEXTURE_2D);
        glColor4ub(255, 0, 0, 255);
        glBegin(GL_QUADS);
        glVertex2f(300, 300), glVertex2f(310, 300), glVertex2f(310, 310), glVertex2f(300, 310);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        T2D2_DesenhaSprite(alfa_, 0, 400, 10);
        std::vector<Uint8> px = LeRGBA();
        const Uint8* vermelho = &px[(size_t(767 - 305) * 1024 + 305) * 4];
        EXPECT_EQ(vermelho[0], 255);
        EXPECT_EQ(vermelho[1] | vermelho[2], 0);
        if (vez == 0) {
            TearDown();
            SetUp();
        }
    }
}

}  // namespace
