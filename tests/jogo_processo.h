// The game as a separate program, the way a person starts it: run with a working directory of
// the test's choosing, standard output and error collected, the X screen watched (through
// ImageMagick's import) until the language menu's picture is on it, then Esc pressed (xdotool)
// and the exit awaited. Used by the tests of the built bundle and of the installed packages.
#ifndef JOGO_PROCESSO_H
#define JOGO_PROCESSO_H

#include "fixtures.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace jogoprocesso {

// What one run showed.
struct Execucao {
    bool menuVisto = false;  // the language menu's picture was on screen
    int status = -1;         // exit status; -1 when it had to be killed, died or did not run
    int sinal = 0;           // the signal it died of; 0 when it exited, or hung and was killed
    std::string saida;       // standard output, byte for byte
    std::string erros;       // standard error
};

// The whole file, or "" when it cannot be read.
inline std::string LeTudo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The names in a folder, without the hidden ones.
inline std::set<std::string> Arquivos(const std::string& pasta)
{
    std::set<std::string> nomes;
    if (DIR* d = opendir(pasta.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                nomes.insert(e->d_name);
        closedir(d);
    }
    return nomes;
}

// The 1024 x 768 screen as RGB bytes, or empty when it cannot be read.
inline std::vector<unsigned char> CapturaTela()
{
    const size_t tamanho = size_t(1024) * 768 * 3;
    std::vector<unsigned char> rgb(tamanho);
    FILE* p = popen("import -window root -depth 8 rgb:- 2>/dev/null", "r");
    if (!p)
        return {};
    size_t lido = fread(rgb.data(), 1, tamanho, p);
    pclose(p);
    if (lido != tamanho)
        return {};
    return rgb;
}

// Mean absolute channel difference between the screen and a 1024 x 768 RGBA picture, over a
// grid of sample points; a large number when either is missing.
inline double Diferenca(const std::vector<unsigned char>& tela,
                        const std::vector<unsigned char>& rgba)
{
    if (tela.size() != size_t(1024) * 768 * 3 || rgba.size() != size_t(1024) * 768 * 4)
        return 1e9;
    double soma = 0;
    int n = 0;
    for (int y = 4; y < 768; y += 16)
        for (int x = 4; x < 1024; x += 16) {
            size_t t = (size_t(y) * 1024 + x) * 3, r = (size_t(y) * 1024 + x) * 4;
            for (int c = 0; c < 3; ++c)
                soma += std::abs(int(tela[t + c]) - int(rgba[r + c]));
            n += 3;
        }
    return soma / n;
}

// Waits at most about segundos seconds for pid to end; true with its status (and the signal
// that ended it, if one did) when it did.
inline bool Terminou(pid_t pid, int segundos, int* status, int* sinal = nullptr)
{
    int estado = 0;
    for (int i = 0; i <= segundos * 10; ++i) {
        pid_t r = waitpid(pid, &estado, WNOHANG);
        if (r == pid) {
            *status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
            if (sinal)
                *sinal = WIFSIGNALED(estado) ? WTERMSIG(estado) : 0;
            return true;
        }
        if (r < 0)
            return false;
        if (i < segundos * 10)
            usleep(100000);
    }
    return false;
}

// Ends pid for good (a run that hung) and reaps it.
inline void Mata(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Runs argv in the folder pasta. With a reference picture (the language menu's file), watches
// the screen until it shows that picture, presses Esc and waits for the exit; without one, only
// waits for the exit. Gives up (killing the program) after a few minutes, whatever the load.
inline Execucao Roda(const std::vector<std::string>& argv, const std::string& pasta,
                     const std::string& referencia = "")
{
    Execucao e;
    t2d2test::PastaTemp saidas("jogoprocesso");
    std::string arqSaida = saidas / "stdout", arqErros = saidas / "stderr";
    std::vector<unsigned char> menu;
    if (!referencia.empty()) {
        int w = 0, h = 0;
        menu = t2d2test::DecodificaRGBA(referencia, &w, &h);
        if (w != 1024 || h != 768)
            return e;
    }
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(arqSaida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int r = open(arqErros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || r < 0 || dup2(o, 1) < 0 || dup2(r, 2) < 0 || chdir(pasta.c_str()) != 0)
            _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0)
        return e;
    // The whole start (library, 53 assets) normally takes seconds; the bounds only keep a hung
    // program from hanging the test.
    bool terminou = false;
    for (int i = 0; i < 600 && !terminou && !e.menuVisto; ++i) {
        terminou = Terminou(pid, 0, &e.status, &e.sinal);
        if (!terminou && !menu.empty())
            e.menuVisto = Diferenca(CapturaTela(), menu) < 6.0;
        if (!terminou && !e.menuVisto)
            terminou = Terminou(pid, 1, &e.status, &e.sinal);
    }
    // Esc is held for a few frames: a press and release within one frame's events can go
    // unseen. Pressed again in case one press was missed.
    for (int i = 0; i < 6 && e.menuVisto && !terminou; ++i) {
        (void)!system("xdotool keydown Escape sleep 0.3 keyup Escape");
        terminou = Terminou(pid, 10, &e.status, &e.sinal);
    }
    if (!terminou) {
        Mata(pid);
        e.status = -1;
    }
    e.saida = LeTudo(arqSaida);
    e.erros = LeTudo(arqErros);
    return e;
}

}  // namespace jogoprocesso

#endif
