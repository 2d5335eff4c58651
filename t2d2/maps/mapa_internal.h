/*
 * Torvex2D 2 -- internals shared by the tile-map units (newer library only). Not installed.
 *
 * The map table and module flags (mapa.cpp), the one place that checks a handle, and the file
 * reader (mapa_leitura.cpp) that the loader and the fuzzing target share.
 */
#ifndef T2D2_MAPA_INTERNAL_H
#define T2D2_MAPA_INTERNAL_H

#include "t2d2/torvex2d2.h"

#include <cstddef>

extern bool T2D2M_inicializado;
extern bool T2D2M_encerrando;
extern T2D2M_Mapa mapas[T2D2M_MAX_MAPAS];

/* The entry of a handle, or null for 0 or past the table; with carregado also null for a free
 * entry. */
T2D2M_Mapa* t2d2m_Entrada(unsigned id, bool carregado);
/* The cells of a layer of a loaded map, or null for a layer above 7 or one the file lacks. */
Sint16* t2d2m_Camada(T2D2M_Mapa* m, unsigned camada);
/* The block a cell value shows now: n for n > 0, the current frame of animation k for -k, 0
 * for nothing (also for animations and frames outside the tables). */
int t2d2m_BlocoDaCelula(const T2D2M_Mapa* m, int valor);

/* The block of pixel p with blocks of side lado: division rounding down, so that the pixels left
 * of or above the map fall in the cells -1, -2, ... outside it rather than in cell 0. */
inline long long t2d2m_BlocoDoPixel(long long p, long long lado)
{
    long long q = p / lado;
    return q * lado > p ? q - 1 : q;
}
/* The cell value of a marker code: codigoBase + codigo as the 16 bits a cell holds, so that
 * writing a marker and every search or collision test compare the same value. */
inline Sint16 t2d2m_ValorMarca(const T2D2M_Mapa* m, int codigo)
{
    return Sint16(Uint16(unsigned(m->codigoBase) + unsigned(codigo)));
}
/* The marker code a cell value stands for, taken modulo 2^16 like the value itself. */
inline int t2d2m_CodigoDaCelula(const T2D2M_Mapa* m, Sint16 valor)
{
    return Sint16(Uint16(unsigned(Uint16(valor)) - unsigned(m->codigoBase)));
}
/* A map's own block graphics, as its "BGFX", "BKDT" and "CMAP" chunks give them. */
struct T2D2M_Graficos {
    SDL_Surface* imagem; /* blocks side by side in one row, 32-bit RGBA bytes; null when none */
    int blocos;          /* blocks in imagem */
};

/* Reads an FMP file held in memory into m's size, layers and animations (layers freshly
 * allocated, the caller frees them); graficos, when not null, receives the block graphics
 * (caller frees). False for a buffer that is no FORM/FMAP container or lacks a usable header;
 * nothing outside buf[0 .. tamanho) and m's tables is touched for any input. */
bool t2d2m_LeFMP(const unsigned char* buf, size_t tamanho, T2D2M_Mapa* m,
                 T2D2M_Graficos* graficos);
/* Frees the layers of m and nulls them. */
void t2d2m_LiberaCamadas(T2D2M_Mapa* m);

#endif
