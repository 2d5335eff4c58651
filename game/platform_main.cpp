// Platform entry: SDL 1.2 on Linux does not rename main, so this hands over to the game's entry.
// A build given ZENTRIVO_PASTA_RECURSOS (a folder relative to the executable's own folder: the
// bundle's "../Resources", or the installed game's data folder) first makes that folder the
// working directory, as the macOS start-up code does, so bare asset names open from wherever the
// program was started. A folder that cannot be entered stops the program before the library
// starts: playing on without any picture or sound would only hide the fault.
#include "main.h"

#ifdef ZENTRIVO_PASTA_RECURSOS
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace {

// The executable's own path, or "" when the system will not tell.
std::string CaminhoDoExecutavel()
{
#ifdef __APPLE__
    uint32_t tamanho = 0;
    _NSGetExecutablePath(nullptr, &tamanho);
    std::vector<char> caminho(tamanho + 1, '\0');
    if (_NSGetExecutablePath(caminho.data(), &tamanho) != 0)
        return "";
    return caminho.data();
#else
    // readlink does not say whether it cut the path short: grow the buffer until it fits.
    for (size_t tamanho = 256; tamanho <= 65536; tamanho *= 2) {
        std::vector<char> caminho(tamanho);
        ssize_t n = readlink("/proc/self/exe", caminho.data(), tamanho);
        if (n < 0)
            return "";
        if (size_t(n) < tamanho)
            return std::string(caminho.data(), size_t(n));
    }
    return "";
#endif
}

// Enters the resource folder beside the executable; prints one line and returns false when it
// cannot.
bool EntraNaPastaDeRecursos()
{
    std::string exe = CaminhoDoExecutavel();
    size_t barra = exe.rfind('/');
    if (barra == std::string::npos) {
        fprintf(stderr, "Zentrivo: cannot find the program's own folder to enter "
                        "its resources.\n");
        return false;
    }
    std::string pasta = exe.substr(0, barra + 1) + ZENTRIVO_PASTA_RECURSOS;
    if (chdir(pasta.c_str()) != 0) {
        int erro = errno;
        fprintf(stderr, "Zentrivo: cannot enter the resource folder %s: %s\n", pasta.c_str(),
                strerror(erro));
        return false;
    }
    return true;
}

}  // namespace
#endif

int main(int argc, char** argv)
{
#ifdef ZENTRIVO_PASTA_RECURSOS
    if (!EntraNaPastaDeRecursos())
        return 1;
#endif
    return SDL_main(argc, argv);
}
