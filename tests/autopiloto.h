// Autopilot for the level, shared by the level checker, the game's end-to-end tests and the
// bench. It plays the game's own frame logic (QuadroPartida, without drawing) on copies of the
// play state and searches, depth first with look-ahead, for a sequence of the player's three
// controls that reaches a wanted ending: victory, or a chosen death for the flow tests.
// It needs the library started (the collision pictures are loaded through it) and the working
// directory set to the build folder that holds rsrc/.
#ifndef ZENTRIVO_AUTOPILOTO_H
#define ZENTRIVO_AUTOPILOTO_H

#include "BarraTempo.h"
#include "Coracao.h"
#include "Direcional.h"
#include "MenorResistencia.h"
#include "Nano.h"
#include "Partida.h"
#include "consts.h"
#include "t2d2/t2d2_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace autopiloto {

// The pictures the frame logic tests, loaded under the game's own paths.
struct Ativos {
    unsigned spL = 0, spIn = 0, spriteNanoC = 0;
    unsigned colisao[nSegmentos] = {};
};

inline Ativos CarregaAtivos()
{
    Ativos a;
    a.spIn = T2D2_CarregaSpriteSet("./rsrc/gordura.png", 70, 60);
    a.spL = T2D2_CarregaSpriteSet("./rsrc/sprite_2.png", 80, 80);
    a.spriteNanoC = T2D2_CarregaSpriteSet("./rsrc/nano_c.png", 0, 0);
    for (int i = 0; i < nSegmentos; ++i) {
        char nome[64];
        snprintf(nome, sizeof nome, "./rsrc/Colision_Mapa_%02d.png", i + 1);
        a.colisao[i] = T2D2_CarregaSpriteSet(nome, 0, 0);
    }
    return a;
}

inline bool Completos(const Ativos& a)
{
    bool ok = a.spL && a.spIn && a.spriteNanoC;
    for (unsigned c : a.colisao)
        ok = ok && c;
    return ok;
}

// The play state of an attempt, as the game holds it at the first attempt of a run: map
// offset at its start, a fresh layout, a fresh heart and a full bar. The pictures and sounds
// the frame never tests are left empty.
struct Estado {
    math::Vector2D posicao = posini;  // vecPosicao
    ListaInimigos inimigos;
    Nano nano{math::Vector2D(512, 384), 6, 10, 0, 0};
    Coracao coracao{9, 260, 260, 20, math::Vector2D(10, 10), math::Vector2D(914, 10), 0, 0};
    BarraTempo barra{20000, math::Vector2D(0, 45), 0, 0};
    Direcional up{0, math::Vector2D(459, 693)};
    Direcional down{0, math::Vector2D(459, 10)};
    MenorResistencia menor{math::Vector2D(909, 352), 0};
    int quadro = 0;  // frames played

    explicit Estado(const Ativos& a)
    {
        math::Vector2D salvo = vecPosicao;
        vecPosicao = posicao;
        Reset(inimigos, a.spL, a.spIn);
        vecPosicao = salvo;
    }
    Estado(const Estado& o) { *this = o; }
    Estado& operator=(const Estado& o)
    {
        if (this == &o)
            return *this;
        posicao = o.posicao;
        inimigos.clear();
        for (const auto& e : o.inimigos)
            inimigos.emplace_back(new Inimigo(*e));
        nano = o.nano;
        coracao = o.coracao;
        barra = o.barra;
        up = o.up;
        down = o.down;
        menor = o.menor;
        quadro = o.quadro;
        return *this;
    }
};

// One frame of the game's logic on e; vecPosicao is left as it was.
inline Desfecho Simula(Estado& e, const Ativos& a, Comandos c)
{
    math::Vector2D salvo = vecPosicao;
    vecPosicao = e.posicao;
    Partida p{};
    p.inimigos = &e.inimigos;
    p.nano = &e.nano;
    p.coracao = &e.coracao;
    p.barraTempo = &e.barra;
    p.up = &e.up;
    p.down = &e.down;
    p.menorResistencia = &e.menor;
    p.spL = a.spL;
    p.spIn = a.spIn;
    p.spriteNanoC = a.spriteNanoC;
    for (int i = 0; i < nSegmentos; ++i)
        p.colisao[i] = a.colisao[i];
    Desfecho d = QuadroPartida(p, c, false);
    e.posicao = vecPosicao;
    vecPosicao = salvo;
    ++e.quadro;
    return d;
}

// The six choices of a frame: vertical direction of the robot (-1 up, 0, +1 down) and space.
inline Comandos ComandosDe(int vertical, bool espaco)
{
    Comandos c;
    c.primeiroGrupo = vertical > 0;  // the map scrolls up: the robot goes down the vessel
    c.segundoGrupo = vertical < 0;
    c.espaco = espaco;
    return c;
}

