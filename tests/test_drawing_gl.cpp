// The OpenGL back-end's drawing savings (nearest filtering for frames at their natural size,
// no blending for opaque sets drawn fully opaque, large frames sent by blocks, the texture
// replacing an opaque white, glClear without a clip area): every scene drawn with them and
// without them reads back the same, alpha included; the state cache follows each texture's own
// filter, and the blocks sent are those that can show.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A varied colour per pixel, so that any texel read from the wrong place shows.
Uint32 Ruido(int x, int y, Uint32 semente)
{
    Uint32 h = Uint32(x) * 374761393u + Uint32(y) * 668265263u + semente * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The sets every scene draws from, loaded at the start of each test.
struct Conjuntos {
    unsigned fundo = 0;      // 1024 x 768 opaque noise, one frame (a non-square texture)
    unsigned opaco = 0;      // 96 x 48 opaque noise, 3 x 2 frames of 32 x 24
    unsigned parcial = 0;    // 64 x 64 noise with every alpha, 2 x 2 frames
    unsigned magenta = 0;    // 50 x 30 opaque noise with a magenta band, one frame
    unsigned quadrado = 0;   // 64 x 64 opaque noise, its texture is its own picture
    unsigned blocos = 0;     // 600 x 400 in 2 frames of 300 x 400: transparent, opaque and
                             // translucent regions that do not follow 32-pixel blocks
};

// The picture of Conjuntos::blocos: regions of 150 x 130 pixels, each transparent, opaque noise
// or noise of every alpha, with a magenta square (made transparent) in an opaque one.
Uint32 Blocos(int x, int y)
{
    if (x >= 470 && x < 490 && y >= 270 && y < 290)
        return 0xFF00FFFFu;
    switch ((x / 150 + y / 130) % 3) {
    case 0: return Ruido(x, y, 6) & 0xFFFFFF00u;
    case 1: return Ruido(x, y, 7) | 0xFF;
    default: return Ruido(x, y, 8);
    }
}

class DesenhoGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaEmSilencio());
        auto figura = [this](const char* nome, int w, int h,
                             const std::function<Uint32(int, int)>& cor, int grade = 0,
                             int gradeY = 0) {
            std::string arq = pasta_ / nome;
            EXPECT_TRUE(t2d2test::GravaFigura(arq, w, h, cor)) << arq;
            unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), grade, gradeY);
            EXPECT_NE(id, 0u) << nome;
            return id;
        };
        c_.fundo = figura("fundo.png", 1024, 768, [](int x, int y) { return Ruido(x, y, 1) | 0xFF; });
        c_.opaco = figura("opaco.png", 96, 48, [](int x, int y) { return Ruido(x, y, 2) | 0xFF; },
                          32, 24);
        c_.parcial = figura("parcial.png", 64, 64, [](int x, int y) { return Ruido(x, y, 3); },
                            32, 32);
        c_.magenta = figura("magenta.png", 50, 30, [](int x, int y) {
            return y >= 10 && y < 14 ? 0xFF00FFFFu : (Ruido(x, y, 4) | 0xFF);
        });
        c_.quadrado = figura("quadrado.png", 64, 64,
                             [](int x, int y) { return Ruido(x, y, 5) | 0xFF; });
        c_.blocos = figura("blocos.png", 600, 400, Blocos, 300, 400);
    }
    void TearDown() override
    {
        t2d2gl_economias = true;
        t2d2test::EncerraEmSilencio();
    }

    // The frame being built, RGBA as OpenGL holds it.
    static std::vector<Uint8> LeRGBA()
    {
        std::vector<Uint8> px(size_t(1024) * 768 * 4);
        t2d2gl_Descarrega();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    // The filters of the bound texture.
    static void Filtros(GLint* mag, GLint* min)
    {
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    }

    t2d2test::PastaTemp pasta_{"t2d2-desenho"};
    Conjuntos c_;
};

int Efeito(unsigned id, unsigned indice, std::vector<int> xs, std::vector<int> ys, Uint8 r,
           Uint8 g, Uint8 b, Uint8 a)
{
    return T2D2_DesenhaSpriteEfeito(id, indice, xs.data(), ys.data(), r, g, b, a);
}

