/*
 * Torvex2D 2 joysticks (newer library only): listing, opening and closing SDL joysticks, and
 * turning their button and hat events into button states inside T2D2_Entrada.
 *
 * Depends on SDL's joystick subsystem, which the library's start brings up with the video and
 * which no shutdown quits, so open joysticks outlive a restart. Owns the joystick table.
 */
#include "t2d2/t2d2_internal.h"

#include <cassert>
#include <cstdio>
#ifdef __linux__
#include <dlfcn.h>
#endif

/* ---- Messages (Latin-1) ---------------------------------------------------------------- */

static const char* const MSG_ENCONTRADOS = "Foram econtrados %i joysticks.\n\n";
static const char* const MSG_NOMEADOS = "Sendo nomeados:\n";
static const char* const MSG_NOME = "    %s\n";
static const char* const MSG_LIGANDO =
    "Ligando joystick: %s, numBotoes: %d, numDirecionais: %d, numBalls: %d, numAxes: %d\n";

static T2D2_Joystick joysticks[T2D2_MAX_JOYSTICKS];

/* Bits of an SDL hat value, in the order of the directions of an entry's hat. */
static const Uint8 BITS_DIRECIONAIS[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};

/* The entry of an index, or null outside the table; the one place every index is checked. */
static T2D2_Joystick* entrada(int index)
{
    if (index < 0 || index >= T2D2_MAX_JOYSTICKS)
        return nullptr;
    return &joysticks[index];
}

/* The open entry of an event's device number, or null. */
static T2D2_Joystick* entradaAberta(int dispositivo)
{
    T2D2_Joystick* j = entrada(dispositivo);
    return j && j->joystick ? j : nullptr;
}

static const char* nome(int dispositivo)
{
    const char* n = SDL_JoystickName(dispositivo);
    return n ? n : "";
}

int T2D2_ListaJoysticks()
{
    int n = SDL_NumJoysticks();
    printf(MSG_ENCONTRADOS, n);
    if (n > 0) {
        printf("%s", MSG_NOMEADOS);
        for (int i = 0; i < n; ++i)
            printf(MSG_NOME, nome(i));
    }
    return n;
}

bool T2D2_LigaJoystick(int index)
{
    /* Checked here rather than through T2D2_PegaJoystick, whose assertion would end the
     * program on a bad index in builds that keep assertions. */
    T2D2_Joystick* j = entrada(index);
    if (!j)
        return false;
    if (j->joystick)
        return true;
    SDL_Joystick* aberto = SDL_JoystickOpen(index);
    if (!aberto)
        return false;
    j->joystick = aberto;
    printf(MSG_LIGANDO, nome(index), SDL_JoystickNumButtons(aberto), SDL_JoystickNumHats(aberto),
           SDL_JoystickNumBalls(aberto), SDL_JoystickNumAxes(aberto));
    return true;
}

void T2D2_DesligaJoystick(int index)
{
    T2D2_Joystick* j = entrada(index);
    if (!j || !j->joystick)
        return;
    SDL_JoystickClose(j->joystick);
    j->joystick = nullptr;
}

T2D2_Joystick* T2D2_PegaJoystick(int index)
{
    assert(index < T2D2_MAX_JOYSTICKS);
    assert(index >= 0);
    return entrada(index);
}

void t2d2_JoysticksSemFoco()
{
#ifdef __linux__
    /* sdl12-compat runs SDL 1.2 programs on SDL2, which drops a joystick's presses while the
     * program has windows but none has the keyboard focus: a window the display server has not
     * focused yet, as after every restart, loses them. SDL2's own switch turns that off; it is
     * set through SDL2 only where SDL2 is already loaded (a user's environment still wins). */
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!sdl2)
        return;
    using DefineDica = int (*)(const char* nome, const char* valor);
    if (auto define = reinterpret_cast<DefineDica>(dlsym(sdl2, "SDL_SetHint")))
        define("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    dlclose(sdl2);
#endif
}

void t2d2_LimpaBotoesJoysticks()
{
    for (T2D2_Joystick& j : joysticks)
        for (T2D2_Botao& b : j.botoes) {
            b.pressionado = false;
            b.liberado = false;
        }
}

/* Presses the directions whose bit is set and releases the held ones whose bit is clear. */
static void atualizaDirecional(T2D2_Botao* direcoes, Uint8 valor)
{
    for (int d = 0; d < 4; ++d) {
        bool ligado = (valor & BITS_DIRECIONAIS[d]) != 0;
        if (ligado && !direcoes[d].pressionado)
            T2D2_PressionaBotao(&direcoes[d]);
        else if (!ligado && direcoes[d].pressionado)
            T2D2_LiberaBotao(&direcoes[d]);
    }
}

void t2d2_TrataEventoJoystick(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        T2D2_Joystick* j = entradaAberta(e.jbutton.which);
        if (!j || e.jbutton.button >= T2D2_JOYSTICK_BOTOES)
            return;
        if (e.jbutton.state == SDL_PRESSED)
            T2D2_PressionaBotao(&j->botoes[e.jbutton.button]);
        else
            T2D2_LiberaBotao(&j->botoes[e.jbutton.button]);
        return;
    }
    case SDL_JOYHATMOTION: {
        T2D2_Joystick* j = entradaAberta(e.jhat.which);
        if (!j || e.jhat.hat >= T2D2_JOYSTICK_DIRECIONAIS)
            return;
        atualizaDirecional(j->direcionais[e.jhat.hat], e.jhat.value);
        return;
    }
    default:
        return;
    }
}