inline T2D2_SpriteSet* Conjunto(unsigned id)
{
    return t2d2_EntradaSprite(id);
}

// The robot's collision shape: its frame size, and the centre in map coordinates.
struct Robo {
    int largura = 0, altura = 0;
    explicit Robo(const Ativos& a)
    {
        if (T2D2_SpriteSet* s = Conjunto(a.spriteNanoC)) {
            largura = s->spLargura;
            altura = s->spAltura;
        }
    }
    float MapaX(const Estado& e) const { return nanoColisaoX + largura / 2.0f - e.posicao.x; }
    float MapaY(const Estado& e) const { return nanoColisaoY + altura / 2.0f - e.posicao.y; }
};

// Free vertical runs of the vessel, read from the collision pictures every passo map columns.
class Faixas {
public:
    static const int passo = 8;
    struct Faixa {
        int y0, y1;  // first and last free row
    };

    explicit Faixas(const Ativos& a)
    {
        colunas_.resize(nSegmentos * segmentoLargura / passo);
        for (size_t c = 0; c < colunas_.size(); ++c) {
            int mx = int(c) * passo;
            T2D2_SpriteSet* s = Conjunto(a.colisao[mx / segmentoLargura]);
            T2D2_BitMask* m = s && s->bmask ? s->bmask[0] : nullptr;
            int lx = mx % segmentoLargura;
            int altura = m ? m->altura : 0;
            int inicio = -1;
            for (int y = 0; y <= altura; ++y) {
                bool livre = y < altura && !T2D2_GetBit(m, lx, y);
                if (livre && inicio < 0)
                    inicio = y;
                if (!livre && inicio >= 0) {
                    colunas_[c].push_back({inicio, y - 1});
                    inicio = -1;
                }
            }
        }
    }

    // The free runs at map column x (none outside the map).
    const std::vector<Faixa>& Em(float x) const
    {
        static const std::vector<Faixa> nada;
        int c = int(std::floor(x / passo));
        return c >= 0 && c < int(colunas_.size()) ? colunas_[c] : nada;
    }

    // Rows [y0, y1] the robot's centre must avoid.
    struct Bloqueio {
        float y0, y1;
    };

    // Where the robot's centre at map (x, y) should head: in the run at x + adiante that shares
    // most rows with the run it is in now (the same channel), the free stretch between the
    // blocked rows that lies nearest to y, at its middle.
    float Alvo(float x, float y, float adiante, int meiaAltura,
               const std::vector<Bloqueio>& bloqueios) const
    {
        Faixa atual{int(y), int(y)};
        for (const Faixa& f : Em(x))
            if (y >= f.y0 && y <= f.y1)
                atual = f;
        const Faixa* canal = nullptr;
        int melhorComum = -1;
        for (const Faixa& f : Em(x + adiante)) {
            if (f.y1 - f.y0 < 2 * meiaAltura)
                continue;
            int comum = std::min(f.y1, atual.y1) - std::max(f.y0, atual.y0);
            if (comum > melhorComum) {
                melhorComum = comum;
                canal = &f;
            }
        }
        if (!canal)
            return y;
        // Free stretches of the channel for the centre, less the blocked rows.
        std::vector<Bloqueio> livres{{float(canal->y0 + meiaAltura), float(canal->y1 - meiaAltura)}};
        for (const Bloqueio& b : bloqueios) {
            std::vector<Bloqueio> resto;
            for (const Bloqueio& l : livres) {
                if (b.y1 < l.y0 || b.y0 > l.y1) {
                    resto.push_back(l);
                    continue;
                }
                if (b.y0 > l.y0)
                    resto.push_back({l.y0, b.y0});
                if (b.y1 < l.y1)
                    resto.push_back({b.y1, l.y1});
            }
            livres.swap(resto);
        }
        float melhor = (canal->y0 + canal->y1) / 2.0f, distancia = 1e9f;
        for (const Bloqueio& l : livres) {
            if (l.y1 - l.y0 < 8)
                continue;
            float meio = (l.y0 + l.y1) / 2.0f;
            float d = y < l.y0 ? l.y0 - y : (y > l.y1 ? y - l.y1 : 0.0f);
            if (d < distancia || (d == distancia && std::fabs(meio - y) < std::fabs(melhor - y))) {
                distancia = d;
                // Inside a stretch keep the row, but well away from its edges.
                float borda = std::min(40.0f, (l.y1 - l.y0) / 2);
                melhor = d > 0 ? meio : std::min(std::max(y, l.y0 + borda), l.y1 - borda);
            }
        }
        return melhor;
    }

    size_t Colunas() const { return colunas_.size(); }
    const std::vector<Faixa>& Coluna(size_t c) const { return colunas_[c]; }

private:
    std::vector<std::vector<Faixa>> colunas_;
};

