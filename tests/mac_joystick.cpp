// Joysticks of the newer library, read through real SDL joystick devices: two virtual pads of
// the SDL2 that sdl12-compat runs on, attached before the library first starts, then driven
// button by button and hat by hat. Events that no device can send are pushed.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

// The few SDL2 functions that make and drive virtual joysticks.
struct SDL2 {
    int (*InitSubSystem)(Uint32);
    int (*JoystickAttachVirtual)(int tipo, int eixos, int botoes, int direcionais);
    void* (*JoystickOpen)(int dispositivo);
    int (*JoystickSetVirtualButton)(void* joystick, int botao, Uint8 valor);
    int (*JoystickSetVirtualHat)(void* joystick, int direcional, Uint8 valor);
};

// Pad 0: 2 axes, 20 buttons, 2 hats. Pad 1: 4 buttons, 1 hat, never opened by the library
// unless a test says so.
struct Pads {
    SDL2 sdl2{};
    void* pad[2] = {nullptr, nullptr};
    std::string erro;
};

// SDL 1.2 lists the joysticks once, when its joystick subsystem starts: the pads are attached
// once per program, before the first start of the library.
const Pads& Anexa()
{
    static Pads p = [] {
        Pads r;
        void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            r.erro = "dlopen libSDL2-2.0.so.0 failed";
            return r;
        }
        r.sdl2.InitSubSystem = reinterpret_cast<int (*)(Uint32)>(dlsym(lib, "SDL_InitSubSystem"));
        r.sdl2.JoystickAttachVirtual = reinterpret_cast<int (*)(int, int, int, int)>(
            dlsym(lib, "SDL_JoystickAttachVirtual"));
        r.sdl2.JoystickOpen = reinterpret_cast<void* (*)(int)>(dlsym(lib, "SDL_JoystickOpen"));
        r.sdl2.JoystickSetVirtualButton = reinterpret_cast<int (*)(void*, int, Uint8)>(
            dlsym(lib, "SDL_JoystickSetVirtualButton"));
        r.sdl2.JoystickSetVirtualHat = reinterpret_cast<int (*)(void*, int, Uint8)>(
            dlsym(lib, "SDL_JoystickSetVirtualHat"));
        if (!r.sdl2.InitSubSystem || !r.sdl2.JoystickAttachVirtual || !r.sdl2.JoystickOpen ||
            !r.sdl2.JoystickSetVirtualButton || !r.sdl2.JoystickSetVirtualHat) {
            r.erro = "SDL2 lacks the virtual joystick functions";
            return r;
        }
        const Uint32 joystickSDL2 = 0x200;
        const int tipoGamepad = 1;
        if (r.sdl2.InitSubSystem(joystickSDL2) < 0) {
            r.erro = "SDL2's joystick subsystem did not start";
            return r;
        }
        const int formato[2][3] = {{2, 20, 2}, {0, 4, 1}};
        for (int i = 0; i < 2; ++i) {
            int d = r.sdl2.JoystickAttachVirtual(tipoGamepad, formato[i][0], formato[i][1],
                                                 formato[i][2]);
            r.pad[i] = d < 0 ? nullptr : r.sdl2.JoystickOpen(d);
            if (!r.pad[i])
                r.erro = "a virtual joystick could not be attached";
        }
        return r;
    }();
    return p;
}

void Botao(int pad, int botao, bool desce)
{
    Anexa().sdl2.JoystickSetVirtualButton(Anexa().pad[pad], botao, desce ? 1 : 0);
}

void Direcional(int pad, int direcional, Uint8 valor)
{
    Anexa().sdl2.JoystickSetVirtualHat(Anexa().pad[pad], direcional, valor);
}

// Every button up and every hat centred, as SDL2 sees the pads.
void Neutros()
{
    for (int b = 0; b < 20; ++b)
        Botao(0, b, false);
    for (int b = 0; b < 4; ++b)
        Botao(1, b, false);
    Direcional(0, 0, SDL_HAT_CENTERED);
    Direcional(0, 1, SDL_HAT_CENTERED);
    Direcional(1, 0, SDL_HAT_CENTERED);
}

