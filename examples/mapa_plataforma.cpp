// Tile maps of the newer library: opens the example level, a map made in Tiled (niveis/
// plataforma.tmx, its tile picture written by the asset generator), scrolls it with the left and
// right arrow keys over a parallax copy of its scenery (half speed, behind), and lets a crate
// walk on the ground, turning at walls and falling with the map's gravity through
// T2D2M_MoveNoMapa on the level's marker layer, found by its name. Esc or closing the window
// ends it. Arguments: a number of frames to run (default: until Esc) and the folder of the level
// (default: the build's copy).
#include "t2d2/torvex2d2.h"

#include <cstdio>
#include <cstdlib>
#include <string>


namespace {

const int LARGURA = 640, ALTURA = 480;
const int PERTO_Y = 208;  // the near copy shows the map from this row down
const int CAIXA = 32;     // the crate: tile 3 of the level's tileset, block 4
const int CODIGO_BASE = 17; // marker code c is tile 16 + c, block 17 + c

}  // namespace

int main(int argc, char** argv)
{
    long quadros = argc > 1 ? strtol(argv[1], nullptr, 10) : -1;
    std::string pasta = argc > 2 ? argv[2] : ZENTRIVO_NIVEIS_DIR;
    std::string arquivo = pasta + "/plataforma.tmx";

    if (!T2D2_Inicia(LARGURA, ALTURA, T2D2_JANELA, T2D2_DESENHO_OPENGL, "Torvex2D 2 - mapas"))
        return 1;
    T2D2M_Inicia();
    // Without a picture name the tileset's own picture becomes the blocks, under the map's name.
    unsigned id = T2D2M_CarregaMapa(arquivo.c_str(), nullptr);
    int cenario = T2D2M_CamadaPorNome(id, "cenario"), marcas = T2D2M_CamadaPorNome(id, "marcas");
    if (id == 0 || cenario < 0 || marcas < 0) {
        fprintf(stderr, "cannot open the level %s\n", arquivo.c_str());
        T2D2M_Encerra();
        T2D2_Encerra();
        return 1;
    }
    unsigned blocos = T2D2_ProcuraSpriteSet(arquivo.c_str());
    int larguraMapa = 0, alturaMapa = 0;
    T2D2M_DimensoesMapa(id, &larguraMapa, &alturaMapa);
    T2D2M_DefineMarcas(id, marcas, CODIGO_BASE);
    T2D2M_DefineGravidade(id, 600.0, 600.0);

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

        // The crate walks until a wall stops it, then turns; it falls while nothing holds it.
        double d = 0.0;
        T2D2M_CalculaQueda(id, ++queda, &d);
        int dx = passo, dy = int(d) + 1;
        T2D2M_MoveNoMapa(id, caixaX, caixaY, CAIXA, CAIXA, &dx, &dy, 1);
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
        T2D2M_DivisorCamada(id, unsigned(cenario), 2);
        T2D2M_DesenhaCamada(id, unsigned(cenario), 0, 0, LARGURA, ALTURA);
        T2D2M_PosicionaMapa(id, vistaX, PERTO_Y);
        T2D2M_DivisorCamada(id, unsigned(cenario), 1);
        T2D2M_DesenhaCamada(id, unsigned(cenario), 0, PERTO_Y, LARGURA, ALTURA - PERTO_Y);
        T2D2_DesenhaSprite(blocos, 3, caixaX - vistaX, caixaY);
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
    }
    printf("%ld frames, the crate at (%d, %d)\n", quadros, caixaX, caixaY);
    T2D2M_Encerra();
    T2D2_Encerra();
    return 0;
}
