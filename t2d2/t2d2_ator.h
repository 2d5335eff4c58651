/*
 * Torvex2D 2 -- actors (newer library only).
 *
 * Lives in t2d2/actors/.
 *
 * Up to 128 actor types, named by the number the program picks (0 ... 127), each with a sprite
 * set, a collision box, animations, sounds and a function. Actors created from a type move by
 * speed and direction, fall under a tile map's gravity, meet its walls and slopes and each
 * other, animate, count down eight timers and report what happens to them as events in a ring
 * of 32 that the program reads. The records below are the program's own layout: field order
 * and the unused blocks are kept as they are.
 */
#ifndef T2D2_ATOR_H
#define T2D2_ATOR_H

#include <cstddef>

enum {
    T2D2A_MAX_TIPOS = 128,      /* type numbers 0 ... 127 */
    T2D2A_MAX_ANIMACOES = 64,   /* animations of a type */
    T2D2A_MAX_SONS = 40,        /* sounds of a type */
    T2D2A_MAX_QUADROS = 32,     /* frames of an animation */
    T2D2A_MAX_EVENTOS = 32,     /* events of a queue */
    T2D2A_TEMPORIZADORES = 8    /* countdown timers of an actor */
};

/* Event types the module writes. */
enum {
    T2D2A_EV_TEMPORIZADOR = 1,  /* parametro: the timer that reached 0 */
    T2D2A_EV_ENTROU_TELA = 2,
    T2D2A_EV_SAIU_TELA = 3,
    T2D2A_EV_SAIU_MAPA = 12,    /* parametro: one of the T2D2A_LADO_... sides */
    T2D2A_EV_VOLTOU_MAPA = 13,
    T2D2A_EV_BATEU = 14,        /* parametro: one of the T2D2A_BLOQUEIO_... directions */
    T2D2A_EV_FIM_SUBIDA = 15,
    T2D2A_EV_COMECOU_QUEDA = 16,
    T2D2A_EV_COLIDIU = 17,      /* parametro: the other actor's type; x, y: own position */
    T2D2A_EV_FIM_ANIMACAO = 41  /* parametro: the animation number */
};

/* parametro of event 14. */
enum {
    T2D2A_BLOQUEIO_ESQUERDA = 0,
    T2D2A_BLOQUEIO_DIREITA = 1,
    T2D2A_BLOQUEIO_CIMA = 2,
    T2D2A_BLOQUEIO_BAIXO = 3
};

/* parametro of event 12: the side of the map the frame left by. */
enum {
    T2D2A_LADO_BAIXO = 8,
    T2D2A_LADO_CIMA = 9,
    T2D2A_LADO_ESQUERDA = 10,
    T2D2A_LADO_DIREITA = 11
};

/* One animation as the program hands it in: quantidade frames of the type's sprite set, each
 * shown for tempo updates. */
struct T2D2A_Animacao {
    unsigned quantidade;             /* frames used, at most T2D2A_MAX_QUADROS */
    int tempo;                       /* updates each frame shows; 0 or less: every update */
    int quadros[T2D2A_MAX_QUADROS];  /* frame numbers in the type's sprite set */
};

struct T2D2A_Ator;

/* A type's function, called through T2D2A_ChamaFuncao. */
typedef bool (*T2D2A_Funcao)(T2D2A_Ator* ator, int parametro);

/* One entry of the type registry; registered exactly when idSpriteSet is not 0. */
struct T2D2A_Tipo {
    T2D2A_Animacao animacoes[T2D2A_MAX_ANIMACOES];  /* the animations, by number */
    unsigned sons[T2D2A_MAX_SONS];   /* effect handles; 0 for a sound that failed to load */
    int numSons;                     /* sounds registered */
    unsigned idSpriteSet;            /* the frames' sprite set, shared by name like any other */
    int largura, altura;             /* frame size */
    int caixaX, caixaY;              /* collision box inside the frame */
    int caixaLargura, caixaAltura;   /* collision box size */
    int cantosX[4], cantosY[4];      /* frame corners from the position: TL, TR, BR, BL */
    double distancias[4];            /* corner distances from the position */
    double angulos[4];               /* corner angles in degrees, counter-clockwise, y up */
    bool gira;                       /* drawn rotated by the actor's angulo */
    T2D2A_Funcao funcao;             /* called by T2D2A_ChamaFuncao; may be null */
};

