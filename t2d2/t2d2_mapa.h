/*
 * Torvex2D 2 -- tile maps (newer library only).
 *
 * Lives in t2d2/maps/: the table, one file per reader (FMP, Tiled and its XML and JSON
 * front-ends), drawing and movement.
 *
 * Maps are FMP chunk files ("FORM"/"FMAP" with "MPHD", "BODY", "LYR1".."LYR7", "ANDT"), kept in
 * a table of 32 entries shared by file name like sprite sets. A map has up to eight layers of
 * signed 16-bit cells: 0 is empty, n > 0 shows block n (frame n - 1 of the map's block sprite
 * set), -k shows the current frame of block animation k. One chosen layer may hold marker codes
 * (cell value = codigoBase + code) for searches, collision queries and moving a box through
 * solid blocks and slopes.
 *
 * Files of every map type the editor writes are read to plain block numbers: type 0 (byte
 * offsets), type 1 (block numbers) and the run-length types 2 and 3, little- or big-endian.
 * Two bytes of the "MPHD" header decide how the rest is read: byte 2, the byte order (non-zero
 * little-endian, 0 big-endian), and byte 3, the map type. A type-0 map's cells are byte offsets
 * (a block number times the block-structure size of header bytes 18-19, 32 when absent or
 * below 4; an animation -k as -16k), so are its frame-list values, and its animation records
 * hold negative byte offsets counted from the end of the "ANDT" chunk; all are read back to
 * block numbers and indices.
 *
 * Cell values are 16 bits: a marker code matches a cell when codigoBase + code, taken to 16
 * bits as T2D2M_AlteraBloco stores it, equals the cell. Pixels left of or above the map lie in
 * cells outside it (division rounds down), and cells outside the map are free.
 *
 * Orthogonal maps made in Tiled (.tmx XML, .tmj JSON) load through the same call, recognised by
 * their content: tile layers become layers 0, 1, ... and tile id n is block n.
 */
#ifndef T2D2_MAPA_H
#define T2D2_MAPA_H

#include <SDL/SDL.h>

/* ---- Tile maps: table and records ---------------------------------------------------------- */

enum {
    T2D2M_MAX_MAPAS = 32,        /* entries of the map table */
    T2D2M_CAMADAS = 8,           /* layers per map: 0 ("BODY") and 1 ... 7 ("LYR1" ... "LYR7") */
    T2D2M_MAX_ANIMACOES = 256,   /* animation records; record 0 is not used */
    T2D2M_MAX_QUADROS = 2048,    /* values of the animation frame list */
    T2D2M_TAMANHO_APELIDO = 2048 /* longest map name, its terminating NUL included */
};

/* One block animation, 16 bytes, laid out as in the file. */
struct T2D2M_Animacao {
    Sint8 tipo;      /* -1 end of list, 0 none, 1 loop, 2 backward loop, 3 once, 4 still,
                        5 and 6 ping-pong; other values do nothing */
    Uint8 atraso;    /* ticks per frame step */
    Uint8 contador;  /* ticks left before the next step */
    Uint8 sentido;   /* direction or done flag of the kinds 3, 5 and 6 */
    Sint32 atual;    /* index of the current frame in quadros */
    Sint32 inicio;   /* index of the first frame */
    Sint32 fim;      /* index one past the last frame */
};

/* One entry of the map table; in use exactly when carregado is true. */
struct T2D2M_Mapa {
    bool carregado;                              /* the entry holds a map */
    char apelido[T2D2M_TAMANHO_APELIDO];         /* the map file path as passed; the search key */
    int usuarios;                                /* loads sharing the entry */
    int largura, altura;                         /* map size in blocks */
    int larguraPixels, alturaPixels;             /* map size in pixels */
    int larguraBloco, alturaBloco;               /* block size in pixels */
    Sint16* camadas[T2D2M_CAMADAS];              /* largura x altura cells row by row, or null */
    int divisores[T2D2M_CAMADAS];                /* per-layer scroll divisor; 0 = fixed */
    T2D2M_Animacao animacoes[T2D2M_MAX_ANIMACOES]; /* record k is animation k */
    int quadros[T2D2M_MAX_QUADROS];              /* the frame list: block numbers */
    unsigned idSpriteSet;                        /* sprite set of the block pictures */
    int x, y;                                    /* view position: map pixel at the top left */
    int camadaMarcas;                            /* layer of the marker codes, -1 for none */
    int codigoBase;                              /* added to a marker code to give the cell */
    bool buscaAtiva;                             /* a marker search is in progress */
    int codigoBusca;                             /* the code of that search */
    int indiceBusca;                             /* cell index of its last hit */
    double gravidade;                            /* gravity for fall distances; 0 disables */
    double velocidadeMaxima;                     /* top fall speed */
};

/* ---- Tile maps: module, loading and sharing ------------------------------------------------ */

