/*
 * The drawing back-ends started one after another in one page (tests/web/ordens.mjs): software
 * then OpenGL, OpenGL twice, OpenGL then software, software twice, software then OpenGL, each
 * start clearing the screen to its own colour for a few frames, each shut down before the next.
 * Prints one line per start; the last start stays on screen, its colour for the test to read.
 */
#include "t2d2/torvex2d2.h"

#include <cstdio>

int main(int, char**)
{
    static const struct {
        int desenho;
        Uint8 r, g, b;
    } etapas[] = {
        {T2D2_DESENHO_PADRAO, 200, 0, 0},  {T2D2_DESENHO_OPENGL, 0, 200, 0},
        {T2D2_DESENHO_OPENGL, 0, 0, 200},  {T2D2_DESENHO_PADRAO, 200, 200, 0},
        {T2D2_DESENHO_PADRAO, 0, 200, 200}, {T2D2_DESENHO_OPENGL, 200, 0, 200},
    };
    const int n = int(sizeof etapas / sizeof etapas[0]);
    for (int i = 0; i < n; ++i) {
        const bool gl = etapas[i].desenho == T2D2_DESENHO_OPENGL;
        if (!T2D2_Inicia(160, 120, T2D2_JANELA, etapas[i].desenho, "ordens")) {
            printf("start %d (%s) failed\n", i + 1, gl ? "OpenGL" : "software");
            return 1;
        }
        T2D2_TrocaCorLimpezaTela(etapas[i].r, etapas[i].g, etapas[i].b);
        for (int q = 0; q < 3; ++q) {
            T2D2_LimpaTela();
            T2D2_Sincroniza(T2D2_FPS_PADRAO);
        }
        printf("start %d (%s) drew\n", i + 1, gl ? "OpenGL" : "software");
        fflush(stdout);
        if (i + 1 < n)
            T2D2_Encerra();
    }
    for (;;) {
        T2D2_LimpaTela();
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
    }
}
