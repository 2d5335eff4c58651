// Real picture files: every file of the shared PNG and JPEG conformance folders, as listed by
// their manifests, loaded as a one-frame sprite set with each back-end. Files that should decode
// must load, keep their pixels (compared with an independent decoder) and draw; corrupt files
// must be refused with the load-failure message, handle 0 and the table untouched.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using t2d2test::EstadoSprite;
using t2d2test::TabelaSprites;

// One manifest row; width and height stay 0 when their column is missing or does not parse as a
// number.
struct Arquivo {
    std::string pasta, nome, tipo, decodifica;  // decodifica: yes, no or maybe
    int largura = 0, altura = 0;
    std::string caminho() const { return pasta + "/" + nome; }
};

// The rows of a folder's manifest.tsv, columns found by their header names.
std::vector<Arquivo> LeManifesto(const std::string& pasta)
{
    std::vector<Arquivo> lista;
    std::ifstream f(pasta + "/manifest.tsv");
    std::string linha;
    if (!std::getline(f, linha))
        return lista;
    // Splits on tabs; getline drops a trailing empty field, so short rows are tolerated below.
    auto campos = [](const std::string& l) {
        std::vector<std::string> c;
        std::stringstream ss(l);
        std::string x;
        while (std::getline(ss, x, '\t'))
            c.push_back(x);
        return c;
    };
    std::vector<std::string> cab = campos(linha);
    // Index of the header column with that name, or -1 when absent; campo then gives an empty
    // string, as it does for rows shorter than the header.
    auto coluna = [&](const char* nome) {
        for (size_t i = 0; i < cab.size(); ++i)
            if (cab[i] == nome)
                return int(i);
        return -1;
    };
    int cArq = coluna("file"), cTipo = coluna("kind"), cL = coluna("width"), cA = coluna("height"),
        cDec = coluna("expected_decode");
    while (std::getline(f, linha)) {
        std::vector<std::string> c = campos(linha);
        auto campo = [&](int i) { return i >= 0 && i < int(c.size()) ? c[i] : std::string(); };
        Arquivo a;
        a.pasta = pasta;
        a.nome = campo(cArq);
        a.tipo = campo(cTipo);
        a.decodifica = campo(cDec);
        a.largura = atoi(campo(cL).c_str());
        a.altura = atoi(campo(cA).c_str());
        // Rows without a file name are skipped.
        if (!a.nome.empty())
            lista.push_back(a);
    }
    return lista;
}

std::vector<Arquivo> TodosOsArquivos()
{
    std::vector<Arquivo> todos;
    // PNG entries come first, then JPEG.
    for (const char* sub : {"png", "jpeg"}) {
        std::vector<Arquivo> l = LeManifesto(t2d2test::PastaTestdata() + "/" + sub);
        todos.insert(todos.end(), l.begin(), l.end());
    }
    return todos;
}

// The RGBA of a pixel of a loaded set's surface, whatever its channel layout.
void LeRGBA(SDL_Surface* s, int x, int y, Uint8* rgba)
{
    // Reads 4 bytes per pixel, which the caller checks beforehand; rows are stepped by pitch
    // because they may be padded. The surface must be locked.
    Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                size_t(y) * s->pitch + size_t(x) * 4);
    SDL_GetRGBA(v, s->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
}

// Compares a loaded surface with the independent decode. JPEG decoders differ in rounding,
// hence a tolerance there; PNG must match exactly. Transparent pixels only need to be
// transparent, and opaque magenta must have become transparent.
void ComparaComReferencia(const Arquivo& a, SDL_Surface* img, bool jpeg)
{
    int w = 0, h = 0;
    const std::vector<Uint8> referencia = t2d2test::DecodificaRGBA(a.caminho(), &w, &h);
    if (referencia.empty())
        return;  // the reference cannot read it (arithmetic coding): nothing to compare with
    // The surface may be larger than the picture, such as a square power-of-two OpenGL surface, so
    // only the picture's area is compared.
    if (img->w < w || img->h < h)
        FAIL() << a.nome << ": surface smaller than the picture";
    const Uint8* ref = referencia.data();
    // Per channel, JPEG may differ by up to 24, PNG not at all.
    const int tol = jpeg ? 24 : 0;
    long long somaDif = 0;
    int ruins = 0;
    ASSERT_EQ(SDL_LockSurface(img), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint8* r = ref + (size_t(y) * w + x) * 4;
            Uint8 p[4];
            LeRGBA(img, x, y, p);
            bool magenta = r[0] == 255 && r[1] == 0 && r[2] == 255 && r[3] == 255;
            // Transparent or opaque magenta reference pixels only need alpha 0 in the surface;
            // their colour is not compared.
            if (r[3] == 0 || magenta) {
                ruins += p[3] != 0;
                continue;
            }
            // The largest channel difference, for example surface (100,50,0) against reference
            // (90,60,5) gives 10.
            int d = std::max({abs(p[0] - r[0]), abs(p[1] - r[1]), abs(p[2] - r[2])});
            somaDif += d;
            ruins += d > tol || p[3] != r[3];
        }
    SDL_UnlockSurface(img);
    EXPECT_EQ(ruins, 0) << a.nome << ": pixels differing from the reference decode";
    if (jpeg) {
        // The mean is over all w*h pixels, so skipped transparent pixels count as 0.
        EXPECT_LT(double(somaDif) / (double(w) * h), 3.0) << a.nome << ": mean difference";
    }
}

