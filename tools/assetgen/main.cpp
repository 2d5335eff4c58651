// assetgen -- writes every picture and sound Zentrivo opens, from source, deterministically.
//
// Usage: assetgen <rsrc folder> [level path file]
//        assetgen --icons <icon folder>   (the desktop icons alone)
// With ASSETGEN_REPORT=1 in the environment it also prints every particle's free space.
// The jobs are independent files; two worker threads take them in order (largest first).
#include "assets.h"
#include "icons.h"
#include "tiles.h"
#include "level.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds every game asset as a list of named jobs and runs them on two threads. The `--icons` and
// `--tiles` modes write their single set and exit. Otherwise `main` prepares and checks the level
// geometry, optionally writes the path file, then queues the ten map segments followed by the jobs
// from `AcrescentaTarefas`. `PreparaNivel` has to finish before any segment job runs, and
// `LiberaNivel` is called only after both workers are joined.
struct Tarefa {
    const char* nome;
    std::function<bool()> faz;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        mkdir(argv[2], 0755);
        if (ag::GravaIcones(argv[2])) return 0;
        std::fprintf(stderr, "assetgen: cannot write the icons into %s\n", argv[2]);
        return 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--tiles") {
        if (ag::GravaTilesPlataforma(argv[2])) return 0;
        std::fprintf(stderr, "assetgen: cannot write the tiles into %s\n", argv[2]);
        return 1;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <rsrc folder> [level path file]\n", argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    // The result of `mkdir` is ignored, because it fails when the folder already exists; the
    // `stat` check below is what decides.
    mkdir(pasta.c_str(), 0755);
    struct stat st;
    if (stat(pasta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "assetgen: %s is not a folder\n", pasta.c_str());
        return 1;
    }
    auto inicio = std::chrono::steady_clock::now();

    ag::PreparaNivel();
    std::printf("assetgen: level geometry ready after %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    const char* rel = std::getenv("ASSETGEN_REPORT");
    // The detailed report is printed only when the variable's first character is '1'.
    bool nivelOk = ag::VerificaNivel(rel && *rel == '1');
    if (argc == 3 && !ag::GravaCaminho(argv[2])) return 1;

    std::vector<Tarefa> tarefas;
    for (int s = 0; s < ag::kSegmentos; ++s)
        tarefas.push_back({"map segment", [&pasta, s] { return ag::GravaSegmento(pasta, s); }});
    ag::AcrescentaTarefas(pasta, [&](const char* nome, std::function<bool()> f) {
        tarefas.push_back({nome, std::move(f)});
    });

    std::atomic<size_t> proxima{0};
    std::atomic<bool> falhou{false};
    auto trabalha = [&] {
        // The atomic post-increment hands each index to exactly one thread, and a failed job does
        // not stop the others.
        for (size_t i; (i = proxima++) < tarefas.size();)
            if (!tarefas[i].faz()) {
                std::fprintf(stderr, "assetgen: %s failed\n", tarefas[i].nome);
                falhou = true;
            }
    };
    std::thread outra(trabalha);
    // The main thread is the second worker.
    trabalha();
    outra.join();
    ag::LiberaNivel();

    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("assetgen: %zu jobs, %.1f s%s\n", tarefas.size(), s,
                nivelOk ? "" : " (level check FAILED)");
    // This parses as `(falhou || !nivelOk) ? 1 : 0`.
    return falhou || !nivelOk ? 1 : 0;
}