/* Empties the map table and starts the module; false (nothing done) when already started. */
bool T2D2M_Inicia();
/* Removes every map (printing "Apagando os mapas do sistema.") and stops the module. */
void T2D2M_Encerra();
/* Loads an FMP map and its block pictures cut into blocks (frame n - 1 shows block n), or shares
 * a map loaded under the same name; 0 on failure or for a name of 2048 bytes or more. A null
 * arquivoBlocos takes the block pictures from the map's own "BGFX" chunk, each block as the map
 * editor shows it, its transparent colour made transparent (0 when the file has none). */
unsigned T2D2M_CarregaMapa(const char* arquivo, const char* arquivoBlocos);
/* Drops one user of a map; the last one frees its layers and block sprite set. */
void T2D2M_RemoveMapa(unsigned id);
/* The handle of the map loaded under apelido (exact bytes), or 0 (also for "", a free entry's
 * name). */
unsigned T2D2M_ProcuraMapa(const char* apelido);
/* The map size in pixels; false for a bad handle. */
bool T2D2M_DimensoesMapa(unsigned id, int* largura, int* altura);
/* The layer (0 ... 7) of a map made in Tiled whose Tiled name is nome (exact bytes, the first
   one when names repeat); -1 for an FMP map, an unknown or empty name or a bad handle.
   Reads only. */
int T2D2M_CamadaPorNome(unsigned id, const char* nome);

/* ---- Tile maps: view, drawing and animation ------------------------------------------------ */

/* Sets the view position (the map pixel shown at a layer drawing's top left), unchecked. */
void T2D2M_PosicionaMapa(unsigned id, int x, int y);
/* Reads the view position; false for a bad handle. */
bool T2D2M_PegaPosicaoMapa(unsigned id, int* x, int* y);
/* Sets a layer's scroll divisor: 0 fixed, 1 with the view, 2 at half speed, ... */
void T2D2M_DivisorCamada(unsigned id, unsigned camada, int divisor);
/* Draws a layer into the screen rectangle; nothing when the view would show outside the map. */
void T2D2M_DesenhaCamada(unsigned id, unsigned camada, int x, int y, int largura, int altura);
/* Advances the block animations by one tick (call once per frame). */
void T2D2M_AnimaMapa(unsigned id);

/* ---- Tile maps: marker layer, gravity ------------------------------------------------------ */

/* Chooses the marker layer (0 ... 7, or -1 for none) and its base value; cancels a search. */
bool T2D2M_DefineMarcas(unsigned id, int camada, int codigoBase);
/* The marker layer; -1 when none or for a bad handle. */
int T2D2M_PegaCamadaMarcas(unsigned id);
/* Finds the first cell holding codigo, writes its centre in map pixels, starts a search. */
bool T2D2M_ProcuraMarca(unsigned id, int codigo, int* x, int* y);
/* Finds the next cell of the running search; false (search ended) at the end of the layer. */
bool T2D2M_ProcuraProximaMarca(unsigned id, int* x, int* y);
/* Whether the box (map pixels) touches a marker cell holding codigo. */
bool T2D2M_ColidiuMarca(unsigned id, int x, int y, int largura, int altura, int codigo);
/* Writes codigo + codigoBase into a cell of a layer; nothing outside the layer. */
void T2D2M_AlteraBloco(unsigned id, unsigned camada, int coluna, int linha, unsigned codigo);
/* Stores the gravity and the top fall speed (pixels per second). */
bool T2D2M_DefineGravidade(unsigned id, double gravidade, double velocidadeMaxima);
/* The fall distance after quadros frames at 60 per second, capped at velocidadeMaxima / 60;
 * false without a marker layer or with gravity 0. */
bool T2D2M_CalculaQueda(unsigned id, int quadros, double* deslocamento);

/* ---- Tile maps: moving a box --------------------------------------------------------------- */

/* Marker codes of the movement: 3 solid; floor slopes 4 ... 9; ceiling slopes 10 ... 15. */
enum {
    T2D2M_SOLIDO = 3,
    T2D2M_RAMPA_PISO_PRIMEIRA = 4,
    T2D2M_RAMPA_PISO_ULTIMA = 9,
    T2D2M_RAMPA_TETO_PRIMEIRA = 10,
    T2D2M_RAMPA_TETO_ULTIMA = 15
};

/* Moves the box (top left x, y, map pixels) by the wanted step *dx, *dy pixel by pixel through
 * the marker layer's solid blocks and slopes and writes back the step it could take. modo 0:
 * slopes are diagonal walls (top view); 1: slopes are floors and ceilings (side view); any other
 * value moves only horizontally. Without a map or marker layer the step is left unchanged. The
 * result is that of the pixel walk, but off the map, where the box stands still, and where it
 * comes back to where it stood, passes are counted rather than walked, so a step of any length
 * costs about a crossing of the map. The exception is a box that slopes push back and forth
 * without rest under a step whose two lengths are both large and share no large factor: it is
 * walked pixel by pixel (some tens of nanoseconds a pixel). */
void T2D2M_MoveNoMapa(unsigned id, int x, int y, int largura, int altura, int* dx, int* dy,
                      unsigned char modo);

#endif
