// Tile maps made in Tiled (newer library): small maps written here in every encoding, flips,
// animations, infinite maps, layer names and refusals; then Tiled's own example maps checked
// against Tiled itself (its CSV export of every layer, one map in all eleven encodings written
// by Tiled, and tmxrasterizer's picture of each layer against the software and OpenGL drawing).
#include "fixtures.h"
#include "harness.h"
#include "mapa_apoio.h"
#include "tiled_codifica.h"

#include "t2d2/maps/mapa_internal.h"
#include "t2d2/maps/mapa_tiled_internal.h"
#include "t2d2/torvex2d2.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace t2d2test;

bool Grava(const std::string& caminho, const std::string& texto)
{
    std::ofstream f(caminho, std::ios::binary);
    f << texto;
    return bool(f);
}

// A map of 3 x 2 tiles of 8 pixels, one embedded tileset of four tiles (tiles.png, 16 x 16).
std::string Tmx(const std::vector<std::string>& camadas, const std::string& extra = "",
                const std::string& orientacao = "orthogonal", int largura = 3, int altura = 2)
{
    std::string s = "<?xml version=\"1.0\"?>\n<map orientation=\"" + orientacao +
                    "\" width=\"" + std::to_string(largura) + "\" height=\"" +
                    std::to_string(altura) +
                    "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\">\n"
                    " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" "
                    "tilecount=\"4\" columns=\"2\"><image source=\"tiles.png\" width=\"16\" "
                    "height=\"16\"/>" + extra + "</tileset>\n";
    for (size_t i = 0; i < camadas.size(); ++i)
        s += " <layer name=\"c" + std::to_string(i) + "\" width=\"" + std::to_string(largura) +
             "\" height=\"" + std::to_string(altura) + "\">" + camadas[i] + "</layer>\n";
    return s + "</map>\n";
}

std::string Tmj(const std::vector<std::string>& camadas)
{
    std::string s = "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":3,\"height\":2,"
                    "\"tilewidth\":8,\"tileheight\":8,\"infinite\":false,\"tilesets\":[{"
                    "\"firstgid\":1,\"tilewidth\":8,\"tileheight\":8,\"tilecount\":4,"
                    "\"columns\":2,\"image\":\"tiles.png\",\"imagewidth\":16,\"imageheight\":16"
                    "}],\"layers\":[";
    for (size_t i = 0; i < camadas.size(); ++i)
        s += std::string(i ? "," : "") + "{\"type\":\"tilelayer\",\"name\":\"c" +
             std::to_string(i) + "\",\"width\":3,\"height\":2," + camadas[i] + "}";
    return s + "]}";
}

// Tile k (0 ... 3) of tiles.png: a colour of its own, with a dark top-left pixel so that flips
// show.
Uint32 CorTile(int x, int y)
{
    int k = (y / 8) * 2 + x / 8;
    if (x % 8 == 0 && y % 8 == 0)
        return 0x101010FF;
    return Uint32(40 + 60 * k) << 24 | Uint32(200 - 40 * k) << 16 | 0x8000FF;
}

class MapaTiled : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO));
        ASSERT_TRUE(T2D2M_Inicia());
        ASSERT_TRUE(GravaFigura(pasta / "tiles.png", 16, 16, CorTile));
    }
    void TearDown() override
    {
        CapturaSaida cap;
        cap.Comeca();
        T2D2M_Encerra();
        cap.Termina();
        EncerraEmSilencio();
    }
    // Loads the text as a map file; the handle, with what the loader printed.
    unsigned Carrega(const std::string& nome, const std::string& texto, std::string* log = nullptr,
                     const char* blocos = nullptr)
    {
        Grava(pasta / nome, texto);
        CapturaSaida cap;
        cap.Comeca();
        unsigned id = T2D2M_CarregaMapa((pasta / nome).c_str(), blocos);
        std::string s = cap.Termina();
        if (log)
            *log = s;
        return id;
    }
    std::vector<Sint16> Celulas(unsigned id, int camada)
    {
        const T2D2M_Mapa* m = id ? &mapas[id - 1] : nullptr;
        if (!m || !m->camadas[camada])
            return {};
        return std::vector<Sint16>(m->camadas[camada],
                                   m->camadas[camada] + long(m->largura) * m->altura);
    }
    PastaTemp pasta{"t2d2tiled"};
};

