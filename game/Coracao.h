// Coracao: the beating heart of the play field. Its animation cycle is the beat: on the update
// that wraps the cycle it plays the beat sound and returns its push. Owns nothing.
#ifndef ZENTRIVO_CORACAO_H
#define ZENTRIVO_CORACAO_H

#include "math/Vector2D.h"

class Coracao {
public:
    // Pictures per beat, the D, S and Q intervals (only Q, updates per picture, has an
    // effect), the push of a beat, top-left corner, sprite set and beat sound.
    Coracao(int _nQuadros, int _nIntervaloEntreBatidasD, int _nIntervaloEntreBatidasS,
            int _nIntervaloEntreBatidasQ, math::Vector2D _resistenciaBatimento,
            math::Vector2D _posicao, unsigned _spr, unsigned _snd);

    // One update: the push on the update of a beat (the sound starts then), else (0, 0).
    math::Vector2D Atualiza();
    // Draws the current picture at the position truncated toward zero.
    void Desenha();
    // Plays the beat sound, centred.
    void BateCoracao();

private:
    int nQuadros;
    int nQuadroAtual;
    int nIntervaloEntreBatidasQ;
    int nFramesQ;
    int nIntervaloEntreBatidasS;
    int nFramesS;
    int nFramesD;
    int nIntervaloEntreBatidasD;
    unsigned sndBatida;
    unsigned sprCoracao;
    math::Vector2D resistenciaBatimento;
    math::Vector2D posicao;
};

#endif
