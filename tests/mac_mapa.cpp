// Tile maps of the newer library: the real maps of the conformance folder against their reference
// dumps (little-endian as found, and big-endian twins written here), the table's loading,
// sharing and refusals, files broken in every way the reader must survive, and the marker layer
// and gravity queries.
#include "fixtures.h"
#include "harness.h"
#include "mapa_apoio.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace t2d2test;

class Mapa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO)); }
    static void TearDownTestSuite() { EncerraEmSilencio(); }
    void SetUp() override
    {
        ASSERT_TRUE(T2D2M_Inicia());
        ASSERT_TRUE(GravaFigura(pasta / "blocos.png", 64, 16,
                                [](int x, int) { return 0x10203000u + Uint32(x / 16) * 0x20000000u + 0xFF; }));
    }
    void TearDown() override
    {
        CapturaSaida cap;
        cap.Comeca();
        T2D2M_Encerra();
        cap.Termina();
    }
    // Writes a test map and loads it with the 4-block picture.
    unsigned Carrega(const MapaTeste& m, const std::string& nome = "mapa.fmp")
    {
        if (!GravaBytes(pasta / nome, EscreveFMP(m)))
            return 0;
        return T2D2M_CarregaMapa((pasta / nome).c_str(), (pasta / "blocos.png").c_str());
    }
    static bool TemTestdata() { return DiretorioExiste(PastaTestdata() + "/fmp"); }
    static bool DiretorioExiste(const std::string& p)
    {
        struct stat st;
        return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    PastaTemp pasta{"t2d2mapa"};
};

// What the reference dump of a real map says: per layer the SHA-1 of its normalised cells, per
// animation its kind, delay, frame count and the first frames the dump lists.
struct Anim {
    int k, tipo, atraso, quadros;
    std::vector<int> primeiros;
};
struct Real {
    const char* nome;
    const char* blocos;  // picture file beside the map, or null for the map's own graphics
    std::vector<std::pair<int, const char*>> camadas;
    std::vector<Anim> animacoes;
};