TEST_F(DesenhoGL, EveryKindOfDrawReadsBackTheSameWithAndWithoutTheSavings)
{
    struct Caso {
        const char* nome;
        std::function<void(const Conjuntos&)> cena;
    };
    const Caso casos[] = {
        {"clear in a colour", [](const Conjuntos&) {
             T2D2_TrocaCorLimpezaTela(12, 200, 77);
             T2D2_LimpaTela();
         }},
        {"opaque frames at natural size, on and off the edges", [](const Conjuntos& c) {
             T2D2_LimpaTela();
             T2D2_DesenhaSprite(c.fundo, 0, 0, 0);
             for (unsigned i = 0; i < 6; ++i)
                 T2D2_DesenhaSprite(c.opaco, i, int(i) * 37 - 20, int(i) * 131 - 10);
             T2D2_DesenhaSprite(c.opaco, 5, 1010, 760);
             T2D2_DesenhaSprite(c.fundo, 0, -517, 301);
             T2D2_DesenhaSprite(c.quadrado, 0, 700, 30);
         }},
        {"partly transparent and magenta frames over noise", [](const Conjuntos& c) {
             T2D2_LimpaTela();
             T2D2_DesenhaSprite(c.fundo, 0, 3, -2);
             for (unsigned i = 0; i < 4; ++i)
                 T2D2_DesenhaSprite(c.parcial, i, 100 + int(i) * 20, 200 + int(i) * 9);
             T2D2_DesenhaSprite(c.magenta, 0, 400, 400);
             T2D2_DesenhaSprite(c.opaco, 2, 410, 405);
             T2D2_DesenhaSprite(c.parcial, 3, 415, 402);
         }},
        {"effect draws: natural, faded, tinted, stretched, mirrored, turned", [](const Conjuntos& c) {
             T2D2_LimpaTela();
             T2D2_DesenhaSprite(c.fundo, 0, 0, 0);
             Efeito(c.opaco, 1, {50, 82, 82, 50}, {60, 60, 84, 84}, 255, 255, 255, 255);
             Efeito(c.opaco, 4, {150, 182, 182, 150}, {60, 60, 84, 84}, 255, 255, 255, 128);
             Efeito(c.opaco, 3, {250, 282, 282, 250}, {60, 60, 84, 84}, 255, 40, 90, 255);
             Efeito(c.magenta, 0, {350, 400, 400, 350}, {60, 60, 90, 90}, 200, 255, 255, 255);
             Efeito(c.opaco, 0, {10, 300, 300, 10}, {200, 200, 330, 330}, 255, 255, 255, 255);
             Efeito(c.quadrado, 0, {400, 464, 464, 400}, {200, 200, 232, 232}, 255, 255, 255, 255);
             Efeito(c.opaco, 5, {532, 500, 500, 532}, {200, 200, 224, 224}, 255, 255, 255, 255);
             Efeito(c.parcial, 1, {600, 632, 632, 600}, {232, 232, 200, 200}, 255, 255, 255, 255);
             Efeito(c.opaco, 2, {700, 740, 720, 680}, {200, 220, 260, 240}, 255, 255, 255, 255);
             Efeito(c.quadrado, 0, {0, 1024, 1024, 0}, {0, 0, 768, 768}, 0, 0, 0, 100);
             T2D2_DesenhaSprite(c.opaco, 1, 800, 600);
         }},
        {"large frames with transparent, opaque and translucent regions, on and off screen",
         [](const Conjuntos& c) {
             T2D2_LimpaTela();
             T2D2_DesenhaSprite(c.fundo, 0, 0, 0);
             T2D2_DesenhaSprite(c.blocos, 0, 0, 0);
             T2D2_DesenhaSprite(c.blocos, 1, 400, 100);
             T2D2_DesenhaSprite(c.blocos, 0, -123, -77);
             T2D2_DesenhaSprite(c.blocos, 1, 900, 500);
             T2D2_DesenhaSprite(c.blocos, 1, 200, 700);
             Efeito(c.blocos, 1, {600, 900, 900, 600}, {300, 300, 700, 700}, 255, 255, 255, 255);
             Efeito(c.blocos, 0, {30, 330, 330, 30}, {350, 350, 750, 750}, 90, 255, 160, 255);
             Efeito(c.blocos, 0, {500, 800, 800, 500}, {-50, -50, 350, 350}, 255, 255, 255, 200);
             Efeito(c.blocos, 1, {700, 1000, 1000, 700}, {0, 0, 300, 300}, 255, 255, 255, 255);
             T2D2_LimitaAreaDesenho(250, 250, 300, 200);
             T2D2_DesenhaSprite(c.blocos, 0, 220, 230);
             T2D2_LiberaAreaDesenho();
         }},
        {"a clip area, and a clear while it is active", [](const Conjuntos& c) {
             T2D2_LimpaTela();
             T2D2_DesenhaSprite(c.fundo, 0, 0, 0);
             T2D2_LimitaAreaDesenho(100, 100, 300, 200);
             T2D2_DesenhaSprite(c.fundo, 0, -40, -40);
             T2D2_DesenhaSprite(c.opaco, 0, 90, 90);
             T2D2_LiberaAreaDesenho();
             T2D2_DesenhaSprite(c.opaco, 1, 380, 290);
             T2D2_LimitaAreaDesenho(500, 500, 50, 50);
             T2D2_LimpaTela();
             T2D2_DesenhaSprite(c.opaco, 2, 510, 510);
             T2D2_LiberaAreaDesenho();
             T2D2_DesenhaSprite(c.opaco, 3, 600, 600);
         }},
    };
    for (const Caso& caso : casos) {
        t2d2gl_economias = false;
        T2D2_TrocaCorLimpezaTela(0, 0, 0);
        caso.cena(c_);
        std::vector<Uint8> antes = LeRGBA();
        t2d2gl_economias = true;
        T2D2_TrocaCorLimpezaTela(0, 0, 0);
        caso.cena(c_);
        std::vector<Uint8> depois = LeRGBA();
        T2D2_LiberaAreaDesenho();
        ASSERT_EQ(antes.size(), depois.size());
        size_t diferentes = 0, primeiro = antes.size();
        for (size_t i = 0; i < antes.size(); i += 4)
            if (antes[i] != depois[i] || antes[i + 1] != depois[i + 1] ||
                antes[i + 2] != depois[i + 2] || antes[i + 3] != depois[i + 3]) {
                diferentes++;
                primeiro = std::min(primeiro, i / 4);
            }
        EXPECT_EQ(diferentes, 0u) << caso.nome << ": first at x " << primeiro % 1024
                                  << ", y from the bottom " << primeiro / 1024;
    }
}