// What the drawn frame must show where it lies on screen: the set's pixels over the clear
// colour, by their alpha.
void ComparaDesenho(const Arquivo& a, SDL_Surface* img, int largura, int altura)
{
    // The frame is read as 3 bytes per pixel in rows of screen width, starting at the top row.
    std::vector<Uint8> quadro = t2d2test::LeQuadro();
    ASSERT_FALSE(quadro.empty());
    const int W = screen->w;
    // Only the part of the picture that fits on screen can be checked.
    const int lw = std::min(largura, W), lh = std::min(altura, int(screen->h));
    // The clear colour set in SetUp.
    const Uint8 fundo[3] = {0, 0, 255};
    int ruins = 0;
    ASSERT_EQ(SDL_LockSurface(img), 0);
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < lw; ++x) {
            Uint8 p[4];
            LeRGBA(img, x, y, p);
            const Uint8* q = &quadro[(size_t(y) * W + x) * 3];
            for (int k = 0; k < 3; ++k) {
                // Rounded alpha blend, for example channel 200 at alpha 128 over 255 gives (25600
                // + 32385 + 127) / 255 = 227; drawn values may differ by 3.
                int esperado = (p[k] * p[3] + fundo[k] * (255 - p[3]) + 127) / 255;
                ruins += abs(q[k] - esperado) > 3;
            }
        }
    SDL_UnlockSurface(img);
    EXPECT_EQ(ruins, 0) << a.nome << ": drawn pixels differing from the set's pixels";
    // And nothing beyond the frame.
    if (largura < W) {
        // Only the first pixel right of the picture on the top row is checked against the clear
        // colour.
        const Uint8* q = &quadro[size_t(largura)*3];
        EXPECT_EQ(q[2] == 255 && q[0] == 0 && q[1] == 0, true) << a.nome << ": right of the frame";
    }
}

// The parameter is the drawing back-end passed to IniciaEmSilencio.
class DadosReais : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        T2D2TEST_PEDE_TESTDATA("png");
        T2D2TEST_PEDE_TESTDATA("jpeg");
        arquivos_ = TodosOsArquivos();
        // More than 150 entries shows both manifests were found and read.
        ASSERT_GT(arquivos_.size(), 150u) << "manifests not found under " << t2d2test::PastaTestdata();
        ASSERT_TRUE(t2d2test::IniciaEmSilencio(GetParam()));
        T2D2_TrocaCorLimpezaTela(0, 0, 255);
    }
    void TearDown() override { t2d2test::EncerraEmSilencio(); }
    std::vector<Arquivo> arquivos_;
};