// The browser build reads no XML, so the map examples ship their level twice: the JSON copy must
// stay the same level, cell for cell, layer for layer.
TEST_F(MapaTiled, TheExampleLevelLoadsAlikeFromItsXmlAndJsonCopies)
{
    const std::string pasta = ZENTRIVO_BUILD_DIR "/examples/niveis/plataforma";
    CapturaSaida cap;
    cap.Comeca();
    unsigned xml = T2D2M_CarregaMapa((pasta + ".tmx").c_str(), nullptr);
    unsigned json = T2D2M_CarregaMapa((pasta + ".tmj").c_str(), nullptr);
    std::string log = cap.Termina();
    ASSERT_NE(xml, 0u) << log;
    ASSERT_NE(json, 0u) << log;
    int lx = 0, ax = 0, lj = 0, aj = 0;
    T2D2M_DimensoesMapa(xml, &lx, &ax);
    T2D2M_DimensoesMapa(json, &lj, &aj);
    EXPECT_EQ(lj, lx);
    EXPECT_EQ(aj, ax);
    for (const char* nome : {"cenario", "marcas"}) {
        int cx = T2D2M_CamadaPorNome(xml, nome), cj = T2D2M_CamadaPorNome(json, nome);
        ASSERT_GE(cx, 0) << nome;
        ASSERT_EQ(cj, cx) << nome;
        std::vector<Sint16> a = Celulas(xml, cx), b = Celulas(json, cj);
        EXPECT_EQ(b, a) << nome;
        EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](Sint16 v) { return v != 0; })) << nome;
    }
    EXPECT_EQ(mapas[json - 1].camadas[2], nullptr);
}

const std::vector<Uint32> IDS = {1, 2, 3, 4, 0, 2};
const char* const ENCODINGS[] = {"xml", "csv", "base64", "zlib", "gzip", "zstd"};

TEST_F(MapaTiled, EveryEncodingInBothFormatsGivesTheSameCells)
{
    const std::vector<Sint16> esperado(IDS.begin(), IDS.end());
    for (const char* enc : ENCODINGS) {
        Codificado c = Codifica(enc, IDS);
        std::string log;
        unsigned id = Carrega(std::string(enc) + ".tmx", Tmx({c.tmx}), &log);
        ASSERT_NE(id, 0u) << enc << " (tmx): " << log;
        EXPECT_EQ(Celulas(id, 0), esperado) << enc << " (tmx)";
        int l = 0, a = 0;
        EXPECT_TRUE(T2D2M_DimensoesMapa(id, &l, &a));
        EXPECT_EQ(l, 24);
        EXPECT_EQ(a, 16);
        if (c.tmj.empty())
            continue;
        id = Carrega(std::string(enc) + ".tmj", Tmj({c.tmj}), &log);
        ASSERT_NE(id, 0u) << enc << " (tmj): " << log;
        EXPECT_EQ(Celulas(id, 0), esperado) << enc << " (tmj)";
    }
}

TEST_F(MapaTiled, LayersAreNamedGroupsFlattenedOthersSkipped)
{
    Codificado c = Codifica("csv", IDS);
    std::string t = Tmx({c.tmx});
    t.replace(t.find("</map>"), 6,
              "<objectgroup name=\"obj\"/><group name=\"g\"><imagelayer name=\"img\"/>"
              "<layer name=\"fundo\" width=\"3\" height=\"2\">" + c.tmx +
              "</layer><group><layer name=\"marcas\" width=\"3\" height=\"2\">" + c.tmx +
              "</layer></group></group></map>");
    unsigned id = Carrega("grupos.tmx", t);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, "c0"), 0);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, "fundo"), 1);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, "marcas"), 2);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, "obj"), -1);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, "img"), -1);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, nullptr), -1);
    EXPECT_EQ(T2D2M_CamadaPorNome(0, "c0"), -1);
    // An FMP map's layers have no names, not even the empty one.
    MapaTeste fmp;
    fmp.camadas[0].assign(100, 1);
    ASSERT_TRUE(GravaBytes(pasta / "m.fmp", EscreveFMP(fmp)));
    unsigned idFmp = T2D2M_CarregaMapa((pasta / "m.fmp").c_str(), (pasta / "tiles.png").c_str());
    ASSERT_NE(idFmp, 0u);
    EXPECT_EQ(T2D2M_CamadaPorNome(idFmp, ""), -1);
    EXPECT_EQ(T2D2M_CamadaPorNome(idFmp, "c0"), -1);
    EXPECT_EQ(mapas[id - 1].camadas[3], nullptr);
    // Tiled layers scroll with the view, and the name is shared like any map's.
    EXPECT_EQ(mapas[id - 1].divisores[0], 1);
    EXPECT_EQ(Carrega("grupos.tmx", t), id);
    EXPECT_EQ(mapas[id - 1].usuarios, 2);
    // Emptied, the entry forgets the names.
    T2D2M_RemoveMapa(id);
    T2D2M_RemoveMapa(id);
    EXPECT_EQ(T2D2M_CamadaPorNome(id, "c0"), -1);
}