TEST_F(DesenhoGL, SavingsAreTakenOnlyWhereTheyCannotShowAndTheCacheFollowsEachTexture)
{
    // Each step draws, then the bound texture's filters and the blending state are read.
    struct Passo {
        const char* nome;
        std::function<void(const Conjuntos&)> desenha;
        GLint filtro;
        bool mistura;
    };
    const Passo passos[] = {
        {"opaque frame at natural size", [](const Conjuntos& c) { T2D2_DesenhaSprite(c.opaco, 0, 5, 5); },
         GL_NEAREST, false},
        {"same set stretched", [](const Conjuntos& c) {
             Efeito(c.opaco, 0, {0, 64, 64, 0}, {0, 0, 48, 48}, 255, 255, 255, 255);
         }, GL_LINEAR, true},
        {"another set at natural size", [](const Conjuntos& c) { T2D2_DesenhaSprite(c.quadrado, 0, 5, 5); },
         GL_NEAREST, false},
        {"back to the first set, natural", [](const Conjuntos& c) { T2D2_DesenhaSprite(c.opaco, 1, 5, 5); },
         GL_NEAREST, false},
        {"a set with transparency, natural", [](const Conjuntos& c) { T2D2_DesenhaSprite(c.parcial, 0, 5, 5); },
         GL_NEAREST, true},
        {"first set faded at natural size", [](const Conjuntos& c) {
             Efeito(c.opaco, 2, {5, 37, 37, 5}, {5, 5, 29, 29}, 255, 255, 255, 254);
         }, GL_NEAREST, true},
        {"magenta made transparent", [](const Conjuntos& c) { T2D2_DesenhaSprite(c.magenta, 0, 5, 5); },
         GL_NEAREST, true},
        {"second set stretched after a bind elsewhere", [](const Conjuntos& c) {
             Efeito(c.quadrado, 0, {0, 65, 65, 0}, {0, 0, 64, 64}, 255, 255, 255, 255);
         }, GL_LINEAR, true},
        {"first set, last left nearest, now mirrored", [](const Conjuntos& c) {
             Efeito(c.opaco, 0, {32, 0, 0, 32}, {0, 0, 24, 24}, 255, 255, 255, 255);
         }, GL_LINEAR, true},
        {"far beyond what a float holds exactly", [](const Conjuntos& c) {
             T2D2_DesenhaSprite(c.quadrado, 0, 1 << 25, 0);
         }, GL_LINEAR, true},
    };
    T2D2_LimpaTela();
    for (const Passo& p : passos) {
        p.desenha(c_);
        GLint mag = 0, min = 0;
        Filtros(&mag, &min);
        EXPECT_EQ(mag, p.filtro) << p.nome;
        EXPECT_EQ(min, p.filtro) << p.nome;
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, p.mistura) << p.nome;
    }

    // Switched off, every draw is blended and linear, as before the savings.
    t2d2gl_economias = false;
    T2D2_DesenhaSprite(c_.opaco, 0, 5, 5);
    GLint mag = 0, min = 0;
    Filtros(&mag, &min);
    EXPECT_EQ(mag, GL_LINEAR);
    EXPECT_EQ(min, GL_LINEAR);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// The polygons a draw sends to OpenGL, caught in feedback mode (nothing is drawn): their count,
