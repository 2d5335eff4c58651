/*
 * Torvex2D 2 -- actors (newer library only).
 *
 * The type registry, actor creation, the per-update step (timers, fall and movement through a
 * tile map, view and map-edge events, animation), drawing plain or rotated, actor collision,
 * sounds and the three kinds of event ring. Depends on the dispatched sprite operations, the
 * pixel collision test, the tile-map module (view, size, fall distance, movement, markers) and
 * the audio effects. Owns the type registry and the global event queue; actors belong to the
 * program.
 */
#include "t2d2/t2d2_internal.h"
#include "t2d2/t2d2_ator.h"
#include "t2d2/t2d2_mapa.h"
#include "ta2/torvexaudio2.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

/* ---- Messages (Latin-1) ---------------------------------------------------------------- */

static const char* const MSG_JA_REGISTRADO = "Ator %i ja registrado no sistema. \n";
static const char* const MSG_SPRITESET =
    "Erro ao carregar o ator %i. Nao conseguiu carregar o spriteset %s, de dimensoes %ix%i.\n";
static const char* const MSG_EFEITO =
    "Erro ao carregar o ator %i. Nao conseguiu carregar o efeito sonoro %s.\n";
static const char* const MSG_FORA_FAIXA =
    "Erro ao carregar o ator %i. O tipo deve ficar entre 0 e 127.\n";
static const char* const MSG_LIMITES =
    "Erro ao carregar o ator %i. %i animacoes e %i efeitos sonoros: o limite e 64 e 40.\n";

/* ---- Module state ------------------------------------------------------------------------ */

static bool T2D2A_inicializado = false;
static T2D2A_Tipo tipos[T2D2A_MAX_TIPOS];
static T2D2A_Fila filaGlobal;

static const double PI = 3.14159265358979323846;

/* ---- Helpers ---------------------------------------------------------------------------- */

/* The registry entry of a type number, or null outside 0 ... 127. */
static T2D2A_Tipo* Entrada(int id)
{
    if (id < 0 || id >= T2D2A_MAX_TIPOS)
        return nullptr;
    return &tipos[id];
}

/* The entry of a registered type, or null. */
static T2D2A_Tipo* Registrado(int id)
{
    T2D2A_Tipo* t = Entrada(id);
    return (t && t->idSpriteSet != 0) ? t : nullptr;
}

/* The registered type of a live actor, or null. */
static T2D2A_Tipo* TipoDe(const T2D2A_Ator* ator)
{
    return ator ? Registrado(ator->tipo) : nullptr;
}

/* The actor's current animation, or null when its number lies outside the type's table. */
static const T2D2A_Animacao* AnimacaoAtual(const T2D2A_Tipo* t, const T2D2A_Ator* ator)
{
    if (ator->animacao < 0 || ator->animacao >= T2D2A_MAX_ANIMACOES)
        return nullptr;
    return &t->animacoes[ator->animacao];
}

/* Frames an animation really has: its count, limited to the 32 slots. */
static int Quantidade(const T2D2A_Animacao* a)
{
    return a->quantidade > unsigned(T2D2A_MAX_QUADROS) ? T2D2A_MAX_QUADROS : int(a->quantidade);
}

/* The sprite frame the actor shows; false when its animation or frame number is out of range. */
static bool QuadroAtual(const T2D2A_Tipo* t, const T2D2A_Ator* ator, unsigned* quadro)
{
    const T2D2A_Animacao* a = AnimacaoAtual(t, ator);
    if (!a || ator->quadro < 0 || ator->quadro >= Quantidade(a) || a->quadros[ator->quadro] < 0)
        return false;
    *quadro = unsigned(a->quadros[ator->quadro]);
    return true;
}

/* A ring position kept inside 0 ... 31 whatever the counters hold. */
static int Posicao(int i)
{
    return ((i % T2D2A_MAX_EVENTOS) + T2D2A_MAX_EVENTOS) % T2D2A_MAX_EVENTOS;
}

