/*
 * Torvex2D 2 input: the key, mouse and close-request tables, refreshed from SDL's event queue
 * once per frame by T2D2_Entrada (the last step of T2D2_Sincroniza).
 *
 * Depends on SDL's event queue (alive while the video subsystem is). Owns the tables; in the
 * newer library it also hands joystick events to the joystick module.
 */
#include "t2d2/t2d2_internal.h"

static T2D2_Botao teclas[T2D2_MAXTECLAS];
static T2D2_Mouse mouse;

/* The key-table entry of an SDL key symbol, or -1 when the key is not tracked. */
static int NumeroTecla(SDLKey sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return sym - 88;
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return sym - 13;
    switch (sym) {
    case SDLK_UP: return T2D2_CIMA;
    case SDLK_DOWN: return T2D2_BAIXO;
    case SDLK_RIGHT: return T2D2_DIREITA;
    case SDLK_LEFT: return T2D2_ESQUERDA;
    case SDLK_ESCAPE: return T2D2_ESC;
    case SDLK_F1: return T2D2_F1;
    case SDLK_F2: return T2D2_F2;
    case SDLK_F3: return T2D2_F3;
    case SDLK_F4: return T2D2_F4;
    case SDLK_RETURN: return T2D2_ENTER;
    case SDLK_SPACE: return T2D2_ESPACO;
    case SDLK_LALT: return T2D2_LALT;
    case SDLK_RALT: return T2D2_RALT;
    case SDLK_LCTRL: return T2D2_LCTRL;
    case SDLK_RCTRL: return T2D2_RCTRL;
    case SDLK_LSHIFT: return T2D2_LSHIFT;
    case SDLK_RSHIFT: return T2D2_RSHIFT;
    default: return -1;
    }
}

/* The mouse-table entry of an SDL button number, or -1 (the wheel and others). */
static int NumeroBotao(Uint8 botao)
{
    switch (botao) {
    case SDL_BUTTON_LEFT: return T2D2_MESQUERDO;
    case SDL_BUTTON_RIGHT: return T2D2_MDIREITO;
    case SDL_BUTTON_MIDDLE: return T2D2_MMEIO;
    default: return -1;
    }
}

static void TrataBotaoMouse(const SDL_MouseButtonEvent& b, bool desce)
{
    mouse.x = b.x;
    mouse.y = b.y;
    int n = NumeroBotao(b.button);
    if (n < 0)
        return;
    if (desce)
        T2D2_PressionaBotao(&mouse.botoes[n]);
    else
        T2D2_LiberaBotao(&mouse.botoes[n]);
}

void T2D2_Entrada()
{
    for (T2D2_Botao& t : teclas)
        t.pressionado = false;
    for (T2D2_Botao& t : teclas)
        t.liberado = false;
    for (T2D2_Botao& b : mouse.botoes) {
        b.pressionado = false;
        b.liberado = false;
    }
#ifdef T2D2_MACOS_BUILD
    t2d2_LimpaBotoesJoysticks();
#endif

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int n = NumeroTecla(e.key.keysym.sym);
            if (n >= 0)
                T2D2_ProcessaTecla(&teclas[n], e.type);
            break;
        }
        case SDL_MOUSEMOTION:
            mouse.x = e.motion.x;
            mouse.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            TrataBotaoMouse(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            TrataBotaoMouse(e.button, false);
            break;
        case SDL_QUIT:
            T2D2_PressionaBotao(&teclas[T2D2_ENCERRA]);
            break;
#ifdef T2D2_MACOS_BUILD
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYHATMOTION:
            t2d2_TrataEventoJoystick(e);
            break;
#endif
        default:
            break;
        }
    }
}

T2D2_Botao* T2D2_PegaTeclas()
{
    return teclas;
}

T2D2_Mouse* T2D2_PegaMouse()
{
    return &mouse;
}
