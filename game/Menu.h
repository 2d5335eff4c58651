// Menu: the main menu screen. A full-screen picture whose options are chosen by letter keys;
// Toca runs its own blocking frame loop and fades out before returning. Owns nothing.
#ifndef ZENTRIVO_MENU_H
#define ZENTRIVO_MENU_H

class Menu {
public:
    // Menu picture, black picture for the fade, display frames (unused), fade-out length in
    // frames, and the language of the key set (0 Portuguese, any other value English).
    Menu(unsigned _sprMenu, unsigned _sprPr, int _nQuadrosExibicao, int _nQuadrosES, int _idioma);

    // Shows the menu, waits for a choice, fades out; returns 0 quit, 1 play, 2 manual, 3 credits.
    int Toca();

private:
    unsigned sprMenu;
    unsigned sprPr;
    int nFrames;
    int nQuadrosExibicao;
    int nQuadrosES;
    int idioma;
};

#endif
