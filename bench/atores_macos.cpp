// Actor costs (newer library): one update of 1000 actors walking under gravity on a tile map
// (walls, slopes, a floor), beside the same actors updated without a map (the floor that shows
// what the map movement adds); and the pairwise collision test of 100 actors (4950 pairs, some
// overlapping), beside the box test alone on the same pairs. The map and pictures are made
// here; runs without a display (software back-end on SDL's dummy video driver).
#include "bench_util.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string pasta;
unsigned mapa;
constexpr int COLUNAS = 200, LINHAS = 30, BLOCO = 16;

void Poe16(std::string& s, int v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

std::string Chunk(const char* tag, const std::string& dados)
{
    std::string s(tag, 4);
    for (int i = 3; i >= 0; --i)
        s += char((dados.size() >> (8 * i)) & 0xFF);
    return s + dados;
}

// Marker code of a cell: walls at both ends, a two-row floor, every 12th column a short wall
// and every 12th column (offset 6) a 45° slope onto a one-block step.
int Codigo(int c, int l)
{
    if (c == 0 || c == COLUNAS - 1 || l >= LINHAS - 2)
        return 3;
    if (l == LINHAS - 3 && c % 12 == 6)
        return 4;
    if (l == LINHAS - 3 && (c % 12 == 7 || c % 12 == 8))
        return 3;
    if (l >= LINHAS - 5 && l < LINHAS - 2 && c % 12 == 0)
        return 3;
    return 0;
}

bool Prepara()
{
    std::string mphd(24, '\0');
    mphd[0] = 1, mphd[2] = 1, mphd[3] = 1;
    mphd[4] = char(COLUNAS), mphd[6] = char(LINHAS), mphd[12] = BLOCO, mphd[14] = BLOCO;
    mphd[16] = 32, mphd[18] = 32;
    std::string camada;
    for (int l = 0; l < LINHAS; ++l)
        for (int c = 0; c < COLUNAS; ++c)
            Poe16(camada, Codigo(c, l));
    const std::string fmp = pasta + "/mapa.fmp";
    const std::string arquivo =
        Chunk("FORM", "FMAP" + Chunk("MPHD", mphd) + Chunk("BODY", camada) + Chunk("LYR1", camada));
    FILE* f = std::fopen(fmp.c_str(), "wb");
    if (!f || std::fwrite(arquivo.data(), 1, arquivo.size(), f) != arquivo.size())
        return false;
    std::fclose(f);
    // One picture serves as block set (8 frames) and as the actor's frame.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8 * BLOCO, BLOCO, 32, 0xFF0000, 0xFF00,
                                          0xFF, 0);
    SDL_FillRect(s, nullptr, 0x40A040);
    const std::string bmp = pasta + "/blocos.bmp";
    const bool gravou = SDL_SaveBMP(s, bmp.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!gravou)
        return false;
    mapa = T2D2M_CarregaMapa(fmp.c_str(), bmp.c_str());
    T2D2A_Animacao anim = {2, 4, {0, 1}};
    return mapa != 0 && T2D2M_DefineMarcas(mapa, 1, 0) && T2D2M_DefineGravidade(mapa, 600, 600) &&
           T2D2A_CarregaAtor(0, bmp.c_str(), BLOCO, BLOCO, 0, 0, BLOCO, BLOCO, &anim, false,
                             nullptr, 0, nullptr, 1);
}

// n actors spread over the map's width and height, walking left or right at 1.5.
std::vector<std::unique_ptr<T2D2A_Ator>> Atores(int n, double largura, double altura)
{
    std::vector<std::unique_ptr<T2D2A_Ator>> v;
    for (int i = 0; i < n; ++i) {
        const double x = 24 + (i * 7919 % 1000) / 1000.0 * (largura - 48);
        const double y = 24 + (i * 104729 % 1000) / 1000.0 * (altura - 48);
        v.emplace_back(T2D2A_CriaAtor(0, x, y, i % 2 ? 0 : 180));
        v.back()->estado = 3;
        v.back()->velocidade = 1.5;
    }
    return v;
}

void BM_Atualiza1000(benchmark::State& state, bool comMapa)
{
    auto atores = Atores(1000, COLUNAS * BLOCO, LINHAS * BLOCO);
    for (auto _ : state) {
        for (auto& a : atores) {
            T2D2A_AtualizaAtor(a.get(), comMapa ? mapa : 0, 640, 480);
            T2D2A_LimpaEventos(a.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK_CAPTURE(BM_Atualiza1000, map_gravity_movement, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Atualiza1000, floor_without_map, false)->Unit(benchmark::kMicrosecond);

// 100 actors packed into 320 x 240 pixels, so a share of the pairs overlap.
void BM_Colisao100(benchmark::State& state, bool pixel)
{
    auto atores = Atores(100, 320, 240);
    long acertos = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < atores.size(); ++i) {
            for (size_t j = i + 1; j < atores.size(); ++j) {
                T2D2A_Ator* a = atores[i].get();
                T2D2A_Ator* b = atores[j].get();
                if (pixel)
                    acertos += T2D2A_ColidiuAtores(a, b);
                else
                    acertos += T2D2_ColidiuQuadrados(int(a->x) - 8, int(a->y) - 8, BLOCO, BLOCO,
                                                     int(b->x) - 8, int(b->y) - 8, BLOCO, BLOCO);
            }
            T2D2A_LimpaEventos(atores[i].get());
        }
    }
    state.counters["hits_per_round"] =
        benchmark::Counter(double(acertos) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 4950);
}
BENCHMARK_CAPTURE(BM_Colisao100, box_then_pixel, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Colisao100, peer_box_only, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    pasta = benchutil::CriaPasta("bench_atores");
    if (pasta.empty())
        return 1;
    if (!T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_PADRAO, "bench")) {
        benchutil::ApagaPasta(pasta);
        return 1;
    }
    T2D2M_Inicia();
    T2D2A_Inicia();
    if (!Prepara()) {
        std::fprintf(stderr, "could not set up the map and the actor type\n");
        T2D2_Encerra();
        benchutil::ApagaPasta(pasta);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    T2D2A_Encerra();
    T2D2M_Encerra();
    T2D2_Encerra();
    return benchutil::ApagaPasta(pasta) ? 0 : 1;
}
