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
#include <unistd.h>
#include <vector>

namespace {

using namespace t2d2test;

// Tests of the map module: each test starts it, writes a 64 x 16 block picture into its own
// temporary folder, then writes map files (through EscreveFMP or chunks built by hand) and loads
// them with T2D2M_CarregaMapa. Handles are 1-based and 0 means refused, so a map's state is read
// straight from the global table as mapas[id - 1]. Loading a path that is already loaded returns
// the same entry without reading the file again, which is why the loops here remove each map
// before writing the next case under the same name. TearDown shuts the module down so the next
// test starts from an empty table.
class Mapa : public ::testing::Test {
protected:
    // The drawing system is started once for the whole suite with its output silenced; only the
    // map module is restarted for each test.
    static void SetUpTestSuite() { ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO)); }
    static void TearDownTestSuite() { EncerraEmSilencio(); }
    void SetUp() override
    {
        // StartAndShutdown shows that a second start fails, so this passes only because the
        // previous test's TearDown shut the module down.
        ASSERT_TRUE(T2D2M_Inicia());
        // Each pixel's value depends only on x / 16, so pixels 0-15, 16-31, 32-47 and 48-63 form
        // four columns of one value each: four 16 x 16 blocks. A 10 x 10 map loaded with this
        // picture measures 160 x 160 pixels.
        ASSERT_TRUE(GravaFigura(pasta / "blocos.png", 64, 16,
                                [](int x, int) { return 0x10203000u + Uint32(x / 16) * 0x20000000u + 0xFF; }));
    }
    void TearDown() override
    {
        // Shutdown prints a message when maps are still loaded; capturing it keeps test output
        // free of it.
        CapturaSaida cap;
        cap.Comeca();
        T2D2M_Encerra();
        cap.Termina();
    }
    // Writes a test map and loads it with the 4-block picture.
    unsigned Carrega(const MapaTeste& m, const std::string& nome = "mapa.fmp")
    {
        // A failed write returns 0, the same value as a refused load, so callers need only check
        // for a nonzero handle.
        if (!GravaBytes(pasta / nome, EscreveFMP(m)))
            return 0;
        // Every map loaded here uses the same picture path, so they all refer to one block picture
        // by name.
        return T2D2M_CarregaMapa((pasta / nome).c_str(), (pasta / "blocos.png").c_str());
    }
    // Real maps live in the fmp subfolder of the conformance data; RealMapsLoadToTheirDumps skips
    // when that folder is absent.
    static bool TemTestdata() { return DiretorioExiste(PastaTestdata() + "/fmp"); }
    static bool DiretorioExiste(const std::string& p)
    {
        struct stat st;
        // The path must exist and be a directory; a plain file of that name does not count.
        return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    // Every file the tests write goes under this folder, with paths built by its / operator.
    PastaTemp pasta{"t2d2mapa"};
};

// What the reference dump of a real map says: per layer the SHA-1 of its normalised cells, per
// animation its kind, delay, frame count and the first frames the dump lists.
struct Anim {
    // k is the record's index in the map's animation table; quadros is the expected fim - inicio,
    // and primeiros holds only the leading frames the dump lists, which may be fewer than quadros.
    int k, tipo, atraso, quadros;
    std::vector<int> primeiros;
};
struct Real {
    const char* nome;
    const char* blocos;  // picture file beside the map, or null for the map's own graphics
    // Pairs of layer index and the hex SHA-1 that Sha1Celulas gives for that layer; any layer not
    // listed must be absent after loading.
    std::vector<std::pair<int, const char*>> camadas;
    std::vector<Anim> animacoes;
};

// Built once on first call. plataforma.FMP appears twice so it is checked with the picture beside
// it and with its own graphics; both must give the same layer.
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
    // Handles start at 1, so entry 0 of the table belongs to handle 1.
    const T2D2M_Mapa& m = mapas[id - 1];
    // Every layer slot is visited, not only the listed ones, so a layer that should not exist is
    // caught as well.
    for (int c = 0; c < T2D2M_CAMADAS; ++c) {
        const char* esperado = nullptr;
        // Linear search over the expected pairs; a slot with no match falls through with esperado
        // still null.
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
        // A freshly loaded animation must be at its first frame.
        EXPECT_EQ(an.atual, an.inicio) << rotulo << " animation " << a.k;
        EXPECT_EQ(an.fim - an.inicio, a.quadros) << rotulo << " animation " << a.k;
        // This is fatal so that the copy below never reads frames outside the map's frame list
        // when the range is bad.
        ASSERT_TRUE(an.inicio >= 0 && an.fim <= T2D2M_MAX_QUADROS) << rotulo << " animation " << a.k;
        // Copies only as many frames as the dump lists. For example, mpgame animation 1 has 57
        // frames, but just the first 16 are compared.
        std::vector<int> lidos(m.quadros + an.inicio,
                               m.quadros + an.inicio + int(a.primeiros.size()));
        EXPECT_EQ(lidos, a.primeiros) << rotulo << " animation " << a.k;
    }
    // Records start at index 1, so after n records the entry at n + 1 must be the end marker of
    // type -1. For TEST2's 7 records that is entry 8; for a map with no animations it is entry 1.
    EXPECT_EQ(m.animacoes[r.animacoes.size() + 1].tipo, -1) << rotulo << " end of the records";
}

