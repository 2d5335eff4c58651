// Platform entry: SDL 1.2 on Linux does not rename main, so hand over to the game's entry.
#include "main.h"

int main(int argc, char** argv)
{
    return SDL_main(argc, argv);
}