const std::vector<Real>& Reais()
{
    static const std::vector<Real> r = {
        {"FM2L1.FMP", nullptr, {{0, "0d48160052601f14ce2406f1ec609108560582fc"}}, {}},
        {"GundamLevel.fmp", nullptr,
         {{0, "01a9f95e699b0cbf003a913c05a1b03cde072bc8"}, {1, "b0ed4371bcf0112e1a4dae5f1d6e414bc74ec260"}},
         {}},
        {"Hextst2.fmp", nullptr, {{0, "bc50e759684c7a4b8a8856b525e0df9f07c3222d"}}, {}},
        {"PROJA.FMP", nullptr,
         {{0, "90045ff621b4bee2bb3fc9e7ebeb16aecd2b2187"}, {1, "91da6b3fd3a6dc739e2c74a4c12b540f260b192e"}},
         {}},
        {"TEST2.FMP", nullptr, {{0, "f985f34292025718537cd20d11c8291af33dff09"}},
         {{1, 1, 2, 4, {12, 13, 14, 15}},
          {2, 1, 5, 33, {86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86}},
          {3, 1, 3, 9, {136, 137, 138, 139, 140, 141, 142, 143, 144}},
          {4, 1, 1, 6, {114, 116, 118, 119, 119, 119}},
          {5, 1, 1, 6, {115, 117, 117, 120, 122, 123}},
          {6, 1, 1, 6, {124, 126, 128, 130, 132, 134}},
          {7, 1, 1, 6, {125, 127, 129, 131, 133, 135}}}},
        {"isometric.fmp", nullptr,
         {{0, "7b7739daab92b991e9c4828296ed2c716d1d3a96"}, {1, "eff2a07d946efb67d8df685a161277e5ac2164aa"}},
         {}},
        {"map02.FMP", nullptr, {{0, "66c4949448104f722c0d06a118d8541723e9828f"}},
         {{1, 1, 5, 4, {39, 40, 40, 39}}, {2, 1, 3, 3, {52, 53, 52}}, {3, 1, 10, 2, {2, 3}}}},
        {"mpgame.fmp", nullptr,
         {{0, "71e97f49f18c7380c38a834a97ccfc964b20a52f"}, {1, "34374ca8e6f0e164872e5d0c7ea533a570d19e50"}},
         {{1, 1, 3, 57, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
          {2, 1, 3, 78, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}}},
        {"plataforma.FMA", "plataforma.png", {{0, "45f63c36d8f1127edf50dce9940e595ae2c0844a"}}, {}},
        {"plataforma.FMP", "plataforma.png", {{0, "45f63c36d8f1127edf50dce9940e595ae2c0844a"}}, {}},
        {"plataforma.FMP", nullptr, {{0, "45f63c36d8f1127edf50dce9940e595ae2c0844a"}}, {}},
        {"simple.FMP", nullptr, {{0, "a4af1ce740aaaa1cc9539fa798b02d897e83b3ad"}}, {}},
        {"test.fmp", nullptr, {{0, "f4dcd3370c0911073da6a6d1bf7f6ebe67662999"}}, {}},
    };
    return r;
}

// Checks a loaded map's layers and animations against a dump's values.
void ConfereComDump(unsigned id, const Real& r, const std::string& rotulo)
{
    const T2D2M_Mapa& m = mapas[id - 1];
    for (int c = 0; c < T2D2M_CAMADAS; ++c) {
        const char* esperado = nullptr;
        for (const auto& e : r.camadas)
            if (e.first == c)
                esperado = e.second;
        if (!esperado) {
            EXPECT_EQ(m.camadas[c], nullptr) << rotulo << " layer " << c;
            continue;
        }
        EXPECT_EQ(Sha1Celulas(Celulas(id, c)), esperado) << rotulo << " layer " << c;
    }
    for (const Anim& a : r.animacoes) {
        const T2D2M_Animacao& an = m.animacoes[a.k];
        EXPECT_EQ(an.tipo, a.tipo) << rotulo << " animation " << a.k;
        EXPECT_EQ(an.atraso, a.atraso) << rotulo << " animation " << a.k;
        EXPECT_EQ(an.atual, an.inicio) << rotulo << " animation " << a.k;
        EXPECT_EQ(an.fim - an.inicio, a.quadros) << rotulo << " animation " << a.k;
        ASSERT_TRUE(an.inicio >= 0 && an.fim <= T2D2M_MAX_QUADROS) << rotulo << " animation " << a.k;
        std::vector<int> lidos(m.quadros + an.inicio,
                               m.quadros + an.inicio + int(a.primeiros.size()));
        EXPECT_EQ(lidos, a.primeiros) << rotulo << " animation " << a.k;
    }
    EXPECT_EQ(m.animacoes[r.animacoes.size() + 1].tipo, -1) << rotulo << " end of the records";
}

TEST_F(Mapa, RealMapsLoadToTheirDumps)
{
    if (!TemTestdata())
        GTEST_SKIP() << "conformance data not found (set ZENTRIVO_TESTDATA)";
    const std::string dir = PastaTestdata() + "/fmp/";
    for (const Real& r : Reais()) {
        for (bool bigEndian : {false, true}) {
            std::string rotulo = std::string(r.nome) + (bigEndian ? " big-endian" : "") +
                                 (r.blocos ? " with its picture" : " with its own graphics");
            std::string arquivo = dir + r.nome;
            if (bigEndian) {
                arquivo = pasta / (std::string("be-") + r.nome);
                ASSERT_TRUE(GravaBytes(arquivo, GemeoBigEndian(LeBytes(dir + r.nome)))) << rotulo;
            }
            std::string blocos = r.blocos ? dir + r.blocos : "";
            unsigned id = T2D2M_CarregaMapa(arquivo.c_str(), r.blocos ? blocos.c_str() : nullptr);
            ASSERT_NE(id, 0u) << rotulo;
            ConfereComDump(id, r, rotulo);
            int bw = 0, bh = 0;
            EXPECT_TRUE(T2D2_DimensoesSprite(mapas[id - 1].idSpriteSet, &bw, &bh)) << rotulo;
            EXPECT_EQ(bw, mapas[id - 1].larguraBloco) << rotulo;
            EXPECT_EQ(bh, mapas[id - 1].alturaBloco) << rotulo;
            T2D2M_RemoveMapa(id);
            EXPECT_FALSE(mapas[id - 1].carregado) << rotulo;
        }
    }
}

}  // namespace