// How far the robot's shape could grow (in whole pixels, up to limite) before it touched a
// wall or a particle, in the state as it stands after a frame.
class Folga {
public:
    Folga(const Ativos& a, int limite) : a_(a), limite_(limite)
    {
        T2D2_SpriteSet* s = Conjunto(a.spriteNanoC);
        base_ = s && s->bmask ? s->bmask[0] : nullptr;
        for (int d = 0; d <= limite_; ++d)
            crescidos_.push_back(Cresce(d));
    }
    ~Folga()
    {
        for (T2D2_BitMask* m : crescidos_)
            T2D2_RemoveBitMask(m);
    }
    Folga(const Folga&) = delete;
    Folga& operator=(const Folga&) = delete;

    // Whether the shape grown by d pixels touches nothing.
    bool Livre(const Estado& e, int d) const
    {
        return d <= 0 || Toca(e, std::min(d, limite_)) == false;
    }

    int Mede(const Estado& e) const
    {
        if (!Toca(e, limite_))
            return limite_;
        int baixo = 0, alto = limite_;  // Livre at baixo, not at alto
        while (alto - baixo > 1) {
            int meio = (baixo + alto) / 2;
            (Toca(e, meio) ? alto : baixo) = meio;
        }
        return baixo;
    }

private:
    T2D2_BitMask* Cresce(int d) const
    {
        if (!base_)
            return nullptr;
        T2D2_BitMask* m = T2D2_CriaBitMask(base_->largura + 2 * d, base_->altura + 2 * d);
        if (!m)
            return nullptr;
        for (int y = 0; y < m->altura; ++y)
            for (int x = 0; x < m->largura; ++x)
                T2D2_SetBit(m, x, y, 0);
        for (int y = 0; y < base_->altura; ++y)
            for (int x = 0; x < base_->largura; ++x) {
                if (!T2D2_GetBit(base_, x, y))
                    continue;
                for (int dy = -d; dy <= d; ++dy)
                    for (int dx = -d; dx <= d; ++dx)
                        if (dx * dx + dy * dy <= d * d)
                            T2D2_SetBit(m, x + d + dx, y + d + dy, 1);
            }
        return m;
    }

    static T2D2_BitMask* Mascara(unsigned id, int quadro)
    {
        T2D2_SpriteSet* s = Conjunto(id);
        if (!s || !s->bmask || quadro < 0 || quadro >= s->matrizX * s->matrizY)
            return nullptr;
        return s->bmask[quadro];
    }

    bool Toca(const Estado& e, int d) const
    {
        T2D2_BitMask* m = crescidos_[d];
        if (!m)
            return false;
        int x = nanoColisaoX - d, y = nanoColisaoY - d;
        for (int i = 0; i < nSegmentos; ++i) {
            int sx = int(e.posicao.x + float(segmentoLargura * i));
            if (sx > x + m->largura || sx + segmentoLargura < x)
                continue;
            T2D2_BitMask* parede = Mascara(a_.colisao[i], 0);
            if (parede && T2D2_SobrepoeBitMasks(m, parede, sx - x, int(e.posicao.y) - y))
                return true;
        }
        for (const auto& in : e.inimigos) {
            math::Vector2D p = in->getPosicao();
            T2D2_BitMask* mi = Mascara(in->getSprite(), in->getQuadroAtual());
            if (mi && T2D2_SobrepoeBitMasks(m, mi, int(p.x) - x, int(p.y) - y))
                return true;
        }
        return false;
    }

    Ativos a_;
    int limite_;
    T2D2_BitMask* base_ = nullptr;
    std::vector<T2D2_BitMask*> crescidos_;
};

// The controls for every frame of a plan, and where it ends.
struct Plano {
    std::vector<Comandos> quadros;
    Desfecho fim = SEGUE;
    long nos = 0;  // search nodes visited
    bool achou = false;
    // The furthest the search got (robot centre in map coordinates, and the frame): where a
    // level that cannot be won blocks the way.
    float longeX = 0, longeY = 0;
    int longeQuadro = 0;
};

// Target row of the robot's centre for a state; the search steers toward it first.
using Guia = std::function<float(const Estado&)>;