TEST_F(Mapa, RealMapsLoadToTheirDumps)
{
    if (!TemTestdata())
        GTEST_SKIP() << "conformance data not found (set ZENTRIVO_TESTDATA)";
    const std::string dir = PastaTestdata() + "/fmp/";
    for (const Real& r : Reais()) {
        // Each map is loaded twice, once as found and once as a big-endian twin, and both must
        // match the same dump.
        for (bool bigEndian : {false, true}) {
            std::string rotulo = std::string(r.nome) + (bigEndian ? " big-endian" : "") +
                                 (r.blocos ? " with its picture" : " with its own graphics");
            std::string arquivo = dir + r.nome;
            if (bigEndian) {
                // The twin is written to the temporary folder, so the conformance folder is only
                // read.
                arquivo = pasta / (std::string("be-") + r.nome);
                ASSERT_TRUE(GravaBytes(arquivo, GemeoBigEndian(LeBytes(dir + r.nome)))) << rotulo;
            }
            std::string blocos = r.blocos ? dir + r.blocos : "";
            // A null picture makes the loader take the blocks from the map file itself.
            unsigned id = T2D2M_CarregaMapa(arquivo.c_str(), r.blocos ? blocos.c_str() : nullptr);
            ASSERT_NE(id, 0u) << rotulo;
            ConfereComDump(id, r, rotulo);
            int bw = 0, bh = 0;
            // The sprite set made for the blocks must have the same size as the map's block.
            EXPECT_TRUE(T2D2_DimensoesSprite(mapas[id - 1].idSpriteSet, &bw, &bh)) << rotulo;
            EXPECT_EQ(bw, mapas[id - 1].larguraBloco) << rotulo;
            EXPECT_EQ(bh, mapas[id - 1].alturaBloco) << rotulo;
            // The map has one user, so a single removal frees the entry, as the next line checks.
            T2D2M_RemoveMapa(id);
            EXPECT_FALSE(mapas[id - 1].carregado) << rotulo;
        }
    }
}

// A 10 x 10 test map with BODY of 1s; extra layers and animations as the case needs.
MapaTeste MapaSimples()
{
    // The MapaTeste defaults must describe 10 x 10 blocks, since the body has 100 cells and
    // SharingByNameAndRemoval measures 160 x 160 pixels with 16-pixel blocks.
    MapaTeste m;
    m.camadas[0] = std::vector<int16_t>(100, 1);
    return m;
}

TEST_F(Mapa, StartAndShutdown)
{
    // SetUp has already started the module.
    EXPECT_FALSE(T2D2M_Inicia()) << "already started";
    unsigned a = Carrega(MapaSimples(), "a.fmp");
    unsigned b = Carrega(MapaSimples(), "b.fmp");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    // A path that is already loaded returns the existing handle and adds a user; the picture
    // argument is not used then.
    EXPECT_EQ(T2D2M_CarregaMapa((pasta / "a.fmp").c_str(), "ignored.png"), a) << "shared";
    CapturaSaida cap;
    cap.Comeca();
    // Shutdown removes every map whatever its user count, and frees the block pictures with them.
    T2D2M_Encerra();
    EXPECT_EQ(cap.Termina(), "Apagando os mapas do sistema.\n");
    EXPECT_FALSE(mapas[a - 1].carregado) << "removed despite its two users";
    EXPECT_FALSE(mapas[b - 1].carregado);
    // A lookup of 0 means no sprite set by that name remains.
    EXPECT_EQ(T2D2_ProcuraSpriteSet((pasta / "blocos.png").c_str()), 0u) << "block pictures freed";
    cap.Comeca();
    // With nothing loaded, shutdown prints nothing. TearDown will call it once more.
    T2D2M_Encerra();
    EXPECT_EQ(cap.Termina(), "") << "second shutdown";
    // The module can start again after a shutdown; TearDown then shuts it down.
    EXPECT_TRUE(T2D2M_Inicia());
}