/* One event: the module fills tipo and parametro (and x, y for event 17); extra travels along. */
struct T2D2A_Evento {
    int tipo;       /* one of T2D2A_EV_..., or the program's own numbers */
    int parametro;  /* what the type says, see T2D2A_EV_... */
    int x;          /* a position, for event 17 */
    int y;          /* a position, for event 17 */
    int extra;      /* the program's own; the module leaves it 0 */
};

/* A ring of 32 events: quantidade queued, the oldest at eventos[inicio]. */
struct T2D2A_Fila {
    int quantidade;                           /* events queued, 0 ... 32 */
    int inicio;                               /* index of the oldest */
    T2D2A_Evento eventos[T2D2A_MAX_EVENTOS];  /* the ring */
};

/* One actor, allocated by T2D2A_CriaAtor and owned by the program, which releases it with
 * delete. Its type's sprite set and sounds stay with the type. */
struct T2D2A_Ator {
    int tipo;                        /* its type's number, 0 ... 127 */
    double x, y;                     /* position: the centre of the collision box, map pixels */
    double reservado;                /* unused, kept for the layout */
    double velocidade;               /* pixels per update */
    int direcao;                     /* degrees, 0 = right, 90 = up */
    int angulo;                      /* drawing rotation in degrees */
    int animacao;                    /* the animation playing, see T2D2A_MudaAnimacao */
    int quadro;                      /* index in that animation's frame list */
    int contadorQuadro;              /* updates the frame has shown */
    int temporizadores[T2D2A_TEMPORIZADORES]; /* counted down each update; event 1 at 0 */
    int naoUsados1[45];              /* unused, kept for the layout */
    bool semColisao;                 /* keeps the actor out of actor collisions */
    bool usaGravidade;               /* falls under the map's gravity */
    bool colideMapa;                 /* stops at the map's solid blocks and slopes */
    double velocidadeVertical;       /* upward jump speed, pixels per second */
    int contadorQueda;               /* updates since the fall started */
    bool visivel;                    /* the frame was in the view at the last update */
    int estado;                      /* the program's: 0 frozen, 3 and above drawn and colliding */
    int contadorEstado;              /* updates since the last T2D2A_MudaEstado */
    T2D2A_Fila eventos;              /* its own event queue */
    int naoUsados2[35];              /* unused, kept for the layout */
};

static_assert(sizeof(T2D2A_Animacao) == 136, "an animation is 136 bytes");
static_assert(sizeof(T2D2A_Evento) == 20, "an event is 20 bytes");
static_assert(sizeof(T2D2A_Fila) == 8 + 32 * 20, "a queue is two counters and 32 events");
static_assert(offsetof(T2D2A_Ator, naoUsados1) - offsetof(T2D2A_Ator, temporizadores) == 32,
              "the unused block follows the eight timers");
static_assert(offsetof(T2D2A_Ator, semColisao) - offsetof(T2D2A_Ator, naoUsados1) == 45 * 4,
              "45 unused ints before the flags");
static_assert(offsetof(T2D2A_Ator, naoUsados2) ==
                  offsetof(T2D2A_Ator, eventos) + sizeof(T2D2A_Fila),
              "the closing unused block follows the event ring");

/* ---- Module and type registry ----------------------------------------------------------- */

/* Marks the module started; false when it already was. The global queue keeps its events. */
bool T2D2A_Inicia();
/* Removes every registered type and marks the module stopped. The library's shutdown, which
 * frees every sprite set, also unregisters the types (without freeing anything twice). */
void T2D2A_Encerra();
/* Registers type id (0 ... 127) with its sprite set cut into largura x altura frames, its
 * collision box (caixaX, caixaY, caixaLargura x caixaAltura inside the frame), numAnimacoes
 * (<= 64) animations copied from animacoes and numSons (<= 40) sound files. False on failure,
 * with a line that starts "Erro ao carregar o ator <id>." and names the file that failed; a type
 * already registered is refused with "Ator <id> ja registrado no sistema.". The module owns the
 * sprite set and sounds until T2D2A_RemoveAtor. */
bool T2D2A_CarregaAtor(int id, const char* arquivo, int largura, int altura, int caixaX,
                       int caixaY, int caixaLargura, int caixaAltura,
                       const T2D2A_Animacao* animacoes, bool gira, const char** sons,
                       int numSons, T2D2A_Funcao funcao, int numAnimacoes);
/* Releases type id's sprite set and sounds; false only for a number outside 0 ... 127. */
bool T2D2A_RemoveAtor(int id);
/* The registry entry of type id, or null when id is outside 0 ... 127 or not registered. */
const T2D2A_Tipo* T2D2A_PegaTipo(int id);

