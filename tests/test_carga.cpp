// How OpenGL sprite sets are built and loaded, checked against pictures made in the test: the
// texture uploaded on a set's first draw shows the picture exactly, the one pass that removes
// magenta and fills the bitmasks gives the pixels and bits of the picture, a set never drawn is
// freed once, and loads of pictures decoded ahead on the second thread give the same handles,
// log lines, pixels and masks as plain loads, their files at hand once decoded.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using t2d2test::LeQuadro;

constexpr Uint32 MAGENTA = 0xFF00FFFFu;

// Pseudo-random pixels as 0xRRGGBBAA: mostly opaque colours, with runs of opaque magenta, fully
// transparent pixels, and (when meioTom) magenta and colours at other opacities.
Uint32 Ruido(int x, int y, unsigned semente, bool meioTom)
{
    unsigned v = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ (semente * 83492791u);
    v = v * 1103515245u + 12345u;
    switch ((v >> 24) % 8) {
    case 0: return ((x / 5 + y / 3) % 2) ? MAGENTA : 0x80402000u;
    case 1: return meioTom ? 0xFF00FF80u : MAGENTA;
    case 2: return meioTom ? ((v & 0xFFFFFF00u) | 0x7Fu) : (v & 0xFFFFFF00u);
    default: return (v & 0xFFFFFF00u) | 0xFFu;
    }
}

class CargaGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<t2d2test::PastaTemp>("t2d2-carga");
        ASSERT_TRUE(t2d2test::IniciaEmSilencio());
    }
    void TearDown() override
    {
        t2d2test::EncerraEmSilencio();
        EXPECT_TRUE(pasta_->Remove());
    }
    // A PNG of w x h of Ruido pixels (canais 3: RGB, the colours only); its decoded RGBA bytes
    // in *px when asked.
    std::string Figura(const std::string& nome, int w, int h, unsigned semente, int canais = 4,
                       bool meioTom = false, std::vector<Uint8>* px = nullptr)
    {
        std::string arq = *pasta_ / nome;
        EXPECT_TRUE(t2d2test::GravaFigura(
            arq, w, h, [&](int x, int y) { return Ruido(x, y, semente, meioTom); }, canais));
        if (px) {
            int lw = 0, lh = 0;
            *px = t2d2test::DecodificaRGBA(arq, &lw, &lh);
            EXPECT_EQ(lw, w);
            EXPECT_EQ(lh, h);
        }
        return arq;
    }
    std::unique_ptr<t2d2test::PastaTemp> pasta_;
};

bool EhMagenta(const Uint8* p)
{
    return p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] == 255;
}

TEST_F(CargaGL, FirstDrawUploadsThePictureExactly)
{
    struct Caso {
        const char* nome;
        int w, h, canais, x, y;
    };
    // Placed apart on the 1024x768 screen; the largest covers it from (0, 0) and is drawn first.
    const Caso casos[] = {
        {"2048x2048 RGBA, kept as decoded", 2048, 2048, 4, 0, 0},
        {"64x64 RGBA, used unchanged", 64, 64, 4, 20, 20},
        {"200x100 RGBA, copied into 256x256", 200, 100, 4, 100, 20},
        {"100x50 RGB, converted into 128x128", 100, 50, 3, 320, 20},
        {"3x2 RGBA, into the smallest texture", 3, 2, 4, 440, 20},
        {"1024x300 RGBA, wider than tall", 1024, 300, 4, 0, 400},
    };
    std::vector<unsigned> ids;
    std::vector<std::vector<Uint8>> px(std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        std::string arq = Figura("d" + std::to_string(i) + ".png", c.w, c.h, unsigned(i) + 1,
                                 c.canais, false, &px[i]);
        ids.push_back(T2D2_CarregaSpriteSet(arq.c_str(), 0, 0));
        ASSERT_NE(ids.back(), 0u) << c.nome;
    }
    // None drawn yet; every set already holds its texture name.
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(sprites[ids[i] - 1].textura, 0u) << casos[i].nome;
        EXPECT_TRUE(sprites[ids[i] - 1].texturaLigada) << casos[i].nome;
    }

    // Drawn at their natural size on blue: every pixel is the picture's, or blue where it is
    // transparent (magenta or alpha 0). Two frames, so a set is also seen on its second draw.
    for (int quadro = 0; quadro < 2; ++quadro) {
        T2D2_TrocaCorLimpezaTela(0, 0, 255);
        T2D2_LimpaTela();
        std::vector<Uint8> esperado(size_t(1024) * 768 * 3);
        for (size_t p = 0; p < esperado.size(); p += 3)
            esperado[p + 2] = 255;
        for (size_t i = 0; i < std::size(casos); ++i) {
            const Caso& c = casos[i];
            ASSERT_TRUE(T2D2_DesenhaSprite(ids[i], 0, c.x, c.y)) << c.nome;
            for (int y = 0; y < c.h && c.y + y < 768; ++y)
                for (int x = 0; x < c.w && c.x + x < 1024; ++x) {
                    const Uint8* o = &px[i][(size_t(y) * c.w + x) * 4];
                    if (EhMagenta(o) || o[3] == 0)
                        continue;
                    memcpy(&esperado[(size_t(c.y + y) * 1024 + c.x + x) * 3], o, 3);
                }
        }
        std::vector<Uint8> visto = LeQuadro();
        ASSERT_EQ(visto.size(), esperado.size());
        size_t diferentes = 0, primeiro = 0;
        for (size_t p = 0; p < visto.size(); p += 3)
            if (memcmp(&visto[p], &esperado[p], 3) != 0 && diferentes++ == 0)
                primeiro = p / 3;
        EXPECT_EQ(diferentes, 0u) << "frame " << quadro << ", first at (" << primeiro % 1024
                                  << ", " << primeiro / 1024 << ")";
    }
}