TEST_F(MapaTiled, InfiniteMapsSpanTheBoundsOfTheirChunks)
{
    // Chunks at (-4, -2) and (2, 0), 2 x 2 each: a 8 x 4 map whose (0, 0) is tile (-4, -2).
    std::string t = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                    "tileheight=\"8\" infinite=\"1\"><tileset firstgid=\"1\" tilewidth=\"8\" "
                    "tileheight=\"8\" tilecount=\"4\" columns=\"2\"><image source=\"tiles.png\"/>"
                    "</tileset><layer name=\"a\"><data encoding=\"csv\">"
                    "<chunk x=\"-4\" y=\"-2\" width=\"2\" height=\"2\">1,2,3,4</chunk>"
                    "<chunk x=\"2\" y=\"0\" width=\"2\" height=\"2\">4,4,4,0</chunk>"
                    "</data></layer></map>";
    unsigned id = Carrega("inf.tmx", t);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(mapas[id - 1].largura, 8);
    EXPECT_EQ(mapas[id - 1].altura, 4);
    std::vector<Sint16> c = Celulas(id, 0);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[8], 3);
    EXPECT_EQ(c[2 * 8 + 6], 4);
    EXPECT_EQ(c[3 * 8 + 7], 0);
    EXPECT_EQ(c[2 * 8 + 0], 0);
}

TEST_F(MapaTiled, FlipsAreExtraBlocksDrawnFlipped)
{
    // Tile 1 plain, flipped horizontally, vertically and diagonally.
    std::vector<Uint32> ids = {1, 0x80000001u, 0x40000001u, 0x20000001u, 0, 0};
    unsigned id = Carrega("flip.tmx", Tmx({Codifica("csv", ids).tmx}));
    ASSERT_NE(id, 0u);
    std::vector<Sint16> c = Celulas(id, 0);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 5);  // after the four tiles
    EXPECT_EQ(c[2], 6);
    EXPECT_EQ(c[3], 7);
    T2D2_LimpaTela();
    T2D2M_DesenhaCamada(id, 0, 0, 0, 24, 16);
    // The dark pixel of tile 1 sits at its top left; flipped it moves to the other corners.
    const Pixel escuro{16, 16, 16, 255};
    EXPECT_EQ(LePixel(0, 0), escuro);
    EXPECT_EQ(LePixel(8 + 7, 0), escuro) << "horizontal";
    EXPECT_EQ(LePixel(16, 0), Pixel({40, 200, 0, 255})) << "vertical";
    EXPECT_EQ(LePixel(16, 7), escuro) << "vertical";
    EXPECT_EQ(LePixel(0, 8), escuro) << "diagonal keeps the corner";
    // With a picture given, flips cannot be drawn and the plain block shows.
    unsigned outro = Carrega("flip2.tmx", Tmx({Codifica("csv", ids).tmx}), nullptr,
                             (pasta / "tiles.png").c_str());
    ASSERT_NE(outro, 0u);
    EXPECT_EQ(Celulas(outro, 0), std::vector<Sint16>({1, 1, 1, 1, 0, 0}));
}

TEST_F(MapaTiled, ImageCollectionsAndTheTransparentColourCompose)
{
    // Tiles 0 and 2 of a collection, one picture each; the tile sheet's dark corner pixel is
    // its transparent colour.
    ASSERT_TRUE(GravaFigura(pasta / "a.png", 8, 8, [](int, int) { return 0xFF0000FFu; }));
    ASSERT_TRUE(GravaFigura(pasta / "b.png", 8, 8, [](int, int) { return 0x0000FFFFu; }));
    std::string t = Tmx({Codifica("csv", {1, 5, 7, 0, 0, 0}).tmx});
    t.replace(t.find("width=\"16\" height=\"16\"/>"), 0, "trans=\"101010\" ");
    size_t fim = t.find("</tileset>") + 10;
    t.insert(fim, "<tileset firstgid=\"5\" name=\"c\" tilewidth=\"8\" tileheight=\"8\" "
                  "tilecount=\"2\"><tile id=\"0\"><image source=\"a.png\" width=\"8\" "
                  "height=\"8\"/></tile><tile id=\"2\"><image source=\"b.png\" width=\"8\" "
                  "height=\"8\"/></tile></tileset>");
    std::string log;
    unsigned id = Carrega("colecao.tmx", t, &log);
    ASSERT_NE(id, 0u) << Hex(log);
    EXPECT_EQ(Celulas(id, 0), std::vector<Sint16>({1, 5, 7, 0, 0, 0}));
    T2D2_TrocaCorLimpezaTela(0, 0, 64);
    T2D2_LimpaTela();
    T2D2M_DesenhaCamada(id, 0, 0, 0, 24, 16);
    EXPECT_EQ(LePixel(0, 0), Pixel({0, 0, 64, 255})) << "transparent colour";
    EXPECT_EQ(LePixel(1, 1), Pixel({40, 200, 0, 255}));
    EXPECT_EQ(LePixel(8, 0), Pixel({255, 0, 0, 255})) << "collection tile 0";
    EXPECT_EQ(LePixel(16, 0), Pixel({0, 0, 255, 255})) << "collection tile 2";
}