// A button's three flags as "pal", a dash for each false one.
std::string Flags(const T2D2_Botao& b)
{
    return std::string(1, b.pressionado ? 'p' : '-') + (b.ativo ? 'a' : '-') +
           (b.liberado ? 'l' : '-');
}

// A byte copy of the whole table, to tell whether anything in it changed.
std::vector<Uint8> Tabela()
{
    std::vector<Uint8> t(sizeof(T2D2_Joystick) * T2D2_MAX_JOYSTICKS);
    for (int i = 0; i < T2D2_MAX_JOYSTICKS; ++i)
        memcpy(&t[i * sizeof(T2D2_Joystick)], T2D2_PegaJoystick(i), sizeof(T2D2_Joystick));
    return t;
}

SDL_Event EventoBotao(int dispositivo, int botao, bool desce)
{
    SDL_Event e{};
    e.type = desce ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.which = Uint8(dispositivo);
    e.jbutton.button = Uint8(botao);
    e.jbutton.state = desce ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event EventoDirecional(int dispositivo, int direcional, Uint8 valor)
{
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.type = e.type;
    e.jhat.which = Uint8(dispositivo);
    e.jhat.hat = Uint8(direcional);
    e.jhat.value = valor;
    return e;
}

const char* const LINHA_PAD0 =
    "Ligando joystick: Virtual Controller, numBotoes: 20, numDirecionais: 2, numBalls: 0, "
    "numAxes: 2\n";

class Joystick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Anexa().erro, "");
        Neutros();
        ASSERT_TRUE(t2d2test::IniciaEmSilencio(T2D2_DESENHO_PADRAO));
        T2D2_Entrada();
        // The table outlives every test of the program: start each from clear states.
        for (int i = 0; i < T2D2_MAX_JOYSTICKS; ++i) {
            T2D2_Joystick* j = T2D2_PegaJoystick(i);
            memset(j->botoes, 0, sizeof j->botoes);
            memset(j->direcionais, 0, sizeof j->direcionais);
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < T2D2_MAX_JOYSTICKS; ++i)
            T2D2_DesligaJoystick(i);
        t2d2test::EncerraEmSilencio();
    }
    // Opens pad 0 with its line dropped.
    static void LigaPad0()
    {
        t2d2test::CapturaSaida s;
        s.Comeca();
        ASSERT_TRUE(T2D2_LigaJoystick(0));
        s.Termina();
    }
};

TEST_F(Joystick, ListingAndOpeningPrintTheirLinesByteForByte)
{
    t2d2test::CapturaSaida s;
    s.Comeca();
    int n = T2D2_ListaJoysticks();
    EXPECT_EQ(s.Termina(),
              "Foram econtrados 2 joysticks.\n\nSendo nomeados:\n    Virtual Controller\n"
              "    Virtual Controller\n");
    EXPECT_EQ(n, 2);

    struct Caso {
        const char* nome;
        int index;
        bool resultado;
        const char* saida;
        bool aberto;
    };
    const Caso casos[] = {
        {"first open of pad 0", 0, true, LINHA_PAD0, true},
        {"second open of pad 0", 0, true, "", true},
        {"entry 2, no such device", 2, false, "", false},
    };
    for (const Caso& c : casos) {
        s.Comeca();
        bool r = T2D2_LigaJoystick(c.index);
        EXPECT_EQ(s.Termina(), c.saida) << c.nome;
        EXPECT_EQ(r, c.resultado) << c.nome;
        EXPECT_EQ(T2D2_PegaJoystick(c.index)->joystick != nullptr, c.aberto) << c.nome;
    }
    T2D2_DesligaJoystick(0);
    EXPECT_EQ(T2D2_PegaJoystick(0)->joystick, nullptr);
}