TEST_F(CargaGL, OnePassGivesThePixelsAndBitsOfThePicture)
{
    struct Caso {
        const char* nome;
        int w, h, canais, spW, spH;
    };
    const Caso casos[] = {
        {"70x48 by 32x16: columns left over", 70, 48, 4, 32, 16},
        {"64x40 by 32x16: rows left over", 64, 40, 4, 32, 16},
        {"100x64 by 30x32: the height divides", 100, 64, 4, 30, 32},
        {"33x3, one frame with a partial word", 33, 3, 4, 0, 0},
        {"256x256 by 64x64, used unchanged", 256, 256, 4, 64, 64},
        {"2048x2048, kept as decoded", 2048, 2048, 4, 0, 0},
        {"200x100 RGB, converted", 200, 100, 3, 40, 50},
        {"96x40 by 200x20: no whole column", 96, 40, 4, 200, 20},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        std::vector<Uint8> px;
        std::string arq = Figura("p" + std::to_string(i) + ".png", c.w, c.h, unsigned(i) + 7,
                                 c.canais, true, &px);
        unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), c.spW, c.spH);
        ASSERT_NE(id, 0u) << c.nome;
        const T2D2_SpriteSet& s = sprites[id - 1];
        const SDL_Surface* img = s.imagem;
        // Pixels: the picture's, magenta turned into 0; the rest of the surface 0.
        size_t erradosPx = 0;
        for (int y = 0; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x) {
                Uint32 v;
                memcpy(&v, static_cast<const Uint8*>(img->pixels) + size_t(y) * img->pitch + x * 4,
                       4);
                Uint32 e = 0;
                if (x < c.w && y < c.h) {
                    const Uint8* o = &px[(size_t(y) * c.w + x) * 4];
                    e = EhMagenta(o) ? 0 : Uint32(o[0]) | o[1] << 8 | o[2] << 16 | Uint32(o[3]) << 24;
                }
                erradosPx += v != e;
            }
        EXPECT_EQ(erradosPx, 0u) << c.nome;
        // Bits: solid unless magenta or alpha 0, frame by frame.
        size_t erradosBits = 0;
        for (int q = 0; q < s.matrizX * s.matrizY; ++q) {
            int x0 = (q % s.matrizX) * s.spLargura, y0 = (q / s.matrizX) * s.spAltura;
            for (int y = 0; y < s.spAltura; ++y)
                for (int x = 0; x < s.spLargura; ++x) {
                    const Uint8* o = &px[(size_t(y0 + y) * c.w + x0 + x) * 4];
                    erradosBits += T2D2_GetBit(s.bmask[q], x, y) != !(EhMagenta(o) || o[3] == 0);
                }
        }
        EXPECT_EQ(erradosBits, 0u) << c.nome;
        T2D2_RemoveSpriteSet(id);
    }
}

