// Fixtures for the game's entity tests: tiny sprite sheets with one distinct colour per frame
// and a short WAV tone, written into a private temporary folder, plus a recorder of the
// overlay draws of the fades.
#ifndef TEST_GAME_FIXTURES_H
#define TEST_GAME_FIXTURES_H

#include "fixtures.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace jogoteste {

struct Cor {
    Uint8 r, g, b;
};

// Frame colours: none is magenta (the transparent key) or black (the clear colour).
const std::vector<Cor> CORES = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},  {255, 255, 0},
                                {0, 255, 255}, {255, 128, 0}, {128, 0, 255}, {255, 255, 255},
                                {0, 128, 64},  {128, 128, 128}};

// A private folder for this process's fixtures, removed with them at exit.
inline const std::string& PastaTemp()
{
    static t2d2test::PastaTemp pasta("zentrivo-teste");
    return pasta.Caminho();
}

// Writes a PNG sheet of colunas x linhas frames of largura x altura, frame i (row by row) filled
// with cores[i]; returns its path.
inline std::string FolhaPNG(const std::string& nome, int largura, int altura, int colunas,
                            int linhas, const std::vector<Cor>& cores = CORES)
{
    int w = largura * colunas, h = altura * linhas;
    std::vector<unsigned char> px(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Cor& c = cores[size_t((y / altura) * colunas + x / largura) % cores.size()];
            unsigned char* o = &px[(size_t(y) * w + x) * 3];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
        }
    std::string caminho = PastaTemp() + "/" + nome;
    if (!t2d2test::GravaPNG(caminho, w, h, 3, px))
        return "";
    return caminho;
}

// Writes a 16-bit mono 22050 Hz WAV of a 440 Hz tone lasting segundos; returns its path.
inline std::string WavTom(const std::string& nome, double segundos)
{
    const Uint32 taxa = 22050;
    Uint32 amostras = Uint32(segundos * taxa);
    std::string caminho = PastaTemp() + "/" + nome;
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f)
        return "";
    auto u32 = [f](Uint32 v) {
        unsigned char b[4] = {Uint8(v), Uint8(v >> 8), Uint8(v >> 16), Uint8(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](unsigned v) {
        unsigned char b[2] = {Uint8(v), Uint8(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + amostras * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(taxa);
    u32(taxa * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(amostras * 2);
    for (Uint32 i = 0; i < amostras; ++i)
        u16(Uint16(Sint16(8000 * std::sin(2 * 3.14159265 * 440 * i / taxa))));
    std::fclose(f);
    return caminho;
}

// The index in cores of the colour p shows, or -1 for any other colour.
inline int QuadroDaCor(const t2d2test::Pixel& p, const std::vector<Cor>& cores = CORES)
{
    for (size_t i = 0; i < cores.size(); ++i)
        if (p.r == cores[i].r && p.g == cores[i].g && p.b == cores[i].b)
            return int(i);
    return -1;
}

// Records the opacity of every T2D2_DesenhaSpriteEfeito call on one sprite set (and its
// corners) while it lives, passing each call on to the library.
class GravadorEfeito {
public:
    struct Chamada {
        unsigned indice;
        int x[4], y[4];
        Uint8 r, g, b, a;
    };

    explicit GravadorEfeito(unsigned id) : original_(T2D2_DesenhaSpriteEfeito)
    {
        Atual() = this;
        id_ = id;
        T2D2_DesenhaSpriteEfeito = &Grava;
    }
    ~GravadorEfeito()
    {
        T2D2_DesenhaSpriteEfeito = original_;
        Atual() = nullptr;
    }
    // The alphas of the recorded calls, in call order.
    std::vector<int> Alfas() const
    {
        std::vector<int> a;
        for (const Chamada& c : chamadas)
            a.push_back(c.a);
        return a;
    }

    std::vector<Chamada> chamadas;

private:
    static GravadorEfeito*& Atual()
    {
        static GravadorEfeito* g = nullptr;
        return g;
    }
    static bool Grava(unsigned id, unsigned indice, int* x, int* y, Uint8 r, Uint8 g, Uint8 b,
                      Uint8 a)
    {
        GravadorEfeito* self = Atual();
        if (self && id == self->id_) {
            Chamada c{indice, {x[0], x[1], x[2], x[3]}, {y[0], y[1], y[2], y[3]}, r, g, b, a};
            self->chamadas.push_back(c);
        }
        return self ? self->original_(id, indice, x, y, r, g, b, a) : false;
    }

    bool (*original_)(unsigned, unsigned, int*, int*, Uint8, Uint8, Uint8, Uint8);
    unsigned id_ = 0;
};

// A key event of a script: frame, key, down (true) or up.
struct Tecla {
    int quadro;
    SDLKey tecla;
    bool desce;
};

// A suite around one of the game's blocking screen loops, with tela a white full-screen picture
// and preto the black overlay of the fades, and the harness's script installed for each test.
// The library is started once for the whole suite: the blocking loops pace every frame, and a
// restart would make the first frame of the next test wait out the previous session. The
// frames go through the library's pacing on a clock that never waits.
class TesteDeTela : public ::testing::Test {
protected:
    t2d2test::RelogioSemEspera relogio_;
    static void SetUpTestSuite()
    {
        if (!t2d2test::IniciaGL())
            return;
        tela = T2D2_CarregaSpriteSet(FolhaPNG("tela.png", 1024, 768, 1, 1, {{255, 255, 255}}).c_str(),
                                     0, 0);
        preto = T2D2_CarregaSpriteSet(FolhaPNG("preto.png", 8, 8, 1, 1, {{0, 0, 0}}).c_str(), 0, 0);
    }
    static void TearDownTestSuite() { t2d2test::Encerra(); }
    void SetUp() override
    {
        ASSERT_NE(tela, 0u);
        ASSERT_NE(preto, 0u);
        roteiro().Instala();
    }
    void TearDown() override { roteiro().Remove(); }

    static t2d2test::Roteiro& roteiro() { return t2d2test::Roteiro::Atual(); }
    // Installs the script afresh with the key events of teclas.
    static void Roteiriza(const std::vector<Tecla>& teclas)
    {
        roteiro().Instala();
        for (const Tecla& t : teclas) {
            if (t.desce)
                roteiro().TeclaDesce(t.quadro, t.tecla);
            else
                roteiro().TeclaSobe(t.quadro, t.tecla);
        }
    }

    static inline unsigned tela = 0, preto = 0;
};

// 255 * k / n truncated, the alpha of fade-out frame k of n.
inline std::vector<int> AlfasEscurece(int n)
{
    std::vector<int> a;
    for (int k = 1; k <= n; ++k)
        a.push_back(255 * k / n);
    return a;
}

// 255 - 255 * k / n truncated toward zero, the alpha of fade-in frame k of n.
inline std::vector<int> AlfasClareia(int n)
{
    std::vector<int> a;
    for (int k = 1; k <= n; ++k)
        a.push_back((255 * (n - k)) / n);
    return a;
}

}  // namespace jogoteste

#endif
