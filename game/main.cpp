// main: the game's entry. Starts the library and its audio part, loads the asset table, runs
// the language menu, creates the screen and play objects, starts the music and runs the main
// loop of menus, slides and attempts until a quit path shuts everything down.
// Depends on every game unit and on the library; owns the objects it creates (kept for the
// whole run, released at shutdown). The game's own log lines are the two of the start.
#include "main.h"

#include "BarraTempo.h"
#include "Coracao.h"
#include "Direcional.h"
#include "MenorResistencia.h"
#include "Menu.h"
#include "Nano.h"
#include "Partida.h"
#include "Transicao.h"
#include "consts.h"
#include "t2d2/torvex2d2.h"
#include "ta2/torvexaudio2.h"

#include <cstdio>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using math::Vector2D;

namespace {

const char* const msgIniciou = "Iniciou a Torvex2D 2 com sucesso\n";
const char* const msgFalhou = "Falhou ao iniciar a Torvex2D 2. Encerrando o programa.\n";

// Every asset path starts with this folder, relative to the working directory. The macOS build
// opens bare names: its platform entry has already entered the bundle's resource folder.
#ifdef T2D2_MACOS_BUILD
const char* const pastaRecursos = "";
#else
const char* const pastaRecursos = "./rsrc/";
#endif

// The drawing back-end. In the browser the software surface: it holds 60 frames a second there
// without a GPU, where the OpenGL emulation draws fewer; the page's address may ask for the
// emulation (?gl), to measure it.
#ifdef __EMSCRIPTEN__
int DesenhoTela()
{
    return EM_ASM_INT({ return new URLSearchParams(location.search).has('gl') ? 1 : 0; })
               ? T2D2_DESENHO_OPENGL
               : T2D2_DESENHO_PADRAO;
}
#else
int DesenhoTela()
{
    return T2D2_DESENHO_OPENGL;
}
#endif

// Whether the language menu shows before the common assets are loaded, loading them between its
// frames. So in the page, where a player would otherwise wait for every picture of every level
// to be decoded; natively the menu comes after them all.
#ifdef __EMSCRIPTEN__
constexpr bool carregaNoMenu = true;
#else
constexpr bool carregaNoMenu = false;
#endif

// Everything the entry holds for the whole run.
struct Jogo {
    T2D2_Botao* teclas = nullptr;
    ListaInimigos inimigos;

    unsigned sprLoading = 0, sprIdiomas = 0, sprPreto = 0, spIn = 0, spL = 0, spriteNanoC = 0;
    unsigned morreu = 0;
    unsigned colisao[nSegmentos] = {}, cenario[nSegmentos] = {}, parallax[2] = {};
    unsigned sprNano = 0, musica = 0, sprCore = 0, efBeat = 0, sprBx = 0, sprCm = 0;
    unsigned sprSB = 0, sprB = 0;
    unsigned sprMenu = 0, sprTuto = 0, sprEl = 0, sprCred = 0, sprMorte = 0, sprGanhou = 0;
    unsigned sprAb4 = 0, sprEspaco = 0;

