/*
 * Torvex Audio 2 -- sound effects and music for Torvex2D 2 games, over SDL_mixer.
 *
 * Lives in ta2/; the browser's part in platform/web/.
 *
 * Start it after the graphics library (it reads the screen width from the video surface).
 * Loaded files live in two fixed tables, shared by name with a user count; handles are the
 * entry's position plus one, 0 meaning none or failure. Volumes are percentages (0 ... 100).
 * Pan positions run from -100 (left speaker only) through 0 (centre) to 100 (right only).
 * Messages go to standard output as Latin-1 text.
 */
#ifndef TORVEXAUDIO2_H
#define TORVEXAUDIO2_H

#include <SDL/SDL_mixer.h>

enum {
    TA2_MAX_EFEITOS = 512,  /* entries of the effect table */
    TA2_MAX_MUSICAS = 8,    /* entries of the music table */
    TA2_MAX_APELIDO = 2048  /* bytes of an entry's name, NUL included */
};

/* One entry of the effect table; efeito null means the entry is free. */
typedef struct TA2_Efeito {
    int usuarios;                    /* loads sharing the entry */
    char apelido[TA2_MAX_APELIDO];   /* the path it was loaded under, the search key */
    Sint32 tempo;                    /* kept at 0 */
    Mix_Chunk* efeito;               /* the samples; null when the entry is free */
} TA2_Efeito;

/* One entry of the music table; musica null means the entry is free. */
typedef struct TA2_Musica {
    int usuarios;                    /* loads sharing the entry */
    char apelido[TA2_MAX_APELIDO];   /* the path it was loaded under, the search key */
    Sint32 tempo;                    /* kept at 0 */
    Mix_Music* musica;               /* the stream; null when the entry is free */
} TA2_Musica;

/* ---- Start and stop ---------------------------------------------------------------------- */

/* Opens SDL audio and the mixer (44100 Hz, signed 16-bit, stereo, 2048-frame buffer), empties
 * the tables, sets both volumes to 100 %. True when started; a second call changes nothing.
 * False when SDL's audio or the mixer refuses, printing
 * "Não conseguiu iniciar a Torvex Audio 2 (subseistema SDL). Erro do sistema: <reason>"
 * or the same line naming the audio format. */
bool TA2_Inicia();
/* Stops all sound, frees every loaded effect and music piece and closes the mixer. */
void TA2_Encerra();
/* Per-frame hook; does nothing. */
void TA2_Sincroniza();
/* Sets the music and effect volumes in percent (above 100 counts as 100); false when stopped. */
bool TA2_AjustaVolume(unsigned musica, unsigned efeitos);

/* ---- Sound effects ----------------------------------------------------------------------- */

/* Loads a WAV or OGG sample, or adds a user to the one loaded under the same name. The handle
 * (printing "Carregou o efeito <file>."), or 0 on failure ("Erro ao carregar o arquivo <file>.").
 * The library owns the samples; give each load back with TA2_RemoveEfeito. */
unsigned TA2_CarregaEfeito(const char* arquivo);
/* Drops one user of an effect; the last one frees it. Bad handles are ignored. */
void TA2_RemoveEfeito(unsigned id);
/* The handle of the effect loaded under exactly this name, or 0. */
unsigned TA2_ProcuraEfeito(const char* apelido);
/* Plays an effect once at pan position posicao (clamped to -100 ... 100). Returns the mixer
 * channel, -1 when no channel was free, 0 for a bad or empty handle. */
int TA2_TocaEfeito(unsigned id, int posicao);
/* As TA2_TocaEfeito, panned by a screen x coordinate: 0 is the left edge, the screen width the
 * right edge. */
int TA2_TocaEfeitoTela(unsigned id, int posicao);
/* Pauses every mixer channel. */
void TA2_PausaEfeitos();
/* Resumes every mixer channel. */
void TA2_ContinuaEfeitos();

#ifdef T2D2_MACOS_BUILD
/* As TA2_TocaEfeito, repeated: plays vezes + 1 times, or until stopped when vezes is -1. */
int TA2_TocaEfeitoVezes(unsigned id, int posicao, int vezes);
/* Fades out the channel a play function returned over tempo ms (0 or less: stops it now). */
void TA2_FadeEfeito(int canal, int tempo);
#endif

/* ---- Music ------------------------------------------------------------------------------- */

/* Loads a music piece (OGG or PCM WAV), or adds a user to the one loaded under the same name.
 * The handle (printing "Carregou a música <file>."), or 0 on failure (printing
 * "Erro ao carregar o arquivo <file>."). Give each load back with TA2_RemoveMusica. */
unsigned TA2_CarregaMusica(const char* arquivo);
/* Drops one user of a music piece; the last one frees it. Bad handles are ignored. */
void TA2_RemoveMusica(unsigned id);
/* The handle of the music loaded under exactly this name, or 0. */
unsigned TA2_ProcuraMusica(const char* apelido);
/* Starts a piece on the music stream, replacing the one playing; vezes -1 (or less) repeats it
 * until stopped. False for a bad handle or when the mixer refuses. */
bool TA2_TocaMusica(unsigned id, int vezes);
/* Pauses the music stream. */
void TA2_PausaMusica();
/* Resumes the music stream. */
void TA2_ContinuaMusica();
/* Fades the music out over tempo ms and stops it. */
void TA2_FadeMusica(unsigned tempo);

#endif