TEST_F(Joystick, IndicesOutsideTheTableAreRefusedWithoutTouchingIt)
{
    LigaPad0();
    const std::vector<Uint8> antes = Tabela();
    t2d2test::CapturaSaida s;
    s.Comeca();
    for (int index : {-1, 4, 5, 1000, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(T2D2_LigaJoystick(index)) << index;
        T2D2_DesligaJoystick(index);
    }
    EXPECT_EQ(s.Termina(), "");
    EXPECT_EQ(Tabela(), antes);
    EXPECT_NE(T2D2_PegaJoystick(0)->joystick, nullptr);
#ifdef NDEBUG
    for (int index : {-1, 4, INT_MIN, INT_MAX})
        EXPECT_EQ(T2D2_PegaJoystick(index), nullptr) << index;
#else
    EXPECT_DEATH(T2D2_PegaJoystick(4), "index < T2D2_MAX_JOYSTICKS");
    EXPECT_DEATH(T2D2_PegaJoystick(-1), "index >= 0");
#endif
}

TEST_F(Joystick, ButtonsOfTheRealPadBehaveLikeKeys)
{
    LigaPad0();
    T2D2_Joystick* j = T2D2_PegaJoystick(0);
    struct Passo {
        const char* nome;
        std::vector<std::pair<int, bool>> botoes;  // changes before the frame, in this order
        bool empurrados;  // as pushed events rather than on the pad
        const char* botao3;
        const char* botao15;
    };
    const Passo passos[] = {
        {"3 and 15 down", {{3, true}, {15, true}}, false, "pa-", "pa-"},
        {"held", {}, false, "-a-", "-a-"},
        {"3 up", {{3, false}}, false, "--l", "-a-"},
        {"nothing", {}, false, "---", "-a-"},
        // The pad reports its state once per poll, so a tap within one frame is pushed.
        {"3 down and up in one frame", {{3, true}, {3, false}}, true, "--l", "-a-"},
        {"3 up and down in one frame", {{3, false}, {3, true}}, true, "pa-", "-a-"},
        {"3 up again", {{3, false}}, true, "--l", "-a-"},
        {"15 up, 3 down", {{15, false}, {3, true}}, false, "pa-", "--l"},
        {"3 up", {{3, false}}, false, "--l", "---"},
    };
    for (const Passo& p : passos) {
        for (auto [botao, desce] : p.botoes) {
            SDL_Event e = EventoBotao(0, botao, desce);
            if (p.empurrados)
                SDL_PushEvent(&e);
            else
                Botao(0, botao, desce);
        }
        T2D2_Entrada();
        EXPECT_EQ(Flags(j->botoes[3]), p.botao3) << p.nome;
        EXPECT_EQ(Flags(j->botoes[15]), p.botao15) << p.nome;
        for (int b : {0, 1, 2, 4, 14})
            EXPECT_EQ(Flags(j->botoes[b]), "---") << p.nome << ", button " << b;
    }
}

TEST_F(Joystick, ButtonsPastTheSixteenthChangeNothing)
{
    LigaPad0();
    const std::vector<Uint8> antes = Tabela();
    for (int b = 16; b < 20; ++b)
        Botao(0, b, true);
    T2D2_Entrada();
    EXPECT_EQ(Tabela(), antes) << "buttons 16 to 19 pressed";
    for (int b = 16; b < 20; ++b)
        Botao(0, b, false);
    T2D2_Entrada();
    EXPECT_EQ(Tabela(), antes) << "buttons 16 to 19 released";
}

TEST_F(Joystick, HatDirectionsPressAndReleaseBitByBit)
{
    LigaPad0();
    T2D2_Joystick* j = T2D2_PegaJoystick(0);
    struct Passo {
        const char* nome;
        int direcional;
        int valor;  // -1: no change on the pad in this frame
        const char* esperado[4];  // up, right, down, left of that hat
    };
    const Passo passos[] = {
        {"hat 0 up-right", 0, SDL_HAT_RIGHTUP, {"pa-", "pa-", "---", "---"}},
        {"hat 0 centred", 0, SDL_HAT_CENTERED, {"--l", "--l", "---", "---"}},
        {"hat 0 up", 0, SDL_HAT_UP, {"pa-", "--l", "---", "---"}},
        {"hat 0 up, held a frame", 0, -1, {"pa-", "--l", "---", "---"}},
        {"hat 0 up, held two frames", 0, -1, {"pa-", "--l", "---", "---"}},
        {"hat 0 up to left-down", 0, SDL_HAT_LEFTDOWN, {"--l", "--l", "pa-", "pa-"}},
        {"hat 0 down", 0, SDL_HAT_DOWN, {"--l", "--l", "pa-", "--l"}},
        {"hat 1 right", 1, SDL_HAT_RIGHT, {"---", "pa-", "---", "---"}},
        {"hat 1 centred", 1, SDL_HAT_CENTERED, {"---", "--l", "---", "---"}},
    };
    for (const Passo& p : passos) {
        if (p.valor >= 0)
            Direcional(0, p.direcional, Uint8(p.valor));
        T2D2_Entrada();
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(Flags(j->direcionais[p.direcional][d]), p.esperado[d])
                << p.nome << ", direction " << d;
    }
    // The hat that did not move in the last two steps kept its state.
    EXPECT_EQ(Flags(j->direcionais[0][T2D2_DIRECIONAL_BAIXO]), "pa-");
}

TEST_F(Joystick, EventsOfClosedEntriesAndOutOfRangeNumbersAreIgnored)
{
    LigaPad0();
    const std::vector<Uint8> antes = Tabela();
    struct Caso {
        const char* nome;
        SDL_Event evento;
    };
    const Caso casos[] = {
        {"button of the unopened pad 1", EventoBotao(1, 0, true)},
        {"hat of the unopened pad 1", EventoDirecional(1, 0, SDL_HAT_UP)},
        {"button of device 4", EventoBotao(4, 0, true)},
        {"hat of device 255", EventoDirecional(255, 0, SDL_HAT_UP)},
        {"button 16 of pad 0", EventoBotao(0, 16, true)},
        {"button 255 of pad 0", EventoBotao(0, 255, true)},
        {"hat 2 of pad 0", EventoDirecional(0, 2, SDL_HAT_LEFTUP)},
        {"hat 255 of pad 0", EventoDirecional(0, 255, SDL_HAT_UP)},
    };
    for (const Caso& c : casos) {
        SDL_Event e = c.evento;
        ASSERT_EQ(SDL_PushEvent(&e), 0) << c.nome;
        T2D2_Entrada();
        EXPECT_EQ(Tabela(), antes) << c.nome;
    }
    // The unopened pad's own device sends nothing the table would take.
    Botao(1, 2, true);
    Direcional(1, 0, SDL_HAT_DOWN);
    T2D2_Entrada();
    EXPECT_EQ(Tabela(), antes) << "real input of the unopened pad 1";

    // Closed again, pad 0 keeps its states and takes no more input.
    Botao(0, 1, true);
    T2D2_Entrada();
    T2D2_DesligaJoystick(0);
    Botao(0, 1, false);
    T2D2_Entrada();
    EXPECT_EQ(Flags(T2D2_PegaJoystick(0)->botoes[1]), "-a-");
}

// A button event presses or releases by the state it carries, whatever its type says.
TEST_F(Joystick, AButtonEventFollowsItsStateNotItsType)
{
    LigaPad0();
    T2D2_Joystick* j = T2D2_PegaJoystick(0);
    struct Passo {
        const char* nome;
        bool tipoDesce;
        Uint8 estado;
        const char* esperado;
    };
    const Passo passos[] = {
        {"button-up event in the pressed state", false, SDL_PRESSED, "pa-"},
        {"button-down event in the released state", true, SDL_RELEASED, "--l"},
        {"button-down event in state 2", true, 2, "--l"},
    };
    for (const Passo& p : passos) {
        SDL_Event e = EventoBotao(0, 5, p.tipoDesce);
        e.jbutton.state = p.estado;
        ASSERT_EQ(SDL_PushEvent(&e), 0) << p.nome;
        T2D2_Entrada();
        EXPECT_EQ(Flags(j->botoes[5]), p.esperado) << p.nome;
    }
}

TEST_F(Joystick, AnOpenJoystickSurvivesALibraryRestart)
{
    LigaPad0();
    SDL_Joystick* aberto = T2D2_PegaJoystick(0)->joystick;
    t2d2test::EncerraEmSilencio();
    EXPECT_EQ(T2D2_PegaJoystick(0)->joystick, aberto);
    EXPECT_EQ(SDL_JoystickOpened(0), 1) << "SDL still holds it open";
    ASSERT_TRUE(t2d2test::IniciaEmSilencio(T2D2_DESENHO_OPENGL));

    t2d2test::CapturaSaida s;
    s.Comeca();
    EXPECT_TRUE(T2D2_LigaJoystick(0));
    EXPECT_EQ(s.Termina(), "") << "still open: no second line";
    EXPECT_EQ(T2D2_PegaJoystick(0)->joystick, aberto);

    // Read through a whole frame this time: the states change inside T2D2_Sincroniza.
    Botao(0, 7, true);
    Direcional(0, 1, SDL_HAT_LEFT);
    T2D2_Sincroniza(T2D2_FPS_MAXIMO);
    EXPECT_EQ(Flags(T2D2_PegaJoystick(0)->botoes[7]), "pa-");
    EXPECT_EQ(Flags(T2D2_PegaJoystick(0)->direcionais[1][T2D2_DIRECIONAL_ESQUERDA]), "pa-");
}

// Takes the keyboard focus away from every window of the display, as the display server does
// until it focuses a new window; the program's next frame sees the loss. Empty when it worked.
std::string TiraFoco()
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11)
        return "dlopen libX11.so.6 failed";
    auto abre = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto foca = reinterpret_cast<int (*)(void*, unsigned long, int, unsigned long)>(
        dlsym(x11, "XSetInputFocus"));
    auto sincroniza = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
    auto fecha = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
    void* tela = abre && foca && sincroniza && fecha ? abre(nullptr) : nullptr;
    if (!tela)
        return "no connection to the display";
    // Focus on no window (None), reverting to none, at the current time.
    foca(tela, 0, 0, 0);
    // Once the server has answered, the focus events it sent the program are on their way.
    sincroniza(tela, 0);
    fecha(tela);
    return "";
}