TEST_F(Mapa, SharingByNameAndRemoval)
{
    // The first load into an empty table takes entry 1.
    unsigned id = Carrega(MapaSimples());
    ASSERT_EQ(id, 1u);
    T2D2M_Mapa& m = mapas[id - 1];
    // Position, divider, marker layer and gravity are all given non-default values, so the reload
    // below can show that none of them survives removal.
    T2D2M_PosicionaMapa(id, 5, 6);
    T2D2M_DivisorCamada(id, 0, 2);
    T2D2M_DefineMarcas(id, 0, 7);
    T2D2M_DefineGravidade(id, 1.0, 2.0);
    // A shared load succeeds even with a null picture because the existing entry is reused, not
    // read again.
    EXPECT_EQ(T2D2M_CarregaMapa((pasta / "mapa.fmp").c_str(), nullptr), id);
    EXPECT_EQ(m.usuarios, 2);
    EXPECT_EQ(T2D2M_ProcuraMapa((pasta / "mapa.fmp").c_str()), id);
    // Lookup compares the whole path string, so the bare file name matches nothing.
    EXPECT_EQ(T2D2M_ProcuraMapa("mapa.fmp"), 0u) << "names compare whole";
    // The first removal only drops the user count from 2 to 1; the map stays loaded.
    T2D2M_RemoveMapa(id);
    EXPECT_TRUE(m.carregado);
    EXPECT_EQ(m.usuarios, 1);
    // The last removal frees the entry: the name is cleared, every layer pointer is null and the
    // sprite-set handle is 0.
    T2D2M_RemoveMapa(id);
    EXPECT_FALSE(m.carregado);
    EXPECT_EQ(m.apelido[0], '\0');
    for (Sint16* c : m.camadas)
        EXPECT_EQ(c, nullptr);
    EXPECT_EQ(m.idSpriteSet, 0u);
    // Removing an entry that is already free, handle 0, or 33 (one past the 32 entries) must have
    // no effect.
    T2D2M_RemoveMapa(id);
    T2D2M_RemoveMapa(0);
    T2D2M_RemoveMapa(33);

    // A fresh load starts from the defaults, not from what the entry held before.
    ASSERT_EQ(Carrega(MapaSimples()), id);
    // The -1 values show whether the call actually wrote its outputs.
    int x = -1, y = -1;
    EXPECT_TRUE(T2D2M_PegaPosicaoMapa(id, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m.divisores[0], 0);
    // -1 means no marker layer is set.
    EXPECT_EQ(T2D2M_PegaCamadaMarcas(id), -1);
    EXPECT_EQ(m.gravidade, 0.0);
    int l = 0, a = 0;
    EXPECT_TRUE(T2D2M_DimensoesMapa(id, &l, &a));
    // 10 blocks of 16 pixels give 160 in each direction.
    EXPECT_EQ(l, 160);
    EXPECT_EQ(a, 160);
}

TEST_F(Mapa, RefusedLoadsLeaveTheEntryEmpty)
{
    // The intact map is used for the cases whose file is fine but whose picture is missing or
    // absent.
    ASSERT_TRUE(GravaBytes(pasta / "mapa.fmp", EscreveFMP(MapaSimples())));
    Bytes bom = EscreveFMP(MapaSimples());
    Bytes semForm = bom, semFmap = bom, curto = bom;
    // Breaks the FORM tag at offset 0.
    semForm[0] = 'X';
    // Breaks the last byte of the FMAP tag, which occupies offsets 8-11.
    semFmap[11] = 'X';
    // The FORM length field at offset 4 is written big-endian (le false) whatever the map's byte
    // order. A length of 4 gives 4 + 8 = 12, below the 13 the reader needs.
    Poe32(curto, 4, 4, false);  // L + 8 = 12
    ASSERT_TRUE(GravaBytes(pasta / "semform.fmp", semForm));
    ASSERT_TRUE(GravaBytes(pasta / "semfmap.fmp", semFmap));
    ASSERT_TRUE(GravaBytes(pasta / "curto.fmp", curto));
    ASSERT_TRUE(GravaBytes(pasta / "vazio.fmp", {}));
    MapaTeste semTamanho = MapaSimples();
    semTamanho.largura = 0;
    ASSERT_TRUE(GravaBytes(pasta / "largura0.fmp", EscreveFMP(semTamanho)));
    // A container with no chunks, so the MPHD header never appears.
    Bytes semCabecalho = Container({});
    ASSERT_TRUE(GravaBytes(pasta / "semcabecalho.fmp", semCabecalho));
    // A pipe has no size and its open would wait for a writer; a good map made larger than any
    // map the reader takes (sparse, so that it costs no disk) is refused before being read.
    ASSERT_EQ(mkfifo((pasta / "cano.fmp").c_str(), 0600), 0);
    ASSERT_TRUE(GravaBytes(pasta / "enorme.fmp", bom));
    // The file is extended to 600 << 20 = 629,145,600 bytes; the tail added past the map's bytes
    // is a hole.
    ASSERT_EQ(truncate((pasta / "enorme.fmp").c_str(), 600LL << 20), 0);
    const std::string blocos = pasta / "blocos.png";
    struct Caso {
        const char* nome;
        std::string arquivo;
        const char* blocos;
        // Whether the load must print something. Only the missing block picture is expected to
        // produce output.
        bool mensagemSprite;
    };
    const Caso casos[] = {
        {"missing file", pasta / "nada.fmp", blocos.c_str(), false},
        {"not FORM", pasta / "semform.fmp", blocos.c_str(), false},
        {"not FMAP", pasta / "semfmap.fmp", blocos.c_str(), false},
        {"FORM length + 8 below 13", pasta / "curto.fmp", blocos.c_str(), false},
        {"empty file", pasta / "vazio.fmp", blocos.c_str(), false},
        {"map width 0", pasta / "largura0.fmp", blocos.c_str(), false},
        {"no header", pasta / "semcabecalho.fmp", blocos.c_str(), false},
        {"block picture missing", pasta / "mapa.fmp", "/nao/existe.png", true},
        {"no picture and no graphics in the file", pasta / "mapa.fmp", nullptr, false},
        {"folder instead of a file", pasta.Caminho(), blocos.c_str(), false},
        {"pipe instead of a file", pasta / "cano.fmp", blocos.c_str(), false},
        {"600 MiB file", pasta / "enorme.fmp", blocos.c_str(), false},
    };
    for (const Caso& c : casos) {
        CapturaSaida cap;
        cap.Comeca();
        // Each case runs against an empty table, so a refused load that had claimed an entry would
        // show up in mapas[0].
        unsigned id = T2D2M_CarregaMapa(c.arquivo.c_str(), c.blocos);
        std::string saida = cap.Termina();
        EXPECT_EQ(id, 0u) << c.nome;
        // The output is printed in hex so that any stray bytes can be seen when this fails.
        EXPECT_EQ(!saida.empty(), c.mensagemSprite) << c.nome << ": " << Hex(saida);
        EXPECT_FALSE(mapas[0].carregado) << c.nome;
        EXPECT_EQ(mapas[0].apelido[0], '\0') << c.nome;
        for (Sint16* camada : mapas[0].camadas)
            EXPECT_EQ(camada, nullptr) << c.nome;
    }
    // A null path is refused as well.
    EXPECT_EQ(T2D2M_CarregaMapa(nullptr, blocos.c_str()), 0u);
}

TEST_F(Mapa, NamesOf2048BytesAreRefused)
{
    // A real map under a path of exactly 2047 bytes loads; one byte more is refused even though
    // the file exists, as sprite-set names are.
    std::string pastaFunda = pasta.Caminho();
    // Nested 200-byte folder names raise the path past 1900 bytes while each name stays below the
    // usual 255-byte limit for one component.
    while (pastaFunda.size() < 1900) {
        pastaFunda += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(pastaFunda.c_str(), 0700), 0);
    }
    std::string base = pastaFunda + "/";
    // Filling with 'm' brings the paths to exactly 2047 and 2048 bytes. If base were 1912 bytes
    // long, curto would add 135 letters and longo 136.
    std::string curto = base + std::string(2047 - base.size(), 'm');
    std::string longo = base + std::string(2048 - base.size(), 'm');
    ASSERT_EQ(curto.size(), 2047u);
    ASSERT_TRUE(GravaBytes(curto, EscreveFMP(MapaSimples())));
    // The longer file also exists, so its refusal can only come from the name's length.
    ASSERT_TRUE(GravaBytes(longo, EscreveFMP(MapaSimples())));
    const std::string blocos = pasta / "blocos.png";
    unsigned id = T2D2M_CarregaMapa(curto.c_str(), blocos.c_str());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(T2D2M_ProcuraMapa(curto.c_str()), id);
    EXPECT_EQ(T2D2M_CarregaMapa(longo.c_str(), blocos.c_str()), 0u);
    EXPECT_EQ(T2D2M_ProcuraMapa(longo.c_str()), 0u);
    // The short path took entry 1; the refused load must not have claimed entry 2.
    EXPECT_FALSE(mapas[1].carregado);
}