TEST_F(MapaTiled, AnimationsStepAtSixtyPerSecond)
{
    // Tile 2 animates: tile 2 for 100 ms (6 steps), tile 3 for 50 ms (3 steps).
    std::string anim = "<tile id=\"1\"><animation><frame tileid=\"1\" duration=\"100\"/>"
                       "<frame tileid=\"2\" duration=\"50\"/></animation></tile>";
    unsigned id = Carrega("anim.tmx", Tmx({Codifica("csv", IDS).tmx}, anim));
    ASSERT_NE(id, 0u);
    std::vector<Sint16> c = Celulas(id, 0);
    ASSERT_EQ(c[1], -1);
    EXPECT_EQ(c[5], -1);
    const T2D2M_Mapa& m = mapas[id - 1];
    auto mostra = [&]() { return m.quadros[m.animacoes[1].atual]; };
    std::vector<int> visto;
    for (int i = 0; i < 12; ++i) {
        visto.push_back(mostra());
        T2D2M_AnimaMapa(id);
    }
    EXPECT_EQ(visto, std::vector<int>({2, 2, 2, 2, 2, 2, 3, 3, 3, 2, 2, 2}));
}

TEST_F(MapaTiled, RefusedMapsReturnZeroWithTheLine)
{
    Codificado c = Codifica("csv", IDS);
    std::string nove;
    std::vector<std::string> camadas(9, c.tmx);
    std::vector<unsigned char> bomba(1 << 20, 0);
    std::string bombaTexto = "<data encoding=\"base64\" compression=\"zlib\">" +
                             Base64(Deflate(bomba, 15)) + "</data>";
    std::vector<Uint32> longo(IDS);
    longo.push_back(1);
    struct Caso {
        const char* nome;
        std::string texto;
        const char* motivo;
    } casos[] = {
        {"isometric", Tmx({c.tmx}, "", "isometric"), "orienta\xE7\xE3o isometric"},
        {"staggered", Tmx({c.tmx}, "", "staggered"), "orienta\xE7\xE3o staggered"},
        {"hexagonal", Tmx({c.tmx}, "", "hexagonal"), "orienta\xE7\xE3o hexagonal"},
        {"nine layers", Tmx(camadas), "mais de 8 camadas"},
        {"id past the tilesets", Tmx({Codifica("csv", {1, 2, 3, 4, 5, 0}).tmx}), "fora de todos"},
        {"id past 16 bits", Tmx({Codifica("csv", {1, 2, 3, 4, 40000, 0}).tmx}), "16 bits"},
        {"short csv", Tmx({"<data encoding=\"csv\">1,2,3</data>"}), "CSV"},
        {"long base64", Tmx({Codifica("base64", longo).tmx}), "tamanho errado"},
        {"long zstd", Tmx({Codifica("zstd", longo).tmx}), "zstd"},
        {"decompression bomb", Tmx({bombaTexto}), "zlib"},
        {"broken base64", Tmx({"<data encoding=\"base64\">AAA*</data>"}), "base64"},
        {"broken gzip", Tmx({"<data encoding=\"base64\" compression=\"gzip\">AAAAAAAA</data>"}),
         "gzip"},
        {"missing tileset", "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" "
                            "tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" "
                            "source=\"nada.tsx\"/></map>", "nada.tsx"},
        {"missing image", Tmx({c.tmx}).replace(Tmx({c.tmx}).find("tiles.png"), 9, "nada.png"),
         "nada.png"},
        {"infinite without chunks", "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" "
                                    "tilewidth=\"8\" tileheight=\"8\" infinite=\"1\"/>",
         "sem nenhum"},
        {"huge", Tmx({c.tmx}, "", "orthogonal", 100000, 100000), "grande demais"},
        {"entities", "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\">"
                     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><map orientation=\"&b;\"/>",
         "orienta\xE7\xE3o"},
        {"spacing that cancels the tile width",
         Tmx({c.tmx}).replace(Tmx({c.tmx}).find("tilecount=\"4\""), 13, "spacing=\"-8\""),
         "fora de todos"},
        {"not a map", "<tileset/>", "raiz"},
        {"json not a map", "{\"type\":\"tileset\"}", "map"},
        {"deep groups", "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\""
                        " tileheight=\"8\">" + std::string(40 * 7, ' ') + "</map>", ""},
    };
    // Forty nested groups.
    std::string fundo;
    for (int i = 0; i < 40; ++i)
        fundo += "<group>";
    for (int i = 0; i < 40; ++i)
        fundo += "</group>";
    casos[sizeof casos / sizeof casos[0] - 1].texto.replace(
        casos[sizeof casos / sizeof casos[0] - 1].texto.find("  "), 40 * 7, fundo);
    casos[sizeof casos / sizeof casos[0] - 1].motivo = "aninhados";
    for (const Caso& k : casos) {
        std::string log;
        EXPECT_EQ(Carrega("recusado.tmx", k.texto, &log), 0u) << k.nome;
        EXPECT_EQ(log.rfind("O mapa do Tiled " + pasta / "recusado.tmx" + " foi recusado: ", 0),
                  0u) << k.nome << ": " << Hex(log);
        EXPECT_NE(log.find(k.motivo), std::string::npos) << k.nome << ": " << Hex(log);
        EXPECT_EQ(T2D2M_ProcuraMapa((pasta / "recusado.tmx").c_str()), 0u) << k.nome;
    }
}

