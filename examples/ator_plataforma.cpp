// A platform scene with the actor module on the example level, a map made in Tiled (niveis/
// plataforma.tmx, its tile picture written by the asset generator): the player walks with the
// arrows or the first joystick's hat, jumps with Up, Space or its first button, falls under the
// map's gravity and lands on the ground, crates and the hill's slopes, which the level's marker
// layer (found by its name) gives; a patrol walks to and fro and bumps into the player; the view
// follows the player. Esc or closing the window ends it. Arguments: the folder of the level
// (default: the build's copy) and a number of frames (default: until Esc).
#include "t2d2/torvex2d2.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>


enum { LARGURA_TELA = 640, ALTURA_TELA = 480, JOGADOR = 0, PATRULHA = 1 };

// What the scene reached, for whoever runs it.
struct EstadoCena {
    double xInicial = 0, x = 0, y = 0;
    bool pousou = false;   // the player has stood on something
    int pulos = 0;
    int colisoes = 0;      // frames in which player and patrol touched
    long quadros = 0;
};

// Writes a frame strip of n frames of l x a pixels, each a body of colour cor on magenta
// (transparent) with a darker band that moves with the frame, so walking shows.
static bool GravaFigura(const std::string& caminho, int l, int a, int n, Uint32 cor)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, l * n, a, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!s)
        return false;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 255));
    for (int i = 0; i < n; ++i) {
        SDL_Rect corpo = {Sint16(i * l + 2), 2, Uint16(l - 4), Uint16(a - 2)};
        SDL_FillRect(s, &corpo, cor);
        SDL_Rect faixa = {Sint16(i * l + 2), Sint16(a / 2 + i * 2), Uint16(l - 4), 2};
        SDL_FillRect(s, &faixa, cor / 2 & 0x7F7F7F);
    }
    const bool ok = SDL_SaveBMP(s, caminho.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Registers the two actor types from pictures written into pasta.
static bool RegistraTipos(const std::string& pasta)
{
    const std::string jogador = pasta + "/jogador.bmp", patrulha = pasta + "/patrulha.bmp";
    if (!GravaFigura(jogador, 16, 24, 2, 0x3060E0) || !GravaFigura(patrulha, 24, 16, 2, 0xE03030))
        return false;
    // Animation 0 stands, 1 walks.
    T2D2A_Animacao animJogador[2] = {{1, 1, {0}}, {2, 8, {0, 1}}};
    T2D2A_Animacao animPatrulha[1] = {{2, 12, {0, 1}}};
    return T2D2A_CarregaAtor(JOGADOR, jogador.c_str(), 16, 24, 2, 2, 12, 22, animJogador, false,
                             nullptr, 0, nullptr, 2) &&
           T2D2A_CarregaAtor(PATRULHA, patrulha.c_str(), 24, 16, 2, 2, 20, 14, animPatrulha,
                             false, nullptr, 0, nullptr, 1);
}

// Reads the player's keys: walking speed and direction, and a jump when standing.
static void Controla(T2D2A_Ator* jogador, bool noChao, EstadoCena* e)
{
    T2D2_Botao* t = T2D2_PegaTeclas();
    T2D2_Joystick* j = T2D2_PegaJoystick(0);
    T2D2_Botao* hat = j->direcionais[0];  // all clear while no joystick is open
    const bool esquerda = t[T2D2_ESQUERDA].ativo || hat[T2D2_DIRECIONAL_ESQUERDA].ativo;
    const bool direita = t[T2D2_DIREITA].ativo || hat[T2D2_DIRECIONAL_DIREITA].ativo;
    jogador->velocidade = (esquerda != direita) ? 2.5 : 0;
    if (esquerda != direita)
        jogador->direcao = direita ? 0 : 180;
    const int animacao = jogador->velocidade > 0 ? 1 : 0;
    if (jogador->animacao != animacao)
        T2D2A_MudaAnimacao(jogador, animacao);
    if (noChao && (t[T2D2_CIMA].pressionado || t[T2D2_ESPACO].pressionado ||
                   j->botoes[0].pressionado)) {
        T2D2A_Pula(jogador, 420);
        ++e->pulos;
    }
}

// Runs the scene for quadros frames (negative: until Esc or close) with the library already
// started; false when the map or the actor pictures cannot be set up.
bool ExecutaCena(const std::string& dados, const std::string& temporaria, long quadros,
                 EstadoCena* e)
{
    if (!RegistraTipos(temporaria))
        return false;
    // The tileset's own picture becomes the blocks; marker code c is tile 16 + c, block 17 + c.
    const unsigned mapa = T2D2M_CarregaMapa((dados + "/plataforma.tmx").c_str(), nullptr);
    const int cenario = T2D2M_CamadaPorNome(mapa, "cenario");
    if (mapa == 0 || cenario < 0 ||
        !T2D2M_DefineMarcas(mapa, T2D2M_CamadaPorNome(mapa, "marcas"), 17) ||
        T2D2M_PegaCamadaMarcas(mapa) < 0) {
        T2D2M_RemoveMapa(mapa);
        return false;
    }
    T2D2M_DefineGravidade(mapa, 900, 600);

    // The player starts in the air over a row of crates, the patrol on the ground to its right,
    // heading for the hill.
    std::unique_ptr<T2D2A_Ator> jogador(T2D2A_CriaAtor(JOGADOR, 14 * 32 + 16, 200, 0));
    std::unique_ptr<T2D2A_Ator> patrulha(T2D2A_CriaAtor(PATRULHA, 16 * 32 + 16, 400, 0));
    jogador->estado = patrulha->estado = 3;
    patrulha->velocidade = 1;
    e->xInicial = jogador->x;
    bool noChao = false;
    T2D2_Botao* teclas = T2D2_PegaTeclas();
    for (e->quadros = 0; quadros < 0 || e->quadros < quadros; ++e->quadros) {
        if (teclas[T2D2_ESC].pressionado || teclas[T2D2_ENCERRA].pressionado)
            break;
        Controla(jogador.get(), noChao, e);
        T2D2A_AtualizaAtor(jogador.get(), mapa, LARGURA_TELA, ALTURA_TELA);
        noChao = false;
        for (T2D2A_Evento ev; T2D2A_RecebeEvento(jogador.get(), &ev);)
            if (ev.tipo == T2D2A_EV_BATEU && ev.parametro == T2D2A_BLOQUEIO_BAIXO)
                noChao = e->pousou = true;
        // The patrol turns at walls and after every four seconds.
        T2D2A_AtualizaAtor(patrulha.get(), mapa, LARGURA_TELA, ALTURA_TELA);
        bool vira = e->quadros % 240 == 239;
        for (T2D2A_Evento ev; T2D2A_RecebeEvento(patrulha.get(), &ev);)
            vira |= ev.tipo == T2D2A_EV_BATEU && ev.parametro <= T2D2A_BLOQUEIO_DIREITA;
        if (vira)
            patrulha->direcao = 180 - patrulha->direcao;
        if (T2D2A_ColidiuAtores(jogador.get(), patrulha.get())) {
            ++e->colisoes;
            T2D2A_LimpaEventos(jogador.get());
            T2D2A_LimpaEventos(patrulha.get());
        }
        T2D2A_CentraMapa(jogador.get(), mapa, LARGURA_TELA, ALTURA_TELA);

        T2D2_LimpaTela();
        T2D2M_DesenhaCamada(mapa, unsigned(cenario), 0, 0, LARGURA_TELA, ALTURA_TELA);
        T2D2A_DesenhaAtor(patrulha.get(), mapa, 0, 0);
        T2D2A_DesenhaAtor(jogador.get(), mapa, 0, 0);
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
        e->x = jogador->x;
        e->y = jogador->y;
    }
    T2D2M_RemoveMapa(mapa);
    return true;
}

#ifndef ATOR_PLATAFORMA_SEM_MAIN
// A new folder of the system's temporary folder for the pictures the scene writes, or "".
static std::string PastaTemporaria()
{
    namespace fs = std::filesystem;
    std::error_code erro;
    const fs::path base = fs::temp_directory_path(erro);
    if (erro)
        return "";
    auto semente = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        fs::path p = base / ("ator_plataforma" + std::to_string(semente + tentativa));
        if (fs::create_directory(p, erro))
            return p.string();
    }
    return "";
}

int main(int argc, char** argv)
{
    const std::string dados = argc > 1 ? argv[1] : ZENTRIVO_NIVEIS_DIR;
    const long quadros = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
    const std::string temporaria = PastaTemporaria();
    if (temporaria.empty())
        return 1;
    if (!T2D2_Inicia(LARGURA_TELA, ALTURA_TELA, T2D2_JANELA, T2D2_DESENHO_OPENGL, "Atores"))
        return 1;
    if (SDL_NumJoysticks() > 0)
        T2D2_LigaJoystick(0);
    T2D2M_Inicia();
    T2D2A_Inicia();
    EstadoCena e;
    const bool ok = ExecutaCena(dados, temporaria, quadros, &e);
    T2D2A_Encerra();
    T2D2M_Encerra();
    T2D2_Encerra();
    std::error_code erro;
    std::filesystem::remove_all(temporaria, erro);
    if (!ok) {
        std::printf("Could not set up the scene from %s\n", dados.c_str());
        return 1;
    }
    std::printf("\n%ld frames, player from x %.0f to %.0f, y %.0f, landed %d, %d collisions\n",
                e.quadros, e.xInicial, e.x, e.y, int(e.pousou), e.colisoes);
    return 0;
}
#endif
