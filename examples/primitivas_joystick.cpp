// Drawing primitives and joysticks of the newer Torvex2D 2 library: every primitive drawn first
// through OpenGL, then through the software back-end, with a ball that the arrow keys or the
// first joystick's hat move. Esc (or closing the window) passes to the next back-end; with a
// number as argument each back-end runs that many frames.
#include "t2d2/torvex2d2.h"

#include <cstdio>
#include <cstdlib>

namespace {

const int LARGURA = 640, ALTURA = 480;

struct Bola {
    int x = LARGURA / 2, y = ALTURA / 2;
};

// One step per frame for each direction held on the keys or on hat 0 of joystick 0.
void Move(Bola* bola, const T2D2_Botao* teclas, const T2D2_Joystick* joy)
{
    const T2D2_Botao* hat = joy && joy->joystick ? joy->direcionais[0] : nullptr;
    auto segura = [&](int tecla, int direcao) {
        return teclas[tecla].ativo || (hat && hat[direcao].ativo);
    };
    const int passo = 3;
    if (segura(T2D2_CIMA, T2D2_DIRECIONAL_CIMA))
        bola->y -= passo;
    if (segura(T2D2_BAIXO, T2D2_DIRECIONAL_BAIXO))
        bola->y += passo;
    if (segura(T2D2_ESQUERDA, T2D2_DIRECIONAL_ESQUERDA))
        bola->x -= passo;
    if (segura(T2D2_DIREITA, T2D2_DIRECIONAL_DIREITA))
        bola->x += passo;
    // Let it leave the screen a little: shapes are clipped pixel by pixel.
    bola->x = bola->x < -40 ? -40 : bola->x > LARGURA + 40 ? LARGURA + 40 : bola->x;
    bola->y = bola->y < -40 ? -40 : bola->y > ALTURA + 40 ? ALTURA + 40 : bola->y;
}

void DesenhaCena(const Bola& bola, long quadro)
{
    // A fan of points and lines.
    int pontos[2 * 32];
    for (int i = 0; i < 32; ++i) {
        pontos[2 * i] = 20 + 6 * i;
        pontos[2 * i + 1] = 20 + (i * i) % 40;
    }
    T2D2P_Pontos(pontos, 32, 255, 255, 255);
    for (int i = 0; i <= 8; ++i)
        T2D2P_Linha(230, 70, 230 + 20 * i, 20, 255, Uint8(30 * i), 0);

    T2D2P_Retangulo(420, 20, 520, 80, 0, 255, 0);
    T2D2P_RetanguloPreenchido(540, 20, 620, 80, 0, 120, 255);
    T2D2P_Circulo(80, 200, 50, 255, 255, 0);
    T2D2P_CirculoPreenchido(220, 200, 50, 255, 80, 80);
    T2D2P_Elipse(380, 200, 80, 30, 0, 255, 255);
    T2D2P_ElipsePreenchida(540, 200, 60, 40, 200, 0, 200);
    // A circle partly off the screen, and a line into it that pulses.
    T2D2P_Circulo(0, ALTURA, 120, 120, 120, 255);
    T2D2P_Linha(0, ALTURA, int(quadro % 240), ALTURA - 120, 120, 120, 255);

    // The ball, and a veil over it that only OpenGL blends (the software set draws no veil).
    T2D2P_CirculoPreenchido(bola.x, bola.y, 24, 255, 255, 255);
    T2D2P_Circulo(bola.x, bola.y, 30, 255, 160, 0);
    T2D2P_RetanguloPreenchidoAlfa(bola.x - 40, bola.y - 6, bola.x + 40, bola.y + 6, 0, 0, 0, 140);
}

// One back-end's part of the program; false when the library did not start.
bool Executa(int desenho, const char* titulo, long quadros, Bola* bola)
{
    if (!T2D2_Inicia(LARGURA, ALTURA, T2D2_JANELA, desenho, titulo))
        return false;
    T2D2P_Inicia();
    // A joystick opened in the first part is still open in the second.
    static bool listados = false;
    if (!listados) {
        listados = true;
        if (T2D2_ListaJoysticks() > 0)
            T2D2_LigaJoystick(0);
    }
    T2D2_Botao* teclas = T2D2_PegaTeclas();
    T2D2_Joystick* joy = T2D2_PegaJoystick(0);
    T2D2_TrocaCorLimpezaTela(20, 20, 40);
    long n = 0;
    while (quadros < 0 || n < quadros) {
        if (teclas[T2D2_ESC].pressionado || teclas[T2D2_ENCERRA].pressionado)
            break;
        Move(bola, teclas, joy);
        T2D2_LimpaTela();
        DesenhaCena(*bola, n);
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
        ++n;
    }
    T2D2_Encerra();
    printf("\n%s: %ld frames, ball at (%d, %d)\n", titulo, n, bola->x, bola->y);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    long quadros = argc > 1 ? strtol(argv[1], nullptr, 10) : -1;
    Bola bola;
    if (!Executa(T2D2_DESENHO_OPENGL, "Primitivas (OpenGL)", quadros, &bola))
        return 1;
    if (!Executa(T2D2_DESENHO_PADRAO, "Primitivas (software)", quadros, &bola))
        return 1;
    T2D2_DesligaJoystick(0);
    return 0;
}