TEST_F(MapaTiled, EmptyMapLoadsAtItsSizeAndExternalTilesetsLoad)
{
    std::string log;
    unsigned id = Carrega("vazio.tmx", "<map orientation=\"orthogonal\" width=\"5\" "
                                       "height=\"4\" tilewidth=\"8\" tileheight=\"8\"/>", &log);
    ASSERT_NE(id, 0u) << log;
    int l = 0, a = 0;
    T2D2M_DimensoesMapa(id, &l, &a);
    EXPECT_EQ(l, 40);
    EXPECT_EQ(a, 32);
    T2D2M_DesenhaCamada(id, 0, 0, 0, 40, 32);
    // An external JSON tileset beside an XML map.
    Grava(pasta / "t.tsj", "{\"type\":\"tileset\",\"tilewidth\":8,\"tileheight\":8,"
                           "\"tilecount\":4,\"columns\":2,\"image\":\"tiles.png\"}");
    std::string t = Tmx({Codifica("zstd", IDS).tmx});
    size_t i = t.find("<tileset"), f = t.find("</tileset>") + 10;
    t.replace(i, f - i, "<tileset firstgid=\"1\" source=\"t.tsj\"/>");
    id = Carrega("externo.tmx", t, &log);
    ASSERT_NE(id, 0u) << log;
    EXPECT_EQ(Celulas(id, 0), std::vector<Sint16>(IDS.begin(), IDS.end()));
}

// Counts the tileset pictures decoded, through the decoding seam.
int decodificadas = 0;
SDL_Surface* (*decodificaOriginal)(const char*) = nullptr;
SDL_Surface* DecodificaContando(const char* caminho)
{
    ++decodificadas;
    return decodificaOriginal(caminho);
}

TEST_F(MapaTiled, ATilesetWithoutItsCountDecodesItsPictureOnce)
{
    std::string t = Tmx({Codifica("csv", IDS).tmx});
    t.erase(t.find(" tilecount=\"4\""), 14);
    decodificaOriginal = t2d2m_ImagemTileset;
    t2d2m_ImagemTileset = DecodificaContando;
    decodificadas = 0;
    std::string log;
    unsigned id = Carrega("sem_contagem.tmx", t, &log);
    t2d2m_ImagemTileset = decodificaOriginal;
    ASSERT_NE(id, 0u) << log;
    EXPECT_EQ(Celulas(id, 0), std::vector<Sint16>(IDS.begin(), IDS.end()));
    EXPECT_EQ(decodificadas, 1);
    // Counted from the picture, the four tiles are drawn.
    T2D2_LimpaTela();
    T2D2M_DesenhaCamada(id, 0, 0, 0, 24, 16);
    EXPECT_EQ(LePixel(8 + 3, 3), Pixel({100, 160, 0, 255}));
}

// Layers of a million cells and more take another allocation path than small ones.
TEST_F(MapaTiled, LargeLayersLoadWholeAndChunkGapsStayEmpty)
{
    const int LADO = 1024;
    std::vector<Uint32> ids(size_t(LADO) * LADO);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = Uint32(i * 2654435761u >> 20) % 5;
    std::string dados = Codifica("zstd", ids).tmx;
    std::string t = Tmx({dados, dados}, "", "orthogonal", LADO, LADO);
    std::string log;
    unsigned id = Carrega("grande.tmx", t, &log);
    ASSERT_NE(id, 0u) << log;
    const std::vector<Sint16> esperado(ids.begin(), ids.end());
    EXPECT_TRUE(Celulas(id, 0) == esperado);
    EXPECT_TRUE(Celulas(id, 1) == esperado);
    // Freed, that memory may come back dirty to an infinite map, whose gaps must still read 0.
    T2D2M_RemoveMapa(id);
    std::string inf = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                      "tileheight=\"8\" infinite=\"1\"><tileset firstgid=\"1\" tilewidth=\"8\" "
                      "tileheight=\"8\" tilecount=\"4\" columns=\"2\"><image source=\"tiles.png\"/>"
                      "</tileset>";
    for (int c = 0; c < 2; ++c)
        inf += "<layer name=\"c" + std::to_string(c) + "\"><data encoding=\"csv\">"
               "<chunk x=\"0\" y=\"0\" width=\"2\" height=\"1\">3,4</chunk>"
               "<chunk x=\"" + std::to_string(LADO - 1) + "\" y=\"" + std::to_string(LADO - 1) +
               "\" width=\"1\" height=\"1\">2</chunk></data></layer>";
    id = Carrega("grande_inf.tmx", inf + "</map>", &log);
    ASSERT_NE(id, 0u) << log;
    std::vector<Sint16> vazio(size_t(LADO) * LADO, 0);
    vazio[0] = 3;
    vazio[1] = 4;
    vazio.back() = 2;
    EXPECT_TRUE(Celulas(id, 0) == vazio);
    EXPECT_TRUE(Celulas(id, 1) == vazio);
}

// ---- Against Tiled itself ----------------------------------------------------------------