static bool Envia(T2D2A_Fila* f, const T2D2A_Evento* e)
{
    if (!f || !e || f->quantidade >= T2D2A_MAX_EVENTOS)
        return false;
    if (f->quantidade < 0)
        f->quantidade = 0;
    f->eventos[Posicao(f->inicio + f->quantidade)] = *e;
    ++f->quantidade;
    return true;
}

static bool Recebe(T2D2A_Fila* f, T2D2A_Evento* e)
{
    if (!f || !e || f->quantidade <= 0)
        return false;
    *e = f->eventos[Posicao(f->inicio)];
    f->inicio = Posicao(f->inicio + 1);
    --f->quantidade;
    return true;
}

static void Limpa(T2D2A_Fila* f)
{
    if (f)
        f->quantidade = f->inicio = 0;
}

/* Writes an event of the module into the actor's queue: only tipo and parametro change in the
 * slot, and nothing is written when the queue is full. Returns the slot, or null. */
static T2D2A_Evento* Escreve(T2D2A_Ator* ator, int tipo, int parametro)
{
    T2D2A_Fila* f = &ator->eventos;
    if (f->quantidade >= T2D2A_MAX_EVENTOS)
        return nullptr;
    if (f->quantidade < 0)
        f->quantidade = 0;
    T2D2A_Evento* e = &f->eventos[Posicao(f->inicio + f->quantidade)];
    e->tipo = tipo;
    e->parametro = parametro;
    ++f->quantidade;
    return e;
}

/* Corner offsets of the frame from the box centre: left, right, top, bottom. */
struct Extremos {
    int l, r, t, b;
};

static Extremos Extremidades(const T2D2A_Tipo* t)
{
    const int hx = t->caixaLargura / 2, hy = t->caixaAltura / 2;
    return {-hx - t->caixaX, t->largura - t->caixaX - t->caixaLargura + hx, -hy - t->caixaY,
            t->altura - t->caixaY - t->caixaAltura + hy};
}

/* Fills the corners, their distances and their angles. A corner that sits on the position
 * itself has no direction: its angle is 0 instead of a division by zero. */
static void CalculaCantos(T2D2A_Tipo* t)
{
    const Extremos e = Extremidades(t);
    const int cx[4] = {e.l, e.r, e.r, e.l};
    const int cy[4] = {e.t, e.t, e.b, e.b};
    for (int k = 0; k < 4; ++k) {
        t->cantosX[k] = cx[k];
        t->cantosY[k] = cy[k];
        t->distancias[k] = std::sqrt(double(cx[k]) * cx[k] + double(cy[k]) * cy[k]);
    }
    const double graus = 180.0 / PI;
    auto asen = [&](int v, int k) {
        return t->distancias[k] > 0 ? std::asin(v / t->distancias[k]) * graus : 0.0;
    };
    t->angulos[0] = 180.0 - asen(-e.t, 0);
    t->angulos[1] = asen(-e.t, 1);
    t->angulos[2] = 360.0 - asen(e.b, 2);
    t->angulos[3] = 180.0 + asen(e.b, 3);
}

/* The view position of a map, (0, 0) without one. */
static void PosicaoVista(unsigned mapa, int* x, int* y)
{
    *x = *y = 0;
    if (mapa != 0 && !T2D2M_PegaPosicaoMapa(mapa, x, y))
        *x = *y = 0;
}

/* A step in whole pixels, rounded away from zero (still a double: it may lie past the int
 * range). */
static double Arredonda(double v)
{
    if (v > 0)
        return std::ceil(v);
    if (v < 0)
        return std::floor(v);
    return 0;
}

/* A coordinate as an int, held at the ends of the int range (NaN gives 0): positions and steps
 * are doubles that a program may drive anywhere. */
