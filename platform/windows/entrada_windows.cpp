// Windows (64-bit, mingw-w64): the game's process start.
// SDL 1.2's SDLmain (linked in) owns WinMain: it sends standard output and standard error to
// stdout.txt and stderr.txt beside the program, splits the command line and calls SDL_main.
// The program is linked with --wrap=SDL_main, so that call lands here first: the working
// directory becomes the program's own folder, whence "./rsrc/" is opened whatever folder a
// shortcut or a command prompt started it from, and then the game's SDL_main runs.
// Limits: the folder is taken in UTF-16 and entered in UTF-16, so any name Windows allows works;
// a folder that cannot be entered is reported on stderr and the game starts where it is (it
// logs each asset it cannot open and plays on, as it does when rsrc/ is missing).
// Depends on the Windows API (kernel32) only.
#include <windows.h>

#include <cstdio>
#include <string>

extern "C" int __real_SDL_main(int argc, char** argv);

namespace {

// The program's own folder, or "" when Windows will not tell.
std::wstring PastaDoPrograma()
{
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, &caminho[0], DWORD(caminho.size()));
        if (n == 0)
            return L"";
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        if (caminho.size() >= 32768)
            return L"";
        caminho.resize(caminho.size() * 2);
    }
    size_t barra = caminho.find_last_of(L"\\/");
    return barra == std::wstring::npos ? L"" : caminho.substr(0, barra);
}

}  // namespace

extern "C" int __wrap_SDL_main(int argc, char** argv)
{
    std::wstring pasta = PastaDoPrograma();
    if (pasta.empty() || !SetCurrentDirectoryW(pasta.c_str()))
        fprintf(stderr, "Zentrivo: cannot enter the program's own folder (error %lu)\n",
                GetLastError());
    return __real_SDL_main(argc, argv);
}
