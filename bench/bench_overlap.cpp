// Mask overlap cost on the shared benchmark cases, in instructions per call beside the figures
// of the reference peer (a widely used C implementation of the same word-parallel test).
//
// Without arguments: checks the grids' checksums and every case's answer, then runs itself under
// callgrind twice per case (1000 and 21000 calls) and prints (I(21000) - I(1000)) / 20000, which
// no machine load changes, plus a wall-clock figure for reference. With --loop N CASE it only
// makes the masks and calls T2D2_SobrepoeBitMasks N times on that case (what callgrind counts).
#include "t2d2/torvex2d2.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include("cases.hpp")
#include "cases.hpp"

namespace {

// One row of the reference peer's figures: the case name, looked up in the shared case set by
// Acha, and its instructions per call.
struct Peer {
    const char* nome;
    
    // Printed in the peer column and used as the divisor of the ratio column.
    double instrucoes;
};
// The peer's instructions per call (64-bit words, gcc -O2), from the cases' description.
const Peer peer[] = {
    {"a_solid80_off40", 109},       {"b_vessel_hollow", 973},
    {"c_vessel_touch_top", 110},    {"c_vessel_touch_bottom", 965},
    {"b_vessel_hollow_x1024", 508}, {"c_vessel_touch_top_x1024", 145},
    {"c_vessel_touch_bottom_x1024", 481},
};

// Deleter that lets a unique_ptr give masks back through T2D2_RemoveBitMask instead of delete.
struct MascaraLivre {
    void operator()(T2D2_BitMask* m) const { T2D2_RemoveBitMask(m); }
};
using Mascara = std::unique_ptr<T2D2_BitMask, MascaraLivre>;

// Builds a mask of the grid's size bit by bit from the grid; returns an empty pointer when the
// mask cannot be created, which Monta reports.
Mascara DaGrade(const maskbench::Grid& g)
{
    Mascara m(T2D2_CriaBitMask(g.w, g.h));
    if (!m)
        return m;
    // Clears all ldwords words of every row first, so bits past width w in a row's last word are
    // zero and the mask's words depend only on the grid.
    std::fill(m->mask, m->mask + size_t(m->ldwords) * g.h, 0u);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            T2D2_SetBit(m.get(), x, y, g.at(x, y));
    return m;
}

// The shared cases plus one mask for each of the four grids; the cases refer to grids by pointer,
// and De turns such a pointer into the matching mask.
struct Conjunto {
    maskbench::CaseSet cs;
    Mascara solidoA, solidoB, elipse, vaso;
    // Matches by address; any pointer other than the three named grids gives the vessel mask.
    T2D2_BitMask* De(const maskbench::Grid* g) const
    {
        if (g == &cs.solid80a)
            return solidoA.get();
        if (g == &cs.solid80b)
            return solidoB.get();
        if (g == &cs.ellipse)
            return elipse.get();
        return vaso.get();
    }
};

// The cases must be built before the masks, since each mask is copied from one of their grids;
// false if any mask is missing.
bool Monta(Conjunto& c)
{
    maskbench::build_cases(c.cs);
    c.solidoA = DaGrade(c.cs.solid80a);
    c.solidoB = DaGrade(c.cs.solid80b);
    c.elipse = DaGrade(c.cs.ellipse);
    c.vaso = DaGrade(c.cs.vessel.grid);
    return c.solidoA && c.solidoB && c.elipse && c.vaso;
}

// Linear search by name; nullptr when no case has that name.
const maskbench::Case* Acha(const Conjunto& c, const char* nome)
{
    for (const maskbench::Case& k : c.cs.cases)
        if (k.name == nome)
            return &k;
    return nullptr;
}

// Body of --loop mode, whose exit status Instrucoes checks: 0 when the answers are right, 2 for an
// unknown case, 3 for a wrong sum.
int Laco(const Conjunto& c, long n, const char* nome)
{
    const maskbench::Case* k = Acha(c, nome);
    if (!k)
        return 2;
    T2D2_BitMask* a = c.De(k->a);
    T2D2_BitMask* b = c.De(k->b);
    int soma = 0;
    for (long i = 0; i < n; ++i)
        soma += T2D2_SobrepoeBitMasks(a, b, k->xo, k->yo);
    // For an expected overlap, every call must add -1, so n = 1000 must sum to -1000; otherwise
    // the sum must stay 0.
    return soma == (k->expect ? -n : 0) ? 0 : 3;
}

// Total instructions callgrind counted for one --loop run; negative when it could not run.
double Instrucoes(const char* programa, long n, const char* nome)
{
    // mkstemp creates the file to reserve a unique name; it is closed at once so callgrind can
    // write its output there.
    char saida[] = "/tmp/t2d2-overlap-callgrind.XXXXXX";
    int fd = mkstemp(saida);
    if (fd < 0)
        return -1;
    close(fd);
    std::string opcao = std::string("--callgrind-out-file=") + saida;
    std::string contagem = std::to_string(n);
    // Flushed before fork so text still buffered is not printed a second time by the child.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        // The child silences its output so valgrind's messages do not mix into the table; 127
        // marks a failure to start.
        if (!freopen("/dev/null", "w", stderr) || !freopen("/dev/null", "w", stdout))
            _exit(127);
        // Reruns this same program under callgrind in --loop mode with the count and the case.
        execlp("valgrind", "valgrind", "--tool=callgrind", opcao.c_str(), programa, "--loop",
               contagem.c_str(), nome, (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    double total = -1;
    // The count is read only after a clean exit with status 0; a missing valgrind makes the child
    // exit with 127, so the result stays -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
        if (FILE* f = fopen(saida, "r")) {
            char linha[512];
            // Takes the number after a "summary:" or "totals:" label; the label's length is
            // skipped, and a later matching line overrides an earlier one.
            while (fgets(linha, sizeof linha, f))
                if (strncmp(linha, "summary:", 8) == 0 || strncmp(linha, "totals:", 7) == 0)
                    total = strtod(linha + (linha[0] == 's' ? 8 : 7), nullptr);
            fclose(f);
        }
    }
    // The temporary file is removed whether or not the run succeeded.
    unlink(saida);
    return total;
}

// Wall-clock cost: the best of 7 rounds of 20000 calls; the volatile sum keeps the calls from
// being optimized away.
double NanossegundosPorChamada(const Conjunto& c, const maskbench::Case& k)
{
    T2D2_BitMask* a = c.De(k.a);
    T2D2_BitMask* b = c.De(k.b);
    double melhor = 1e30;
    volatile int soma = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        const int n = 20000;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            soma = soma + T2D2_SobrepoeBitMasks(a, b, k.xo, k.yo);
        double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                        .count() / n;
        melhor = std::min(melhor, ns);
    }
    return melhor;
}

}  // namespace

