// The key, mouse and close-request tables, driven by injected SDL events.
#include "harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The three flags a T2D2_Botao is expected to hold after a frame, compared field by field by
// Igual.
struct Estado {
    bool pressionado, ativo, liberado;
};

::testing::AssertionResult Igual(const T2D2_Botao& b, const Estado& e)
{
    // All three flags must match. On a mismatch the message prints both triples, e.g. "got P1 A1
    // L0, want P0 A1 L0", so the failing flag can be read off directly.
    if (b.pressionado == e.pressionado && b.ativo == e.ativo && b.liberado == e.liberado)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got P" << b.pressionado << " A" << b.ativo << " L" << b.liberado << ", want P"
           << e.pressionado << " A" << e.ativo << " L" << e.liberado;
}

// The event is zero-initialised, so the scancode, unicode and state fields stay zero. Both the
// union's outer type and the key member's type are set, so the event reads as a key event
// whichever one the library checks.
SDL_Event Tecla(Uint8 tipo, SDLKey sym, SDLMod mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = tipo;
    e.key.type = tipo;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Coordinates are narrowed to Uint16, so a negative x or y wraps to a large value instead of
// failing.
SDL_Event Botao(Uint8 tipo, Uint8 botao, int x, int y)
{
    SDL_Event e{};
    e.type = tipo;
    e.button.type = tipo;
    e.button.button = botao;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    return e;
}

// Pushes the events and runs one input poll, as the end of T2D2_Sincroniza does.
void Quadro(std::vector<SDL_Event> eventos)
{
    // Events are pushed in vector order, so within one frame the later event is processed last and
    // decides the final state.
    for (SDL_Event& e : eventos)
        SDL_PushEvent(&e);
    T2D2_Entrada();
}

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaGL(320, 200));
        // Drains whatever the window produced on opening, so every test starts from a frame with
        // no pending input.
        Quadro({});  // the window system's own start-up events
        // The table pointers are taken once and reused after every frame; MouseButtonsAndPosition
        // checks that the mouse address stays the same.
        teclas = T2D2_PegaTeclas();
        mouse = T2D2_PegaMouse();
    }
    void TearDown() override { t2d2test::Encerra(); }
    T2D2_Botao* teclas = nullptr;
    T2D2_Mouse* mouse = nullptr;
};

// Each case presses one key and then releases it in the next frame. The right control entry is
// checked by its number, 50, alone.
TEST_F(Input, EveryTrackedKeyHasItsEntry)
{
    struct Caso {
        SDLKey sym;
        int entrada;
    } casos[] = {
        {SDLK_UP, T2D2_CIMA},       {SDLK_DOWN, T2D2_BAIXO},     {SDLK_RIGHT, T2D2_DIREITA},
        {SDLK_LEFT, T2D2_ESQUERDA}, {SDLK_ESCAPE, T2D2_ESC},     {SDLK_F1, T2D2_F1},
        {SDLK_F4, T2D2_F4},         {SDLK_a, T2D2_A},            {SDLK_j, T2D2_J},
        {SDLK_z, T2D2_Z},           {SDLK_0, T2D2_0},            {SDLK_9, T2D2_9},
        {SDLK_RETURN, T2D2_ENTER},  {SDLK_SPACE, T2D2_ESPACO},   {SDLK_LALT, T2D2_LALT},
        {SDLK_RALT, T2D2_RALT},     {SDLK_LCTRL, T2D2_LCTRL},    {SDLK_RCTRL, 50},
        {SDLK_LSHIFT, T2D2_LSHIFT}, {SDLK_RSHIFT, T2D2_RSHIFT},
    };
    for (const Caso& c : casos) {
        Quadro({Tecla(SDL_KEYDOWN, c.sym)});
        // Every other entry must read not pressed. This holds only because the previous case's key
        // was released at the end of its own iteration.
        for (int i = 0; i < T2D2_MAXTECLAS; ++i)
            EXPECT_EQ(teclas[i].pressionado, i == c.entrada) << "key " << c.sym << " entry " << i;
        Quadro({Tecla(SDL_KEYUP, c.sym)});
        EXPECT_TRUE(teclas[c.entrada].liberado) << "key " << c.sym;
    }
    // The close request takes the slot after the last key, and the tables hold 54 entries in all.
    EXPECT_EQ(T2D2_ENCERRA, 53);
    EXPECT_EQ(T2D2_MAXTECLAS, 54);
}

