// Shared by the moving-sprites bench (bench_sprites.cpp) and its SDL2 contenders
// (sprites_sdl2.cpp): the 32 x 32 picture with alpha every contender draws, the sprites' moves,
// the frame loop's timing and the one line a contender run prints.
#ifndef BENCH_SPRITES_COMUM_H
#define BENCH_SPRITES_COMUM_H

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace spritesbench {

const int LARGURA = 1024, ALTURA = 768, LADO = 32;

// A disc of varied colour whose edge fades out over 4 pixels: every pixel outside it is
// transparent, every one inside opaque, those at its edge in between. RGBA bytes, rows from the top.
inline std::vector<uint8_t> Figura()
{
    std::vector<uint8_t> px(size_t(LADO) * LADO * 4);
    for (int y = 0; y < LADO; ++y)
        for (int x = 0; x < LADO; ++x) {
            const double d = std::hypot(x + 0.5 - LADO / 2.0, y + 0.5 - LADO / 2.0);
            const double a = std::clamp((LADO / 2.0 - d) / 4.0, 0.0, 1.0);
            uint8_t* p = &px[(size_t(y) * LADO + x) * 4];
            p[0] = uint8_t(80 + x * 5);
            p[1] = uint8_t(60 + y * 6);
            p[2] = uint8_t(200 - x * 3);
            p[3] = uint8_t(std::lround(a * 255));
        }
    return px;
}

// One sprite: its top-left corner and its step per frame, bouncing off the window's edges.
struct Sprite {
    int x, y, dx, dy;
};

inline std::vector<Sprite> Sprites(int n)
{
    std::vector<Sprite> s(static_cast<size_t>(n));
    uint32_t h = 12345;
    auto proximo = [&h](int modulo) {
        h = h * 1664525u + 1013904223u;
        return int((h >> 8) % uint32_t(modulo));
    };
    for (Sprite& e : s) {
        e.x = proximo(LARGURA - LADO);
        e.y = proximo(ALTURA - LADO);
        e.dx = proximo(7) - 3;
        e.dy = proximo(7) - 3;
        if (e.dx == 0 && e.dy == 0)
            e.dx = 1;
    }
    return s;
}

inline void Move(Sprite& e)
{
    e.x += e.dx;
    e.y += e.dy;
    if (e.x < 0 || e.x > LARGURA - LADO) {
        e.dx = -e.dx;
        e.x += 2 * e.dx;
    }
    if (e.y < 0 || e.y > ALTURA - LADO) {
        e.dy = -e.dy;
        e.y += 2 * e.dy;
    }
}

inline double CpuDaThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Runs quadro() (one whole frame: moves, clear, draws, present) a few times to warm up, then
// until 40 frames or 4 s have been measured (at least 8 frames), and prints the line the
// orchestrating bench reads: "@R <median frame ms> <median main-thread CPU ms> <frames>".
// A frame's time runs from the start of one frame to the start of the next.
inline void MedeQuadros(const std::function<void()>& quadro)
{
    using Relogio = std::chrono::steady_clock;
    for (int i = 0; i < 5; ++i)
        quadro();
    std::vector<double> tempos, cpus;
    const auto inicio = Relogio::now();
    auto antes = inicio;
    double cpuAntes = CpuDaThread();
    while (tempos.size() < 40 &&
           (tempos.size() < 8 || Relogio::now() - inicio < std::chrono::seconds(4))) {
        quadro();
        const auto agora = Relogio::now();
        const double cpu = CpuDaThread();
        tempos.push_back(std::chrono::duration<double, std::milli>(agora - antes).count());
        cpus.push_back(cpu - cpuAntes);
        antes = agora;
        cpuAntes = cpu;
    }
    printf("\n@R %.3f %.3f %zu\n", Mediana(tempos), Mediana(cpus), tempos.size());
    fflush(stdout);
}

}  // namespace spritesbench

#endif
