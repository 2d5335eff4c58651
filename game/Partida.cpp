// Partida: the gameplay frame, step by step, and the endings of an attempt.
#include "Partida.h"

#include "BarraTempo.h"
#include "Coracao.h"
#include "Direcional.h"
#include "MenorResistencia.h"
#include "Nano.h"
#include "Transicao.h"
#include "ta2/torvexaudio2.h"

using math::Vector2D;

namespace {

const int primeiroGrupo[] = {T2D2_1, T2D2_2, T2D2_3, T2D2_4, T2D2_Q, T2D2_W,
                             T2D2_E, T2D2_R, T2D2_A, T2D2_S, T2D2_D, T2D2_F};
const int segundoGrupo[] = {T2D2_0, T2D2_7, T2D2_8, T2D2_9, T2D2_U, T2D2_I,
                            T2D2_O, T2D2_P, T2D2_H, T2D2_J, T2D2_K, T2D2_L};

// Forward scroll per frame, and how strongly a beat's push acts on the scroll.
const int avanco = 2;
const float fatorBatida = 2.0f;
// The backgrounds move at this fraction of the map's speed.
const int divisorParallax = 15;

template <size_t N>
bool AlgumaAtiva(const T2D2_Botao* teclas, const int (&grupo)[N])
{
    for (int t : grupo)
        if (teclas[t].ativo)
            return true;
    return false;
}

// Screen x of the left edge of map segment i.
int SegmentoX(int i)
{
    return int(vecPosicao.x + float(segmentoLargura * i));
}

// Whether a frame of sprite set id at (x, y) touches the walls of segment i; none outside
// the map.
bool TocaParede(unsigned id, unsigned indice, int x, int y, const Partida& p, int i)
{
    if (i < 0)
        return false;
    return T2D2_ColidiuSprites(id, indice, x, y, p.colisao[i], 0, SegmentoX(i),
                               int(vecPosicao.y));
}

// Step 1: the two vertical key groups move the map and light their arrows.
float EntradaVertical(Partida& p, Comandos c)
{
    float ry = 0;
    if (c.primeiroGrupo) {
        p.up->Aciona();
        ry -= offsetX;
        vecPosicao.y -= offsetX;
    }
    if (c.segundoGrupo) {
        p.down->Aciona();
        ry += offsetX;
        vecPosicao.y += offsetX;
    }
    return ry;
}

// Step 4: forward scroll, or none while space is held, plus the beat's push.
int RolagemHorizontal(Partida& p, Comandos c, Vector2D res)
{
    int r2;
    if (!c.espaco) {
        r2 = int(fatorBatida * res.x - float(avanco));
        p.menorResistencia->Aciona();
    } else {
        r2 = int(fatorBatida * res.x);
    }
    vecPosicao.x += float(r2);
    return r2;
}

// Step 6: each particle moves and bounces off the walls of the segment it was in.
void AtualizaInimigos(Partida& p)
{
    for (auto& e : *p.inimigos) {
        int nQuadroIn = SegmentoEm(e->getPosicao().x);
        e->Atualiza();
        Vector2D pos = e->getPosicao();
        if (TocaParede(p.spL, unsigned(e->getQuadroAtual()), int(pos.x), int(pos.y), p,
                       nQuadroIn))
            e->Rebate();
    }
}

// Step 7: the robot against every particle, in list order.
bool TocaInimigo(Partida& p)
{
    for (auto& e : *p.inimigos) {
        Vector2D pos = e->getPosicao();
        if (T2D2_ColidiuSprites(p.spriteNanoC, 0, nanoColisaoX, nanoColisaoY, e->getSprite(),
                                unsigned(e->getQuadroAtual()), int(pos.x), int(pos.y)))
            return true;
    }
    return false;
}

// Step 8: backgrounds, map, particles (which take the frame's scroll after being drawn), then
// the heads-up items with the robot last.
void Desenha(Partida& p, Vector2D rolagem, bool desenha)
{
    if (desenha) {
        for (int a = 0; a < 2; ++a)
            T2D2_DesenhaSprite(p.parallax[a], 0,
                               int((vecPosicao.x + float(segmentoLargura * a)) / divisorParallax),
                               int(vecPosicao.y / divisorParallax));
        for (int i = 0; i < nSegmentos; ++i)
            T2D2_DesenhaSprite(p.cenario[i], 0, SegmentoX(i), int(vecPosicao.y));
    }
    for (auto& e : *p.inimigos) {
        if (desenha)
            e->Desenha();
        e->somaOffset(rolagem);
    }
    if (!desenha)
        return;
    p.coracao->Desenha();
    p.barraTempo->Desenha();
    p.up->Desenha();
    p.down->Desenha();
    p.menorResistencia->Desenha();
    p.nano->Desenha();
}

}  // namespace

