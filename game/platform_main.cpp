// Platform entry: SDL 1.2 on Linux does not rename main, so this hands over to the game's entry.
// A build given ZENTRIVO_PASTA_RECURSOS (a folder relative to the executable's own folder: the
// bundle's "../Resources", or the installed game's data folder) first makes that folder the
// working directory, as the macOS start-up code does, so bare asset names open from wherever the
// program was started. A folder that cannot be entered stops the program before the library
// starts: playing on without any picture or sound would only hide the fault.
// The command line is read here too, before anything else: --help and --version answer without
// opening a window, and anything else is refused, so a launcher's typo never starts a full-screen
// game silently.
#include "main.h"

#include <cstdio>
#include <cstring>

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

namespace {

const char* const uso = "Usage: zentrivo [--help | --version]\n";

// Answers the command line: -1 to start the game (no argument), or the exit status after
// printing help, the version or the usage line.
int TrataArgumentos(int argc, char** argv)
{
    if (argc < 2)
        return -1;
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("%s"
               "Zentrivo, a 2D arcade game: steer a nano-robot along a blood vessel before the\n"
               "time runs out. Started without arguments, it opens full screen at 1024x768.\n"
               "\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n"
               "\n"
               "Keys: 1 2 3 4, Q W E R, A S D F steer down the vessel; 7 8 9 0, U I O P,\n"
               "H J K L steer up; Space, held, stops the advance; Esc goes back to the menu.\n",
               uso);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("Zentrivo %s\n", ZENTRIVO_VERSION);
        return 0;
    }
    fputs(uso, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int estado = TrataArgumentos(argc, argv);
    if (estado >= 0)
        return estado;
#ifdef ZENTRIVO_PASTA_RECURSOS
    if (!EntraNaPastaDeRecursos())
        return 1;
#endif
    return SDL_main(argc, argv);
}