TEST_F(CargaGL, SetNeverDrawnIsFreedOnceAndItsEntryServesTheNext)
{
    std::vector<Uint8> pxB;
    std::string a = Figura("a.png", 16, 16, 1), b = Figura("b.png", 16, 16, 2, 4, false, &pxB);
    unsigned ida = T2D2_CarregaSpriteSet(a.c_str(), 0, 0);
    ASSERT_NE(ida, 0u);
    const GLuint nomeA = sprites[ida - 1].textura;
    T2D2_RemoveSpriteSet(ida);
    const T2D2_SpriteSet& s = sprites[ida - 1];
    EXPECT_EQ(s.imagem, nullptr);
    EXPECT_EQ(s.textura, 0u);
    EXPECT_FALSE(s.texturaLigada);
    EXPECT_EQ(s.bmask, nullptr);
    T2D2_RemoveSpriteSet(ida);  // a second removal of the freed entry changes nothing

    // The next load takes the entry and, OpenGL handing names out again, likely the same
    // texture name: its first draw shows its own picture.
    unsigned idb = T2D2_CarregaSpriteSet(b.c_str(), 0, 0);
    ASSERT_EQ(idb, ida);
    if (sprites[idb - 1].textura != nomeA)
        std::printf("note: the texture name was not handed out again\n");
    T2D2_TrocaCorLimpezaTela(0, 0, 255);
    T2D2_LimpaTela();
    ASSERT_TRUE(T2D2_DesenhaSprite(idb, 0, 0, 0));
    std::vector<Uint8> visto = LeQuadro();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Uint8* o = &pxB[(size_t(y) * 16 + x) * 4];
            const Uint8 azul[3] = {0, 0, 255};
            const Uint8* e = EhMagenta(o) || o[3] == 0 ? azul : o;
            ASSERT_EQ(memcmp(&visto[(size_t(y) * 1024 + x) * 3], e, 3), 0) << x << "," << y;
        }
    // A never-drawn set left loaded is freed by the shutdown, with the drawn one.
    ASSERT_NE(T2D2_CarregaSpriteSet(a.c_str(), 0, 0), 0u);
}

// What a series of loads leaves: each handle, the log, and each set's pixels and mask bits.
struct Resultado {
    std::vector<unsigned> ids;
    std::string log;
    std::vector<std::vector<Uint8>> pixels;
    std::vector<std::vector<Uint32>> bits;
};

Resultado Carrega(const std::vector<std::string>& arquivos, const std::vector<int>& quadros)
{
    Resultado r;
    t2d2test::CapturaSaida cap;
    cap.Comeca();
    for (size_t i = 0; i < arquivos.size(); ++i)
        r.ids.push_back(T2D2_CarregaSpriteSet(arquivos[i].c_str(), quadros[i], quadros[i]));
    r.log = cap.Termina();
    for (unsigned id : r.ids) {
        T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
        if (!s || !s->imagem) {
            r.pixels.emplace_back();
            r.bits.emplace_back();
            continue;
        }
        const Uint8* p = static_cast<const Uint8*>(s->imagem->pixels);
        r.pixels.emplace_back(p, p + size_t(s->imagem->pitch) * s->imagem->h);
        std::vector<Uint32> b;
        for (int q = 0; q < s->matrizX * s->matrizY; ++q)
            b.insert(b.end(), s->bmask[q]->mask,
                     s->bmask[q]->mask + size_t(s->bmask[q]->ldwords) * s->bmask[q]->altura);
        r.bits.push_back(b);
    }
    return r;
}

