// Transicao: a full-screen slide that fades in from black, holds and fades out to black, in a
// blocking frame loop of its own. Owns nothing.
#ifndef ZENTRIVO_TRANSICAO_H
#define ZENTRIVO_TRANSICAO_H

class Transicao {
public:
    // Slide picture, black picture for the fades, hold length in frames (above 300: until a
    // new press of the space key) and length of each fade in frames.
    Transicao(unsigned _sprTela, unsigned _sprPreto, int _nQuadrosExibicao, int _nQuadrosES);

    // Plays the slide once: fade-in, hold, fade-out.
    void Toca();

private:
    unsigned sprTela;
    unsigned sprPreto;
    int x[4];
    int y[4];
    int nQuadrosExibicao;
    int nFrames;
    int nQuadrosES;
};

#endif