TEST_F(Mapa, TableHolds32Maps)
{
    // Each distinct name takes the next free entry, giving handles 1 to 32 in order.
    for (int i = 0; i < T2D2M_MAX_MAPAS; ++i)
        ASSERT_EQ(Carrega(MapaSimples(), "m" + std::to_string(i) + ".fmp"), unsigned(i + 1));
    // With all 32 entries in use, a new name is refused.
    EXPECT_EQ(Carrega(MapaSimples(), "extra.fmp"), 0u);
    T2D2M_RemoveMapa(7);
    // After entry 7 is freed, the next load takes it rather than any later entry.
    EXPECT_EQ(Carrega(MapaSimples(), "extra.fmp"), 7u) << "first free entry";
}

TEST_F(Mapa, BadHandlesAreRefusedQuietly)
{
    unsigned id = Carrega(MapaSimples());
    ASSERT_EQ(id, 1u);
    // The handles checked are 0, a free entry (2), one past the table (33) and the largest
    // unsigned value. Every call must fail without printing and leave its outputs untouched.
    for (unsigned h : {0u, 2u, 33u, 0xFFFFFFFFu}) {
        int x = -9, y = -9;
        double d = -9;
        CapturaSaida cap;
        cap.Comeca();
        EXPECT_FALSE(T2D2M_DimensoesMapa(h, &x, &y)) << h;
        EXPECT_FALSE(T2D2M_PegaPosicaoMapa(h, &x, &y)) << h;
        EXPECT_FALSE(T2D2M_ProcuraMarca(h, 1, &x, &y)) << h;
        EXPECT_FALSE(T2D2M_ProcuraProximaMarca(h, &x, &y)) << h;
        EXPECT_FALSE(T2D2M_ColidiuMarca(h, 0, 0, 16, 16, 1)) << h;
        EXPECT_FALSE(T2D2M_DefineGravidade(h, 1, 1)) << h;
        EXPECT_FALSE(T2D2M_CalculaQueda(h, 1, &d)) << h;
        T2D2M_PosicionaMapa(h, 1, 1);
        T2D2M_DivisorCamada(h, 0, 1);
        T2D2M_AlteraBloco(h, 0, 0, 0, 1);
        T2D2M_AnimaMapa(h);
        T2D2M_DesenhaCamada(h, 0, 0, 0, 16, 16);
        EXPECT_EQ(cap.Termina(), "") << h;
        EXPECT_EQ(x, -9) << h;
        EXPECT_EQ(d, -9) << h;
    }
    EXPECT_EQ(T2D2M_PegaCamadaMarcas(0), -1);
    EXPECT_EQ(T2D2M_PegaCamadaMarcas(33), -1);
    EXPECT_FALSE(T2D2M_DefineMarcas(33, 0, 0));
    // Only the handle's range and the layer number are checked here; the entry need not hold a
    // map.
    EXPECT_TRUE(T2D2M_DefineMarcas(2, 0, 0)) << "allowed on an empty entry";
    // The layer number is checked at both ends.
    EXPECT_FALSE(T2D2M_DefineMarcas(id, 8, 0)) << "layer above 7";
    EXPECT_FALSE(T2D2M_DefineMarcas(id, -2, 0));
    // The refused calls set no marker layer.
    EXPECT_EQ(T2D2M_PegaCamadaMarcas(id), -1);
    // A layer number of 8 is ignored by both calls, so BODY keeps its value of 1.
    T2D2M_DivisorCamada(id, 8, 3);
    T2D2M_AlteraBloco(id, 8, 0, 0, 5);
    EXPECT_EQ(mapas[0].camadas[0][0], 1);
}