TEST_P(DadosReais, EveryFileLoadsOrIsRefusedCleanly)
{
    const bool gl = GetParam() == T2D2_DESENHO_OPENGL;
    const std::string falha = "A fun\xE7\xE3o T2D2_CarregaSPriteset falhou ao carregar o arquivo ";
    // The message expected instead of the load failure when an OpenGL picture is larger than
    // maxtexsize on a side.
    const std::string limite = "A imagem excede o limite de " + std::to_string(maxtexsize) + "x" +
                               std::to_string(maxtexsize) + " para uma textura OpenGL no sistema.\n";
    int carregados = 0, recusados = 0;
    for (const Arquivo& a : arquivos_) {
        SCOPED_TRACE(a.nome);
        const std::string arq = a.caminho();
        // A snapshot of the sprite table, to prove a refused load leaves it unchanged.
        std::vector<EstadoSprite> antes = TabelaSprites();
        t2d2test::CapturaSaida cap;
        cap.Comeca();
        unsigned id = T2D2_CarregaSpriteSet(arq.c_str(), 0, 0);
        std::string saida = cap.Termina();
        // Judged from the manifest's size, only on OpenGL, and not for files expected to fail
        // anyway; "maybe" files count.
        const bool grandeDemais =
            gl && (a.largura > maxtexsize || a.altura > maxtexsize) && a.decodifica != "no";

        // Handle 0 means the load was refused.
        if (id == 0) {
            ++recusados;
            EXPECT_NE(a.decodifica, "yes") << "a valid file was refused: " << saida;
            EXPECT_TRUE(TabelaSprites() == antes) << "a refused load changed the table";
            if (grandeDemais) {
                EXPECT_EQ(saida, limite);
            } else {
                // The failure message is the fixed prefix, then the path followed by ". Erro: ",
                // then the error text, ending in ".\n".
                EXPECT_EQ(saida.compare(0, falha.size(), falha), 0) << saida;
                EXPECT_EQ(saida.compare(falha.size(), arq.size() + 8, arq + ". Erro: "), 0) << saida;
                EXPECT_EQ(saida.substr(saida.size() - 2), ".\n") << saida;
            }
            continue;
        }
        ++carregados;
        EXPECT_NE(a.decodifica, "no") << "an invalid file was loaded";
        EXPECT_FALSE(grandeDemais) << "a picture above the texture limit was loaded";
        EXPECT_EQ(saida, "");
        // Handles are 1-based indexes into sprites.
        const T2D2_SpriteSet& s = sprites[id - 1];
        EXPECT_EQ(s.usuarios, 1u);
        EXPECT_EQ(s.matrizX * s.matrizY, 1);
        if (a.largura > 0) {
            EXPECT_EQ(s.largura, a.largura);
            EXPECT_EQ(s.altura, a.altura);
        }
        EXPECT_EQ(s.spLargura, s.largura);
        ASSERT_NE(s.bmask, nullptr);
        ASSERT_EQ(s.imagem->format->BytesPerPixel, 4);
        if (gl) {
            EXPECT_EQ(s.imagem->format->Rmask, rmask);
            EXPECT_EQ(s.imagem->format->Amask, amask);
            EXPECT_EQ(s.imagem->w, s.imagem->h);
            // A power of two has a single bit set, so w & (w - 1) is 0, for example 512 & 511 = 0
            // but 640 & 639 = 512.
            EXPECT_EQ(s.imagem->w & (s.imagem->w - 1), 0) << "side not a power of two";
        }
        // The mask agrees with the surface it was built from.
        int desacordos = 0;
        for (int y = 0; y < s.altura; ++y)
            for (int x = 0; x < s.largura; ++x)
                desacordos += T2D2_GetBit(s.bmask[0], x, y) == PontoTransparente(s.imagem, x, y);
        EXPECT_EQ(desacordos, 0);

        const bool jpeg = a.tipo.rfind("jpeg", 0) == 0;
        // Only files marked "yes" are compared pixel by pixel; "maybe" files need only load, mask
        // and draw.
        if (a.decodifica == "yes")
            ComparaComReferencia(a, s.imagem, jpeg);

        T2D2_LimpaTela();
        EXPECT_TRUE(T2D2_DesenhaSprite(id, 0, 0, 0));
        // The drawn frame is compared on OpenGL, or in software only when the surface has an alpha
        // channel.
        if (gl || s.imagem->format->Amask != 0)
            ComparaDesenho(a, s.imagem, s.largura, s.altura);
        T2D2_RemoveSpriteSet(id);
        // With its single user gone, removal must free the surface.
        EXPECT_EQ(sprites[id - 1].imagem, nullptr);
    }
    // These floors make sure both outcomes were really exercised across the files.
    EXPECT_GT(carregados, 100);
    EXPECT_GT(recusados, 15);
}

// Gives each instantiation a readable back-end name.
std::string NomeBackend(const ::testing::TestParamInfo<int>& info)
{
    return info.param == T2D2_DESENHO_OPENGL ? "OpenGL" : "Software";
}

INSTANTIATE_TEST_SUITE_P(Backends, DadosReais,
                         ::testing::Values(int(T2D2_DESENHO_OPENGL), int(T2D2_DESENHO_PADRAO)),
                         NomeBackend);

}  // namespace
