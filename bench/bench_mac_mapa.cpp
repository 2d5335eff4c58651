// Tile maps of the newer library, each beside a floor measured in the same run:
//   loading the largest conformance map (GundamLevel.fmp, 440 KB, with its own graphics), beside
//     reading its bytes alone and parsing them without building the graphics;
//   one full-screen layer draw (1024 x 768 of 16 x 16 blocks, view off the block grid: 65 x 49
//     blocks), beside the same 3185 sprite draws issued directly;
//   one T2D2M_MoveNoMapa of a 100-pixel diagonal step over walls and slopes (mode 1), beside the
//     same step through free space;
//   one 10^7-pixel step of a box across the map and out of it, and one into the walls (its cost
//     is that of crossing the map, not of the step's length);
//   steps of billions of pixels of a box that slopes push back where it came from, round and
//     round, beside a 10^6-pixel step of the one kind of such box still walked pixel by pixel.
// Software back-end (SDL's dummy video driver without a display).
#include "bench_util.h"

#include "t2d2/maps/mapa_internal.h"
#include "t2d2/torvex2d2.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

std::string pasta, maior;
unsigned mapaTela, mapaMarcas, mapaLivre, mapaBolsa;
const int LARGURA = 256, ALTURA = 256, BLOCO = 16;

std::vector<unsigned char> LeArquivo(const std::string& caminho)
{
    std::vector<unsigned char> b;
    FILE* f = fopen(caminho.c_str(), "rb");
    if (!f)
        return b;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        b.insert(b.end(), buf, buf + n);
    fclose(f);
    return b;
}

void Poe16(std::vector<unsigned char>& b, size_t p, int v)
{
    b[p] = Uint8(v);
    b[p + 1] = Uint8(v >> 8);
}

void Pedaco(std::vector<unsigned char>& b, const char* tag, const std::vector<unsigned char>& d)
{
    b.insert(b.end(), tag, tag + 4);
    for (int i = 3; i >= 0; --i)
        b.push_back(Uint8(d.size() >> (8 * i)));
    b.insert(b.end(), d.begin(), d.end());
}

// A 256 x 256 map of 16-pixel blocks: layer 0 every block, layer 1 the marker codes celula(c, r).
std::string EscreveMapa(const char* nome, int (*celula)(int, int))
{
    std::vector<unsigned char> h(24, 0), corpo(2 * LARGURA * ALTURA), marcas(corpo.size());
    h[2] = 1;
    h[3] = 1;
    Poe16(h, 4, LARGURA);
    Poe16(h, 6, ALTURA);
    Poe16(h, 12, BLOCO);
    Poe16(h, 14, BLOCO);
    for (int i = 0; i < LARGURA * ALTURA; ++i) {
        Poe16(corpo, 2 * size_t(i), 1 + i % 16);
        Poe16(marcas, 2 * size_t(i), celula(i % LARGURA, i / LARGURA));
    }
    std::vector<unsigned char> pedacos, arquivo = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'F', 'M', 'A', 'P'};
    Pedaco(pedacos, "MPHD", h);
    Pedaco(pedacos, "BODY", corpo);
    Pedaco(pedacos, "LYR1", marcas);
    size_t l = pedacos.size() + 4;
    for (int i = 0; i < 4; ++i)
        arquivo[4 + size_t(i)] = Uint8(l >> (24 - 8 * i));
    arquivo.insert(arquivo.end(), pedacos.begin(), pedacos.end());
    std::string caminho = pasta + "/" + nome;
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return "";
    fwrite(arquivo.data(), 1, arquivo.size(), f);
    fclose(f);
    return caminho;
}

int Livre(int, int) { return 0; }
// Walls every 24 columns, 45- and 22.5-degree floor slopes, a floor every 12 rows.
int Obstaculos(int c, int r)
{
    if (r % 12 == 11)
        return 3;
    if (r % 12 == 10)
        return c % 6 == 1 ? 4 : c % 6 == 2 ? 5 : c % 6 == 3 ? 6 : 0;
    return c % 24 == 23 ? 3 : 0;
}
// A pocket in the top-left corner: a floor on row 9, a wall on column 5, slopes of code 8 at
// (4, 8) and (4, 6) and of code 11 at (2, 7).
int Bolsa(int c, int r)
{
    if ((r == 9 && c < 10) || (c == 5 && r < 9))
        return 3;
    if (c == 4 && (r == 8 || r == 6))
        return 8;
    return c == 2 && r == 7 ? 11 : 0;
}