    std::unique_ptr<Transicao> transicao4, tMorreu, tutorial, creditos, elementos;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<Coracao> coracao;
    std::unique_ptr<BarraTempo> barraTempo;
    std::unique_ptr<Direcional> up, down;
    std::unique_ptr<MenorResistencia> menorResistencia;
    std::unique_ptr<Nano> nano;
    Partida partida = {};
};

// When an asset is loaded: the loading picture alone first, then the language menu's picture and
// the rest while it shows, and the pictures of one language once it is chosen.
enum Fase { CARREGANDO, IDIOMAS, COMUM, IDIOMA };
enum Tipo { SPRITE, EFEITO, MUSICA };

struct Ativo {
    Fase fase;
    Tipo tipo;
    const char* arquivo;    // the Portuguese file for the language's pictures
    const char* arquivoEn;  // the English file, or null
    int largura, altura;    // sprite size; 0 x 0 makes the picture one sprite
    unsigned& (*handle)(Jogo&);
};

#define HANDLE(campo) [](Jogo& j) -> unsigned& { return j.campo; }

// Every asset of the game, in load order.
const Ativo ativos[] = {
    {CARREGANDO, SPRITE, "loading.jpg", nullptr, 0, 0, HANDLE(sprLoading)},
    {IDIOMAS, SPRITE, "menu_idiomas.jpg", nullptr, 0, 0, HANDLE(sprIdiomas)},
    {COMUM, SPRITE, "preto.png", nullptr, 0, 0, HANDLE(sprPreto)},
    {COMUM, SPRITE, "gordura.png", nullptr, 70, 60, HANDLE(spIn)},
    {COMUM, SPRITE, "sprite_2.png", nullptr, 80, 80, HANDLE(spL)},
    {COMUM, SPRITE, "nano_c.png", nullptr, 0, 0, HANDLE(spriteNanoC)},
    {COMUM, EFEITO, "morreu.ogg", nullptr, 0, 0, HANDLE(morreu)},
    {COMUM, SPRITE, "Colision_Mapa_01.png", nullptr, 0, 0, HANDLE(colisao[0])},
    {COMUM, SPRITE, "Colision_Mapa_02.png", nullptr, 0, 0, HANDLE(colisao[1])},
    {COMUM, SPRITE, "Colision_Mapa_03.png", nullptr, 0, 0, HANDLE(colisao[2])},
    {COMUM, SPRITE, "Colision_Mapa_04.png", nullptr, 0, 0, HANDLE(colisao[3])},
    {COMUM, SPRITE, "Colision_Mapa_05.png", nullptr, 0, 0, HANDLE(colisao[4])},
    {COMUM, SPRITE, "Colision_Mapa_06.png", nullptr, 0, 0, HANDLE(colisao[5])},
    {COMUM, SPRITE, "Colision_Mapa_07.png", nullptr, 0, 0, HANDLE(colisao[6])},
    {COMUM, SPRITE, "Colision_Mapa_08.png", nullptr, 0, 0, HANDLE(colisao[7])},
    {COMUM, SPRITE, "Colision_Mapa_09.png", nullptr, 0, 0, HANDLE(colisao[8])},
    {COMUM, SPRITE, "Colision_Mapa_10.png", nullptr, 0, 0, HANDLE(colisao[9])},
    {COMUM, SPRITE, "Mapa_01.png", nullptr, 0, 0, HANDLE(cenario[0])},
    {COMUM, SPRITE, "Mapa_02.png", nullptr, 0, 0, HANDLE(cenario[1])},
    {COMUM, SPRITE, "Mapa_03.png", nullptr, 0, 0, HANDLE(cenario[2])},
    {COMUM, SPRITE, "Mapa_04.png", nullptr, 0, 0, HANDLE(cenario[3])},
    {COMUM, SPRITE, "Mapa_05.png", nullptr, 0, 0, HANDLE(cenario[4])},
    {COMUM, SPRITE, "Mapa_06.png", nullptr, 0, 0, HANDLE(cenario[5])},
    {COMUM, SPRITE, "Mapa_07.png", nullptr, 0, 0, HANDLE(cenario[6])},
    {COMUM, SPRITE, "Mapa_08.png", nullptr, 0, 0, HANDLE(cenario[7])},
    {COMUM, SPRITE, "Mapa_09.png", nullptr, 0, 0, HANDLE(cenario[8])},
    {COMUM, SPRITE, "Mapa_10.png", nullptr, 0, 0, HANDLE(cenario[9])},
    {COMUM, SPRITE, "Fundo_01_oti.jpg", nullptr, 0, 0, HANDLE(parallax[0])},
    {COMUM, SPRITE, "Fundo_02_oti.jpg", nullptr, 0, 0, HANDLE(parallax[1])},
    {COMUM, SPRITE, "nano.png", nullptr, 160, 160, HANDLE(sprNano)},
    {COMUM, MUSICA, "bgmusic.ogg", nullptr, 0, 0, HANDLE(musica)},
    {COMUM, SPRITE, "core.png", nullptr, 100, 100, HANDLE(sprCore)},
    {COMUM, EFEITO, "batida.wav", nullptr, 0, 0, HANDLE(efBeat)},
    {COMUM, SPRITE, "seta_baixo.png", nullptr, 105, 65, HANDLE(sprBx)},
    {COMUM, SPRITE, "seta_cima.png", nullptr, 105, 65, HANDLE(sprCm)},
    {COMUM, SPRITE, "sobre_barra.png", nullptr, 0, 0, HANDLE(sprSB)},
    {COMUM, SPRITE, "barra2.png", nullptr, 0, 0, HANDLE(sprB)},
    {IDIOMA, SPRITE, "menup.jpg", "menue.jpg", 0, 0, HANDLE(sprMenu)},
    {IDIOMA, SPRITE, "manual2p.jpg", "manual2e.jpg", 0, 0, HANDLE(sprTuto)},
    {IDIOMA, SPRITE, "manual3p.jpg", "manual3e.jpg", 0, 0, HANDLE(sprEl)},
    {IDIOMA, SPRITE, "creditosp.jpg", "creditose.jpg", 0, 0, HANDLE(sprCred)},
    {IDIOMA, SPRITE, "perdeup.jpg", "perdeue.jpg", 0, 0, HANDLE(sprMorte)},
    {IDIOMA, SPRITE, "ganhoup.jpg", "ganhoue.jpg", 0, 0, HANDLE(sprGanhou)},
    {IDIOMA, SPRITE, "abertura4p.jpg", "abertura4e.jpg", 0, 0, HANDLE(sprAb4)},
    {IDIOMA, SPRITE, "espaco2p.png", "espaco2e.png", 105, 65, HANDLE(sprEspaco)},
};

#undef HANDLE

// The path of an asset; lingua picks the language's file.
std::string Caminho(const Ativo& a, int lingua)
{
    std::string caminho = pastaRecursos;
    caminho += lingua == 1 && a.arquivoEn ? a.arquivoEn : a.arquivo;
    return caminho;
}

// Names the pictures of one phase to the library, which decodes them ahead, in table order,
// on a second thread while this one loads and draws.
void Antecipa(Fase fase, int lingua)
{
    for (const Ativo& a : ativos)
        if (a.fase == fase && a.tipo == SPRITE)
            T2D2_AntecipaSpriteSet(Caminho(a, lingua).c_str());
}

// The assets of one phase still to load, in table order.
struct Pendentes {
    Fase fase;
    int lingua;
    size_t proximo;
};

// The next asset still to load, or null.
const Ativo* Proximo(Pendentes& p)
{
    const size_t n = sizeof ativos / sizeof ativos[0];
    while (p.proximo < n && ativos[p.proximo].fase != p.fase)
        ++p.proximo;
    return p.proximo < n ? &ativos[p.proximo] : nullptr;
}

// Loads the next asset still to load; false when none is left.
bool CarregaProximo(Jogo& j, Pendentes& p)
{
    if (!Proximo(p))
        return false;
    const Ativo& a = ativos[p.proximo++];
    std::string caminho = Caminho(a, p.lingua);
    unsigned& h = a.handle(j);
    switch (a.tipo) {
    case SPRITE: h = T2D2_CarregaSpriteSet(caminho.c_str(), a.largura, a.altura); break;
    case EFEITO: h = TA2_CarregaEfeito(caminho.c_str()); break;
    case MUSICA: h = TA2_CarregaMusica(caminho.c_str()); break;
    }
    return true;
}

void CarregaRestantes(Jogo& j, Pendentes& p)
{
    while (CarregaProximo(j, p)) {
    }
}

// Loads the assets of one phase in table order; lingua picks the language's files.
void Carrega(Jogo& j, Fase fase, int lingua)
{
    Antecipa(fase, lingua);
    Pendentes p = {fase, lingua, 0};
    CarregaRestantes(j, p);
}

// Starts the library full screen (OpenGL natively), then the audio part; false when the library
// could not start (the failure line is then the last one printed).
bool IniciaTorvex()
{
    if (!T2D2_Inicia(largura, altura, T2D2_TELA_CHEIA, DesenhoTela(), "Zentrivo")) {
        fputs(msgFalhou, stdout);
        fflush(stdout);
        return false;
    }
    fputs(msgIniciou, stdout);
    TA2_Inicia();
    return true;
}

// The shutdown of both quit paths: audio part, then the library; then the objects go.
int Encerra(Jogo& j)
{
    TA2_Encerra();
    T2D2_Encerra();
    LiberaPartida(j.partida);
    j.inimigos.clear();
    fflush(stdout);
    return 0;
}

// The loading picture, presented in two frames; nothing is presented again until the
// language menu, so it stays on screen while the rest loads.
void MostraCarregando(Jogo& j)
{
    for (int i = 0; i < 2; ++i) {
        T2D2_DesenhaSprite(j.sprLoading, 0, 0, 0);
        T2D2_Sincroniza(60);
    }
}

// The language menu: P loads the Portuguese pictures, E the English ones, ESC asks to quit
// (false). Examined in that order, on the frame a key goes down. What is still pending of the
// common assets loads while the menu shows, one asset a frame once its file is at hand (so the
// menu keeps answering), and wholly before a language's.
bool MenuIdiomas(Jogo& j, Pendentes& comuns)
{
    int nada_pressionado = 1;
    int fim = 0;
    while (nada_pressionado) {
        T2D2_LimpaTela();
        T2D2_DesenhaSprite(j.sprIdiomas, 0, 0, 0);
        if (j.teclas[T2D2_P].pressionado) {
            CarregaRestantes(j, comuns);
            Carrega(j, IDIOMA, 0);
            nada_pressionado = 0;
            idioma = 0;
        } else if (j.teclas[T2D2_E].pressionado) {
            CarregaRestantes(j, comuns);
            Carrega(j, IDIOMA, 1);
            nada_pressionado = 0;
            idioma = 1;
        } else if (j.teclas[T2D2_ESC].pressionado) {
            nada_pressionado = 0;
            fim = 1;
        }
        T2D2_Sincroniza(60);
        const Ativo* a = nada_pressionado ? Proximo(comuns) : nullptr;
        if (a && T2D2_ArquivoPronto(Caminho(*a, comuns.lingua).c_str()))
            CarregaProximo(j, comuns);
    }
    return !fim;
}

// The screen and play objects, in their order of creation, and the first enemy layout.
void CriaObjetos(Jogo& j)
{
    j.transicao4.reset(new Transicao(j.sprAb4, j.sprPreto, 360, 30));
    j.menu.reset(new Menu(j.sprMenu, j.sprPreto, 0, 60, idioma));
    j.coracao.reset(new Coracao(9, 260, 260, 20, Vector2D(10, 10), Vector2D(914, 10), j.sprCore,
                                j.efBeat));
    j.barraTempo.reset(new BarraTempo(20000, Vector2D(0, 45), j.sprSB, j.sprB));
    j.up.reset(new Direcional(j.sprBx, Vector2D(459, 693)));
    j.down.reset(new Direcional(j.sprCm, Vector2D(459, 10)));
    j.menorResistencia.reset(new MenorResistencia(Vector2D(909, 352), j.sprEspaco));
    j.nano.reset(new Nano(Vector2D(512, 384), 6, 10, j.spriteNanoC, j.sprNano));
    j.tMorreu.reset(new Transicao(j.sprMorte, j.sprPreto, 301, 60));
    Reset(j.inimigos, j.spL, j.spIn);
    j.tutorial.reset(new Transicao(j.sprTuto, j.sprPreto, 301, 30));
    j.creditos.reset(new Transicao(j.sprCred, j.sprPreto, 301, 30));
    j.elementos.reset(new Transicao(j.sprEl, j.sprPreto, 301, 30));

    Partida& p = j.partida;
    p.inimigos = &j.inimigos;
    p.nano = j.nano.get();
    p.coracao = j.coracao.get();
    p.barraTempo = j.barraTempo.get();
    p.up = j.up.get();
    p.down = j.down.get();
    p.menorResistencia = j.menorResistencia.get();
    p.spL = j.spL;
    p.spIn = j.spIn;
    p.spriteNanoC = j.spriteNanoC;
    for (int i = 0; i < nSegmentos; ++i) {
        p.colisao[i] = j.colisao[i];
        p.cenario[i] = j.cenario[i];
    }
    p.parallax[0] = j.parallax[0];
    p.parallax[1] = j.parallax[1];
    p.tMorreu = j.tMorreu.get();
    p.ganhou = nullptr;
    p.sprMorte = j.sprMorte;
    p.sprGanhou = j.sprGanhou;
    p.sprPreto = j.sprPreto;
    p.morreu = j.morreu;
}

// Main menu results.
enum { SAIR = 0, JOGAR = 1, MANUAL = 2, CREDITOS = 3 };

// The main loop: fresh enemies and a full bar, the main menu with its pages, then an attempt;
// over and over until the menu's quit choice, which shuts down.
int LacoPrincipal(Jogo& j)
{
    int jogo = 1;
    for (;;) {
        Reset(j.inimigos, j.spL, j.spIn);
        j.barraTempo->Reset();
        int lMenu = 1;
        while (lMenu) {
            switch (j.menu->Toca()) {
            case JOGAR:
                j.transicao4->Toca();
                lMenu = 0;
                break;
            case MANUAL:
                j.elementos->Toca();
                j.tutorial->Toca();
                break;
            case CREDITOS: j.creditos->Toca(); break;
            case SAIR: return Encerra(j);
            }
        }
        JogaPartida(j.partida, j.teclas, jogo);
        if (!jogo)
            jogo = 1;
    }
}

}  // namespace

int SDL_main(int, char**)
{
    // Decoding starts while the library starts, and goes on while the loading picture shows.
    Antecipa(CARREGANDO, idioma);
    Antecipa(IDIOMAS, idioma);
    Antecipa(COMUM, idioma);
    if (!IniciaTorvex())
        return 1;
    Jogo j;
    j.teclas = T2D2_PegaTeclas();
    Carrega(j, CARREGANDO, idioma);
    MostraCarregando(j);
    Carrega(j, IDIOMAS, idioma);
    Pendentes comuns = {COMUM, idioma, 0};
    if (!carregaNoMenu)
        CarregaRestantes(j, comuns);
    if (!MenuIdiomas(j, comuns))
        return Encerra(j);
    CriaObjetos(j);
    TA2_AjustaVolume(10, 100);
    TA2_TocaMusica(j.musica, -1);
    return LacoPrincipal(j);
}