// Depth-first search in steps of passoQuadros frames with constant controls: in each step,
// first steer toward the guide without space, then keep straight, then steer away; the same
// three with space held afterwards. A state already reached (same frame, offset) is not
// searched again. Succeeds on the first frame whose ending is objetivo; any other ending
// closes that branch, and so does passing closer than folgaMinima pixels to a wall or a
// particle when a Folga is given.
inline Plano Busca(const Estado& inicio, const Ativos& a, Desfecho objetivo, const Guia& guia,
                   long maxNos = 400000, const Folga* folga = nullptr, int folgaMinima = 0,
                   int passoQuadros = 8)
{
    struct No {
        Estado estado;
        int ordem[6];
        int proxima;
        int espera;  // frames of space held in a row up to this node
    };
    const int esperaMaxima = 240;
    Plano plano;
    auto ordena = [&](No& n) {
        float alvo = guia(n.estado);
        Robo r(a);
        float y = r.MapaY(n.estado);
        int rumo = alvo > y + 2 ? 1 : (alvo < y - 2 ? -1 : 0);
        int verticais[3] = {rumo, 0, -rumo};
        if (rumo == 0) {
            verticais[1] = 1;
            verticais[2] = -1;
        }
        for (int k = 0; k < 3; ++k) {
            n.ordem[k] = (verticais[k] + 1) * 2;
            n.ordem[k + 3] = (verticais[k] + 1) * 2 + 1;
        }
        n.proxima = 0;
    };
    std::unordered_set<uint64_t> vistos;
    auto chave = [](const Estado& e) {
        uint64_t q = uint64_t(e.quadro / 4) & 0xFFFFF;
        uint64_t x = uint64_t(int64_t(std::lround(e.posicao.x)) & 0xFFFFF);
        uint64_t y = uint64_t(int64_t(std::lround(e.posicao.y * 2)) & 0xFFFFFF);
        return (q << 44) | (x << 24) | y;
    };
    std::vector<std::unique_ptr<No>> pilha;
    pilha.emplace_back(new No{inicio, {}, 0, 0});
    ordena(*pilha.back());
    std::vector<int> escolhas;  // option taken at each level below the top
    while (!pilha.empty() && plano.nos < maxNos) {
        No& topo = *pilha.back();
        if (topo.proxima >= 6) {
            pilha.pop_back();
            if (!escolhas.empty())
                escolhas.pop_back();
            continue;
        }
        int opcao = topo.ordem[topo.proxima++];
        Comandos c = ComandosDe(opcao / 2 - 1, opcao % 2 != 0);
        int espera = c.espaco ? topo.espera + passoQuadros : 0;
        if (espera > esperaMaxima)
            continue;
        Estado e = topo.estado;
        ++plano.nos;
        Desfecho d = SEGUE;
        int feitos = 0;
        bool apertado = false;
        while (feitos < passoQuadros && d == SEGUE && !apertado) {
            d = Simula(e, a, c);
            ++feitos;
            apertado = d == SEGUE && folga && !folga->Livre(e, folgaMinima);
        }
        if (apertado)
            continue;
        if (d == objetivo) {
            for (size_t i = 0; i < escolhas.size(); ++i)
                for (int k = 0; k < passoQuadros; ++k)
                    plano.quadros.push_back(ComandosDe(escolhas[i] / 2 - 1, escolhas[i] % 2));
            for (int k = 0; k < feitos; ++k)
                plano.quadros.push_back(c);
            plano.fim = d;
            plano.achou = true;
            return plano;
        }
        if (d != SEGUE || !vistos.insert(chave(e)).second)
            continue;
        Robo r(a);
        if (r.MapaX(e) > plano.longeX) {
            plano.longeX = r.MapaX(e);
            plano.longeY = r.MapaY(e);
            plano.longeQuadro = e.quadro;
        }
        escolhas.push_back(opcao);
        pilha.emplace_back(new No{e, {}, 0, espera});
        ordena(*pilha.back());
    }
    return plano;
}

// The guide to victory: through the channel ahead, clear of the particles between the robot
// and the look-ahead column.
inline Guia GuiaVitoria(const Ativos& a, const Faixas& f)
{
    Robo r(a);
    return [r, &f](const Estado& e) {
        const float adiante = 240.0f, margem = 14.0f;
        float x = r.MapaX(e), y = r.MapaY(e);
        std::vector<Faixas::Bloqueio> bloqueios;
        for (const auto& in : e.inimigos) {
            T2D2_SpriteSet* s = Conjunto(in->getSprite());
            if (!s)
                continue;
            math::Vector2D p = in->getPosicao() - e.posicao;
            if (p.x + s->spLargura < x - r.largura / 2.0f || p.x > x + adiante + r.largura / 2.0f)
                continue;
            bloqueios.push_back({p.y - r.altura / 2.0f - margem,
                                 p.y + s->spAltura + r.altura / 2.0f + margem});
        }
        return f.Alvo(x, y, adiante, r.altura / 2, bloqueios);
    };
}

// The autopilot's way to victory from inicio, kept at least folgaVitoria pixels clear of every
// wall and particle.
const int folgaVitoria = 12;
inline Plano PlanejaVitoria(const Estado& inicio, const Ativos& a)
{
    Faixas faixas(a);
    Folga folga(a, folgaVitoria);
    return Busca(inicio, a, VITORIA, GuiaVitoria(a, faixas), 600000, &folga, folgaVitoria);
}

}  // namespace autopiloto

#endif
