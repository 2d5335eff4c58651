/*
 * Torvex2D 2 -- bitmap fonts.
 *
 * Lives in t2d2/fonts/.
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
    int usuarios;                        /* loads sharing the entry */
    char apelido[T2D2_TAMANHO_APELIDO];  /* the file path it was loaded under */
    int tamanhoFonte;          /* glyph cell side, also the text height */
    unsigned idSpriteSet;      /* sprite set holding the picture */
    int deslocamentos[256];    /* blank columns at the left of each glyph */
    int larguras[256];         /* pen advance after each glyph */
};

/* Loads a font picture (16 x 16 cells of dimensao x dimensao pixels), or adds a user to the one
 * loaded under the same name. The handle, or 0 on failure, printing
 * "Não conseguir abrir a fonte do arquivo <name>.". Give each load back with T2D2_RemoveFonte. */
unsigned T2D2_CarregaFonte(const char* arquivo, int dimensao);
/* Drops one user of a font; the last one releases its sprite set. */
void T2D2_RemoveFonte(unsigned id);
/* The handle of the font loaded from apelido, or 0. */
unsigned T2D2_ProcuraFonte(const char* apelido);
/* Draws texto (one byte per glyph, Latin-1) with its top at y: alinhamento 0
 * (T2D2_CENTRALIZADO) centres it on x, 1 ends it at x, others start it at x. False for a bad
 * handle or a null text. */
bool T2D2_DesenhaTexto(unsigned identificador, int x, int y, const char* texto,
                       unsigned alinhamento);
/* The width texto occupies and the font's height; either pointer may be null. */
bool T2D2_DimensoesTexto(unsigned idFonte, const char* texto, int* largura, int* altura);
#ifdef T2D2_MACOS_BUILD
/* The font's height alone. */
bool T2D2_AlturaFonte(unsigned idFonte, int* altura);
#endif

#endif