bool Prepara()
{
    pasta = benchutil::CriaPasta("t2d2-bench-mapa");
    if (pasta.empty())
        return false;
    const char* td = getenv("ZENTRIVO_TESTDATA");
    maior = std::string(td ? td : ZENTRIVO_TESTDATA_DEFAULT) + "/fmp/GundamLevel.fmp";
    if (!getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    fflush(stdout);
    if (!T2D2_Inicia(1024, 768, T2D2_JANELA, T2D2_DESENHO_PADRAO, "bench") || !T2D2M_Inicia())
        return false;
    std::vector<unsigned char> px(size_t(16 * BLOCO) * BLOCO * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = Uint8(i * 7);
    std::string blocos = pasta + "/blocos.png";
    stbi_write_png(blocos.c_str(), 16 * BLOCO, BLOCO, 3, px.data(), 16 * BLOCO * 3);
    mapaTela = T2D2M_CarregaMapa(EscreveMapa("tela.fmp", Livre).c_str(), blocos.c_str());
    mapaMarcas = T2D2M_CarregaMapa(EscreveMapa("marcas.fmp", Obstaculos).c_str(), blocos.c_str());
    mapaLivre = T2D2M_CarregaMapa(EscreveMapa("livre.fmp", Livre).c_str(), blocos.c_str());
    mapaBolsa = T2D2M_CarregaMapa(EscreveMapa("bolsa.fmp", Bolsa).c_str(), blocos.c_str());
    T2D2M_DefineMarcas(mapaMarcas, 1, 0);
    T2D2M_DefineMarcas(mapaLivre, 1, 0);
    T2D2M_DefineMarcas(mapaBolsa, 1, 0);
    T2D2M_PosicionaMapa(mapaTela, 8, 8);
    T2D2M_DivisorCamada(mapaTela, 0, 1);
    return mapaTela && mapaMarcas && mapaLivre && mapaBolsa;
}

void BM_CarregaMaiorMapa(benchmark::State& st)
{
    struct stat s;
    if (stat(maior.c_str(), &s) != 0) {
        st.SkipWithError("conformance data not found (set ZENTRIVO_TESTDATA)");
        return;
    }
    for (auto _ : st) {
        unsigned id = T2D2M_CarregaMapa(maior.c_str(), nullptr);
        if (id == 0) {
            st.SkipWithError("load failed");
            return;
        }
        T2D2M_RemoveMapa(id);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * s.st_size);
}

void BM_LeBytesDoMaiorMapa(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(LeArquivo(maior));
}

void BM_InterpretaMaiorMapaSemGraficos(benchmark::State& st)
{
    std::vector<unsigned char> b = LeArquivo(maior);
    static T2D2M_Mapa m;
    for (auto _ : st) {
        if (!t2d2m_LeFMP(b.data(), b.size(), &m, nullptr)) {
            st.SkipWithError("parse failed");
            return;
        }
        t2d2m_LiberaCamadas(&m);
    }
}

void BM_DesenhaCamadaTelaCheia(benchmark::State& st)
{
    for (auto _ : st)
        T2D2M_DesenhaCamada(mapaTela, 0, 0, 0, 1024, 768);
    st.SetItemsProcessed(int64_t(st.iterations()) * 65 * 49);
}

void BM_DesenhaMesmosSpritesDireto(benchmark::State& st)
{
    unsigned spr = mapas[mapaTela - 1].idSpriteSet;
    for (auto _ : st)
        for (int i = 0; i < 49; ++i)
            for (int j = 0; j < 65; ++j)
                T2D2_DesenhaSprite(spr, unsigned((i * LARGURA + j) % 16), -8 + 16 * j, -8 + 16 * i);
    st.SetItemsProcessed(int64_t(st.iterations()) * 65 * 49);
}

void BM_MoveNoMapaDiagonal100(benchmark::State& st)
{
    unsigned id = st.range(0) ? mapaMarcas : mapaLivre;
    st.SetLabel(st.range(0) ? "walls and slopes" : "free space");
    for (auto _ : st) {
        int dx = 100, dy = 100;
        T2D2M_MoveNoMapa(id, 40, 20, 16, 16, &dx, &dy, 1);
        benchmark::DoNotOptimize(dx + dy);
    }
}

void BM_MoveNoMapaDezMilhoes(benchmark::State& st)
{
    unsigned id = st.range(0) ? mapaMarcas : mapaLivre;
    st.SetLabel(st.range(0) ? "into walls and slopes" : "across free space and out");
    for (auto _ : st) {
        int dx = 10000000, dy = st.range(0) ? 9999999 : 0;
        T2D2M_MoveNoMapa(id, -100, 20, 16, 16, &dx, &dy, 1);
        benchmark::DoNotOptimize(dx + dy);
    }
}

// A 40 x 8 box in the pocket (top view): the slopes push it back each time it reaches them.
void BM_MoveNoMapaEmVolta(benchmark::State& st)
{
    static const struct {
        const char* rotulo;
        int dx, dy, y;
    } casos[] = {
        {"one kind of pass, 2*10^9 pixels", -2000000000, 2000000000, 108},
        {"rare passes at unequal intervals, runs at rest, 2*10^9", -600000001, 2000000000, 108},
        {"runs never at rest, intervals repeating only every 10^6 passes: walked, 10^6", -1000000,
         -700001, 115},
    };
    const auto& c = casos[st.range(0)];
    st.SetLabel(c.rotulo);
    for (auto _ : st) {
        int dx = c.dx, dy = c.dy;
        T2D2M_MoveNoMapa(mapaBolsa, 48, c.y, 40, 8, &dx, &dy, 0);
        benchmark::DoNotOptimize(dx + dy);
    }
}

BENCHMARK(BM_CarregaMaiorMapa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeBytesDoMaiorMapa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterpretaMaiorMapaSemGraficos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DesenhaCamadaTelaCheia)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DesenhaMesmosSpritesDireto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveNoMapaDiagonal100)->Arg(1)->Arg(0);
BENCHMARK(BM_MoveNoMapaDezMilhoes)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveNoMapaEmVolta)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bool pronto = Prepara();
    if (pronto) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } else {
        fprintf(stderr, "bench_mac_mapa: could not start\n");
    }
    T2D2M_Encerra();
    if (T2D2_Encerra)
        T2D2_Encerra();
    bool apagada = benchutil::ApagaPasta(pasta);
    return pronto && apagada ? 0 : 1;
}