Comandos LeComandos(const T2D2_Botao* teclas)
{
    Comandos c;
    c.primeiroGrupo = AlgumaAtiva(teclas, primeiroGrupo);
    c.segundoGrupo = AlgumaAtiva(teclas, segundoGrupo);
    c.espaco = teclas[T2D2_ESPACO].ativo;
    return c;
}

int SegmentoEm(float x)
{
    int n = int((x - vecPosicao.x) / float(segmentoLargura));
    return n >= 0 && n < nSegmentos ? n : -1;
}

Desfecho QuadroPartida(Partida& p, Comandos c, bool desenha)
{
    float ry = EntradaVertical(p, c);
    if (desenha)
        T2D2_LimpaTela();
    p.nano->Atualiza();
    p.barraTempo->Atualiza();
    Vector2D res = p.coracao->Atualiza();
    int r2 = RolagemHorizontal(p, c, res);
    int nQuadro = SegmentoEm(float(g_offset));
    AtualizaInimigos(p);
    if (TocaInimigo(p))
        return MORTE_INIMIGO;
    Desenha(p, Vector2D(float(r2), ry), desenha);
    if (TocaParede(p.spriteNanoC, 0, nanoColisaoX, nanoColisaoY, p, nQuadro))
        return MORTE_PAREDE;
    if (vecPosicao.x < limiteVitoria)
        return VITORIA;
    if (p.barraTempo->Acabou())
        return TEMPO_ESGOTADO;
    return SEGUE;
}

void FimPorInimigo(Partida& p)
{
    TA2_TocaEfeito(p.morreu, 0);
    p.tMorreu->Toca();
    p.barraTempo->Reset();
    resetpos();
}

void FimPorParede(Partida& p)
{
    TA2_TocaEfeito(p.morreu, 0);
    p.tMorreu->Toca();
    resetpos();
    Reset(*p.inimigos, p.spL, p.spIn);
}

void FimPorVitoria(Partida& p)
{
    // One slide serves every victory of the run.
    if (!p.ganhou)
        p.ganhou = new Transicao(p.sprGanhou, p.sprPreto, 301, 40);
    p.ganhou->Toca();
    Reset(*p.inimigos, p.spL, p.spIn);
    p.barraTempo->Reset();
    resetpos();
}

void FimPorTempo(Partida& p)
{
    Reset(*p.inimigos, p.spL, p.spIn);
    p.barraTempo->Reset();
    TA2_TocaEfeito(p.morreu, 0);
    resetpos();
    p.tMorreu->Toca();
}

void JogaPartida(Partida& p, T2D2_Botao* teclas, int& jogo)
{
    while (!teclas[T2D2_ESC].pressionado && !teclas[T2D2_ENCERRA].pressionado && jogo) {
        switch (QuadroPartida(p, LeComandos(teclas), true)) {
        case SEGUE: T2D2_Sincroniza(60); continue;
        case MORTE_INIMIGO: FimPorInimigo(p); break;
        case MORTE_PAREDE: FimPorParede(p); break;
        case VITORIA: FimPorVitoria(p); break;
        case TEMPO_ESGOTADO: FimPorTempo(p); break;
        }
        jogo = 0;
    }
}

void LiberaPartida(Partida& p)
{
    delete p.ganhou;
    p.ganhou = nullptr;
}