// Export formats that force one layer-data encoding: the map is written as it is, read back as
// an editable copy (the exported map itself is read-only), given the encoding and written again.
const char* const EXTENSAO = R"(
var fmts = [["xml", TileMap.XML], ["csv", TileMap.CSV], ["b64", TileMap.Base64],
            ["zlib", TileMap.Base64Zlib], ["gzip", TileMap.Base64Gzip],
            ["zstd", TileMap.Base64Zstandard]];
for (let f of fmts) {
  let w = function(base) { return function(map, fileName) {
    try {
      var fmt = tiled.mapFormat(base);
      var r = fmt.write(map, fileName);
      if (r) return r;
      var copia = fmt.read(fileName);
      copia.layerDataFormat = f[1];
      return fmt.write(copia, fileName);
    } catch (e) { return "" + e; } }; };
  tiled.registerMapFormat("tmx-" + f[0], { name: "TMX " + f[0], extension: "tmx", write: w("tmx") });
  if (f[0] != "xml")
    tiled.registerMapFormat("tmj-" + f[0], { name: "TMJ " + f[0], extension: "tmj", write: w("json") });
}
)";

std::string Le(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// What a test needs to know of an example map, read independently of the loader.
struct CamadaXML {
    std::string nome;
    bool simples; // opacity 1, no offset, tint or parallax, visible
};
struct MapaXML {
    std::string orientacao;
    std::vector<CamadaXML> camadas;
    int tilesets = 0;
    long firstgid = 0;
};

void CamadasXML(const pugi::xml_node& n, bool simples, MapaXML* m)
{
    for (pugi::xml_node c : n.children()) {
        bool s = simples && c.attribute("opacity").as_double(1.0) == 1.0 &&
                 c.attribute("offsetx").as_double(0) == 0 &&
                 c.attribute("offsety").as_double(0) == 0 && !c.attribute("tintcolor") &&
                 c.attribute("visible").as_int(1) == 1;
        if (std::string(c.name()) == "layer")
            m->camadas.push_back({c.attribute("name").value(), s});
        else if (std::string(c.name()) == "group")
            CamadasXML(c, s, m);
    }
}

MapaXML LeMapaXML(const std::string& caminho)
{
    MapaXML m;
    pugi::xml_document d;
    if (!d.load_file(caminho.c_str()))
        return m;
    pugi::xml_node raiz = d.child("map");
    m.orientacao = raiz.attribute("orientation").value();
    for (pugi::xml_node t : raiz.children("tileset")) {
        ++m.tilesets;
        m.firstgid = t.attribute("firstgid").as_int();
    }
    CamadasXML(raiz, true, &m);
    return m;
}

// Tiled's CSV export of one layer: signed 32-bit values, row by row.
std::vector<long long> LeCsv(const std::string& caminho)
{
    std::vector<long long> v;
    std::string texto = Le(caminho);
    for (char& c : texto)
        if (c == ',' || c == '\n' || c == '\r')
            c = ' ';
    std::istringstream ss(texto);
    long long x;
    while (ss >> x)
        v.push_back(x);
    return v;
}

class MapaContraTiled : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = new PastaTemp("t2d2tiledex");
        if (std::system("command -v tiled > /dev/null && command -v tmxrasterizer > /dev/null") != 0)
            return;
        struct stat st;
        if (stat("/usr/share/doc/tiled/examples", &st) != 0)
            return;
        const std::string p = pasta_->Caminho();
        std::string cmd = "cp -r /usr/share/doc/tiled/examples '" + p + "/ex' && find '" + p +
                          "/ex' -name '*.gz' -exec gunzip -f {} + && mkdir -p '" + p +
                          "/cfg/tiled/extensions' '" + p + "/rt' && chmod 700 '" + p + "/rt'";
        if (std::system(cmd.c_str()) != 0 || !Grava(p + "/cfg/tiled/extensions/enc.js", EXTENSAO))
            return;
        pronto_ = true;
    }
    static void TearDownTestSuite()
    {
        delete pasta_;
        pasta_ = nullptr;
    }
    void SetUp() override
    {
        if (!pronto_)
            GTEST_SKIP() << "tiled (with tmxrasterizer and its examples) is not installed";
    }
    void TearDown() override
    {
        CapturaSaida cap;
        cap.Comeca();
        T2D2M_Encerra();
        cap.Termina();
        EncerraEmSilencio();
    }
    // Runs a Tiled program headless; true when it succeeded.
    static bool Tiled(const std::string& args)
    {
        const std::string p = pasta_->Caminho();
        std::string cmd = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + p +
                          "/rt' XDG_CONFIG_HOME='" + p + "/cfg' " + args + " > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    static std::vector<std::string> Exemplos()
    {
        std::vector<std::string> v;
        std::string lista = pasta_->Caminho() + "/lista.txt";
        std::string cmd = "find '" + pasta_->Caminho() + "/ex' -name '*.tmx' | sort > '" + lista + "'";
        if (std::system(cmd.c_str()) != 0)
            return v;
        std::istringstream ss(Le(lista));
        for (std::string l; std::getline(ss, l);)
            v.push_back(l);
        // The map examples' own level, as the build writes it.
        v.push_back(ZENTRIVO_BUILD_DIR "/examples/niveis/plataforma.tmx");
        return v;
    }
    static unsigned Carrega(const std::string& caminho, std::string* log = nullptr)
    {
        CapturaSaida cap;
        cap.Comeca();
        unsigned id = T2D2M_CarregaMapa(caminho.c_str(), nullptr);
        std::string s = cap.Termina();
        if (log)
            *log = s;
        return id;
    }
    static std::vector<Sint16> Celulas(unsigned id, int camada)
    {
        const T2D2M_Mapa& m = mapas[id - 1];
        if (!m.camadas[camada])
            return {};
        return std::vector<Sint16>(m.camadas[camada], m.camadas[camada] + long(m.largura) * m.altura);
    }
    // The whole layer drawn as the screen shows it, in screen-sized pieces: RGB rows.
    static std::vector<Uint8> Desenha(unsigned id, int camada)
    {
        int l = 0, a = 0;
        T2D2M_DimensoesMapa(id, &l, &a);
        std::vector<Uint8> px(size_t(l) * size_t(a) * 3);
        for (int oy = 0; oy < a; oy += 768)
            for (int ox = 0; ox < l; ox += 1024) {
                int w = std::min(1024, l - ox), h = std::min(768, a - oy);
                T2D2_LimpaTela();
                T2D2M_PosicionaMapa(id, ox, oy);
                T2D2M_DesenhaCamada(id, unsigned(camada), 0, 0, w, h);
                std::vector<Uint8> tela = LeQuadro();
                for (int y = 0; y < h; ++y)
                    memcpy(&px[(size_t(oy + y) * l + ox) * 3], &tela[size_t(y) * 1024 * 3],
                           size_t(w) * 3);
            }
        return px;
    }
    static PastaTemp* pasta_;
    static bool pronto_;
};
PastaTemp* MapaContraTiled::pasta_ = nullptr;
bool MapaContraTiled::pronto_ = false;