TEST_F(CargaGL, LoadsOfPicturesDecodedAheadMatchPlainLoads)
{
    // The same files in two folders: plain loads from one, loads decoded ahead from the other.
    std::vector<std::string> nomes, simples, antecipados;
    std::vector<int> quadros;
    for (const char* pasta : {"simples", "antecipados"}) {
        std::string dir = *pasta_ / pasta;
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        std::vector<std::string>& lista = std::string(pasta) == "simples" ? simples : antecipados;
        quadros.clear();
        for (int i = 0; i < 8; ++i) {
            std::string arq = dir + "/f" + std::to_string(i) + ".png";
            int lado = 32 << (i % 4);
            EXPECT_TRUE(t2d2test::GravaFigura(arq, lado, lado / 2, [&](int x, int y) {
                return Ruido(x, y, unsigned(i), true);
            }));
            lista.push_back(arq);
            quadros.push_back(i % 3 == 0 ? 0 : 16);
        }
        FILE* f = fopen((dir + "/lixo.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("nao e uma figura", f);
        fclose(f);
        // A missing file, a file that is no picture, and a name loaded twice.
        lista.insert(lista.begin() + 3, dir + "/falta.png");
        lista.insert(lista.begin() + 5, dir + "/lixo.png");
        lista.push_back(lista[1]);
        quadros.insert(quadros.begin() + 3, 0);
        quadros.insert(quadros.begin() + 5, 0);
        quadros.push_back(0);
    }

    Resultado esperado = Carrega(simples, quadros);
    t2d2test::EncerraEmSilencio();
    ASSERT_TRUE(t2d2test::IniciaEmSilencio());
    for (const std::string& a : antecipados)
        EXPECT_TRUE(T2D2_AntecipaSpriteSet(a.c_str())) << a;
    // One more, never loaded: the shutdown frees it.
    EXPECT_TRUE(T2D2_AntecipaSpriteSet(Figura("antecipados/extra.png", 64, 64, 9).c_str()));
    Resultado visto = Carrega(antecipados, quadros);

    EXPECT_EQ(visto.ids, esperado.ids);
    std::string log = visto.log;
    for (size_t p; (p = log.find("/antecipados/")) != std::string::npos;)
        log.replace(p, strlen("/antecipados/"), "/simples/");
    EXPECT_EQ(t2d2test::Hex(log), t2d2test::Hex(esperado.log));
    ASSERT_EQ(visto.pixels.size(), esperado.pixels.size());
    for (size_t i = 0; i < visto.pixels.size(); ++i) {
        EXPECT_TRUE(visto.pixels[i] == esperado.pixels[i]) << simples[i];
        EXPECT_TRUE(visto.bits[i] == esperado.bits[i]) << simples[i];
    }
}

TEST_F(CargaGL, DecodingAheadWorksBeforeTheStartAndRefusesBadNames)
{
    EXPECT_FALSE(T2D2_AntecipaSpriteSet(nullptr));
    EXPECT_FALSE(T2D2_AntecipaSpriteSet(std::string(T2D2_TAMANHO_APELIDO, 'a').c_str()));
    std::string arq = Figura("parado.png", 8, 8, 3);
    std::string nunca = Figura("nunca.png", 8, 8, 4);
    t2d2test::EncerraEmSilencio();
    // Asked while stopped: decoded while the library starts, taken by the load after it.
    EXPECT_TRUE(T2D2_AntecipaSpriteSet(arq.c_str()));
    EXPECT_TRUE(T2D2_AntecipaSpriteSet(arq.c_str())) << "asked twice: decoded once";
    EXPECT_TRUE(T2D2_AntecipaSpriteSet(nunca.c_str())) << "never loaded: the shutdown frees it";
    ASSERT_TRUE(t2d2test::IniciaEmSilencio());
    unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sprites[id - 1].usuarios, 1u);
    ASSERT_NE(sprites[id - 1].imagem, nullptr);
    EXPECT_EQ(sprites[id - 1].imagem->w, 8);
    EXPECT_EQ(sprites[id - 1].imagem->h, 8);
}

// A file asked ahead is not at hand until the worker has decoded it; one never asked for is.
TEST_F(CargaGL, FileIsAtHandOnceDecodedAhead)
{
    EXPECT_TRUE(T2D2_ArquivoPronto(nullptr));
    EXPECT_TRUE(T2D2_ArquivoPronto((*pasta_ / "nunca_pedido.png").c_str()));
    std::vector<std::string> grandes;
    for (int i = 0; i < 3; ++i)
        grandes.push_back(Figura("pronto" + std::to_string(i) + ".png", 1024, 1024, unsigned(i)));
    for (const std::string& g : grandes)
        ASSERT_TRUE(T2D2_AntecipaSpriteSet(g.c_str()));
    // The worker decodes in the order asked: the last is still waiting behind the first.
    EXPECT_FALSE(T2D2_ArquivoPronto(grandes.back().c_str()));
    const Uint32 limite = SDL_GetTicks() + 60000;
    while (!T2D2_ArquivoPronto(grandes.back().c_str()) && SDL_GetTicks() < limite)
        SDL_Delay(5);
    ASSERT_TRUE(T2D2_ArquivoPronto(grandes.back().c_str()));
    unsigned id = T2D2_CarregaSpriteSet(grandes.back().c_str(), 0, 0);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sprites[id - 1].imagem->w, 1024);
    EXPECT_TRUE(T2D2_ArquivoPronto(grandes.back().c_str())) << "taken by its load";
}

// A program that asks for pictures and ends without stopping the library exits cleanly: the
// worker is joined at the exit instead of its thread object aborting the program.
TEST_F(CargaGL, ExitWithPicturesStillDecodingAheadIsClean)
{
    std::vector<std::string> grandes;
    for (int i = 0; i < 6; ++i)
        grandes.push_back(Figura("grande" + std::to_string(i) + ".png", 1024, 1024, unsigned(i)));
    auto pede = [&] {
        for (const std::string& g : grandes)
            if (!T2D2_AntecipaSpriteSet(g.c_str()))
                std::exit(3);
        std::exit(0);
    };
    const std::string estilo = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pede(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, estilo);
}

}  // namespace