static int Inteiro(double v)
{
    if (!(v == v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

/* ---- Module and registry ------------------------------------------------------------------ */

bool T2D2A_Inicia()
{
    if (T2D2A_inicializado)
        return false;
    T2D2A_inicializado = true;
    return true;
}

void t2d2a_EsqueceSpriteSets()
{
    for (T2D2A_Tipo& t : tipos) {
        if (t.idSpriteSet == 0)
            continue;
        /* The set is gone already; the rest goes as a removal takes it. */
        t.idSpriteSet = 0;
        const int n = t.numSons < 0 ? 0 : (t.numSons > T2D2A_MAX_SONS ? T2D2A_MAX_SONS : t.numSons);
        for (int i = 0; i < n; ++i) {
            if (t.sons[i] != 0)
                TA2_RemoveEfeito(t.sons[i]);
            t.sons[i] = 0;
        }
        t.numSons = 0;
    }
}

void T2D2A_Encerra()
{
    for (int id = 0; id < T2D2A_MAX_TIPOS; ++id)
        if (Registrado(id))
            T2D2A_RemoveAtor(id);
    T2D2A_inicializado = false;
}

bool T2D2A_CarregaAtor(int id, const char* arquivo, int largura, int altura, int caixaX,
                       int caixaY, int caixaLargura, int caixaAltura,
                       const T2D2A_Animacao* animacoes, bool gira, const char** sons,
                       int numSons, T2D2A_Funcao funcao, int numAnimacoes)
{
    T2D2A_Tipo* t = Entrada(id);
    if (!t) {
        printf(MSG_FORA_FAIXA, id);
        return false;
    }
    if (t->idSpriteSet != 0) {
        printf(MSG_JA_REGISTRADO, id);
        return false;
    }
    if (numAnimacoes < 0 || numAnimacoes > T2D2A_MAX_ANIMACOES || numSons < 0 ||
        numSons > T2D2A_MAX_SONS || (numAnimacoes > 0 && !animacoes) || (numSons > 0 && !sons)) {
        printf(MSG_LIMITES, id, numAnimacoes, numSons);
        return false;
    }
    /* The loader is bound only once the library has started. */
    const unsigned sprite =
        (arquivo && T2D2_CarregaSpriteSet) ? T2D2_CarregaSpriteSet(arquivo, largura, altura) : 0;
    if (sprite == 0) {
        printf(MSG_SPRITESET, id, arquivo ? arquivo : "(null)", largura, altura);
        return false;
    }
    std::memset(t, 0, sizeof *t);
    t->idSpriteSet = sprite;
    for (int i = 0; i < numSons; ++i) {
        t->sons[i] = sons[i] ? TA2_CarregaEfeito(sons[i]) : 0;
        if (t->sons[i] == 0)
            printf(MSG_EFEITO, id, sons[i] ? sons[i] : "(null)");
    }
    t->numSons = numSons;
    if (numAnimacoes > 0)
        std::memcpy(t->animacoes, animacoes, sizeof(T2D2A_Animacao) * size_t(numAnimacoes));
    t->largura = largura;
    t->altura = altura;
    t->caixaX = caixaX;
    t->caixaY = caixaY;
    t->caixaLargura = caixaLargura;
    t->caixaAltura = caixaAltura;
    CalculaCantos(t);
    t->gira = gira;
    t->funcao = funcao;
    return true;
}

bool T2D2A_RemoveAtor(int id)
{
    T2D2A_Tipo* t = Entrada(id);
    if (!t)
        return false;
    if (t->idSpriteSet != 0 && T2D2_RemoveSpriteSet)
        T2D2_RemoveSpriteSet(t->idSpriteSet);
    t->idSpriteSet = 0;
    const int n = t->numSons < 0 ? 0 : (t->numSons > T2D2A_MAX_SONS ? T2D2A_MAX_SONS : t->numSons);
    for (int i = 0; i < n; ++i) {
        if (t->sons[i] != 0)
            TA2_RemoveEfeito(t->sons[i]);
        t->sons[i] = 0;
    }
    t->numSons = 0;
    return true;
}

const T2D2A_Tipo* T2D2A_PegaTipo(int id)
{
    return Registrado(id);
}

/* ---- Actors ------------------------------------------------------------------------------- */

T2D2A_Ator* T2D2A_CriaAtor(int id, double x, double y, int direcao)
{
    if (!Registrado(id))
        return nullptr;
    T2D2A_Ator* a = new (std::nothrow) T2D2A_Ator;
    if (!a)
        return nullptr;
    std::memset(a, 0, sizeof *a);
    a->tipo = id;
    a->x = x;
    a->y = y;
    a->direcao = direcao;
    a->usaGravidade = true;
    a->colideMapa = true;
    return a;
}

bool T2D2A_DentroRetangulo(T2D2A_Ator* ator, int x, int y, int largura, int altura)
{
    const T2D2A_Tipo* t = TipoDe(ator);
    if (!t)
        return false;
    const Extremos e = Extremidades(t);
    return ator->x - x + e.r >= 0 && ator->x - x + e.l <= largura && ator->y - y + e.b >= 0 &&
           ator->y - y + e.t <= altura;
}

/* Hands the movement to the map and writes the events of a step it changed. */
static void MoveNoMapa(T2D2A_Ator* ator, const T2D2A_Tipo* t, unsigned mapa, bool cai, double vx,
                       double* dx, double* dy)
{
    /* The map lies in the int range: a box or a step beyond it meets nothing there, and only
     * the part of a step within the range is handed over. */
    const double inteiroX = Arredonda(*dx), inteiroY = Arredonda(*dy);
    const double caixaX = std::ceil(ator->x - t->caixaLargura / 2);
    const double caixaY = std::ceil(ator->y - t->caixaAltura / 2);
    if (!(caixaX >= INT_MIN && caixaX <= INT_MAX && caixaY >= INT_MIN && caixaY <= INT_MAX)) {
        *dx = inteiroX;
        *dy = inteiroY;
        return;
    }
    const int pedidoX = Inteiro(inteiroX), pedidoY = Inteiro(inteiroY);
    int novoX = pedidoX, novoY = pedidoY;
    T2D2M_MoveNoMapa(mapa, int(caixaX), int(caixaY), t->caixaLargura, t->caixaAltura, &novoX,
                     &novoY, cai ? 1 : 0);
    if (novoX != pedidoX) {
        if (vx > 0) {
            Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_DIREITA);
        } else if (vx < 0) {
            Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_ESQUERDA);
        } else {
            Escreve(ator, T2D2A_EV_BATEU,
                    novoX <= 0 ? T2D2A_BLOQUEIO_DIREITA : T2D2A_BLOQUEIO_ESQUERDA);
            if (*dy > 0) {
                Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_BAIXO);
            } else {
                Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_CIMA);
                ator->velocidadeVertical = 0;
            }
            ator->contadorQueda = 0;
        }
    }
    if (novoY != pedidoY) {
        if (*dy > 0) {
            Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_BAIXO);
            ator->contadorQueda = 0;
        } else if (*dy < 0) {
            Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_CIMA);
            ator->contadorQueda = 0;
            ator->velocidadeVertical = 0;
        } else {
            ator->contadorQueda = 0;
            if (novoY > 0) {
                Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_CIMA);
                ator->velocidadeVertical = 0;
            } else {
                Escreve(ator, T2D2A_EV_BATEU, T2D2A_BLOQUEIO_BAIXO);
            }
            Escreve(ator, T2D2A_EV_BATEU,
                    *dx > 0 ? T2D2A_BLOQUEIO_DIREITA : T2D2A_BLOQUEIO_ESQUERDA);
        }
    }
    *dx = novoX == pedidoX ? inteiroX : novoX;
    *dy = novoY == pedidoY ? inteiroY : novoY;
}

