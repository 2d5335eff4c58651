/*
 * Torvex Audio 2 -- internals: the global state and the pan arithmetic. Not installed.
 */
#ifndef TORVEXAUDIO2_INTERNAL_H
#define TORVEXAUDIO2_INTERNAL_H

#include "torvexaudio2.h"

extern bool TA2_inicializado;   /* mixer open */
extern unsigned volMusica;      /* percent */
extern unsigned volEfeitos;     /* percent */
extern int lTela;               /* screen width read at start; -1 when there was no screen */
extern TA2_Efeito efeitos[TA2_MAX_EFEITOS];
extern TA2_Musica musicas[TA2_MAX_MUSICAS];

/* Empties both tables without freeing anything and sets both volumes to 100. */
void TA2_Reset();

/* The 8-bit left and right levels handed to Mix_SetPanning for a pan position (clamped to
 * -100 ... 100 first). */
void ta2_Panoramica(int posicao, Uint8* esquerda, Uint8* direita);
/* The pan position of a screen x coordinate for a screen largura pixels wide. */
int ta2_PosicaoTela(int x, int largura);

#endif
