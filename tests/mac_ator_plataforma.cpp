// The actor example's platform scene, run for a few hundred frames under Xvfb with scripted
// keys and a virtual joystick (a pad of the SDL2 under sdl12-compat, attached before the library
// starts): from the scene's own state, the player landed, walked with the keys and with the
// pad's hat, jumped with a key and with the pad's button, and met the patrol.
#define ATOR_PLATAFORMA_SEM_MAIN
#include "examples/ator_plataforma.cpp"

#include "fixtures.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>

namespace {

// The SDL2 functions that make and drive one virtual pad (1 button, 1 hat).
struct Pad {
    int (*ajustaBotao)(void*, int, Uint8) = nullptr;
    int (*ajustaDirecional)(void*, int, Uint8) = nullptr;
    void* pad = nullptr;

    // Attaches the pad; empty on success, else what failed.
    std::string Anexa()
    {
        void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!lib)
            return "dlopen libSDL2-2.0.so.0 failed";
        auto inicia = reinterpret_cast<int (*)(Uint32)>(dlsym(lib, "SDL_InitSubSystem"));
        auto anexa = reinterpret_cast<int (*)(int, int, int, int)>(
            dlsym(lib, "SDL_JoystickAttachVirtual"));
        auto abre = reinterpret_cast<void* (*)(int)>(dlsym(lib, "SDL_JoystickOpen"));
        ajustaBotao = reinterpret_cast<int (*)(void*, int, Uint8)>(
            dlsym(lib, "SDL_JoystickSetVirtualButton"));
        ajustaDirecional = reinterpret_cast<int (*)(void*, int, Uint8)>(
            dlsym(lib, "SDL_JoystickSetVirtualHat"));
        if (!inicia || !anexa || !abre || !ajustaBotao || !ajustaDirecional)
            return "SDL2 lacks the virtual joystick functions";
        const Uint32 joystickSDL2 = 0x200;
        const int tipoGamepad = 1;
        if (inicia(joystickSDL2) < 0)
            return "SDL2's joystick subsystem did not start";
        const int d = anexa(tipoGamepad, 0, 1, 1);
        pad = d < 0 ? nullptr : abre(d);
        return pad ? "" : "the virtual joystick could not be attached";
    }
};

TEST(AtorPlataforma, PlayerLandsWalksAndJumpsWithKeysAndAPad)
{
    // The example's own level, written into the build: no conformance data needed.
    const std::string dados = ZENTRIVO_NIVEIS_DIR;
    Pad pad;
    const std::string erro = pad.Anexa();
    ASSERT_EQ(erro, "");
    t2d2test::PastaTemp pasta("ator_plataforma");
    t2d2test::CapturaSaida silencio;
    silencio.Comeca();
    ASSERT_TRUE(t2d2test::IniciaGL(LARGURA_TELA, ALTURA_TELA));
    const bool ligou = T2D2_LigaJoystick(0);
    silencio.Termina();
    ASSERT_TRUE(ligou);
    ASSERT_TRUE(T2D2M_Inicia());
    ASSERT_TRUE(T2D2A_Inicia());

    // Fall onto the crates, walk right off them and up the hill with the arrow key, jump with
    // Up; then walk on with the pad's hat and jump with its button; then walk back left.
    t2d2test::Roteiro& roteiro = t2d2test::Roteiro::Atual();
    roteiro.Instala();
    roteiro.TeclaDesce(60, SDLK_RIGHT);
    roteiro.Toque(150, SDLK_UP, 2);
    roteiro.TeclaSobe(200, SDLK_RIGHT);
    const Uint8 hatDireita = 0x02, hatCentro = 0x00;
    EstadoCena e;
    double xAntesDoPad = 0, xDepoisDoPad = 0;
    roteiro.aCadaQuadro = [&](int q) {
        if (q == 205) {
            xAntesDoPad = e.x;
            pad.ajustaDirecional(pad.pad, 0, hatDireita);
        } else if (q == 240) {
            pad.ajustaBotao(pad.pad, 0, 1);
        } else if (q == 242) {
            pad.ajustaBotao(pad.pad, 0, 0);
        } else if (q == 265) {
            pad.ajustaDirecional(pad.pad, 0, hatCentro);
        } else if (q == 275) {
            xDepoisDoPad = e.x;
        }
    };
    roteiro.TeclaDesce(280, SDLK_LEFT);
    roteiro.TeclaSobe(320, SDLK_LEFT);
    const bool ok = ExecutaCena(dados, pasta.Caminho(), 360, &e);
    roteiro.Remove();

    silencio.Comeca();
    T2D2A_Encerra();
    T2D2M_Encerra();
    T2D2_DesligaJoystick(0);
    t2d2test::Encerra();
    silencio.Termina();

    ASSERT_TRUE(ok);
    EXPECT_EQ(e.quadros, 360);
    EXPECT_TRUE(e.pousou);
    EXPECT_EQ(e.pulos, 2) << "one jump by key, one by the pad's button";
    EXPECT_GT(xDepoisDoPad, xAntesDoPad + 100) << "walked right with the hat";
    EXPECT_GT(e.x, e.xInicial + 150) << "walked right";
    EXPECT_LT(e.x, xDepoisDoPad - 50) << "walked back left with the key";
    EXPECT_LT(e.y, 440) << "still on the map";
    EXPECT_GE(e.colisoes, 1) << "met the patrol";
}

}  // namespace
