/*
 * Torvex2D 2 -- keyboard, mouse and close-request state.
 *
 * Lives in t2d2/input/.
 *
 * Plain tables of three-flag button states, refreshed once per frame at the end of
 * T2D2_Sincroniza. Read them in place through the addresses below.
 */
#ifndef T2D2_INPUT_H
#define T2D2_INPUT_H

#include <SDL/SDL.h>

/* One key or button: pressed in this frame, held, released in this frame. */
struct T2D2_Botao {
    bool pressionado;  /* went down during the last frame */
    bool ativo;        /* is down now */
    bool liberado;     /* went up during the last frame */
};

/* Key numbers: indices into the key table. */
enum {
    T2D2_CIMA, T2D2_BAIXO, T2D2_DIREITA, T2D2_ESQUERDA, T2D2_ESC,
    T2D2_F1, T2D2_F2, T2D2_F3, T2D2_F4,
    T2D2_A, T2D2_B, T2D2_C, T2D2_D, T2D2_E, T2D2_F, T2D2_G, T2D2_H, T2D2_I, T2D2_J, T2D2_K,
    T2D2_L, T2D2_M, T2D2_N, T2D2_O, T2D2_P, T2D2_Q, T2D2_R, T2D2_S, T2D2_T, T2D2_U, T2D2_V,
    T2D2_W, T2D2_X, T2D2_Y, T2D2_Z,
    T2D2_0, T2D2_1, T2D2_2, T2D2_3, T2D2_4, T2D2_5, T2D2_6, T2D2_7, T2D2_8, T2D2_9,
    T2D2_ENTER, T2D2_ESPACO,
    T2D2_LALT, T2D2_RALT, T2D2_LCTRL, T2D2_RCTRL, T2D2_LSHIFT, T2D2_RSHIFT,
    T2D2_ENCERRA,   /* the window's close request */
    T2D2_MAXTECLAS  /* number of entries of the key table */
};

/* Mouse button numbers: indices into T2D2_Mouse::botoes. */
enum { T2D2_MESQUERDO, T2D2_MDIREITO, T2D2_MMEIO, T2D2_MMAX };

/* The mouse: its last position and its three buttons. */
struct T2D2_Mouse {
    int x;                         /* screen pixels from the left edge */
    int y;                         /* screen pixels from the top edge */
    T2D2_Botao botoes[T2D2_MMAX];  /* indexed by T2D2_MESQUERDO, T2D2_MDIREITO, T2D2_MMEIO */
};

/* Clears the one-frame flags and applies every pending SDL event (called by T2D2_Sincroniza). */
void T2D2_Entrada();
/* The key table, T2D2_MAXTECLAS entries indexed by the key numbers above; the library owns it
 * and its address never changes, so a program may keep the pointer. */
T2D2_Botao* T2D2_PegaTeclas();
/* The mouse state, owned by the library; the address never changes. */
T2D2_Mouse* T2D2_PegaMouse();

/* Marks a button as just pressed and held. */
inline void T2D2_PressionaBotao(T2D2_Botao* botao)
{
    botao->pressionado = true;
    botao->liberado = false;
    botao->ativo = true;
}

/* Marks a button as just released. */
inline void T2D2_LiberaBotao(T2D2_Botao* botao)
{
    botao->ativo = false;
    botao->liberado = true;
    botao->pressionado = false;
}

/* Presses on SDL_KEYDOWN, releases on SDL_KEYUP, ignores any other event type. */
inline void T2D2_ProcessaTecla(T2D2_Botao* tecla, Uint8 evento)
{
    if (evento == SDL_KEYDOWN)
        T2D2_PressionaBotao(tecla);
    else if (evento == SDL_KEYUP)
        T2D2_LiberaBotao(tecla);
}

#endif