int main(int argc, char** argv)
{
    Conjunto c;
    if (!Monta(c)) {
        fprintf(stderr, "out of memory building the masks\n");
        return 1;
    }
    // Child mode started by Instrucoes: the masks are built and the case's calls are run.
    if (argc == 4 && strcmp(argv[1], "--loop") == 0)
        return Laco(c, atol(argv[2]), argv[3]);

    // An expected FNV-1a checksum for one grid.
    struct Soma {
        const maskbench::Grid* g;
        uint64_t fnv;
    };
    const Soma somas[] = {{&c.cs.solid80a, 0xb2ad3812e1485025ull},
                          {&c.cs.ellipse, 0xe679bc099fc04881ull},
                          {&c.cs.vessel.grid, 0x1ea856de8280e6c3ull}};
    // Stops before measuring if a grid differs from the one the peer's figures were taken on.
    for (const Soma& s : somas)
        if (maskbench::fnv1a(*s.g) != s.fnv) {
            fprintf(stderr, "a grid's checksum differs from the cases' description\n");
            return 1;
        }
    printf("%-28s %12s %12s %7s %10s\n", "case", "instr/call", "peer", "ratio", "ns/call");
    int falhas = 0;
    for (const Peer& p : peer) {
        const maskbench::Case* k = Acha(c, p.nome);
        if (!k) {
            fprintf(stderr, "%s: no such case\n", p.nome);
            return 1;
        }
        // Each answer must match both the case's expectation and the reference test; a wrong case
        // is counted and not measured.
        bool resposta = T2D2_SobrepoeBitMasks(c.De(k->a), c.De(k->b), k->xo, k->yo) != 0;
        if (resposta != k->expect || resposta != maskbench::ref_overlap(*k->a, *k->b, k->xo, k->yo)) {
            printf("%-28s wrong answer\n", p.nome);
            ++falhas;
            continue;
        }
        // Subtracting the 1000-call run cancels start-up and mask building: for example 5.0e6 and
        // 7.0e6 instructions give 2.0e6 / 20000 = 100 per call.
        double i1 = Instrucoes(argv[0], 1000, p.nome), i2 = Instrucoes(argv[0], 21000, p.nome);
        double ns = NanossegundosPorChamada(c, *k);
        if (i1 < 0 || i2 < 0)
            printf("%-28s %12s %12.0f %7s %10.1f\n", p.nome, "(no valgrind)", p.instrucoes, "", ns);
        else {
            double porChamada = (i2 - i1) / 20000.0;
            printf("%-28s %12.1f %12.0f %7.2f %10.1f\n", p.nome, porChamada, p.instrucoes,
                   porChamada / p.instrucoes, ns);
        }
    }
    return falhas == 0 ? 0 : 1;
}

#else

// Without the shared cases there is nothing to compare, so it only reports this and succeeds.
int main()
{
    puts("bench_overlap: the shared benchmark cases (../shared/bench/cases.hpp) are not beside "
         "this source tree; nothing to measure");
    return 0;
}

#endif