TEST_F(Input, LastEventOfAFrameDecidesTheKeyState)
{
    struct Caso {
        const char* nome;
        bool seguraAntes;
        std::vector<Uint8> eventos;
        Estado esperado;
    } casos[] = {
        {"none, key up before", false, {}, {false, false, false}},
        {"none, key held before", true, {}, {false, true, false}},
        {"down", false, {SDL_KEYDOWN}, {true, true, false}},
        {"up", true, {SDL_KEYUP}, {false, false, true}},
        {"down then up: a short tap is seen only as a release", false,
         {SDL_KEYDOWN, SDL_KEYUP}, {false, false, true}},
        {"up then down", true, {SDL_KEYUP, SDL_KEYDOWN}, {true, true, false}},
    };
    for (const Caso& c : casos) {
        // A held key is built as a press frame followed by an empty frame, which clears
        // pressionado and leaves only ativo set.
        if (c.seguraAntes)
            Quadro({Tecla(SDL_KEYDOWN, SDLK_x)});
        Quadro({});
        std::vector<SDL_Event> eventos;
        for (Uint8 t : c.eventos)
            eventos.push_back(Tecla(t, SDLK_x));
        // All of the case's events arrive in one frame. With down then up, the release is
        // processed last, so the frame shows only liberado.
        Quadro(eventos);
        EXPECT_TRUE(Igual(teclas[T2D2_X], c.esperado)) << c.nome;
        // The release frame and the empty frame after it reset the key to all-false before the
        // next case.
        Quadro({Tecla(SDL_KEYUP, SDLK_x)});
        Quadro({});
    }
}

