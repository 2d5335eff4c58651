// A small Torvex2D 2 program: clears the screen in a slowly changing colour at 60 frames per
// second until Esc or the window is closed, or for the number of frames given as argument.
#include "t2d2/torvex2d2.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    long quadros = argc > 1 ? strtol(argv[1], nullptr, 10) : -1;
    if (!T2D2_Inicia(640, 480, T2D2_JANELA, T2D2_DESENHO_OPENGL, "Torvex2D 2"))
        return 1;
    T2D2_Botao* teclas = T2D2_PegaTeclas();
    Uint32 inicio = T2D2_TempoSistema();
    long n = 0;
    while (quadros < 0 || n < quadros) {
        if (teclas[T2D2_ESC].pressionado || teclas[T2D2_ENCERRA].pressionado)
            break;
        Uint8 fase = Uint8(n * 2);
        T2D2_TrocaCorLimpezaTela(fase, 40, Uint8(255 - fase));
        T2D2_LimpaTela();
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
        ++n;
    }
    Uint32 decorrido = T2D2_TempoSistema() - inicio;
    T2D2_Encerra();
    printf("\n%ld frames in %u ms\n", n, unsigned(decorrido));
    return 0;
}
