// Test support: start the library for a test, read back what a frame drew, feed scripted input
// frame by frame through the user frame hook, and capture standard output byte for byte.
#ifndef T2D2TEST_HARNESS_H
#define T2D2TEST_HARNESS_H

#include "t2d2/t2d2_internal.h"
#include "t2d2/torvex2d2.h"

#include <functional>
#include <map>
#include <sys/types.h>
#include <string>
#include <vector>

namespace t2d2test {

// Makes sure an X display exists: when DISPLAY is unset, starts a private Xvfb on a free
// display number and stops it at exit. Called by the tests' main.
void GaranteDisplay();
// Stops an Xvfb this process started and waits for it, even one still finishing its start.
void ParaXvfb(pid_t pid);

// Starts the library in a window of largura x altura with OpenGL or the software back-end.
bool IniciaGL(unsigned largura = 1024, unsigned altura = 768);
bool IniciaSoftware(unsigned largura = 1024, unsigned altura = 768);
// Shuts the library down if it is started and removes the harness's frame hook.
void Encerra();

struct Pixel {
    Uint8 r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Pixel& p);

// The frame being built (OpenGL back buffer, or the software video surface), read now.
// Coordinates are screen pixels, origin top left. Alpha is reported as 255.
Pixel LePixel(int x, int y);
// The whole frame being built: width * height RGB triples, rows from the top.
std::vector<Uint8> LeQuadro();

// Scripted input and per-frame observation. Frame n is the n-th call of T2D2_Sincroniza since
// Instala() (counting from 0); events queued for frame n are pushed inside that call's hook,
// so the frame logic that follows that T2D2_Sincroniza sees them.
class Roteiro {
public:
    // Installs the hook (T2D2_DefineSincronizaUsuario) and resets the frame counter.
    void Instala();
    void Remove();
    int Quadro() const { return quadro_; }

    void TeclaDesce(int quadro, SDLKey tecla, SDLMod mod = KMOD_NONE);
    void TeclaSobe(int quadro, SDLKey tecla, SDLMod mod = KMOD_NONE);
    // Down in frame quadro, up in frame quadro + duracao.
    void Toque(int quadro, SDLKey tecla, int duracao = 1);
    void MouseMove(int quadro, int x, int y);
    void MouseBotao(int quadro, Uint8 botao, bool desce, int x, int y);
    void Fecha(int quadro);
    // Any event, pushed in frame quadro.
    void Evento(int quadro, const SDL_Event& e);

    // Called inside every frame's hook, before the frame is shown: the place to read pixels of
    // the finished frame. Receives the frame number.
    std::function<void(int)> aCadaQuadro;

    static Roteiro& Atual();

private:
    static void Gancho();
    int quadro_ = 0;
    std::multimap<int, SDL_Event> eventos_;
};

// The library's clock while it lives, for tests whose frames must not wait: time passes only
// when the library would sleep. The game's logic counts frames, never time.
struct RelogioSemEspera {
    static inline Uint32 agora_ = 0;
    static Uint32 Agora() { return agora_; }
    static void Dorme(Uint32 ms) { agora_ += ms; }
    T2D2_Relogio salvo = t2d2_relogio;
    RelogioSemEspera() { t2d2_relogio = {&Agora, &Dorme}; }
    ~RelogioSemEspera() { t2d2_relogio = salvo; }
};

// Captures what the process writes to standard output between Comeca() and Termina().
class CapturaSaida {
public:
    void Comeca();
    std::string Termina();
    ~CapturaSaida();

private:
    int salvo_ = -1;
    FILE* arquivo_ = nullptr;
};

// Folder of the shared conformance data (ZENTRIVO_TESTDATA or ../shared/testdata next to the
// source tree).
std::string PastaTestdata();
// Empty when the folder sub of the conformance data exists; otherwise the one line a test that
// needs it is skipped with, naming ZENTRIVO_TESTDATA.
std::string FaltaTestdata(const std::string& sub);

}  // namespace t2d2test

// Skips the running test (from its body or SetUp) when the conformance data folder sub is
// missing, as on a plain clone of the repository: the corpus lies outside it.
#define T2D2TEST_PEDE_TESTDATA(sub)                                                           \
    do {                                                                                      \
        const std::string falta_testdata_ = t2d2test::FaltaTestdata(sub);                     \
        if (!falta_testdata_.empty())                                                         \
            GTEST_SKIP() << falta_testdata_;                                                  \
    } while (0)

#endif