TEST_F(Input, HeldKeyIsPressedInItsFirstFrameOnly)
{
    Quadro({Tecla(SDL_KEYDOWN, SDLK_SPACE)});
    EXPECT_TRUE(Igual(teclas[T2D2_ESPACO], {true, true, false}));
    for (int i = 0; i < 5; ++i) {
        Quadro({});
        EXPECT_TRUE(Igual(teclas[T2D2_ESPACO], {false, true, false})) << "frame " << i;
    }
    Quadro({Tecla(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_TRUE(Igual(teclas[T2D2_ESPACO], {false, false, true}));
    Quadro({});
    EXPECT_TRUE(Igual(teclas[T2D2_ESPACO], {false, false, false}));
}

TEST_F(Input, ShiftALightsBothTheLetterAndTheShiftKey)
{
    Quadro({Tecla(SDL_KEYDOWN, SDLK_LSHIFT), Tecla(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT)});
    EXPECT_TRUE(teclas[T2D2_A].pressionado);
    EXPECT_TRUE(teclas[T2D2_LSHIFT].pressionado);
    // Only the left shift was pressed, so the right shift entry must stay inactive.
    EXPECT_FALSE(teclas[T2D2_RSHIFT].ativo);
}

TEST_F(Input, UntrackedKeysChangeNoEntry)
{
    // The empty frame clears the start-up frame's one-frame flags before the snapshot is taken.
    Quadro({});
    std::vector<T2D2_Botao> antes(teclas, teclas + T2D2_MAXTECLAS);
    Quadro({Tecla(SDL_KEYDOWN, SDLK_KP_ENTER), Tecla(SDL_KEYDOWN, SDLK_KP5),
            Tecla(SDL_KEYDOWN, SDLK_F5), Tecla(SDL_KEYDOWN, SDLK_COMMA),
            Tecla(SDL_KEYDOWN, SDLK_LSUPER)});
    for (int i = 0; i < T2D2_MAXTECLAS; ++i)
        EXPECT_TRUE(Igual(teclas[i], {false, antes[i].ativo, false})) << "entry " << i;
}

TEST_F(Input, TheWindowsBuildStartsNoJoysticksAndIgnoresTheirEvents)
{
    // The joystick subsystem must not be initialised; injected joystick events must then leave
    // every key entry as it was.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    SDL_Event botao{}, direcional{};
    botao.type = botao.jbutton.type = SDL_JOYBUTTONDOWN;
    botao.jbutton.state = SDL_PRESSED;
    direcional.type = direcional.jhat.type = SDL_JOYHATMOTION;
    direcional.jhat.value = SDL_HAT_UP;
    Quadro({});
    std::vector<T2D2_Botao> antes(teclas, teclas + T2D2_MAXTECLAS);
    Quadro({botao, direcional});
    for (int i = 0; i < T2D2_MAXTECLAS; ++i)
        EXPECT_TRUE(Igual(teclas[i], {false, antes[i].ativo, false})) << "entry " << i;
}

TEST_F(Input, CloseRequestIsPressedForOneFrameAndHeldForGood)
{
    SDL_Event fecha{};
    // There is never a release event for a close request, so after one frame the entry stays
    // active with pressionado cleared, as the loop checks over three more frames.
    fecha.type = SDL_QUIT;
    Quadro({fecha});
    EXPECT_TRUE(Igual(teclas[T2D2_ENCERRA], {true, true, false}));
    for (int i = 0; i < 3; ++i) {
        Quadro({});
        EXPECT_TRUE(Igual(teclas[T2D2_ENCERRA], {false, true, false}));
    }
}

TEST_F(Input, MouseButtonsAndPosition)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    // The motion event sets 100,50, but the button event comes after it, so its 30,40 is the
    // stored position.
    Quadro({move, Botao(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40)});
    EXPECT_EQ(mouse->x, 30) << "a button event stores its own position";
    EXPECT_EQ(mouse->y, 40);
    EXPECT_TRUE(Igual(mouse->botoes[T2D2_MDIREITO], {true, true, false}));
    EXPECT_FALSE(mouse->botoes[T2D2_MESQUERDO].ativo);

    Quadro({Botao(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2),
            Botao(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4)});
    EXPECT_TRUE(Igual(mouse->botoes[T2D2_MMEIO], {true, true, false}));
    EXPECT_TRUE(Igual(mouse->botoes[T2D2_MDIREITO], {false, false, true}));

    // A wheel-up press updates x and y but presses no entry in the button table.
    Quadro({Botao(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 7, 8)});
    EXPECT_EQ(mouse->x, 7) << "a wheel click only moves the position";
    EXPECT_EQ(mouse->y, 8);
    for (const T2D2_Botao& b : mouse->botoes)
        EXPECT_FALSE(b.pressionado);
    EXPECT_EQ(T2D2_PegaMouse(), mouse) << "the address never changes";
}

TEST_F(Input, ScriptedEventsReachTheFrameAfterTheirSincroniza)
{
    t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
    r.Instala();
    // The expected pattern shows E active only after the second and third T2D2_Sincroniza calls.
    r.Toque(1, SDLK_e, 2);
    std::vector<bool> ativoNoQuadro;
    for (int q = 0; q < 5; ++q) {
        T2D2_Sincroniza(60);
        ativoNoQuadro.push_back(teclas[T2D2_E].ativo);
    }
    EXPECT_EQ(ativoNoQuadro, (std::vector<bool>{false, true, true, false, false}));
}

TEST(InputHelpers, ProcessaTeclaFollowsTheEventType)
{
    T2D2_Botao b{false, false, false};
    T2D2_ProcessaTecla(&b, SDL_KEYDOWN);
    EXPECT_TRUE(Igual(b, {true, true, false}));
    // An event type that is neither key down nor key up leaves all three flags unchanged.
    T2D2_ProcessaTecla(&b, SDL_MOUSEMOTION);
    EXPECT_TRUE(Igual(b, {true, true, false}));
    T2D2_ProcessaTecla(&b, SDL_KEYUP);
    EXPECT_TRUE(Igual(b, {false, false, true}));
}

}  // namespace
