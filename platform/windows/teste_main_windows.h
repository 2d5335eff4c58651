/* Windows (mingw-w64, for the test and benchmark programs): their own main stays main.
 * SDL.h renames main to SDL_main where SDL's WinMain starts programs, but these programs link
 * the game's units, whose SDL_main is the game's entry: they are console programs started
 * without SDLmain (their output stays on the console), and this header, forced in before their
 * main's unit, takes the renaming back after declaring SDL_main as SDL does. */
#ifndef T2D2_TESTE_MAIN_WINDOWS_H
#define T2D2_TESTE_MAIN_WINDOWS_H

#include <SDL/SDL.h>
#undef main

#endif