TEST_F(MapaContraTiled, ExampleMapsLoadToTheCellsOfTiledsCsvExport)
{
    ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO));
    ASSERT_TRUE(T2D2M_Inicia());
    int mapasLidos = 0, recusados = 0, camadas = 0, tamanhoDiferente = 0;
    long celulas = 0;
    for (const std::string& arq : Exemplos()) {
        MapaXML x = LeMapaXML(arq);
        std::string log;
        unsigned id = Carrega(arq, &log);
        if (x.orientacao != "orthogonal") {
            EXPECT_EQ(id, 0u) << arq;
            EXPECT_NE(log.find("foi recusado: orienta\xE7\xE3o " + x.orientacao), std::string::npos)
                << arq << ": " << Hex(log);
            ++recusados;
            continue;
        }
        if (id == 0 && log.find("foi recusado: tile") != std::string::npos) {
            ++tamanhoDiferente; // tiles larger than the map's grid, drawn by Tiled overlapping
            continue;
        }
        ASSERT_NE(id, 0u) << arq << ": " << Hex(log);
        ++mapasLidos;
        std::string csv = pasta_->Caminho() + "/saida.csv";
        ASSERT_TRUE(Tiled("tiled --export-map csv '" + arq + "' '" + csv + "'")) << arq;
        for (size_t c = 0; c < x.camadas.size(); ++c) {
            // Tiled names its CSV files after the layers: a repeated name keeps only the last.
            size_t mesmoNome = 0;
            for (const CamadaXML& o : x.camadas)
                mesmoNome += o.nome == x.camadas[c].nome;
            if (mesmoNome > 1)
                continue;
            std::string nome = x.camadas.size() == 1
                                   ? csv
                                   : pasta_->Caminho() + "/saida_" + x.camadas[c].nome + ".csv";
            std::vector<long long> esperado = LeCsv(nome);
            std::vector<Sint16> lido = Celulas(id, int(c));
            ASSERT_EQ(lido.size(), esperado.size()) << arq << " layer " << x.camadas[c].nome;
            EXPECT_EQ(T2D2M_CamadaPorNome(id, x.camadas[c].nome.c_str()), int(c)) << arq;
            // Tiled's index (with flags) and our cell value stand for each other one to one;
            // with a single tileset, a plain tile's block is its index plus firstgid.
            std::map<long long, Sint16> ida;
            std::map<Sint16, long long> volta;
            for (size_t i = 0; i < lido.size(); ++i) {
                long long e = esperado[i];
                Sint16 v = lido[i];
                if (e == -1) {
                    EXPECT_EQ(v, 0) << arq << " cell " << i;
                    continue;
                }
                auto a = ida.emplace(e, v);
                auto b = volta.emplace(v, e);
                EXPECT_TRUE(a.first->second == v && b.first->second == e)
                    << arq << " layer " << c << " cell " << i << ": " << e << " -> " << v;
                if (x.tilesets == 1 && e >= 0 && e < 0x10000000 && v > 0) {
                    EXPECT_EQ(v, e + x.firstgid) << arq << " cell " << i;
                }
            }
            celulas += long(lido.size());
            ++camadas;
        }
    }
    EXPECT_GT(mapasLidos, 5);
    EXPECT_GT(recusados, 2);
    std::printf("Tiled examples: %d maps loaded, %d layers (%ld cells) equal to Tiled's CSV "
                "export; %d maps of other orientations and %d with tiles of another size refused\n",
                mapasLidos, camadas, celulas, recusados, tamanhoDiferente);
}

