// Support for the game's end-to-end tests: run the real game in-process (SDL_main from the build
// folder, real assets, OpenGL) with a script of steps that react to what each frame drew, keys
// fed through the frame hook, and a record of every clear and draw of every presented frame.
#ifndef ZENTRIVO_JOGO_TESTE_H
#define ZENTRIVO_JOGO_TESTE_H

#include "Partida.h"
#include "autopiloto.h"
#include "gravador.h"
#include "consts.h"
#include "harness.h"
#include "main.h"

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace jogoteste {

// Mean absolute difference per channel between the frame read back and the picture
// rsrc/<nome> under a black overlay of opacity alfa, over a grid of sample points.
inline double Diferenca(const std::vector<Uint8>& quadro, const std::string& nome, int alfa = 0)
{
    SDL_Surface* s = IMG_Load(("./rsrc/" + nome).c_str());
    if (!s || quadro.size() != size_t(largura) * altura * 3) {
        if (s)
            SDL_FreeSurface(s);
        return 1e9;
    }
    SDL_PixelFormat f{};
    f.BitsPerPixel = 32;
    f.BytesPerPixel = 4;
    f.Rmask = 0x000000FF;
    f.Gmask = 0x0000FF00;
    f.Bmask = 0x00FF0000;
    f.Amask = 0xFF000000;
    f.Gshift = 8;
    f.Bshift = 16;
    f.Ashift = 24;
    SDL_Surface* c = SDL_ConvertSurface(s, &f, SDL_SWSURFACE);
    SDL_FreeSurface(s);
    if (!c)
        return 1e9;
    double soma = 0;
    int n = 0;
    SDL_LockSurface(c);
    for (int y = 8; y < altura && y < c->h; y += 24)
        for (int x = 8; x < largura && x < c->w; x += 24) {
            const Uint8* p = static_cast<const Uint8*>(c->pixels) + y * c->pitch + x * 4;
            const Uint8* q = &quadro[(size_t(y) * largura + x) * 3];
            for (int k = 0; k < 3; ++k) {
                double esperado = p[k] * (255 - alfa) / 255.0;
                soma += std::fabs(esperado - q[k]);
                ++n;
            }
        }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return n ? soma / n : 1e9;
}

using t2d2test::RelogioSemEspera;

// One run of the game with a script. Steps run in order: each waits, frame by frame, for its
// condition and then acts (typically queueing keys for the frame being presented, which the
// game reads after it). Past limite frames a watchdog fails the run and presses ESC and space
// until the game has quit, so that a broken flow cannot hang the test program. The game's
// logic counts frames, never time, so the frames run unpaced: the library's pacing is the
// core's tests' concern, and here it would only make the run wait.
class Sessao {
public:
    Sessao()
    {
        char buf[4096];
        if (getcwd(buf, sizeof buf))
            volta_ = buf;
        if (chdir(ZENTRIVO_BUILD_DIR) != 0)
            falha_ = "cannot enter the build folder " ZENTRIVO_BUILD_DIR;
        resetpos();
        idioma = 0;
        Gravador::Retira();
    }
    ~Sessao()
    {
        t2d2test::Roteiro::Atual().Remove();
        if (!volta_.empty() && chdir(volta_.c_str()) != 0)
            perror("chdir");
    }

    void Quando(const std::string& nome, std::function<bool(int)> condicao,
                std::function<void(int)> acao)
    {
        passos_.push_back({nome, std::move(condicao), std::move(acao)});
    }
    // Runs every frame, after the frame's record is stored and before the steps.
    std::function<void(int)> observa;
    // Whether the frames after frame n run in fast mode (see Gravador); their records are
    // not kept.
    std::function<bool(int)> rapido;
    // Whether the frames after frame n are neither drawn nor presented, their records kept: a
    // test that follows the game by its records and reads back only some frames' pixels draws
    // only those, each frame being drawn whole from its clear or full-screen picture.
    std::function<bool(int)> semDesenho;

    int Roda(int limite)
    {
        limite_ = limite;
        t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
        r.Instala();
        r.aCadaQuadro = [this](int n) { Gancho(n); };
        int status = SDL_main(0, nullptr);
        r.Remove();
        Gravador::rapido = descarta_ = false;
        if (proximo_ < passos_.size() && falha_.empty())
            falha_ = "the game quit before step: " + passos_[proximo_].nome;
        return status;
    }

    // Empty when every step ran within the limit; otherwise what went wrong.
    const std::string& Falha() const { return falha_; }
    const Quadro& Q(int n) const { return quadros_.at(size_t(n)); }
    // Whether frame n was drawn and presented (not in fast mode nor left undrawn).
    bool Desenhado(int n) const { return desenhados_.at(size_t(n)); }
    int Quadros() const { return int(quadros_.size()); }
    // Frame at which step i acted, or -1.
    int Passo(size_t i) const { return i < feitos_.size() ? feitos_[i] : -1; }

    static void Desce(int n, SDLKey k) { t2d2test::Roteiro::Atual().TeclaDesce(n, k); }
    static void Sobe(int n, SDLKey k) { t2d2test::Roteiro::Atual().TeclaSobe(n, k); }
    // Down in frame n, up in the next one: one press, seen by the logic after frame n.
    static void Toque(int n, SDLKey k) { t2d2test::Roteiro::Atual().Toque(n, k, 1); }

private:
    struct Etapa {
        std::string nome;
        std::function<bool(int)> condicao;
        std::function<void(int)> acao;
    };

    void Gancho(int n)
    {
        Gravador::Instala();
        quadros_.push_back(Gravador::Retira());
        desenhados_.push_back(!Gravador::rapido);
        if (descarta_)
            quadros_.back().desenhos.clear();
        if (observa)
            observa(n);
        if (proximo_ < passos_.size() && passos_[proximo_].condicao(n)) {
            feitos_.push_back(n);
            passos_[proximo_++].acao(n);
        }
        descarta_ = rapido && rapido(n);
        Gravador::rapido = descarta_ || (semDesenho && semDesenho(n));
        if (n > limite_) {
            if (falha_.empty())
                falha_ = "frame limit passed; waiting for step: " +
                         (proximo_ < passos_.size() ? passos_[proximo_].nome : "(quit)");
            if (n % 2 == 0) {
                Desce(n, SDLK_ESCAPE);
                Desce(n, SDLK_SPACE);
            } else {
                Sobe(n, SDLK_ESCAPE);
                Sobe(n, SDLK_SPACE);
            }
        }
    }

    RelogioSemEspera relogio_;
    std::string volta_;
    std::string falha_;
    std::vector<Etapa> passos_;
    std::vector<int> feitos_;
    size_t proximo_ = 0;
    int limite_ = 0;
    bool descarta_ = false;
    std::vector<Quadro> quadros_;
    std::vector<bool> desenhados_;
};

// Keys used for the steering groups: A is in the first group, K in the second.
const SDLKey teclaPrimeiro = SDLK_a;
const SDLKey teclaSegundo = SDLK_k;

// Language menu: press the keys together while it is on screen.
inline void NoMenuDeIdiomas(Sessao& s, std::vector<SDLKey> teclas)
{
    s.Quando(
        "language menu", [&s](int n) { return Mostra(s.Q(n), "menu_idiomas.jpg"); },
        [teclas](int n) {
            for (SDLKey k : teclas)
                Sessao::Toque(n, k);
        });
}

// Main menu: press a key in its first waiting frame (the menu was shown in the frame before).
inline void NoMenu(Sessao& s, const std::string& figura, SDLKey tecla)
{
    s.Quando(
        "main menu " + figura + " then key " + SDL_GetKeyName(tecla),
        [&s, figura](int n) { return n > 0 && Vazio(s.Q(n)) && Mostra(s.Q(n - 1), figura); },
        [tecla](int n) { Sessao::Toque(n, tecla); });
}

// Slide: dismiss it with space once it is fully shown.
inline void NoSlide(Sessao& s, const std::string& figura)
{
    s.Quando(
        "slide " + figura,
        [&s, figura](int n) { return n > 0 && Vazio(s.Q(n)) && Mostra(s.Q(n - 1), figura, 0); },
        [](int n) { Sessao::Toque(n, SDLK_SPACE); });
}

// The last frame of an opening slide's fade-out: the attempt's first frame comes next.
inline bool FimDaAbertura(const Sessao& s, int n, const std::string& figura)
{
    return n > 0 && Mostra(s.Q(n), figura, 255) && !Vazio(s.Q(n - 1));
}

// The three controls as key transitions queued in frame n.
inline void AplicaComandos(int n, Comandos antes, Comandos depois)
{
    auto troca = [n](bool a, bool d, SDLKey k) {
        if (a && !d)
            Sessao::Sobe(n, k);
        if (!a && d)
            Sessao::Desce(n, k);
    };
    troca(antes.primeiroGrupo, depois.primeiroGrupo, teclaPrimeiro);
    troca(antes.segundoGrupo, depois.segundoGrupo, teclaSegundo);
    troca(antes.espaco, depois.espaco, SDLK_SPACE);
}

// The script of one attempt from the main menu: Portuguese in the language menu, play, dismiss
// the opening slide, then the slide that ends the attempt, and press saida in the menu after it.
inline void UmaTentativa(Sessao& s, const std::string& slideFinal, SDLKey saida)
{
    NoMenuDeIdiomas(s, {SDLK_p});
    NoMenu(s, "menup.jpg", SDLK_j);
    NoSlide(s, "abertura4p.jpg");
    NoSlide(s, slideFinal);
    NoMenu(s, "menup.jpg", saida);
}

// Flies the attempt that follows the opening slide by a plan; called from the observer with
// every frame n. Notes the attempt's first frame in base and returns the attempt's frame k
// (-1 before the attempt). In frames k < plan size it queues the plan's key changes and, given
// the planned offsets, reports (the first five of) the frames whose offset differs from them;
// in frame k == plan size it releases the keys.
inline int SeguePlano(const Sessao& s, int n, int& base, const std::vector<Comandos>& plano,
                      const std::vector<math::Vector2D>* trajetoria = nullptr,
                      int* erros = nullptr)
{
    if (base < 0 && FimDaAbertura(s, n, "abertura4p.jpg"))
        base = n;
    if (base < 0 || n < base)
        return -1;
    const int K = int(plano.size());
    int k = n - base;
    if (k < K) {
        if (trajetoria && k > 0 && !(vecPosicao == (*trajetoria)[size_t(k)]) && (*erros)++ < 5)
            ADD_FAILURE() << "attempt frame " << k << ": offset " << vecPosicao << ", planned "
                          << (*trajetoria)[size_t(k)];
        AplicaComandos(n, k == 0 ? Comandos{} : plano[size_t(k - 1)], plano[size_t(k)]);
    }
    if (k == K)
        AplicaComandos(n, plano[size_t(K - 1)], Comandos{});
    return k;
}

// Starts the library in a window for planning with the game's frame logic, and stops it.
class Planejamento {
public:
    Planejamento()
    {
        char buf[4096];
        if (getcwd(buf, sizeof buf))
            volta_ = buf;
        ok_ = chdir(ZENTRIVO_BUILD_DIR) == 0 && t2d2test::IniciaGL();
        if (ok_)
            ativos = autopiloto::CarregaAtivos();
        ok_ = ok_ && autopiloto::Completos(ativos);
    }
    ~Planejamento()
    {
        t2d2test::Encerra();
        if (!volta_.empty() && chdir(volta_.c_str()) != 0)
            perror("chdir");
    }
    bool Ok() const { return ok_; }
    autopiloto::Ativos ativos;

private:
    bool ok_ = false;
    std::string volta_;
};

// The offsets the frame logic reaches, frame by frame, under a plan (index k: after k frames).
inline std::vector<math::Vector2D> Trajetoria(const autopiloto::Ativos& a, const std::vector<Comandos>& plano,
                                 Desfecho* fim, int* quadroFim)
{
    autopiloto::Estado e(a);
    std::vector<math::Vector2D> t{e.posicao};
    *fim = SEGUE;
    *quadroFim = -1;
    for (size_t k = 0; k < plano.size(); ++k) {
        Desfecho d = autopiloto::Simula(e, a, plano[k]);
        t.push_back(e.posicao);
        if (d != SEGUE) {
            *fim = d;
            *quadroFim = int(k) + 1;
            break;
        }
    }
    return t;
}

// The log of a session that starts, loads everything and shuts down, with the texture limit
// the driver reports.
inline std::string LogEsperado(int maxTextura)
{
    char textura[128];
    snprintf(textura, sizeof textura,
             "O tamanho m\xE1ximo de textura suportado \xE9 de %ix%i pixels.\n", maxTextura,
             maxTextura);
    return std::string("Iniciando o modo de v\xED" "deo (OpenGL): 1024x768x32bpp\n"
                       "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em tela cheia.\n"
                       "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo "
                       "requisitado.\n"
                       "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n"
                       "A aplica\xE7\xE3o est\xE1 utilizando double buffer como esperado.\n"
                       "Modo de v\xED" "deo iniciado com sucesso!\n") +
           textura +
           "Iniciou a Torvex2D 2 com sucesso\n"
           "Carregou o efeito ./rsrc/morreu.ogg.\n"
           "Carregou a m\xFAsica ./rsrc/bgmusic.ogg.\n"
           "Carregou o efeito ./rsrc/batida.wav.\n"
           "Apagando os spritesets e fontes do sistema.\n"
           "Encerrando a SDL.\n"
           "Encerrou a SDL+OpenGL";
}

}  // namespace jogoteste

#endif