void T2D2A_AtualizaAtor(T2D2A_Ator* ator, unsigned mapa, int largura, int altura)
{
    const T2D2A_Tipo* t = TipoDe(ator);
    if (!t || ator->estado == 0)
        return;

    /* Events without a defined parametro carry the last timer that ran out in this update. */
    int parametro = 0;
    for (int i = 0; i < T2D2A_TEMPORIZADORES; ++i) {
        /* Counted in unsigned arithmetic: a timer at INT_MIN goes on at INT_MAX. */
        if (ator->temporizadores[i] != 0 &&
            (ator->temporizadores[i] = int(unsigned(ator->temporizadores[i]) - 1u)) == 0) {
            Escreve(ator, T2D2A_EV_TEMPORIZADOR, i);
            parametro = i;
        }
    }

    int vistaX = 0, vistaY = 0, mapaLargura = 0, mapaAltura = 0;
    if (mapa != 0 && !T2D2M_DimensoesMapa(mapa, &mapaLargura, &mapaAltura))
        mapa = 0; /* a handle the map module refuses counts as no map */
    bool noMapaAntes = true, cai = false;
    double q = 0;
    if (mapa != 0) {
        PosicaoVista(mapa, &vistaX, &vistaY);
        noMapaAntes = T2D2A_DentroRetangulo(ator, 0, 0, mapaLargura, mapaAltura);
        if (ator->usaGravidade) {
            /* The update is counted before the fall distance is taken, so a standing actor
             * is pulled down (and meets its floor) in every update, not every other one. */
            ++ator->contadorQueda;
            cai = T2D2M_CalculaQueda(mapa, ator->contadorQueda, &q);
            if (!cai)
                q = 0;
        }
    }

    if (ator->velocidade > 0 || cai || ator->velocidadeVertical != 0) {
        const double a = ator->direcao * PI / 180.0;
        double vx = ator->velocidade * std::cos(a), vy = -ator->velocidade * std::sin(a);
        if (vx > -0.01 && vx < 0.01)
            vx = 0;
        if (vy > -0.01 && vy < 0.01)
            vy = 0;
        double j = ator->velocidadeVertical != 0 ? ator->velocidadeVertical / -60.0 : 0.0;
        if (ator->velocidadeVertical != 0 && q + j >= 0) {
            q = j = 0;
            ator->velocidadeVertical = 0;
            ator->contadorQueda = 0;
            Escreve(ator, T2D2A_EV_FIM_SUBIDA, parametro);
        }
        double dy = j + q + vy, dx = vx;
        if (mapa != 0 && ator->colideMapa)
            MoveNoMapa(ator, t, mapa, cai, vx, &dx, &dy);
        ator->x += dx;
        ator->y += dy;
        if (ator->contadorQueda == 2 && ator->usaGravidade && ator->velocidadeVertical == 0)
            Escreve(ator, T2D2A_EV_COMECOU_QUEDA, parametro);
    }

    const bool naVista = T2D2A_DentroRetangulo(ator, vistaX, vistaY, largura, altura);
    if (naVista && !ator->visivel) {
        Escreve(ator, T2D2A_EV_ENTROU_TELA, parametro);
        ator->visivel = true;
    } else if (!naVista && ator->visivel) {
        Escreve(ator, T2D2A_EV_SAIU_TELA, parametro);
        ator->visivel = false;
    }

    if (mapa != 0) {
        const bool noMapa = T2D2A_DentroRetangulo(ator, 0, 0, mapaLargura, mapaAltura);
        if (noMapa && !noMapaAntes) {
            Escreve(ator, T2D2A_EV_VOLTOU_MAPA, parametro);
        } else if (!noMapa && noMapaAntes) {
            if (ator->x < 0)
                Escreve(ator, T2D2A_EV_SAIU_MAPA, T2D2A_LADO_ESQUERDA);
            else if (ator->x >= mapaLargura)
                Escreve(ator, T2D2A_EV_SAIU_MAPA, T2D2A_LADO_DIREITA);
            if (ator->y < 0)
                Escreve(ator, T2D2A_EV_SAIU_MAPA, T2D2A_LADO_CIMA);
            else if (ator->y >= mapaAltura)
                Escreve(ator, T2D2A_EV_SAIU_MAPA, T2D2A_LADO_BAIXO);
        }
    }

    /* An animation outside the table, or of no frames, stands still; tempo 0 or below steps
     * every update; a frame number outside the animation wraps to its first frame. */
    const T2D2A_Animacao* anim = AnimacaoAtual(t, ator);
    const int n = anim ? Quantidade(anim) : 0;
    if (n > 0 && ++ator->contadorQuadro >= anim->tempo) {
        ator->contadorQuadro = 0;
        const int proximo = ator->quadro + 1;
        ator->quadro = (ator->quadro < 0 || proximo >= n) ? 0 : proximo;
        if (ator->quadro == 0 && n >= 2)
            Escreve(ator, T2D2A_EV_FIM_ANIMACAO, ator->animacao);
    }
}

