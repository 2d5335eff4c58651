// Records what every frame of the game draws, by wrapping the library's dispatched drawing
// operations, and recognises the game's screens from those records. Used by the game's
// end-to-end tests and its bench; needs nothing but the library.
#ifndef ZENTRIVO_GRAVADOR_H
#define ZENTRIVO_GRAVADOR_H

#include "t2d2/t2d2_internal.h"

#include <set>
#include <string>
#include <vector>

namespace jogoteste {

struct Desenho {
    unsigned id, indice;
    int x, y;
    int alfa;  // opacity of an effect draw; -1 for a plain draw
    const std::string* nome;  // the file the sprite set was loaded from, as drawn
    // Everything else the draw was given, for replaying it: the four corners and the colour
    // of an effect draw (a plain draw: its top-left corner in [0], colour 255s).
    int cx[4], cy[4];
    Uint8 cor[4];
    // The asset drawn, as the game names it under rsrc/ ("" for a clear or an unknown set).
    bool E(const std::string& arquivo) const { return *nome == "./rsrc/" + arquivo; }
};

// What one frame did before it was presented: clears and draws, in order (a clear is a
// Desenho with id 0). Records stay meaningful after the library has shut down.
struct Quadro {
    std::vector<Desenho> desenhos;
    int Limpezas() const
    {
        int n = 0;
        for (const Desenho& d : desenhos)
            n += d.id == 0;
        return n;
    }
};

// Records the clears and draws by wrapping the library's dispatched operations (rebound by
// every start, so Instala is called again in every frame hook). In fast mode frames are neither
// drawn nor paced nor shown: the frame hook runs and the input is read, nothing else, so that
// thousands of frames of game logic pass in seconds.
class Gravador {
public:
    static inline bool rapido = false;
    // Called when a frame's work ends (T2D2_Sincroniza is entered) and when the next frame's
    // work begins (it returns); null for none.
    static inline void (*fimDoQuadro)() = nullptr;
    static inline void (*inicioDoQuadro)() = nullptr;

    static void Instala()
    {
        if (T2D2_Sincroniza != &Sincroniza) {
            sincroniza_ = T2D2_Sincroniza;
            T2D2_Sincroniza = &Sincroniza;
        }
        if (T2D2_DesenhaSprite != &Desenha) {
            desenha_ = T2D2_DesenhaSprite;
            T2D2_DesenhaSprite = &Desenha;
        }
        if (T2D2_DesenhaSpriteEfeito != &Efeito) {
            efeito_ = T2D2_DesenhaSpriteEfeito;
            T2D2_DesenhaSpriteEfeito = &Efeito;
        }
        if (T2D2_LimpaTela != &Limpa) {
            limpa_ = T2D2_LimpaTela;
            T2D2_LimpaTela = &Limpa;
        }
    }
    static Quadro Retira()
    {
        Quadro q;
        q.desenhos.swap(atual_.desenhos);
        return q;
    }

private:
    // The name of a sprite set, kept once for all frames.
    static const std::string* Nome(unsigned id)
    {
        static std::set<std::string> nomes;
        T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
        return &*nomes.insert(s && s->imagem ? s->apelido : "").first;
    }
    static bool Desenha(unsigned id, unsigned indice, int x, int y)
    {
        atual_.desenhos.push_back(
            {id, indice, x, y, -1, Nome(id), {x, 0, 0, 0}, {y, 0, 0, 0}, {255, 255, 255, 255}});
        return rapido || desenha_(id, indice, x, y);
    }
    static bool Efeito(unsigned id, unsigned indice, int* x, int* y, Uint8 r, Uint8 g, Uint8 b,
                       Uint8 a)
    {
        atual_.desenhos.push_back({id, indice, x[0], y[0], a, Nome(id), {x[0], x[1], x[2], x[3]},
                                   {y[0], y[1], y[2], y[3]}, {r, g, b, a}});
        return rapido || efeito_(id, indice, x, y, r, g, b, a);
    }
    static void Limpa()
    {
        atual_.desenhos.push_back({0, 0, 0, 0, -1, Nome(0), {}, {}, {}});
        if (!rapido)
            limpa_();
    }
    static void Sincroniza(Uint8 fps)
    {
        if (fimDoQuadro)
            fimDoQuadro();
        if (!rapido) {
            sincroniza_(fps);
        } else {
            if (T2D2_SincronizaUsuario)
                T2D2_SincronizaUsuario();
            T2D2_Entrada();
        }
        if (inicioDoQuadro)
            inicioDoQuadro();
    }
    static inline void (*sincroniza_)(Uint8) = nullptr;
    static inline bool (*desenha_)(unsigned, unsigned, int, int) = nullptr;
    static inline bool (*efeito_)(unsigned, unsigned, int*, int*, Uint8, Uint8, Uint8,
                                  Uint8) = nullptr;
    static inline void (*limpa_)() = nullptr;
    static inline Quadro atual_;
};

// Draws q again through the OpenGL back-end itself (clears and draws in their order, the
// recorder left out), onto the frame being built.
inline void Reproduz(const Quadro& q)
{
    for (const Desenho& d : q.desenhos) {
        if (d.id == 0) {
            T2D2GL_LimpaTela();
        } else if (d.alfa < 0) {
            T2D2GL_DesenhaSprite(d.id, d.indice, d.x, d.y);
        } else {
            int x[4] = {d.cx[0], d.cx[1], d.cx[2], d.cx[3]};
            int y[4] = {d.cy[0], d.cy[1], d.cy[2], d.cy[3]};
            T2D2GL_DesenhaSpriteEfeito(d.id, d.indice, x, y, d.cor[0], d.cor[1], d.cor[2],
                                       d.cor[3]);
        }
    }
}

// Handle of the asset the game loaded as ./rsrc/<nome>, or 0.
inline unsigned Id(const std::string& nome)
{
    return T2D2_ProcuraSpriteSet(("./rsrc/" + nome).c_str());
}

// The picture rsrc/<nome> drawn plain at (0, 0) in q, under a black overlay of opacity alfa
// (-1: no overlay).
inline bool Mostra(const Quadro& q, const std::string& nome, int alfa = -1)
{
    bool tela = false;
    int a = -1;
    for (const Desenho& d : q.desenhos) {
        if (d.E(nome) && d.alfa < 0 && d.x == 0 && d.y == 0)
            tela = true;
        if (d.alfa >= 0 && d.E("preto.png"))
            a = d.alfa;
    }
    return tela && a == alfa;
}

inline bool Vazio(const Quadro& q)
{
    return q.desenhos.empty();
}

// The draws of rsrc/<nome> in q, in order.
inline std::vector<Desenho> DesenhosDe(const Quadro& q, const std::string& nome)
{
    std::vector<Desenho> r;
    for (const Desenho& d : q.desenhos)
        if (d.E(nome))
            r.push_back(d);
    return r;
}

// A frame of an attempt draws the first map segment.
inline bool EmPartida(const Quadro& q)
{
    return !DesenhosDe(q, "Mapa_01.png").empty();
}

}  // namespace jogoteste

#endif
