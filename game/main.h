// The game's entry, called once by the platform's entry wrapper (or by a test, in-process).
#ifndef ZENTRIVO_MAIN_H
#define ZENTRIVO_MAIN_H

// Where SDL's entry wrapper calls the program (Windows), SDL declares SDL_main itself, with C
// linkage; the declaration below then follows it.
#include <SDL/SDL.h>

// Starts the library, loads every asset, runs the screens until a quit path shuts everything
// down, and returns the exit status: 0 after a quit, 1 when the library could not start.
// The Windows build runs from the folder that holds rsrc/, the macOS build from inside the
// resource folder. The arguments are not used.
int SDL_main(int argc, char** argv);

#endif