void T2D2A_DesenhaAtor(T2D2A_Ator* ator, unsigned mapa, int dx, int dy)
{
    const T2D2A_Tipo* t = TipoDe(ator);
    unsigned quadro;
    if (!t || ator->estado <= 2 || !QuadroAtual(t, ator, &quadro) || !T2D2_DesenhaSprite ||
        !T2D2_DesenhaSpriteEfeito)
        return;
    int vistaX, vistaY;
    PosicaoVista(mapa, &vistaX, &vistaY);
    const int sx = Inteiro(double(Inteiro(ator->x + dx)) - vistaX);
    const int sy = Inteiro(double(Inteiro(ator->y + dy)) - vistaY);
    if (!t->gira) {
        const Extremos e = Extremidades(t);
        T2D2_DesenhaSprite(t->idSpriteSet, quadro, Inteiro(double(sx) + e.l),
                           Inteiro(double(sy) + e.t));
        return;
    }
    int x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const double a = (ator->angulo + t->angulos[k]) * PI / 180.0;
        x[k] = Inteiro(sx + t->distancias[k] * std::cos(a));
        y[k] = Inteiro(sy - t->distancias[k] * std::sin(a));
    }
    T2D2_DesenhaSpriteEfeito(t->idSpriteSet, quadro, x, y, 255, 255, 255, 255);
}

