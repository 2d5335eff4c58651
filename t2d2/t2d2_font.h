/*
 * Torvex2D 2 -- bitmap fonts.
 *
 * A font picture holds 256 square glyph cells in a 16 x 16 matrix (character code c in column
 * c % 16, row c / 16). Glyphs are measured once when loaded, so text is drawn proportionally.
 */
#ifndef T2D2_FONT_H
#define T2D2_FONT_H

#include "t2d2_sprite.h"

/* Number of entries of the font table. */
enum { T2D2_MAX_FONTES = 64 };

/* Text alignments for T2D2_DesenhaTexto. */
enum { T2D2_CENTRALIZADO = 0, T2D2_DIREITA_ALINHADO = 1, T2D2_ESQUERDA_ALINHADO = 2 };

/* One entry of the font table; free when idSpriteSet is 0. */
struct T2D2_Fonte {
    int usuarios;
    char apelido[T2D2_TAMANHO_APELIDO];
    int tamanhoFonte;          /* glyph cell side, also the text height */
    unsigned idSpriteSet;      /* sprite set holding the picture */
    int deslocamentos[256];    /* blank columns at the left of each glyph */
    int larguras[256];         /* pen advance after each glyph */
};

/* Loads a font picture with cells of dimensao pixels, or shares a loaded one; 0 on failure. */
unsigned T2D2_CarregaFonte(const char* arquivo, int dimensao);
/* Drops one user of a font; the last one releases its sprite set. */
void T2D2_RemoveFonte(unsigned id);
/* The handle of the font loaded from apelido, or 0. */
unsigned T2D2_ProcuraFonte(const char* apelido);
/* Draws texto with its top at y: alinhamento 0 centres on x, 1 ends at x, others start at x. */
bool T2D2_DesenhaTexto(unsigned identificador, int x, int y, const char* texto,
                       unsigned alinhamento);
/* The width texto occupies and the font's height; either pointer may be null. */
bool T2D2_DimensoesTexto(unsigned idFonte, const char* texto, int* largura, int* altura);
#ifdef T2D2_MACOS_BUILD
/* The font's height alone. */
bool T2D2_AlturaFonte(unsigned idFonte, int* altura);
#endif

#endif