// and whether every vertex lies on the 1024 x 768 screen.
struct Poligonos {
    int quantos = 0;
    bool naTela = true;
    double area = 0;
};

Poligonos Envia(const std::function<void()>& desenho)
{
    std::vector<GLfloat> buf(1 << 20);
    glFeedbackBuffer(GLsizei(buf.size()), GL_2D, buf.data());
    glRenderMode(GL_FEEDBACK);
    desenho();
    t2d2gl_Descarrega();
    GLint n = glRenderMode(GL_RENDER);
    Poligonos p;
    for (GLint i = 0; i < n;) {
        if (buf[size_t(i)] != GL_POLYGON_TOKEN) {
            i += buf[size_t(i)] == GL_PASS_THROUGH_TOKEN ? 2 : 1;
            continue;
        }
        int vertices = int(buf[size_t(i) + 1]);
        const GLfloat* v = &buf[size_t(i) + 2];
        double dupla = 0;
        for (int k = 0; k < vertices; ++k) {
            GLfloat x = v[2 * k], y = v[2 * k + 1];
            p.naTela = p.naTela && x >= 0 && x <= 1024 && y >= 0 && y <= 768;
            const GLfloat* w = &v[2 * ((k + 1) % vertices)];
            dupla += double(x) * w[1] - double(w[0]) * y;
        }
        p.area += std::abs(dupla) / 2;
        p.quantos++;
        i += 2 + 2 * vertices;
    }
    return p;
}

