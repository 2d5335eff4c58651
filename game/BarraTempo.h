// BarraTempo: the time bar. A bar picture slides down behind a fixed frame picture, one step
// every so many updates; once it has gone far enough the time is up. Owns nothing.
#ifndef ZENTRIVO_BARRATEMPO_H
#define ZENTRIVO_BARRATEMPO_H

#include "math/Vector2D.h"

extern int alturaBarra; // the bar's height in pixels, from which the step timing is derived
extern int offset;      // how far above the given position both pictures are placed

class BarraTempo {
public:
    // Time allowed in frames (a value below 1 is taken as 1), position (both pictures are
    // placed offset pixels above it), frame picture's and bar picture's sprite sets.
    BarraTempo(int _nTempoEmQuadros, math::Vector2D _posicao, unsigned _sprSB, unsigned _sprB);

    // One update: every nTempoEntreQuadros updates the bar steps down.
    void Atualiza();
    // Draws the bar, then the frame over it.
    void Desenha();
    // 1 once the bar has reached y 721 (the time is up), else 0.
    int Acabou();
    // Puts the bar back to the top and starts the step period afresh.
    void Reset();

private:
    unsigned sprContainer;
    unsigned sprBarra;
    int nTempoEmQuadros;
    int nTempoEntreQuadros;
    int nFrames;
    math::Vector2D posicaoC;
    math::Vector2D posicaoB;
};

#endif
