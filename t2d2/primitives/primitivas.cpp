/*
 * Torvex2D 2 drawing primitives (newer library only): the nine operation pointers and their
 * binding to the set of the library's back-end.
 *
 * Depends on the core's record of the bound back-end; the sets themselves live in
 * primitivas_gl.cpp and primitivas_sdl.cpp. Owns the operation pointers.
 */
#include "t2d2/t2d2_internal.h"

void (*T2D2P_Pontos)(const int* pontos, int quantidade, Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2P_Linha)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2P_Retangulo)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2P_RetanguloPreenchido)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g,
                                  Uint8 b) = nullptr;
void (*T2D2P_RetanguloPreenchidoAlfa)(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b,
                                      Uint8 a) = nullptr;
void (*T2D2P_Circulo)(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2P_CirculoPreenchido)(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2P_Elipse)(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b) = nullptr;
void (*T2D2P_ElipsePreenchida)(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g,
                               Uint8 b) = nullptr;

bool T2D2P_Inicia()
{
    if (render == T2D2_DESENHO_PADRAO) {
        t2d2p_VinculaSDL();
        return true;
    }
    if (render == T2D2_DESENHO_OPENGL) {
        t2d2p_VinculaGL();
        return true;
    }
    return false;
}
