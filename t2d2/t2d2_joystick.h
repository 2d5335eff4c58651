/*
 * Torvex2D 2 -- joysticks (newer library only).
 *
 * Lives in t2d2/input/joystick.cpp.
 *
 * Up to four joysticks, each seen as a table of button states like the keys: 16 buttons and two
 * hats of four directions. Entry i belongs to SDL joystick device i. The states are refreshed by
 * T2D2_Entrada once per frame; only open entries take events.
 */
#ifndef T2D2_JOYSTICK_H
#define T2D2_JOYSTICK_H

#include "t2d2_input.h"

#include <SDL/SDL.h>

/* Number of joystick entries, buttons and hats per entry. */
enum { T2D2_MAX_JOYSTICKS = 4, T2D2_JOYSTICK_BOTOES = 16, T2D2_JOYSTICK_DIRECIONAIS = 2 };

/* The four directions of a hat, in the order of T2D2_Joystick::direcionais[hat]. */
enum { T2D2_DIRECIONAL_CIMA, T2D2_DIRECIONAL_DIREITA, T2D2_DIRECIONAL_BAIXO,
       T2D2_DIRECIONAL_ESQUERDA };

/* One joystick entry; joystick is null while the entry is not open. */
struct T2D2_Joystick {
    SDL_Joystick* joystick;                                /* SDL's device, null when closed */
    T2D2_Botao botoes[T2D2_JOYSTICK_BOTOES];               /* buttons 0 ... 15 */
    T2D2_Botao direcionais[T2D2_JOYSTICK_DIRECIONAIS][4];  /* [hat][T2D2_DIRECIONAL_...] */
};

/* Prints how many joysticks are attached ("Foram econtrados <n> joysticks.") and their names;
 * returns the number. Needs the library started. */
int T2D2_ListaJoysticks();
/* Opens SDL joystick device index into entry index; true when it is open (also when it was). */
bool T2D2_LigaJoystick(int index);
/* Closes the joystick of entry index, if open; its button states stay as they are. */
void T2D2_DesligaJoystick(int index);
/* The entry index (0 ... 3); asserts on any other index, or gives null without assertions. */
T2D2_Joystick* T2D2_PegaJoystick(int index);

#endif
