// Shared by the benchmarks that time the game's start: how long this process has existed.
#ifndef BENCH_PROCESSO_H
#define BENCH_PROCESSO_H

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace benchutil {

// Seconds since the process started, from /proc (its start in clock ticks since boot) and the
// boot-time clock, so that the loader's and the libraries' start-up are counted too.
inline double SegundosDesdeOInicio()
{
    std::ifstream f("/proc/self/stat");
    std::string linha;
    std::getline(f, linha);
    // The command name in parentheses may hold spaces: the fields after it are counted from 3.
    std::istringstream campos(linha.substr(linha.rfind(')') + 2));
    std::string c;
    unsigned long long inicio = 0;
    for (int i = 3; i <= 22 && campos >> c; ++i)
        if (i == 22)
            inicio = std::stoull(c);
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return double(agora.tv_sec) + agora.tv_nsec / 1e9 - double(inicio) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace benchutil

#endif