// A press made on the pad just after a restart is seen by the very next frame, whether or not
// the new window has the keyboard focus yet.
TEST_F(Joystick, APressRightAfterARestartIsSeenByTheNextFrame)
{
    LigaPad0();
    struct Caso {
        const char* nome;
        int desenho;
        bool semFoco;
    };
    const Caso casos[] = {
        {"software, focused", T2D2_DESENHO_PADRAO, false},
        {"software, not focused yet", T2D2_DESENHO_PADRAO, true},
        {"OpenGL, focused", T2D2_DESENHO_OPENGL, false},
        {"OpenGL, not focused yet", T2D2_DESENHO_OPENGL, true},
    };
    for (const Caso& c : casos) {
        t2d2test::EncerraEmSilencio();
        ASSERT_TRUE(t2d2test::IniciaEmSilencio(c.desenho)) << c.nome;
        if (c.semFoco) {
            ASSERT_EQ(TiraFoco(), "") << c.nome;
        }
        Botao(0, 9, true);
        T2D2_Sincroniza(T2D2_FPS_MAXIMO);
        EXPECT_EQ(Flags(T2D2_PegaJoystick(0)->botoes[9]), "pa-") << c.nome;
        Botao(0, 9, false);
        T2D2_Sincroniza(T2D2_FPS_MAXIMO);
        EXPECT_EQ(Flags(T2D2_PegaJoystick(0)->botoes[9]), "--l") << c.nome;
    }
}

// Run in a fresh process of this program, where no pad was ever attached.
bool ListaNenhum()
{
    if (!t2d2test::IniciaEmSilencio(T2D2_DESENHO_PADRAO))
        return false;
    t2d2test::CapturaSaida s;
    s.Comeca();
    int n = T2D2_ListaJoysticks();
    bool abriu = T2D2_LigaJoystick(0);
    std::string saida = s.Termina();
    t2d2test::EncerraEmSilencio();
    return n == 0 && !abriu && saida == "Foram econtrados 0 joysticks.\n\n";
}

TEST(JoystickSemDispositivos, ListsNoneAndOpensNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit(ListaNenhum() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
