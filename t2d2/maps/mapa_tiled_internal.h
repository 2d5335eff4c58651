/*
 * Torvex2D 2 -- internals of the Tiled map readers (newer library only). Not installed.
 *
 * A Tiled map is read in two steps: a front-end (mapa_tmx.cpp for XML, mapa_tmj.cpp for JSON)
 * turns the file's text into the plain document below, keeping cell data as the file encodes
 * it; mapa_tiled.cpp then checks that document, decodes the cells, composes the tilesets'
 * pictures and fills the same map entry the FMP reader fills.
 */
#ifndef T2D2_MAPA_TILED_INTERNAL_H
#define T2D2_MAPA_TILED_INTERNAL_H

#include "t2d2/maps/mapa_internal.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/* One frame of a tile animation: the tile's index in its tileset and the time it shows. */
struct T2D2T_Quadro {
    long tile;
    long duracao; /* milliseconds */
};

/* A tile that carries something of its own: an image (image-collection tilesets) or an
 * animation. */
struct T2D2T_Tile {
    long id = 0;
    std::string imagem; /* path as written, relative to the tileset's folder; "" for none */
    long largura = 0, altura = 0; /* size of that image as written (0 when not given) */
    std::vector<T2D2T_Quadro> animacao;
};

struct T2D2T_Tileset {
    long firstgid = 0;
    std::string fonte;  /* external tileset path as written; "" when embedded */
    std::string pasta;  /* folder that image paths are relative to, with its '/' */
    long larguraTile = 0, alturaTile = 0;
    long espacamento = 0, margem = 0;
    long quantidade = -1; /* tilecount; -1 when not given */
    std::string imagem;   /* the single image, or "" for an image collection */
    bool temTransparente = false;
    Uint8 tr = 0, tg = 0, tb = 0; /* the image's transparent colour */
    std::vector<T2D2T_Tile> tiles;
};

/* Cells as the file holds them: the whole layer, or one chunk of an infinite map. */
struct T2D2T_Trecho {
    long x = 0, y = 0, largura = 0, altura = 0; /* in tiles; the whole layer: 0, 0, map size */
    const char* texto = nullptr; /* CSV or base64 text, inside the parsed document */
    size_t tamanhoTexto = 0;
    std::vector<Uint32> ids;    /* ids given one by one (XML tile elements, JSON arrays) */
    bool porIds = false;        /* ids holds the cells, texto is unused */
};

struct T2D2T_Camada {
    std::string nome;
    std::string codificacao;    /* "" (XML tile elements / JSON array), "csv", "base64" */
    std::string compressao;     /* "", "zlib", "gzip", "zstd" */
    std::vector<T2D2T_Trecho> trechos;
};

struct T2D2T_Documento {
    std::shared_ptr<void> dono; /* the parsed text, which the cell data points into */
    std::string orientacao;
    bool infinito = false;
    long largura = 0, altura = 0, larguraTile = 0, alturaTile = 0;
    std::vector<T2D2T_Tileset> tilesets;
    std::vector<T2D2T_Camada> camadas; /* tile layers in document order, groups flattened */
};

/* Limits that hold for every reader: past them a file is refused before anything is
 * allocated for it. */
enum {
    T2D2T_MAX_PROFUNDIDADE = 32,  /* nesting of group layers */
    T2D2T_MAX_TILESETS = 256,
    T2D2T_MAX_TAMANHO_TILE = 4096 /* pixels per tile side */
};
const long T2D2T_MAX_CELULAS = 1L << 24;         /* cells of a layer, as for FMP maps */
const size_t T2D2T_MAX_ARQUIVO = size_t(64) << 20; /* bytes of a map or tileset file */

/* The front-ends: parse text into *d (or *t), or write why not into *motivo and return false.
 * Only structure and numbers are checked here; sizes and references are mapa_tiled.cpp's. */
bool t2d2t_LeTMX(const char* texto, size_t tamanho, T2D2T_Documento* d, std::string* motivo);
bool t2d2t_LeTMJ(const char* texto, size_t tamanho, T2D2T_Documento* d, std::string* motivo);
/* An external tileset (everything but firstgid and pasta). */
bool t2d2t_LeTSX(const char* texto, size_t tamanho, T2D2T_Tileset* t, std::string* motivo);
bool t2d2t_LeTSJ(const char* texto, size_t tamanho, T2D2T_Tileset* t, std::string* motivo);

/* Whether a buffer is text for the Tiled readers rather than an FMP container: its first byte
 * after a byte-order mark and white space is '<' or '{'. */
bool t2d2m_EhTiled(const unsigned char* buf, size_t tamanho);
/* Reads a Tiled map held in memory into m (as t2d2m_LeFMP does), arquivo being its path (for
 * external tilesets and images, and the refusal line). With graficos, the tilesets' pictures
 * are composed into graficos->imagem (frame n - 1 shows block n, flipped variants after the
 * last tile); without, flip flags are dropped and no picture is read. Prints the refusal line
 * and returns false when the map cannot be used. Also records the layers' names for m. */
bool t2d2m_LeTiled(const unsigned char* buf, size_t tamanho, const char* arquivo, T2D2M_Mapa* m,
                   T2D2M_Graficos* graficos);
/* Forgets the layer names of an entry (FMP maps and emptied entries have none). */
void t2d2m_EsqueceNomes(const T2D2M_Mapa* m);
/* Reads a regular file of at most T2D2T_MAX_ARQUIVO bytes whole (caller frees); null when it
 * cannot. */
unsigned char* t2d2m_LeArquivoSeguro(const char* arquivo, size_t* tamanho);
/* Decodes a tileset picture as 32-bit RGBA bytes; a seam that the fuzzing target replaces. */
extern SDL_Surface* (*t2d2m_ImagemTileset)(const char* caminho);

#endif
