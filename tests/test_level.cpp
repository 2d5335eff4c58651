// The level checker: proves the generated level winnable. It loads the collision pictures and
// particle sheets through the library, plays the level with the game's own frame logic and an
// autopilot that uses only the player's three controls, and must reach victory from the start
// within the time bar without touching a wall or a particle. It writes level_report.txt (frames
// used, minimum clearance) and level_report.png (the whole map scaled down: walls, particle
// tracks and the autopilot's path) into the build folder. It also proves that the screen stays
// on the map and its two backgrounds wherever the robot can be, and writes those margins to
// level_bounds.txt.
#include "autopiloto.h"
#include "harness.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>

using math::Vector2D;

namespace {

// Frames the time bar allows: 721 steps of 30 frames.
const int limiteBarra = 21630;
// Map pixels per picture pixel in the overview.
const int escala = 8;
// Clearances are measured up to this many pixels.
const int folgaMaxima = 32;
// The backgrounds move at this fraction of the map's speed.
const int divisorFundos = 15;

// Writes an 8-bit RGB picture as PNG (zlib does the compression and the checksums).
bool GravaPNG(const std::string& arquivo, int w, int h, const std::vector<Uint8>& rgb)
{
    std::vector<Uint8> cru;
    cru.reserve(size_t(h) * (size_t(w) * 3 + 1));
    for (int y = 0; y < h; ++y) {
        cru.push_back(0);
        cru.insert(cru.end(), rgb.begin() + size_t(y) * w * 3, rgb.begin() + size_t(y + 1) * w * 3);
    }
    uLongf tamanho = compressBound(uLong(cru.size()));
    std::vector<Uint8> z(tamanho);
    if (compress2(z.data(), &tamanho, cru.data(), uLong(cru.size()), 9) != Z_OK)
        return false;
    z.resize(tamanho);
    FILE* f = fopen(arquivo.c_str(), "wb");
    if (!f)
        return false;
    auto be32 = [](std::vector<Uint8>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8)
            v.push_back(Uint8(x >> s));
    };
    auto bloco = [&](const char* tipo, const std::vector<Uint8>& dados) {
        std::vector<Uint8> b;
        be32(b, uint32_t(dados.size()));
        b.insert(b.end(), tipo, tipo + 4);
        b.insert(b.end(), dados.begin(), dados.end());
        uint32_t crc = uint32_t(crc32(0, b.data() + 4, uInt(b.size() - 4)));
        be32(b, crc);
        fwrite(b.data(), 1, b.size(), f);
    };
    static const Uint8 assinatura[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    fwrite(assinatura, 1, 8, f);
    std::vector<Uint8> ihdr;
    be32(ihdr, uint32_t(w));
    be32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    bloco("IHDR", ihdr);
    bloco("IDAT", z);
    bloco("IEND", {});
    return fclose(f) == 0;
}

// The overview: walls from the collision pictures, then what the run painted on it.
class Panorama {
public:
    Panorama(const autopiloto::Ativos& a)
        : w_(nSegmentos * segmentoLargura / escala), h_(2048 / escala), rgb_(size_t(w_) * h_ * 3)
    {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                Pinta(x, y, 70, 18, 24);
        for (int s = 0; s < nSegmentos; ++s) {
            T2D2_SpriteSet* c = autopiloto::Conjunto(a.colisao[s]);
            T2D2_BitMask* m = c && c->bmask ? c->bmask[0] : nullptr;
            if (!m)
                continue;
            for (int y = 0; y < m->altura; ++y)
                for (int x = 0; x < m->largura; ++x)
                    if (T2D2_GetBit(m, x, y))
                        Pinta((s * segmentoLargura + x) / escala, y / escala, 215, 150, 140);
        }
    }
    void Ponto(float mx, float my, Uint8 r, Uint8 g, Uint8 b)
    {
        Pinta(int(mx) / escala, int(my) / escala, r, g, b);
    }
    void Caixa(float mx, float my, int largura, int altura, Uint8 r, Uint8 g, Uint8 b)
    {
        for (int y = int(my) / escala; y <= int(my + altura) / escala; ++y)
            for (int x = int(mx) / escala; x <= int(mx + largura) / escala; ++x)
                Pinta(x, y, r, g, b);
    }
    void LinhaVertical(float mx, Uint8 r, Uint8 g, Uint8 b)
    {
        for (int y = 0; y < h_; ++y)
            Pinta(int(mx) / escala, y, r, g, b);
    }
    bool Grava(const std::string& arquivo) const { return GravaPNG(arquivo, w_, h_, rgb_); }

private:
    void Pinta(int x, int y, Uint8 r, Uint8 g, Uint8 b)
    {
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return;
        Uint8* p = &rgb_[(size_t(y) * w_ + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    int w_, h_;
    std::vector<Uint8> rgb_;
};

// Where the screen can be. A state is the map offset a presented frame can show: vx =
// vecPosicao.x (always even: every scroll step is even) and ty = trunc(vecPosicao.y), the only
// part of the vertical offset that the drawing and the wall test use. The set is an
// over-approximation of what play can reach: every state connected to the start by one frame's
// moves (x by -2, 0, +18 or +20, y by up to 2) through states whose robot clears the walls by
// the game's own rule (only the segment under screen x 512, nothing outside the pictures).
// Moving particles and the time bar are ignored, since they only take states away. Still
// particles never move on the map, and the contact test of a frame sees the robot where the
// previous frame left it (the particles take the scroll one frame late), so a state whose
// robot touches a still particle in each of its pictures is shown once and then ends the
// attempt: it counts, but nothing goes on from it.
class Alcance {
public:
    static const int vxMinimo = -19200;  // below it the frame wins and is not presented
    static const int vxMaximo = 2600;    // past the map's left end: reaching it is a failure
    static const int tyMinimo = -1500, tyMaximo = 200;

    Alcance(const autopiloto::Ativos& a, const autopiloto::Estado& inicio)
    {
        nx_ = (vxMaximo - vxMinimo) / 2 + 1;
        nt_ = tyMaximo - tyMinimo + 1;
        estado_.assign(size_t(nx_) * nt_, 0);
        T2D2_SpriteSet* r = autopiloto::Conjunto(a.spriteNanoC);
        robo_ = r && r->bmask ? r->bmask[0] : nullptr;
        if (!robo_)
            return;
        Paredes(a);
        Particulas(a, inicio);
        Espalha(int(inicio.posicao.x), int(inicio.posicao.y));
        pronto_ = true;
    }

    bool Pronto() const { return pronto_; }
    bool Escapou() const { return escapou_; }
    // Whether a presented frame can show the offset (vx, ty).
    bool Mostrado(int vx, int ty) const
    {
        return Dentro(vx, ty) && (estado_[Indice(vx, ty)] & mostrado) != 0;
    }
    // The game's own wall test for the robot at the offset, and the model's answer.
    bool ParedeDoJogo(const autopiloto::Ativos& a, int vx, int ty) const
    {
        math::Vector2D salvo = vecPosicao;
        vecPosicao = math::Vector2D(float(vx), float(ty));
        int n = SegmentoEm(float(g_offset));
        vecPosicao = salvo;
        return n >= 0 && T2D2_ColidiuSprites(a.spriteNanoC, 0, nanoColisaoX, nanoColisaoY,
                                             a.colisao[n], 0, vx + segmentoLargura * n, ty);
    }
    bool ParedeDoModelo(int vx, int ty) const
    {
        return Dentro(vx, ty) && (estado_[Indice(vx, ty)] & livre) == 0;
    }
    template <class F>
    void ParaCada(F f) const
    {
        for (int i = 0; i < nx_; ++i)
            for (int t = 0; t < nt_; ++t)
                if (estado_[size_t(i) * nt_ + t] & mostrado)
                    f(vxMinimo + 2 * i, tyMinimo + t);
    }
    long Quantos() const
    {
        long n = 0;
        ParaCada([&](int, int) { ++n; });
        return n;
    }

private:
    enum : Uint8 { livre = 1, terminal = 2, mostrado = 4 };

    bool Dentro(int vx, int ty) const
    {
        return vx >= vxMinimo && vx <= vxMaximo && (vx & 1) == 0 && ty >= tyMinimo &&
               ty <= tyMaximo;
    }
    size_t Indice(int vx, int ty) const
    {
        return size_t((vx - vxMinimo) / 2) * nt_ + size_t(ty - tyMinimo);
    }

    // The robot's wall test at every state, from the solid runs of every map column and the
    // runs of every column of the robot's shape.
    void Paredes(const autopiloto::Ativos& a)
    {
        const int largura = nSegmentos * segmentoLargura;
        std::vector<std::vector<std::pair<int, int>>> solidos(largura);
        for (int s = 0; s < nSegmentos; ++s) {
            T2D2_SpriteSet* c = autopiloto::Conjunto(a.colisao[s]);
            T2D2_BitMask* m = c && c->bmask ? c->bmask[0] : nullptr;
            if (!m)
                continue;
            for (int x = 0; x < m->largura && x < segmentoLargura; ++x)
                solidos[size_t(s * segmentoLargura + x)] = Corridas(m, x);
        }
        std::vector<std::vector<std::pair<int, int>>> forma(size_t(robo_->largura));
        for (int j = 0; j < robo_->largura; ++j)
            forma[size_t(j)] = Corridas(robo_, j);
        std::vector<int> bloqueios(size_t(nt_) + 1);
        for (int i = 0; i < nx_; ++i) {
            int vx = vxMinimo + 2 * i;
            math::Vector2D salvo = vecPosicao;
            vecPosicao.x = float(vx);
            int n = SegmentoEm(float(g_offset));
            vecPosicao = salvo;
            std::fill(bloqueios.begin(), bloqueios.end(), 0);
            for (int j = 0; n >= 0 && j < robo_->largura; ++j) {
                int local = nanoColisaoX + j - (vx + segmentoLargura * n);
                if (local < 0 || local >= segmentoLargura)
                    continue;
                for (auto f : forma[size_t(j)])
                    for (auto p : solidos[size_t(segmentoLargura * n + local)]) {
                        // Shape rows f map onto picture rows nanoColisaoY + f - ty.
                        int de = std::max(nanoColisaoY + f.first - p.second, tyMinimo);
                        int ate = std::min(nanoColisaoY + f.second - p.first, tyMaximo);
                        if (de > ate)
                            continue;
                        ++bloqueios[size_t(de - tyMinimo)];
                        --bloqueios[size_t(ate - tyMinimo) + 1];
                    }
            }
            int soma = 0;
            for (int t = 0; t < nt_; ++t) {
                soma += bloqueios[size_t(t)];
                if (soma == 0)
                    estado_[size_t(i) * nt_ + t] |= livre;
            }
        }
    }

    static std::vector<std::pair<int, int>> Corridas(T2D2_BitMask* m, int x)
    {
        std::vector<std::pair<int, int>> r;
        int inicio = -1;
        for (int y = 0; y <= m->altura; ++y) {
            bool b = y < m->altura && T2D2_GetBit(m, x, y);
            if (b && inicio < 0)
                inicio = y;
            if (!b && inicio >= 0) {
                r.push_back({inicio, y - 1});
                inicio = -1;
            }
        }
        return r;
    }

    // States whose robot touches a still particle in each of its three pictures, whichever of
    // the two rows the truncation of its half-pixel offset gives it.
    void Particulas(const autopiloto::Ativos& a, const autopiloto::Estado& inicio)
    {
        T2D2_SpriteSet* l = autopiloto::Conjunto(a.spL);
        if (!l || !l->bmask)
            return;
        const int w = l->spLargura, h = l->spAltura;
        // toca[(dy + h) * (w + 60) + dx + w]: the robot touches the particle at offset (dx, dy)
        // from its own collision box in every picture.
        const int lw = w + robo_->largura, lh = h + robo_->altura;
        std::vector<Uint8> toca(size_t(lw) * lh, 1);
        for (int q = 0; q < 3; ++q)
            for (int dy = -h; dy < robo_->altura; ++dy)
                for (int dx = -w; dx < robo_->largura; ++dx)
                    if (!T2D2_SobrepoeBitMasks(robo_, l->bmask[q], dx, dy))
                        toca[size_t(dy + h) * lw + size_t(dx + w)] = 0;
        auto Toca = [&](int dx, int dy) {
            return dx >= -w && dx < robo_->largura && dy >= -h && dy < robo_->altura &&
                   toca[size_t(dy + h) * lw + size_t(dx + w)];
        };
        for (const auto& in : inicio.inimigos) {
            if (in->getSprite() != a.spL)
                continue;
            math::Vector2D p = in->getPosicao() - inicio.posicao;
            int px = int(p.x), py = int(p.y);
            for (int dx = -w; dx < robo_->largura; ++dx)
                for (int dy = -h; dy <= robo_->altura; ++dy) {
                    int vx = nanoColisaoX + dx - px, ty = nanoColisaoY + dy - py;
                    if (Dentro(vx, ty) && Toca(dx, dy) && Toca(dx, dy - 1))
                        estado_[Indice(vx, ty)] |= terminal;
                }
        }
    }

    void Espalha(int vx0, int ty0)
    {
        std::vector<uint32_t> fila;
        size_t k0 = Indice(vx0, ty0);
        if (!Dentro(vx0, ty0) || !(estado_[k0] & livre))
            return;
        estado_[k0] |= mostrado;
        fila.push_back(uint32_t(k0));
        const int passos[] = {-2, 0, 18, 20};
        while (!fila.empty()) {
            size_t k = fila.back();
            fila.pop_back();
            if (estado_[k] & terminal)
                continue;
            int vx = vxMinimo + 2 * int(k / size_t(nt_)), ty = tyMinimo + int(k % size_t(nt_));
            if (vx >= vxMaximo - 20 || ty <= tyMinimo + 2 || ty >= tyMaximo - 2)
                escapou_ = true;
            for (int d : passos)
                for (int dt = -2; dt <= 2; ++dt) {
                    int nvx = vx + d, nty = ty + dt;
                    if (nvx < vxMinimo || !Dentro(nvx, nty))
                        continue;
                    size_t n = Indice(nvx, nty);
                    if ((estado_[n] & livre) && !(estado_[n] & mostrado)) {
                        estado_[n] |= mostrado;
                        fila.push_back(uint32_t(n));
                    }
                }
        }
    }

    int nx_ = 0, nt_ = 0;
    std::vector<Uint8> estado_;
    T2D2_BitMask* robo_ = nullptr;
    bool pronto_ = false, escapou_ = false;
};

// What the reachable offsets leave between the screen and the edges of the map and of the two
// backgrounds, in pixels (negative: the screen passes the edge), and where each is smallest.
struct Margens {
    struct Margem {
        int px = 1 << 30;
        int vx = 0, ty = 0;
        void Mede(int m, int x, int t)
        {
            if (m < px) {
                px = m;
                vx = x;
                ty = t;
            }
        }
    };
    Margem topo, fundo, esquerda, direita;  // the map
    Margem fundoCima, fundoBaixo, fundoEsquerda, fundoDireita, fundoJunta;  // the backgrounds
};

Margens MedeMargens(const Alcance& alcance, int l0, int a0, int l1, int a1)
{
    const int w = 1024, h = 768, mapaL = nSegmentos * segmentoLargura, mapaA = 2048;
    Margens m;
    alcance.ParaCada([&](int vx, int ty) {
        // The screen shows map rows -ty ... -ty + 767 and columns -vx ... -vx + 1023.
        m.topo.Mede(-ty, vx, ty);
        m.fundo.Mede(mapaA - (h - ty), vx, ty);
        m.esquerda.Mede(-vx, vx, ty);
        m.direita.Mede(mapaL + vx - w, vx, ty);
        int y = ty / divisorFundos, x0 = vx / divisorFundos, x1 = (vx + segmentoLargura) / divisorFundos;
        m.fundoCima.Mede(-y, vx, ty);
        m.fundoBaixo.Mede(y + std::min(a0, a1) - h, vx, ty);
        m.fundoEsquerda.Mede(-std::min(x0, x1), vx, ty);
        m.fundoDireita.Mede(std::max(x0 + l0, x1 + l1) - w, vx, ty);
        m.fundoJunta.Mede(x0 + l0 - x1, vx, ty);
    });
    return m;
}

class Nivel : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buf[4096];
        if (getcwd(buf, sizeof buf))
            volta_ = buf;
        ASSERT_EQ(chdir(ZENTRIVO_BUILD_DIR), 0);
        ASSERT_TRUE(t2d2test::IniciaGL());
        ativos_ = autopiloto::CarregaAtivos();
        ASSERT_TRUE(autopiloto::Completos(ativos_)) << "the generated pictures did not load";
    }
    void TearDown() override
    {
        t2d2test::Encerra();
        if (!volta_.empty() && chdir(volta_.c_str()) != 0)
            perror("chdir");
    }
    autopiloto::Ativos ativos_;
    std::string volta_;
};

TEST_F(Nivel, TheAutopilotWinsFromTheStartWithinTheTimeBar)
{
    auto comeco = std::chrono::steady_clock::now();
    autopiloto::Estado inicio(ativos_);
    autopiloto::Plano plano = autopiloto::PlanejaVitoria(inicio, ativos_);
    double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
    ASSERT_TRUE(plano.achou) << "no winning path found after " << plano.nos
                             << " search steps; furthest point reached: robot centre at map ("
                             << plano.longeX << ", " << plano.longeY << ") in frame "
                             << plano.longeQuadro;

    // Replay the plan with the game's rules, measuring clearance and painting the overview.
    autopiloto::Robo robo(ativos_);
    autopiloto::Folga folga(ativos_, folgaMaxima);
    Panorama panorama(ativos_);
    for (const auto& in : inicio.inimigos) {
        T2D2_SpriteSet* s = autopiloto::Conjunto(in->getSprite());
        Vector2D p = in->getPosicao() - inicio.posicao;
        if (s)
            panorama.Caixa(p.x, p.y, s->spLargura, s->spAltura, 240, 150, 40);
    }
    Alcance alcance(ativos_, inicio);
    ASSERT_TRUE(alcance.Pronto());
    int foraDoAlcance = 0;
    autopiloto::Estado e = inicio;
    int menorFolga = folgaMaxima, quadroMenor = 0;
    Vector2D ondeMenor(0, 0);
    Desfecho fim = SEGUE;
    for (const Comandos& c : plano.quadros) {
        fim = autopiloto::Simula(e, ativos_, c);
        for (const auto& in : e.inimigos) {
            Vector2D p = in->getPosicao() - e.posicao;
            if (in->getSprite() == ativos_.spIn)
                panorama.Ponto(p.x + 35, p.y + 30, 250, 220, 40);
        }
        panorama.Ponto(robo.MapaX(e), robo.MapaY(e), 60, 255, 90);
        if (fim != SEGUE)
            break;
        // The screen-bounds check covers every frame the autopilot shows.
        if (!alcance.Mostrado(int(e.posicao.x), int(e.posicao.y)) && foraDoAlcance++ < 5)
            ADD_FAILURE() << "frame " << e.quadro << " shows offset " << e.posicao
                          << ", outside the reachable set";
        int f = folga.Mede(e);
        if (f < menorFolga) {
            menorFolga = f;
            quadroMenor = e.quadro;
            ondeMenor = Vector2D(robo.MapaX(e), robo.MapaY(e));
        }
    }
    panorama.LinhaVertical(robo.MapaX(inicio), 255, 255, 255);
    panorama.LinhaVertical(nanoColisaoX + robo.largura / 2.0f - limiteVitoria, 255, 255, 255);

    int usados = int(plano.quadros.size());
    std::ofstream txt(std::string(ZENTRIVO_BUILD_DIR) + "/level_report.txt");
    txt << "Level check: the autopilot reached the victory line from the start.\n"
        << "frames used: " << usados << " of " << limiteBarra << " (time bar)\n"
        << "minimum clearance: " << menorFolga << " px (capped at " << folgaMaxima
        << "), frame " << quadroMenor << ", robot centre at map (" << ondeMenor.x << ", "
        << ondeMenor.y << ")\n"
        << "search steps: " << plano.nos << ", search time: " << segundos << " s\n";
    txt.close();
    EXPECT_TRUE(panorama.Grava(std::string(ZENTRIVO_BUILD_DIR) + "/level_report.png"));
    printf("level check: %d frames used of %d, minimum clearance %d px at map (%.0f, %.0f), "
           "%ld search steps in %.1f s\n",
           usados, limiteBarra, menorFolga, ondeMenor.x, ondeMenor.y, plano.nos, segundos);

    EXPECT_EQ(fim, VITORIA);
    EXPECT_LE(usados, limiteBarra);
    EXPECT_GE(menorFolga, 0);
}

TEST_F(Nivel, TheScreenStaysOnTheMapAndTheBackgroundsWhereverTheRobotCanBe)
{
    autopiloto::Estado inicio(ativos_);
    Alcance alcance(ativos_, inicio);
    ASSERT_TRUE(alcance.Pronto());
    ASSERT_TRUE(alcance.Mostrado(int(posini.x), int(posini.y)));
    EXPECT_FALSE(alcance.Escapou()) << "the robot can leave the map without touching a wall";

    // The model's wall test is the game's, on a sample spread over every reachable column and
    // the rows around it.
    int diferentes = 0;
    long amostras = 0;
    alcance.ParaCada([&](int vx, int ty) {
        if ((vx / 2) % 53 != 0 || ty % 3 != 0)
            return;
        for (int dt = -40; dt <= 40; dt += 20) {
            if (ty + dt < Alcance::tyMinimo || ty + dt > Alcance::tyMaximo)
                continue;
            ++amostras;
            if (alcance.ParedeDoJogo(ativos_, vx, ty + dt) !=
                    alcance.ParedeDoModelo(vx, ty + dt) && diferentes++ < 5)
                ADD_FAILURE() << "the wall test differs from the game's at offset (" << vx
                              << ", " << ty + dt << ")";
        }
    });
    EXPECT_GT(amostras, 1000);

    unsigned f0 = T2D2_CarregaSpriteSet("./rsrc/Fundo_01_oti.jpg", 0, 0);
    unsigned f1 = T2D2_CarregaSpriteSet("./rsrc/Fundo_02_oti.jpg", 0, 0);
    T2D2_SpriteSet* s0 = autopiloto::Conjunto(f0);
    T2D2_SpriteSet* s1 = autopiloto::Conjunto(f1);
    ASSERT_TRUE(s0 && s1) << "the backgrounds did not load";
    Margens m = MedeMargens(alcance, s0->spLargura, s0->spAltura, s1->spLargura, s1->spAltura);
    struct Caso {
        const char* nome;
        const Margens::Margem& margem;
    };
    const Caso casos[] = {
        {"map top", m.topo},
        {"map bottom", m.fundo},
        {"map left end", m.esquerda},
        {"map right end", m.direita},
        {"backgrounds' top", m.fundoCima},
        {"backgrounds' bottom", m.fundoBaixo},
        {"backgrounds' left", m.fundoEsquerda},
        {"backgrounds' right", m.fundoDireita},
        {"gap between the backgrounds", m.fundoJunta},
    };
    std::ofstream txt(std::string(ZENTRIVO_BUILD_DIR) + "/level_bounds.txt");
    txt << "Screen bounds over " << alcance.Quantos()
        << " reachable offsets (vecPosicao.x, trunc(vecPosicao.y)):\n";
    for (const Caso& c : casos) {
        const Margens::Margem& g = c.margem;
        char linha[200];
        snprintf(linha, sizeof linha,
                 "%-28s %5d px at offset (%d, %d), robot centre at map (%d, %d)\n", c.nome,
                 g.px, g.vx, g.ty, g_offset - g.vx, altura / 2 - g.ty);
        txt << linha;
        printf("screen bounds: %s", linha);
        EXPECT_GE(g.px, 0) << c.nome << ": the screen passes it at offset (" << g.vx << ", "
                           << g.ty << ")";
    }
}

TEST_F(Nivel, EveryParticleStartsClearOfTheWalls)
{
    // A particle laid out inside a wall would bounce in place for ever.
    autopiloto::Estado e(ativos_);
    vecPosicao = e.posicao;
    for (size_t i = 0; i < e.inimigos.size(); ++i) {
        const auto& in = e.inimigos[i];
        Vector2D p = in->getPosicao();
        int s = SegmentoEm(p.x);
        ASSERT_GE(s, 0) << "particle " << i + 1;
        EXPECT_FALSE(T2D2_ColidiuSprites(ativos_.spL, 0, int(p.x), int(p.y), ativos_.colisao[s],
                                         0, int(e.posicao.x + float(segmentoLargura * s)),
                                         int(e.posicao.y)))
            << "particle " << i + 1 << " at map " << (p - e.posicao);
    }
    resetpos();
}

}  // namespace
