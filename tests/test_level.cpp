// The level checker: proves the generated level winnable. It loads the collision pictures and
// particle sheets through the library, plays the level with the game's own frame logic and an
// autopilot that uses only the player's three controls, and must reach victory from the start
// within the time bar without touching a wall or a particle. It writes level_report.txt (frames
// used, minimum clearance) and level_report.png (the whole map scaled down: walls, particle
// tracks and the autopilot's path) into the build folder.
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
