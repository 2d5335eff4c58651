// The two back-ends side by side: one drawing scene rendered by OpenGL and by the software
// back-end must read back the same pixels where they are meant to agree (clearing, plain frame
// draws of opaque and magenta-keyed pictures, frames cut by the screen's edges).
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int LARGURA = 320, ALTURA = 240;

struct Arquivos {
    std::string opaco, magenta, impar;
};

// The fixture pictures: an opaque 2 x 2 grid of 16x16 frames whose every pixel differs, a
// 32x32 ring on magenta, and a 24x40 picture of 12x20 frames (no power-of-two side).
Arquivos GravaFixtures(const t2d2test::PastaTemp& pasta)
{
    Arquivos a{pasta / "opaco.png", pasta / "magenta.png", pasta / "impar.png"};
    std::vector<Uint8> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Uint8* p = &px[(y * 32 + x) * 4];
            p[0] = Uint8(x * 8);
            p[1] = Uint8(y * 8);
            p[2] = Uint8(((x / 16) + 2 * (y / 16)) * 60 + 20);
            p[3] = 255;
        }
    t2d2test::GravaPNG(a.opaco, 32, 32, 4, px);

    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Uint8* p = &px[(y * 32 + x) * 4];
            int dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
            bool anel = d2 >= 36 && d2 <= 196;
            p[0] = anel ? Uint8(200 - x) : 255;
            p[1] = anel ? Uint8(y * 6) : 0;
            p[2] = anel ? 30 : 255;
            p[3] = 255;
        }
    t2d2test::GravaPNG(a.magenta, 32, 32, 4, px);

    std::vector<Uint8> rgb(24 * 40 * 3);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 24; ++x) {
            Uint8* p = &rgb[(y * 24 + x) * 3];
            bool fundo = (x + y) % 5 == 0;
            p[0] = fundo ? 255 : Uint8(x * 10);
            p[1] = fundo ? 0 : Uint8(100 + y);
            p[2] = fundo ? 255 : Uint8(x * y);
        }
    t2d2test::GravaPNG(a.impar, 24, 40, 3, rgb);
    return a;
}

// Draws the scene with the bound back-end and reads the frame back; empty on a failed load.
std::vector<Uint8> Cena(const Arquivos& a)
{
    unsigned opaco = T2D2_CarregaSpriteSet(a.opaco.c_str(), 16, 16);
    unsigned magenta = T2D2_CarregaSpriteSet(a.magenta.c_str(), 0, 0);
    unsigned impar = T2D2_CarregaSpriteSet(a.impar.c_str(), 12, 20);
    if (!opaco || !magenta || !impar)
        return {};
    T2D2_TrocaCorLimpezaTela(40, 60, 80);
    T2D2_LimpaTela();
    struct Desenho {
        unsigned id, indice;
        int x, y;
    } cena[] = {
        {opaco, 0, 10, 10},   {opaco, 1, 30, 10},    {opaco, 2, 10, 30},    {opaco, 3, 30, 30},
        {opaco, 3, -8, 200},  {opaco, 2, 312, 232},  {opaco, 1, 150, -10},  {magenta, 0, 60, 60},
        {magenta, 0, 20, 20}, {magenta, 0, 300, 100}, {impar, 0, 120, 120}, {impar, 1, 140, 120},
        {impar, 2, 120, 150}, {impar, 3, 140, 150},  {magenta, 0, 125, 125},
    };
    for (const Desenho& d : cena)
        T2D2_DesenhaSprite(d.id, d.indice, d.x, d.y);
    return t2d2test::LeQuadro();
}

TEST(BackEnds, PlainFrameDrawsReadBackTheSamePixels)
{
    t2d2test::PastaTemp pasta;
    Arquivos a = GravaFixtures(pasta);

    ASSERT_TRUE(t2d2test::IniciaGL(LARGURA, ALTURA));
    std::vector<Uint8> gl = Cena(a);
    t2d2test::Encerra();
    ASSERT_TRUE(t2d2test::IniciaSoftware(LARGURA, ALTURA));
    std::vector<Uint8> sw = Cena(a);
    t2d2test::Encerra();

    ASSERT_EQ(gl.size(), size_t(LARGURA) * ALTURA * 3) << "OpenGL scene failed to load";
    ASSERT_EQ(sw.size(), gl.size()) << "software scene failed to load";
    // Two blank frames would agree too: each back-end must first show the scene's pixels, at
    // least the four opaque frames drawn whole (no pixel of theirs has the clear colour), and
    // the first of them where it was put.
    for (const auto& [nome, quadro] : {std::pair{"OpenGL", &gl}, {"software", &sw}}) {
        int desenhados = 0;
        for (size_t i = 0; i < quadro->size(); i += 3)
            desenhados += !((*quadro)[i] == 40 && (*quadro)[i + 1] == 60 && (*quadro)[i + 2] == 80);
        ASSERT_GE(desenhados, 4 * 16 * 16) << nome << ": the scene drew nothing";
        const Uint8* canto = &(*quadro)[(size_t(10) * LARGURA + 10) * 3];
        ASSERT_TRUE(canto[0] == 0 && canto[1] == 0 && canto[2] == 20)
            << nome << ": frame 0 is not at (10, 10)";
    }
    int diferentes = 0;
    std::ostringstream primeiros;
    for (int y = 0; y < ALTURA; ++y)
        for (int x = 0; x < LARGURA; ++x) {
            const Uint8* g = &gl[(size_t(y) * LARGURA + x) * 3];
            const Uint8* s = &sw[(size_t(y) * LARGURA + x) * 3];
            if (g[0] == s[0] && g[1] == s[1] && g[2] == s[2])
                continue;
            if (diferentes++ < 8)
                primeiros << " (" << x << "," << y << ") gl " << int(g[0]) << "," << int(g[1])
                          << "," << int(g[2]) << " sw " << int(s[0]) << "," << int(s[1]) << ","
                          << int(s[2]) << ";";
        }
    EXPECT_EQ(diferentes, 0) << "first differences:" << primeiros.str();
    // The scene really drew something: the keyed ring's centre shows the clear colour.
    const Uint8* centro = &sw[(size_t(76) * LARGURA + 76) * 3];
    EXPECT_EQ(int(centro[0]), 40);
    EXPECT_EQ(int(centro[2]), 80);
}

}  // namespace