/* ---- Actors ------------------------------------------------------------------------------ */

/* A new actor of registered type id at (x, y) (map pixels), moving towards direcao (degrees,
 * 0 right, 90 up), with estado 0 (frozen until T2D2A_MudaEstado); null for an unregistered type.
 * The program owns it and deletes it. */
T2D2A_Ator* T2D2A_CriaAtor(int id, double x, double y, int direcao);
/* One update: timers, fall and movement through map (0: none), view (largura x altura) and map
 * edge events, animation. Nothing when estado is 0 or the type is not registered. */
void T2D2A_AtualizaAtor(T2D2A_Ator* ator, unsigned mapa, int largura, int altura);
/* Draws the current frame (rotated when the type turns) displaced by (dx, dy) from the view. */
void T2D2A_DesenhaAtor(T2D2A_Ator* ator, unsigned mapa, int dx, int dy);
/* Whether the actor's frame overlaps the rectangle, edges included. */
bool T2D2A_DentroRetangulo(T2D2A_Ator* ator, int x, int y, int largura, int altura);
/* Box test, then pixel test of the current frames; on a hit, event 17 for each actor. */
bool T2D2A_ColidiuAtores(T2D2A_Ator* a, T2D2A_Ator* b);
/* Whether the actor's collision box touches a cell holding the marker codigo. */
bool T2D2A_ColidiuMarca(T2D2A_Ator* ator, unsigned mapa, int codigo);
/* Puts the map's view of largura x altura around the actor, kept inside the map. */
void T2D2A_CentraMapa(T2D2A_Ator* ator, unsigned mapa, int largura, int altura);
/* Calls the type's function with parametro; false for null or an unregistered type. */
bool T2D2A_ChamaFuncao(T2D2A_Ator* ator, int parametro);
/* Sets estado and restarts contadorEstado. */
void T2D2A_MudaEstado(T2D2A_Ator* ator, int estado);
/* Switches to animation animacao from its first frame. An animation outside 0 ... 63 or of no
 * frames stands still and is not drawn; tempo 0 or below steps every update. */
void T2D2A_MudaAnimacao(T2D2A_Ator* ator, int animacao);
/* Starts a jump at velocidade pixels per second upwards. */
void T2D2A_Pula(T2D2A_Ator* ator, double velocidade);

/* ---- Sounds: the channel played on, or -1 ------------------------------------------------ */

/* Plays the type's sound indice panned at posicao (-100 left ... 100 right); the mixer channel,
 * or -1 for an unknown sound or when no channel is free. */
int T2D2A_TocaSom(T2D2A_Ator* ator, unsigned indice, int posicao);
/* The same, played vezes more times (-1: until stopped); stop it with TA2_FadeEfeito on the
 * returned channel. */
int T2D2A_TocaSomVezes(T2D2A_Ator* ator, unsigned indice, int posicao, int vezes);
/* The same, played once, panned by where the actor's x falls on the screen of map's view. */
int T2D2A_TocaSomTela(T2D2A_Ator* ator, unsigned indice, unsigned mapa);

/* ---- Event queues: send is false when full, receive false when empty --------------------- */

/* Queues a copy of evento on the actor's own queue; false when full or for null. */
bool T2D2A_EnviaEvento(T2D2A_Ator* ator, const T2D2A_Evento* evento);
/* Takes the oldest event of the actor's queue into *evento; false when empty or for null. */
bool T2D2A_RecebeEvento(T2D2A_Ator* ator, T2D2A_Evento* evento);
/* Empties the actor's queue. */
void T2D2A_LimpaEventos(T2D2A_Ator* ator);
/* Queues a copy of evento on a free-standing queue owned by the program; false when full. */
bool T2D2A_EnviaEventoFila(T2D2A_Fila* fila, const T2D2A_Evento* evento);
/* Takes the oldest event of a free-standing queue; false when empty. */
bool T2D2A_RecebeEventoFila(T2D2A_Fila* fila, T2D2A_Evento* evento);
/* Empties a free-standing queue (also the way to prepare a new one). */
void T2D2A_LimpaFila(T2D2A_Fila* fila);
/* Queues a copy of evento on the module's global queue; false when full. */
bool T2D2A_EnviaEventoGlobal(const T2D2A_Evento* evento);
/* Takes the oldest event of the global queue; false when empty. */
bool T2D2A_RecebeEventoGlobal(T2D2A_Evento* evento);
/* Empties the global queue. */
void T2D2A_LimpaEventosGlobais();

#endif
