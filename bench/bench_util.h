// Shared by the benchmark programs that load pictures: a scratch folder for the pictures they
// write, and the run of the registered benchmarks followed by the library's shutdown and the
// folder's removal.
#ifndef BENCH_UTIL_H
#define BENCH_UTIL_H

#include "t2d2/torvex2d2.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchutil {

// Makes a folder /tmp/<prefixo>.XXXXXX of its own; its path, or empty when it cannot be made.
inline std::string CriaPasta(const char* prefixo)
{
    std::string modelo = std::string("/tmp/") + prefixo + ".XXXXXX";
    return mkdtemp(&modelo[0]) ? modelo : std::string();
}

// Removes pasta with all it holds; false when it could not.
inline bool ApagaPasta(const std::string& pasta)
{
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
    return !erro;
}

// Runs the benchmarks the command line selects, then shuts the library down and removes pasta
// with all it holds. Returns the program's exit status: 1 when the folder could not be removed.
inline int RodaEEncerra(int argc, char** argv, const std::string& pasta)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    T2D2_Encerra();
    return ApagaPasta(pasta) ? 0 : 1;
}

}  // namespace benchutil

#endif