TEST_F(Mapa, MarkerSearchesAndQueries)
{
    MapaTeste m = MapaSimples();
    m.camadas[2] = std::vector<int16_t>(100, 0);
    // A marker is stored as base + code, so code 4 is stored as 54. Cell 5 is column 5 of row 0,
    // and cell 17 is column 7 of row 1.
    m.camadas[2][5] = m.camadas[2][17] = 50 + 4;  // code 4 over base 50
    m.camadas[2][99] = 50 + 9;
    unsigned id = Carrega(m);
    ASSERT_NE(id, 0u);
    int x = -1, y = -1;
    // Searches need a marker layer chosen first.
    EXPECT_FALSE(T2D2M_ProcuraMarca(id, 4, &x, &y)) << "no marker layer yet";
    ASSERT_TRUE(T2D2M_DefineMarcas(id, 2, 50));
    EXPECT_EQ(T2D2M_PegaCamadaMarcas(id), 2);

    // The result is the centre of the cell. Cell 5 is at column 5, row 0, giving x = 5 * 16 + 8 =
    // 88 and y = 0 * 16 + 8 = 8.
    ASSERT_TRUE(T2D2M_ProcuraMarca(id, 4, &x, &y));
    EXPECT_EQ(x, 88);
    EXPECT_EQ(y, 8);
    // The next search continues after the previous hit: cell 17 is column 7, row 1, so x = 120 and
    // y = 24.
    ASSERT_TRUE(T2D2M_ProcuraProximaMarca(id, &x, &y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 24);
    EXPECT_FALSE(T2D2M_ProcuraProximaMarca(id, &x, &y));
    EXPECT_FALSE(T2D2M_ProcuraProximaMarca(id, &x, &y)) << "the search ended";
    // Cell 99 is column 9, row 9, whose centre is at 152, 152.
    ASSERT_TRUE(T2D2M_ProcuraMarca(id, 9, &x, &y)) << "the last cell";
    EXPECT_EQ(x, 152);
    EXPECT_EQ(y, 152);
    // A failed search leaves no search to continue.
    EXPECT_FALSE(T2D2M_ProcuraMarca(id, 8, &x, &y)) << "no hit";
    EXPECT_FALSE(T2D2M_ProcuraProximaMarca(id, &x, &y)) << "search of 9 at its last cell";
    ASSERT_TRUE(T2D2M_ProcuraMarca(id, 4, &x, &y));
    // Choosing the marker layer again, even with the same values, ends the running search.
    ASSERT_TRUE(T2D2M_DefineMarcas(id, 2, 50));
    EXPECT_FALSE(T2D2M_ProcuraProximaMarca(id, &x, &y)) << "choosing the layer cancels it";

    struct Caixa {
        const char* nome;
        int x, y, l, a, codigo;
        bool toca;
    };
    // Boxes are given as x, y, width and height. The box at 65 covers pixels 65-80, and pixel 80
    // is in column 5. The spanning box covers columns 5-7 and rows 0-1, which include cell 17.
    // Code -50 over base 50 is stored 0, the value of every empty cell. So the box at -15 reaches
    // cell 0 only because -15 / 16 truncates to 0, while the box at 200 lies wholly outside the
    // map.
    const Caixa caixas[] = {
        {"on the cell", 80, 0, 16, 16, 4, true},
        {"one pixel left of it", 64, 0, 16, 16, 4, false},
        {"last pixel reaches it", 65, 0, 16, 16, 4, true},
        {"below it", 80, 16, 16, 16, 4, false},
        {"spanning both cells", 80, 0, 48, 20, 4, true},
        {"other code", 80, 0, 16, 16, 9, false},
        {"corner cell", 150, 150, 100, 100, 9, true},
        {"outside the map", 200, 200, 16, 16, -50, false},
        {"negative position truncates toward zero", -15, -15, 16, 16, -50, true},
    };
    for (const Caixa& c : caixas)
        EXPECT_EQ(T2D2M_ColidiuMarca(id, c.x, c.y, c.l, c.a, c.codigo), c.toca) << c.nome;

    struct Altera {
        const char* nome;
        unsigned camada;
        int coluna, linha;
        long indice;
        bool escreve;
    };
    // The index is row * 10 + column, so column 3, row 4 is cell 43; the index is not used for
    // writes that must be refused.
    const Altera alteracoes[] = {
        {"inside", 2, 3, 4, 43, true},
        {"last cell", 2, 9, 9, 99, true},
        {"column 10", 2, 10, 0, -1, false},
        {"row 10", 2, 0, 10, -1, false},
        {"negative column", 2, -1, 1, -1, false},
        {"missing layer", 5, 0, 0, -1, false},
        {"layer 8", 8, 0, 0, -1, false},
    };
    for (const Altera& a : alteracoes) {
        std::vector<int16_t> antes = Celulas(id, 2);
        // Code 3 is written over base 50, so the cell stores 53.
        T2D2M_AlteraBloco(id, a.camada, a.coluna, a.linha, 3);
        std::vector<int16_t> depois = Celulas(id, 2);
        if (a.escreve) {
            EXPECT_EQ(depois[size_t(a.indice)], 53) << a.nome;
            antes[size_t(a.indice)] = 53;
        }
        // Every cell other than the one written must be unchanged; a refused write changes nothing
        // in layer 2.
        EXPECT_EQ(depois, antes) << a.nome;
    }
    // Pixel 48, 64 lies in column 3, row 4, the cell written first above.
    EXPECT_TRUE(T2D2M_ColidiuMarca(id, 48, 64, 1, 1, 3)) << "written cell is a marker";
}

// A cell holds 16 bits: with a base whose sums leave that range, a marker written through the
// module is still found, met and stopped at, all compared as the 16 bits stored.
TEST_F(Mapa, MarkersBeyond16BitsCompareAsStored)
{
    // Layer 1 starts empty, and each base below puts base + 3 outside the 16-bit range. For
    // example, 70003 is stored as 70003 - 65536 = 4467.
    MapaTeste m = MapaSimples();
    m.camadas[1] = std::vector<int16_t>(100, 0);
    unsigned id = Carrega(m);
    ASSERT_NE(id, 0u);
    for (int base : {70000, 40000, -70000}) {
        ASSERT_TRUE(T2D2M_DefineMarcas(id, 1, base));
        // Column 4, row 2, whose centre is 72, 40.
        T2D2M_AlteraBloco(id, 1, 4, 2, 3);
        int x = -1, y = -1;
        EXPECT_TRUE(T2D2M_ProcuraMarca(id, 3, &x, &y)) << base;
        EXPECT_EQ(x, 72) << base;
        EXPECT_EQ(y, 40) << base;
        // The box covers pixels 64-79 by 32-47, which is exactly column 4, row 2.
        EXPECT_TRUE(T2D2M_ColidiuMarca(id, 64, 32, 16, 16, 3)) << base;
        int dx = 100, dy = 0;
        // A 16 x 16 box at x 0 asks to move 100 pixels right. It stops with its right edge at
        // pixel 63, just before column 4 starts at pixel 64, so the move is cut to 48.
        T2D2M_MoveNoMapa(id, 0, 32, 16, 16, &dx, &dy, 0);
        EXPECT_EQ(dx, 48) << base << ": the box stops at the written solid block";
        T2D2M_AlteraBloco(id, 1, 4, 2, 0);
    }
}

TEST_F(Mapa, TheEmptyNameIsNoMap)
{
    unsigned id = Carrega(MapaSimples());
    ASSERT_EQ(id, 1u);
    // Free entries have empty names, yet the empty name matches none of them.
    EXPECT_EQ(T2D2M_ProcuraMapa(""), 0u) << "entry 2 is free and its name empty";
    T2D2M_RemoveMapa(id);
    EXPECT_EQ(T2D2M_ProcuraMapa(""), 0u) << "every entry free";
    // An empty path is refused.
    EXPECT_EQ(T2D2M_CarregaMapa("", (pasta / "blocos.png").c_str()), 0u);
}

// The reading of a file is decided by the header bytes 2 (byte order) and 3 (map type; type 0
// holds byte offsets, divided by the block-structure size of bytes 18-19, animation
// references by 16, and its animation records count back from the chunk's end). A map in both
// byte orders (written big-endian here and swapped from the little-endian file) reads the same.
TEST_F(Mapa, ByteOrderAndByteOffsetMaps)
{
    // A 4 x 2 map whose negative cells are kept as they are in both readings.
    MapaTeste m;
    m.largura = 4;
    m.altura = 2;
    m.camadas[0] = {1, 2, 3, -1, 0, 4, -2, 2};
    m.camadas[3] = {0, 0, 7, 0, 0, 0, 0, 5};
    // The frame list holds four block numbers.
    m.quadros = {3, 1, 4, 2};
    m.animacoes = {{1, 2, 1, 0, 0, 0, 4}, {6, 1, 1, 1, 3, 1, 4}};
    MapaTeste deslocamentos = m;
    deslocamentos.tipo = 0;
    // In type 0, cells are byte offsets divided by the block-structure size of 32, so 32, 64 and
    // 96 give blocks 1, 2 and 3. Negative cells are divided by 16 instead, so -16 and -32 give -1
    // and -2, the same values as in m.
    deslocamentos.camadas[0] = {32, 64, 96, -16, 0, 128, -32, 70};  // 70 / 32 = block 2
    deslocamentos.camadas[3] = {0, 0, 224, 0, 0, 0, 0, 160};
    // Frame values are block offsets too: 96 / 32 = 3, 32 / 32 = 1, and so on.
    deslocamentos.quadros = {96, 32, 128, 64};
    // Record fields as byte offsets from the chunk's end: 4 frame values and 3 records (the end
    // record included) make a chunk of 64 bytes, and index i lies at 4 * i - 64.
    deslocamentos.animacoes = {{1, 2, 1, 0, -64, -64, -48}, {6, 1, 1, 1, -52, -60, -48}};
    struct Caso {
        const char* nome;
        Bytes arquivo;
    };
    MapaTeste grande = m;
    // le false makes EscreveFMP write every value big-endian.
    grande.le = false;
    MapaTeste deslocamentosGrande = deslocamentos;
    deslocamentosGrande.le = false;
    const Caso casos[] = {
        {"little-endian", EscreveFMP(m)},
        {"big-endian, written so", EscreveFMP(grande)},
        {"big-endian twin of the little-endian file", GemeoBigEndian(EscreveFMP(m))},
        {"type 0, little-endian", EscreveFMP(deslocamentos)},
        {"type 0, big-endian", EscreveFMP(deslocamentosGrande)},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(GravaBytes(pasta / "caso.fmp", c.arquivo)) << c.nome;
        unsigned id = T2D2M_CarregaMapa((pasta / "caso.fmp").c_str(), (pasta / "blocos.png").c_str());
        ASSERT_NE(id, 0u) << c.nome;
        const T2D2M_Mapa& l = mapas[id - 1];
        EXPECT_EQ(l.larguraPixels, 64) << c.nome;
        EXPECT_EQ(l.alturaPixels, 32) << c.nome;
        EXPECT_EQ(Celulas(id, 0), m.camadas[0]) << c.nome;
        EXPECT_EQ(Celulas(id, 3), m.camadas[3]) << c.nome;
        // The fifth value shows that the list reads as 0 beyond the four frames stored.
        EXPECT_EQ(std::vector<int>(l.quadros, l.quadros + 5), (std::vector<int>{3, 1, 4, 2, 0}))
            << c.nome;
        for (size_t k = 1; k <= 2; ++k) {
            const MapaTeste::Anim& e = m.animacoes[k - 1];
            const T2D2M_Animacao& a = l.animacoes[k];
            EXPECT_EQ(a.tipo, e.tipo) << c.nome << " animation " << k;
            EXPECT_EQ(a.atraso, e.atraso) << c.nome << " animation " << k;
            EXPECT_EQ(a.sentido, e.sentido) << c.nome << " animation " << k;
            EXPECT_EQ(a.atual, e.atual) << c.nome << " animation " << k;
            EXPECT_EQ(a.inicio, e.inicio) << c.nome << " animation " << k;
            EXPECT_EQ(a.fim, e.fim) << c.nome << " animation " << k;
        }
        // Two records are followed by the end marker at index 3.
        EXPECT_EQ(l.animacoes[3].tipo, -1) << c.nome;
        // Every case is written to the same path. Without this removal the next load would return
        // this entry without reading the new file.
        T2D2M_RemoveMapa(id);
    }
}

TEST_F(Mapa, FallDistance)
{
    MapaTeste m = MapaSimples();
    m.camadas[1] = std::vector<int16_t>(100, 0);
    unsigned id = Carrega(m);
    ASSERT_NE(id, 0u);
    double d = -1;
    // Gravity is set first, so the first two failures below come from the marker layer alone.
    ASSERT_TRUE(T2D2M_DefineGravidade(id, 600, 600));
    EXPECT_FALSE(T2D2M_CalculaQueda(id, 30, &d)) << "no marker layer";
    ASSERT_TRUE(T2D2M_DefineMarcas(id, 3, 0));
    // This map has no layer 3, so choosing it as the marker layer is accepted, but the fall query
    // fails.
    EXPECT_FALSE(T2D2M_CalculaQueda(id, 30, &d)) << "marker layer missing";
    ASSERT_TRUE(T2D2M_DefineMarcas(id, 1, 0));
    struct Caso {
        double gravidade, maxima;
        int quadros;
        bool ok;
        double esperado;
    };
    // Zero frames give a distance of 0. A gravity of 0 makes the query fail and leaves d at its
    // -1.
    const Caso casos[] = {
        {600, 600, 30, true, 10.0},  // 150 capped at 600 / 60
        {600, 600, 6, true, 6.0},
        {600, 600, 0, true, 0.0},
        {0, 600, 30, false, -1},
    };
    for (const Caso& c : casos) {
        d = -1;
        ASSERT_TRUE(T2D2M_DefineGravidade(id, c.gravidade, c.maxima));
        EXPECT_EQ(T2D2M_CalculaQueda(id, c.quadros, &d), c.ok) << c.quadros;
        EXPECT_DOUBLE_EQ(d, c.esperado) << c.gravidade << " " << c.quadros;
    }
}

// Chunks put together by hand, for files no editor writes.
Bytes Cabecalho(int tipo = 1, int largura = 4, int altura = 2, bool le = true)
{
    // Returns only the MPHD chunk's contents for the chosen type, size and byte order; the caller
    // wraps it in a chunk.
    MapaTeste m;
    m.tipo = tipo;
    m.largura = largura;
    m.altura = altura;
    m.le = le;
    return CabecalhoMPHD(m);
}
Bytes Celulas16(std::vector<int> v, bool le = true)
{
    Bytes b(2 * v.size());
    for (size_t i = 0; i < v.size(); ++i)
        Poe16(b, 2 * i, uint16_t(v[i]), le);
    return b;
}
// An animation chunk: frames, then n records (the first one written last), with or without
// the end record.
Bytes Animacoes(int nQuadros, int nRegistros, bool fimDaLista)
{
    // Four bytes per frame plus 16 per record, plus one more record if the end is wanted.
    // Animacoes(4, 300, false) is 16 + 4800 = 4816 bytes.
    Bytes b(4 * size_t(nQuadros) + 16 * size_t(nRegistros + (fimDaLista ? 1 : 0)), 0);
    for (int i = 0; i < nQuadros; ++i)
        Poe32(b, 4 * size_t(i), uint32_t(i + 1), true);
    for (int k = 1; k <= nRegistros; ++k) {
        // Record k begins 16 * k bytes before the chunk's end, so record 1 fills the last 16
        // bytes.
        size_t r = b.size() - 16 * size_t(k);
        b[r] = 1;
        b[r + 1] = b[r + 2] = 1;
        // The three 32-bit values are k, k and k + 2; the frames are 1, 2, 3 and so on, since
        // frame i holds i + 1.
        Poe32(b, r + 4, uint32_t(k), true);
        Poe32(b, r + 8, uint32_t(k), true);
        Poe32(b, r + 12, uint32_t(k + 2), true);
    }
    if (fimDaLista)
        b[b.size() - 16 * size_t(nRegistros + 1)] = 0xFF;
    return b;
}

TEST_F(Mapa, BrokenFilesReadSafely)
{
    struct Caso {
        const char* nome;
        Bytes arquivo;
        bool carrega;
        std::vector<int> corpo;      // expected BODY (layer 0), empty: not checked
        int camadaExtra;             // a layer that must exist (or -1)
        int registros;               // animation records read before the end, -1: not checked
        int quadro2047;              // expected last frame-list value, -1: not checked
    };
    // Joins the chunks in the given order and wraps them in a FORM container.
    auto pedacos = [](std::initializer_list<std::pair<const char*, Bytes>> l) {
        Bytes b;
        for (const auto& p : l)
            Pedaco(b, p.first, p.second);
        return Container(b);
    };
    Bytes longo = pedacos({{"MPHD", Cabecalho()}, {"BODY", Celulas16({1, 2, 3, 4, 5, 6, 7, 8})}});
    // The BODY chunk ends with 16 bytes of cells, so its length field sits 16 + 4 bytes before the
    // end; it is written big-endian.
    Poe32(longo, longo.size() - 16 - 4, 1000, false);  // BODY claims 1000 bytes
    // Removing 6 bytes drops the last three cells, leaving 5 whole cells.
    longo.resize(longo.size() - 6);                       // and the file ends after 5 cells
    Bytes formLongo = pedacos({{"MPHD", Cabecalho()}, {"BODY", Celulas16({1, 2, 3, 4, 5, 6, 7, 8})}});
    // The FORM claims 0x7FFFFFF0 bytes, far more than the file holds, yet the map still loads in
    // full.
    Poe32(formLongo, 4, 0x7FFFFFF0, false);
    // A header of 15 bytes is too short, so the load is refused.
    Bytes cabecalhoCurto = pedacos({{"MPHD", Bytes(15, 0)}, {"BODY", Celulas16({1})}});
    // For the run-length cases the expected cells set the rule. In type 2, {6, 1, 2, 3, 4, 5, 6,
    // ...} reads six values but keeps only 1, 2, 3, 4, the four cells of the row; then -4, 9 fills
    // the second row with 9s. A count of 300 records gives 255, and a frame list of 3000 values is
    // cut so that entry 2047 holds 2048.
    const Caso casos[] = {
        {"chunk longer than the file", longo, true, {1, 2, 3, 4, 5, 0, 0, 0}, -1, -1, -1},
        {"FORM longer than the file", formLongo, true, {1, 2, 3, 4, 5, 6, 7, 8}, -1, -1, -1},
        {"short layer", pedacos({{"MPHD", Cabecalho()}, {"BODY", Celulas16({9, 9, 9})}}), true,
         {9, 9, 9, 0, 0, 0, 0, 0}, -1, -1, -1},
        {"odd byte at the end of a layer", pedacos({{"MPHD", Cabecalho()}, {"BODY", {7, 0, 8}}}), true,
         {7, 0, 0, 0, 0, 0, 0, 0}, -1, -1, -1},
        {"repeated layer replaces the first",
         pedacos({{"MPHD", Cabecalho()}, {"BODY", Celulas16({1})}, {"BODY", Celulas16({2, 2})}}), true,
         {2, 2, 0, 0, 0, 0, 0, 0}, -1, -1, -1},
        {"second header ignored",
         pedacos({{"MPHD", Cabecalho()}, {"MPHD", Cabecalho(1, 200, 200)}, {"BODY", Celulas16({4})}}),
         true, {4, 0, 0, 0, 0, 0, 0, 0}, -1, -1, -1},
        {"layers before the header skipped",
         pedacos({{"BODY", Celulas16({5, 5})}, {"LYR3", Celulas16({5})}, {"MPHD", Cabecalho()}}), true,
         {}, -1, -1, -1},
        {"header of 15 bytes", cabecalhoCurto, false, {}, -1, -1, -1},
        {"LYR8 and LYRx skipped, LYR7 read",
         pedacos({{"MPHD", Cabecalho()}, {"LYR8", Celulas16({1})}, {"LYRx", Celulas16({1})},
                  {"LYR7", Celulas16({3})}}),
         true, {}, 7, -1, -1},
        {"300 records without an end", pedacos({{"MPHD", Cabecalho()}, {"ANDT", Animacoes(4, 300, false)}}),
         true, {}, -1, 255, -1},
        {"3 records without an end", pedacos({{"MPHD", Cabecalho()}, {"ANDT", Animacoes(0, 3, false)}}),
         true, {}, -1, 3, -1},
        {"frame list of 3000 values", pedacos({{"MPHD", Cabecalho()}, {"ANDT", Animacoes(3000, 2, true)}}),
         true, {}, -1, 2, 2048},
        {"animation chunk of 5 bytes", pedacos({{"MPHD", Cabecalho()}, {"ANDT", Bytes(5, 0xFF)}}), true,
         {}, -1, 0, -1},
        {"map of 65535 x 65535 blocks", pedacos({{"MPHD", Cabecalho(1, 65535, 65535)}}), false, {}, -1,
         -1, -1},
        {"run overshooting its row is cut",
         pedacos({{"MPHD", Cabecalho(2)}, {"BODY", Celulas16({6, 1, 2, 3, 4, 5, 6, -4, 9})}}), true,
         {1, 2, 3, 4, 9, 9, 9, 9}, -1, -1, -1},
        {"back-reference before the first cell gives empty cells",
         pedacos({{"MPHD", Cabecalho(3)}, {"BODY", Celulas16({2, 7, 8, -2, 2, -4, 9})}}), true,
         {7, 8, 7, 8, 0, 0, 0, 0}, -1, -1, -1},
        {"back-reference overlapping what it writes",
         pedacos({{"MPHD", Cabecalho(3)}, {"BODY", Celulas16({1, 5, -3, 1, -4, 4})}}), true,
         {5, 5, 5, 5, 5, 5, 5, 5}, -1, -1, -1},
        {"run-length layer ends early", pedacos({{"MPHD", Cabecalho(2)}, {"BODY", Celulas16({-3, 4, 2})}}),
         true, {4, 4, 4, 0, 0, 0, 0, 0}, -1, -1, -1},
        {"zero counts make no cells",
         pedacos({{"MPHD", Cabecalho(2)}, {"BODY", Celulas16({0, 0, 1, 6, -3, 2, -4, 3})}}), true,
         {6, 2, 2, 2, 3, 3, 3, 3}, -1, -1, -1},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(GravaBytes(pasta / "caso.fmp", c.arquivo)) << c.nome;
        unsigned id = T2D2M_CarregaMapa((pasta / "caso.fmp").c_str(), (pasta / "blocos.png").c_str());
        EXPECT_EQ(id != 0, c.carrega) << c.nome;
        if (id == 0)
            continue;
        const T2D2M_Mapa& m = mapas[id - 1];
        // Every case that loads keeps the first header's 4 x 2, including the one whose second
        // header says 200 x 200.
        EXPECT_EQ(m.largura, 4) << c.nome;
        EXPECT_EQ(m.altura, 2) << c.nome;
        if (!c.corpo.empty()) {
            // Only the 8 cells of a 4 x 2 layer are compared, read as ints.
            EXPECT_EQ(std::vector<int>(m.camadas[0], m.camadas[0] + 8), c.corpo) << c.nome;
        }
        if (c.camadaExtra >= 0) {
            EXPECT_NE(m.camadas[c.camadaExtra], nullptr) << c.nome;
        }
        if (c.registros >= 0) {
            // Every record read before the end must keep the type 1 that Animacoes wrote.
            for (int k = 1; k <= c.registros; ++k)
                EXPECT_EQ(m.animacoes[k].tipo, 1) << c.nome << " record " << k;
            // When the records fill the table there is no entry left for an end marker, so none is
            // checked.
            if (c.registros + 1 < T2D2M_MAX_ANIMACOES) {
                EXPECT_EQ(m.animacoes[c.registros + 1].tipo, -1) << c.nome;
            }
            for (int i = 0; i < 300; ++i)
                T2D2M_AnimaMapa(id);  // must stay inside the table
        }
        if (c.quadro2047 >= 0) {
            EXPECT_EQ(m.quadros[2047], c.quadro2047) << c.nome;
        }
        // Frees the entry so that the next case, written under the same path, is read anew.
        T2D2M_RemoveMapa(id);
    }
}

}  // namespace