// A large frame with transparency at its natural size goes by blocks: fewer pixels sent than
// the frame has (its transparent blocks are not sent), only what lies on screen, nothing for a
// frame wholly off it; switched off, or once the program moved the view, it goes whole again.
TEST_F(DesenhoGL, LargeFramesSendOnlyTheirVisibleBlocksThatCanShow)
{
    T2D2_LimpaTela();
    const double quadro = 300.0 * 400.0;
    Poligonos p = Envia([&] { T2D2_DesenhaSprite(c_.blocos, 0, 0, 0); });
    EXPECT_GT(p.quantos, 2);
    EXPECT_TRUE(p.naTela);
    EXPECT_GT(p.area, quadro / 3);
    EXPECT_LT(p.area, quadro * 0.9);
    Poligonos parte = Envia([&] { T2D2_DesenhaSprite(c_.blocos, 1, 900, 600); });
    EXPECT_TRUE(parte.naTela);
    EXPECT_LE(parte.area, 124.0 * 168.0);
    EXPECT_EQ(Envia([&] { T2D2_DesenhaSprite(c_.blocos, 0, -300, 0); }).quantos, 0);
    EXPECT_EQ(Envia([&] { T2D2_DesenhaSprite(c_.blocos, 0, 1 << 20, 0); }).quantos, 0);

    // Whole: one quad of the frame's area on screen (Mesa may split it into triangles).
    auto inteiro = [&](const char* nome, double escala) {
        Poligonos q = Envia([&] { T2D2_DesenhaSprite(c_.blocos, 0, 10, 10); });
        EXPECT_LE(q.quantos, 2) << nome;
        EXPECT_DOUBLE_EQ(q.area, quadro * escala * escala) << nome;
    };
    t2d2gl_economias = false;
    inteiro("savings off", 1);
    t2d2gl_economias = true;
    glTranslatef(0, 0, 0);  // the identity still: blocks again
    EXPECT_GT(Envia([&] { T2D2_DesenhaSprite(c_.blocos, 0, 0, 0); }).quantos, 2);
    glTranslatef(5, 0, 0);
    inteiro("the view moved", 1);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glScalef(0.5f, 0.5f, 1);
    inteiro("the projection changed", 0.5);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, 512, 384);
    inteiro("the viewport changed", 0.5);
    glViewport(0, 0, 1024, 768);
    EXPECT_GT(Envia([&] { T2D2_DesenhaSprite(c_.blocos, 0, 0, 0); }).quantos, 2);
}

// The depth buffer is not the library's; the stencil is wiped by the clear that follows a clip
// area, whether it is still active or was released.
TEST_F(DesenhoGL, ClearWipesTheStencilAClipAreaWrote)
{
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (bits == 0)
        GTEST_SKIP() << "this OpenGL context has no stencil buffer";
    auto estencil = [](int x, int y) {
        GLubyte v = 99;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, 767 - y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &v);
        return int(v);
    };
    T2D2_LimpaTela();
    T2D2_LimitaAreaDesenho(100, 100, 50, 50);
    EXPECT_EQ(estencil(120, 120), 1);
    T2D2_LiberaAreaDesenho();
    T2D2_LimpaTela();
    EXPECT_EQ(estencil(120, 120), 0) << "released";
    T2D2_LimitaAreaDesenho(100, 100, 50, 50);
    T2D2_LimpaTela();
    EXPECT_EQ(estencil(120, 120), 0) << "still active";
    std::vector<Uint8> antes = LeRGBA();
    T2D2_DesenhaSprite(c_.quadrado, 0, 100, 100);
    EXPECT_TRUE(LeRGBA() == antes) << "a clear with the clip active lets nothing be drawn";
    T2D2_LiberaAreaDesenho();
}

TEST_F(DesenhoGL, ClearLeavesOpenGLsOwnClearColourAndPaintsTheChosenOne)
{
    T2D2_TrocaCorLimpezaTela(255, 0, 128);
    T2D2_LimpaTela();
    GLfloat cor[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, cor);
    for (GLfloat v : cor)
        EXPECT_EQ(v, 0.0f);
    std::vector<Uint8> px = LeRGBA();
    const size_t cantos[] = {0, 1023, size_t(767) * 1024, size_t(768) * 1024 - 1};
    for (size_t i : cantos) {
        EXPECT_EQ(px[i * 4], 255) << i;
        EXPECT_EQ(px[i * 4 + 1], 0) << i;
        EXPECT_EQ(px[i * 4 + 2], 128) << i;
        EXPECT_EQ(px[i * 4 + 3], 255) << i;
    }
}

}  // namespace