/* Whether two boxes, given by their near edge and their sizes, miss on one axis. */
static bool Separados(double inicioA, int tamanhoA, double inicioB, int tamanhoB)
{
    const double o = inicioA - inicioB;
    return o < 0 ? -o >= tamanhoA : o >= tamanhoB;
}

bool T2D2A_ColidiuAtores(T2D2A_Ator* a, T2D2A_Ator* b)
{
    const T2D2A_Tipo* ta = TipoDe(a);
    const T2D2A_Tipo* tb = TipoDe(b);
    if (!ta || !tb || a->semColisao || b->semColisao || a->estado < 3 || b->estado < 3)
        return false;
    if (Separados(a->x - ta->caixaLargura / 2, ta->caixaLargura, b->x - tb->caixaLargura / 2,
                  tb->caixaLargura) ||
        Separados(a->y - ta->caixaAltura / 2, ta->caixaAltura, b->y - tb->caixaAltura / 2,
                  tb->caixaAltura))
        return false;
    unsigned qa, qb;
    if (!QuadroAtual(ta, a, &qa) || !QuadroAtual(tb, b, &qb))
        return false;
    const Extremos ea = Extremidades(ta), eb = Extremidades(tb);
    if (!T2D2_ColidiuSprites(ta->idSpriteSet, qa, Inteiro(a->x + ea.l), Inteiro(a->y + ea.t),
                             tb->idSpriteSet, qb, Inteiro(b->x + eb.l), Inteiro(b->y + eb.t)))
        return false;
    if (T2D2A_Evento* e = Escreve(a, T2D2A_EV_COLIDIU, b->tipo)) {
        e->x = Inteiro(a->x);
        e->y = Inteiro(a->y);
    }
    if (T2D2A_Evento* e = Escreve(b, T2D2A_EV_COLIDIU, a->tipo)) {
        e->x = Inteiro(b->x);
        e->y = Inteiro(b->y);
    }
    return true;
}

bool T2D2A_ColidiuMarca(T2D2A_Ator* ator, unsigned mapa, int codigo)
{
    const T2D2A_Tipo* t = TipoDe(ator);
    if (!t)
        return false;
    return T2D2M_ColidiuMarca(mapa, Inteiro(std::ceil(ator->x - t->caixaLargura / 2)),
                              Inteiro(std::ceil(ator->y - t->caixaAltura / 2)), t->caixaLargura,
                              t->caixaAltura, codigo);
}

/* One axis of the centred view: the actor's coordinate less half the view, kept on the map.
 * A map narrower than the view keeps the view at 0 rather than at a negative position. */
static int Centra(double posicao, int vista, int mapa)
{
    const long long d = static_cast<long long>(Inteiro(posicao)) - vista / 2;
    const long long resto = static_cast<long long>(mapa) - vista;
    long long v;
    if (d < 0)
        v = 0;
    else if (d < resto)
        v = d;
    else
        v = resto - 1;
    return v < 0 ? 0 : v > INT_MAX ? INT_MAX : int(v);
}

