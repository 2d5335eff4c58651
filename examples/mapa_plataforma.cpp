// Tile maps of the newer library: opens the editor's sample plataforma.FMP with its block
// picture, scrolls it with the left and right arrow keys over a parallax copy of the same layer
// (half speed, behind), and lets a box walk on the hills, turning at walls and falling with the
// map's gravity through T2D2M_MoveNoMapa. Esc or closing the window ends it; an argument gives
// a number of frames to run. The maps come from ZENTRIVO_TESTDATA/fmp (default
// ../shared/testdata beside the source tree).
#include "t2d2/torvex2d2.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int LARGURA = 640, ALTURA = 480;
const int PERTO_Y = 208;  // the near layer shows the map from this row down
const int CAIXA = 32;     // the box: block 9 (a crate) of the picture

// The example's own marker codes for plataforma's blocks: ground, platforms and hill inside
// are solid; the hills' sides are 45-degree slopes; everything else is free.
int Marca(int bloco)
{
    switch (bloco) {
    case 1: case 2: case 13: case 14: case 15: return 3;
    case 11: return 4;
    case 12: return 7;
    default: return 0;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    long quadros = argc > 1 ? strtol(argv[1], nullptr, 10) : -1;
    const char* td = getenv("ZENTRIVO_TESTDATA");
    std::string pasta = std::string(td ? td : ZENTRIVO_TESTDATA_DEFAULT) + "/fmp";
    std::string mapa = pasta + "/plataforma.FMP", blocos = pasta + "/plataforma.png";

    if (!T2D2_Inicia(LARGURA, ALTURA, T2D2_JANELA, T2D2_DESENHO_OPENGL, "Torvex2D 2 - mapas"))
        return 1;
    T2D2M_Inicia();
    unsigned id = T2D2M_CarregaMapa(mapa.c_str(), blocos.c_str());
    // The solid world is a second entry of the same file (the table shares by the exact name,
    // so another spelling of the path loads it again), rewritten into marker codes.
    std::string outroNome = pasta + "/./plataforma.FMP";
    unsigned mundo = T2D2M_CarregaMapa(outroNome.c_str(), blocos.c_str());
    if (id == 0 || mundo == 0) {
        fprintf(stderr, "cannot open %s with %s\n", mapa.c_str(), blocos.c_str());
        T2D2M_Encerra();
        T2D2_Encerra();
        return 1;
    }
    int larguraMapa = 0, alturaMapa = 0;
    T2D2M_DimensoesMapa(id, &larguraMapa, &alturaMapa);
    // Every cell of the picture map, found block by block, gets its marker code in the world.
    T2D2M_DefineMarcas(id, 0, 0);
    T2D2M_DefineMarcas(mundo, 0, 0);
    for (int bloco = 1; bloco <= 15; ++bloco) {
        int x = 0, y = 0;
        for (bool achou = T2D2M_ProcuraMarca(id, bloco, &x, &y); achou;
             achou = T2D2M_ProcuraProximaMarca(id, &x, &y))
            T2D2M_AlteraBloco(mundo, 0, x / 32, y / 32, unsigned(Marca(bloco)));
    }
    T2D2M_DefineGravidade(mundo, 600.0, 600.0);

    T2D2_Botao* teclas = T2D2_PegaTeclas();
    int vistaX = 0, caixaX = 200, caixaY = 100, passo = 2, queda = 0;
    for (long n = 0; quadros < 0 || n < quadros; ++n) {
        if (teclas[T2D2_ESC].pressionado || teclas[T2D2_ENCERRA].pressionado)
            break;
        if (teclas[T2D2_ESQUERDA].ativo)
            vistaX -= 6;
        if (teclas[T2D2_DIREITA].ativo)
            vistaX += 6;
        vistaX = vistaX < 0 ? 0 : vistaX > larguraMapa - LARGURA ? larguraMapa - LARGURA : vistaX;

        // The box walks until a wall stops it, then turns; it falls while nothing holds it.
        double d = 0.0;
        T2D2M_CalculaQueda(mundo, ++queda, &d);
        int dx = passo, dy = int(d) + 1;
        T2D2M_MoveNoMapa(mundo, caixaX, caixaY, CAIXA, CAIXA, &dx, &dy, 1);
        if (dx != passo)
            passo = -passo;
        if (dy < int(d) + 1)
            queda = 0;
        caixaX += dx;
        caixaY += dy;
        if (caixaY > alturaMapa) {
            caixaX = vistaX + LARGURA / 2;
            caixaY = 0;
        }

        T2D2_LimpaTela();
        T2D2M_AnimaMapa(id);
        T2D2M_PosicionaMapa(id, vistaX, 0);
        T2D2M_DivisorCamada(id, 0, 2);
        T2D2M_DesenhaCamada(id, 0, 0, 0, LARGURA, ALTURA);
        T2D2M_PosicionaMapa(id, vistaX, PERTO_Y);
        T2D2M_DivisorCamada(id, 0, 1);
        T2D2M_DesenhaCamada(id, 0, 0, PERTO_Y, LARGURA, ALTURA - PERTO_Y);
        T2D2_DesenhaSprite(T2D2_ProcuraSpriteSet(blocos.c_str()), 8, caixaX - vistaX, caixaY);
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
    }
    T2D2M_Encerra();
    T2D2_Encerra();
    return 0;
}