TEST_F(MapaContraTiled, OneMapInElevenEncodingsWrittenByTiledLoadsAlike)
{
    ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO));
    ASSERT_TRUE(T2D2M_Inicia());
    const std::string ex = pasta_->Caminho() + "/ex/";
    unsigned ref = Carrega(ex + "orthogonal-outside.tmx");
    ASSERT_NE(ref, 0u);
    const char* formatos[] = {"tmx-xml",  "tmx-csv",  "tmx-b64",  "tmx-zlib", "tmx-gzip", "tmx-zstd",
                              "tmj-csv",  "tmj-b64",  "tmj-zlib", "tmj-gzip", "tmj-zstd"};
    for (const char* f : formatos) {
        std::string saida = ex + "enc-" + f + (f[2] == 'x' ? ".tmx" : ".tmj");
        ASSERT_TRUE(Tiled("tiled --export-map " + std::string(f) + " '" + ex +
                          "orthogonal-outside.tmx' '" + saida + "'")) << f;
        std::string log;
        unsigned id = Carrega(saida, &log);
        ASSERT_NE(id, 0u) << f << ": " << Hex(log);
        for (int c = 0; c < T2D2M_CAMADAS; ++c)
            EXPECT_EQ(Celulas(id, c), Celulas(ref, c)) << f << " layer " << c;
        T2D2M_RemoveMapa(id);
    }
}

TEST_F(MapaContraTiled, LayersDrawAsTmxrasterizerRendersThemInBothBackends)
{
    struct Desenho {
        std::string arq, camada;
        int l, a;
        std::vector<Uint8> px;
    };
    std::vector<Desenho> software;
    for (int b = 0; b < 2; ++b) {
        ASSERT_TRUE(IniciaEmSilencio(b == 0 ? T2D2_DESENHO_PADRAO : T2D2_DESENHO_OPENGL));
        ASSERT_TRUE(T2D2M_Inicia());
        T2D2_TrocaCorLimpezaTela(0, 0, 0);
        size_t n = 0;
        for (const std::string& arq : Exemplos()) {
            MapaXML x = LeMapaXML(arq);
            if (x.orientacao != "orthogonal")
                continue;
            unsigned id = Carrega(arq);
            if (id == 0)
                continue; // refused for its tile size, counted by the test above
            for (size_t c = 0; c < x.camadas.size(); ++c) {
                if (!x.camadas[c].simples)
                    continue;
                Desenho d{arq, x.camadas[c].nome, 0, 0, Desenha(id, int(c))};
                T2D2M_DimensoesMapa(id, &d.l, &d.a);
                if (b == 0) {
                    software.push_back(std::move(d));
                    continue;
                }
                ASSERT_LT(n, software.size());
                const Desenho& s = software[n++];
                size_t dif = 0;
                for (size_t i = 0; i < d.px.size(); ++i)
                    dif += std::abs(int(d.px[i]) - int(s.px[i])) > 2;
                EXPECT_EQ(dif, 0u) << "OpenGL differs from software: " << arq << " " << d.camada;
            }
            T2D2M_RemoveMapa(id);
        }
        TearDown();
    }
    long pixels = 0;
    for (const Desenho& s : software) {
        std::string png = pasta_->Caminho() + "/raster.png";
        remove(png.c_str());
        ASSERT_TRUE(Tiled("tmxrasterizer --no-smoothing --show-layer '" + s.camada + "' '" +
                          s.arq + "' '" + png + "'")) << s.arq;
        int w = 0, h = 0;
        std::vector<Uint8> r = DecodificaRGBA(png, &w, &h);
        ASSERT_EQ(w, s.l) << s.arq << " " << s.camada;
        ASSERT_EQ(h, s.a) << s.arq << " " << s.camada;
        size_t dif = 0, primeiro = 0;
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
            int alfa = r[4 * i + 3];
            for (int k = 0; k < 3; ++k) {
                int esperado = (r[4 * i + k] * alfa + 127) / 255;
                int tol = alfa == 255 || alfa == 0 ? 0 : 2;
                if (std::abs(esperado - int(s.px[3 * i + k])) > tol && dif++ == 0)
                    primeiro = i;
            }
        }
        EXPECT_EQ(dif, 0u) << s.arq << " layer " << s.camada << ": first at ("
                           << primeiro % size_t(w) << ", " << primeiro / size_t(w) << ")";
        pixels += long(w) * h;
    }
    std::printf("tmxrasterizer: %zu layers, %ld pixels compared with the software drawing; the "
                "OpenGL drawing compared with the software one\n",
                software.size(), pixels);
}

}  // namespace