void T2D2A_CentraMapa(T2D2A_Ator* ator, unsigned mapa, int largura, int altura)
{
    int w, h;
    if (!ator || !T2D2M_DimensoesMapa(mapa, &w, &h))
        return;
    T2D2M_PosicionaMapa(mapa, Centra(ator->x, largura, w), Centra(ator->y, altura, h));
}

bool T2D2A_ChamaFuncao(T2D2A_Ator* ator, int parametro)
{
    const T2D2A_Tipo* t = TipoDe(ator);
    if (!t || !t->funcao)
        return false;
    return t->funcao(ator, parametro);
}

void T2D2A_MudaEstado(T2D2A_Ator* ator, int estado)
{
    if (!ator)
        return;
    ator->estado = estado;
    ator->contadorEstado = 0;
}

void T2D2A_MudaAnimacao(T2D2A_Ator* ator, int animacao)
{
    if (!ator)
        return;
    ator->animacao = animacao;
    ator->quadro = 0;
    ator->contadorQuadro = 0;
}

void T2D2A_Pula(T2D2A_Ator* ator, double velocidade)
{
    if (!ator)
        return;
    ator->velocidadeVertical = velocidade;
    ator->contadorQueda = 0;
}

/* ---- Sounds ------------------------------------------------------------------------------ */

/* The effect handle of the actor's sound indice, or 0. */
static unsigned Som(const T2D2A_Ator* ator, unsigned indice)
{
    const T2D2A_Tipo* t = TipoDe(ator);
    if (!t || t->numSons <= 0 || indice >= unsigned(t->numSons) || indice >= T2D2A_MAX_SONS)
        return 0;
    return t->sons[indice];
}

int T2D2A_TocaSom(T2D2A_Ator* ator, unsigned indice, int posicao)
{
    const unsigned s = Som(ator, indice);
    return s ? TA2_TocaEfeito(s, posicao) : -1;
}

int T2D2A_TocaSomVezes(T2D2A_Ator* ator, unsigned indice, int posicao, int vezes)
{
    const unsigned s = Som(ator, indice);
    return s ? TA2_TocaEfeitoVezes(s, posicao, vezes) : -1;
}

int T2D2A_TocaSomTela(T2D2A_Ator* ator, unsigned indice, unsigned mapa)
{
    const unsigned s = Som(ator, indice);
    if (!s)
        return -1;
    int vistaX, vistaY;
    PosicaoVista(mapa, &vistaX, &vistaY);
    return TA2_TocaEfeitoTela(s, Inteiro(ator->x - vistaX));
}

/* ---- Event queues ------------------------------------------------------------------------ */

bool T2D2A_EnviaEvento(T2D2A_Ator* ator, const T2D2A_Evento* evento)
{
    return ator && Envia(&ator->eventos, evento);
}

bool T2D2A_RecebeEvento(T2D2A_Ator* ator, T2D2A_Evento* evento)
{
    return ator && Recebe(&ator->eventos, evento);
}

void T2D2A_LimpaEventos(T2D2A_Ator* ator)
{
    if (ator)
        Limpa(&ator->eventos);
}

bool T2D2A_EnviaEventoFila(T2D2A_Fila* fila, const T2D2A_Evento* evento)
{
    return Envia(fila, evento);
}

bool T2D2A_RecebeEventoFila(T2D2A_Fila* fila, T2D2A_Evento* evento)
{
    return Recebe(fila, evento);
}

void T2D2A_LimpaFila(T2D2A_Fila* fila)
{
    Limpa(fila);
}

bool T2D2A_EnviaEventoGlobal(const T2D2A_Evento* evento)
{
    return Envia(&filaGlobal, evento);
}

bool T2D2A_RecebeEventoGlobal(T2D2A_Evento* evento)
{
    return Recebe(&filaGlobal, evento);
}

void T2D2A_LimpaEventosGlobais()
{
    Limpa(&filaGlobal);
}
