// Partida: one frame of an attempt and the four ways an attempt ends.
// Depends on the play objects (Nano, Coracao, BarraTempo, the icons, the enemy list), the shared
// globals of consts.h (vecPosicao moves here) and the library's drawing and collision. Owns
// nothing but the victory slide, made at the first victory and kept until shutdown.
//
// The frame logic takes its three controls as plain flags and can skip drawing, so the level
// checker plays the level with exactly the game's rules, on copies of the play objects.
#ifndef ZENTRIVO_PARTIDA_H
#define ZENTRIVO_PARTIDA_H

#include "consts.h"
#include "t2d2/torvex2d2.h"

class Nano;
class Coracao;
class BarraTempo;
class Direcional;
class MenorResistencia;
class Transicao;

// Number of map segments, each segmentoLargura pixels wide.
const int nSegmentos = 10;
const int segmentoLargura = 2048;
// vecPosicao.x below this wins the attempt.
const float limiteVitoria = -19200.0f;
// Where the robot's collision shape is tested, in screen pixels.
const int nanoColisaoX = 482;
const int nanoColisaoY = 355;

// The player's three controls as held in a frame.
struct Comandos {
    bool primeiroGrupo;  // map scrolls up, robot goes down the vessel
    bool segundoGrupo;   // map scrolls down, robot goes up
    bool espaco;         // no forward scroll
};

// How a frame left the attempt.
enum Desfecho {
    SEGUE = 0,          // no ending: present the frame and go on
    MORTE_INIMIGO = 1,  // the robot touched a particle (nothing of the frame was drawn)
    MORTE_PAREDE = 2,   // the robot touched a vessel wall
    VITORIA = 3,        // the map scrolled past its end
    TEMPO_ESGOTADO = 4  // the time bar ran out
};

// What an attempt works on. The play objects and handles are the game's; the checker points
// them at copies of its own.
struct Partida {
    ListaInimigos* inimigos;
    Nano* nano;
    Coracao* coracao;
    BarraTempo* barraTempo;
    Direcional* up;
    Direcional* down;
    MenorResistencia* menorResistencia;
    unsigned spL;          // still particles' sheet, also every particle's wall-test shape
    unsigned spIn;         // moving particles' sheet
    unsigned spriteNanoC;  // the robot's collision shape
    unsigned colisao[nSegmentos];
    unsigned cenario[nSegmentos];
    unsigned parallax[2];
    // Endings only (the checker leaves them empty).
    Transicao* tMorreu;
    Transicao* ganhou;  // made at the first victory
    unsigned sprMorte;
    unsigned sprGanhou;
    unsigned sprPreto;
    unsigned morreu;    // death sound
};

// The controls held in the key table: any key of each vertical group, and space.
Comandos LeComandos(const T2D2_Botao* teclas);

// The segment whose collision picture lies under screen x, or -1 past either end of the map
// (a missing segment has no walls).
int SegmentoEm(float x);

// One gameplay frame, every step before the final T2D2_Sincroniza: input, updates, scroll,
// particles and their bounces, the robot's contact tests, the win and time tests. With desenha
// false nothing is cleared or drawn, and the results are the same. Stops at the first ending.
Desfecho QuadroPartida(Partida& p, Comandos c, bool desenha);

// The endings: sound, slide and the resets each one does, as the attempt loop runs them.
void FimPorInimigo(Partida& p);
void FimPorParede(Partida& p);
void FimPorVitoria(Partida& p);
void FimPorTempo(Partida& p);

// The attempt loop: frames until an ending (then jogo = 0) or until ESC or the window's close
// request goes down, which leave jogo at 1.
void JogaPartida(Partida& p, T2D2_Botao* teclas, int& jogo);

// Deletes the victory slide, if one was made.
void LiberaPartida(Partida& p);

#endif
