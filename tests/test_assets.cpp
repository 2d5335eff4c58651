// The generated assets: every file the game opens exists in rsrc/ with the size and frame grid
// the game loads it with (read directly and through the library), the pictures keep the promises
// the game relies on (collision edge inside the visible wall, robot shape inside the robot, the
// time bar empty after 721 steps, lit icon frames), and the sounds load and the music loops.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kRsrc = ZENTRIVO_RSRC_DIR;

std::string Caminho(const std::string& nome) { return kRsrc + "/" + nome; }

// A picture of the asset table: the frame size the game asks for (0 x 0: one frame), the file's
// expected size and the number of frames the game may use.
struct Figura {
    std::string nome;
    int quadroL, quadroA;
    int largura, altura;
    int quadros;
};

std::vector<Figura> Figuras()
{
    std::vector<Figura> f = {
        {"loading.jpg", 0, 0, 1024, 768, 1},
        {"menu_idiomas.jpg", 0, 0, 1024, 768, 1},
        {"preto.png", 0, 0, 16, 16, 1},
        {"gordura.png", 70, 60, 280, 60, 4},
        // Four frames: the moving particles are tested against the walls with this sheet at
        // their own frame number, 0 to 3.
        {"sprite_2.png", 80, 80, 320, 80, 4},
        {"nano_c.png", 0, 0, 60, 58, 1},
        {"Fundo_01_oti.jpg", 0, 0, 512, 900, 1},
        {"Fundo_02_oti.jpg", 0, 0, 2200, 900, 1},
        {"nano.png", 160, 160, 480, 320, 6},
        {"core.png", 100, 100, 300, 300, 9},
        {"seta_baixo.png", 105, 65, 210, 65, 2},
        {"seta_cima.png", 105, 65, 210, 65, 2},
        {"sobre_barra.png", 0, 0, 48, 768, 1},
        {"barra2.png", 0, 0, 48, 744, 1},
    };
    for (int i = 1; i <= 10; ++i) {
        char nome[64];
        snprintf(nome, sizeof nome, "Colision_Mapa_%02d.png", i);
        f.push_back({nome, 0, 0, 2048, 2048, 1});
        snprintf(nome, sizeof nome, "Mapa_%02d.png", i);
        f.push_back({nome, 0, 0, 2048, 2048, 1});
    }
    for (const char* l : {"p", "e"}) {
        for (const char* base : {"menu", "manual2", "manual3", "creditos", "perdeu", "ganhou", "abertura4"})
            f.push_back({std::string(base) + l + ".jpg", 0, 0, 1024, 768, 1});
        f.push_back({std::string("espaco2") + l + ".png", 105, 65, 210, 65, 2});
    }
    return f;
}

bool TerminaEm(const std::string& s, const std::string& fim)
{
    return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

// A picture decoded by SDL_image into bytes R, G, B, A.
struct Rgba {
    int w = 0, h = 0;
    std::vector<Uint8> px;
    const Uint8* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    Uint8 alfa(int x, int y) const { return at(x, y)[3]; }
};

bool Le(const std::string& nome, Rgba& r)
{
    SDL_Surface* s = IMG_Load(Caminho(nome).c_str());
    if (!s)
        return false;
    SDL_Surface* modelo = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000FFu, 0x0000FF00u,
                                               0x00FF0000u, 0xFF000000u);
    SDL_Surface* c = modelo ? SDL_ConvertSurface(s, modelo->format, SDL_SWSURFACE) : nullptr;
    bool ok = c != nullptr;
    if (ok) {
        r.w = c->w;
        r.h = c->h;
        r.px.resize(size_t(r.w) * r.h * 4);
        SDL_LockSurface(c);
        for (int y = 0; y < r.h; ++y)
            memcpy(&r.px[size_t(y) * r.w * 4], static_cast<Uint8*>(c->pixels) + size_t(y) * c->pitch,
                   size_t(r.w) * 4);
        SDL_UnlockSurface(c);
        // Pictures without an alpha channel are opaque.
        if (s->format->Amask == 0)
            for (size_t i = 3; i < r.px.size(); i += 4)
                r.px[i] = 255;
        SDL_FreeSurface(c);
    }
    if (modelo)
        SDL_FreeSurface(modelo);
    SDL_FreeSurface(s);
    return ok;
}

TEST(Assets, EveryPictureDecodesWithItsSizeAndKind)
{
    for (const Figura& f : Figuras()) {
        SDL_Surface* s = IMG_Load(Caminho(f.nome).c_str());
        ASSERT_NE(s, nullptr) << f.nome << ": " << IMG_GetError();
        EXPECT_EQ(s->w, f.largura) << f.nome;
        EXPECT_EQ(s->h, f.altura) << f.nome;
        if (TerminaEm(f.nome, ".png"))
            EXPECT_NE(s->format->Amask, 0u) << f.nome << " should carry an alpha channel";
        else
            EXPECT_EQ(s->format->BytesPerPixel, 3) << f.nome << " should be an RGB JPEG";
        if (f.quadroL > 0) {
            EXPECT_EQ(s->w % f.quadroL, 0) << f.nome;
            EXPECT_EQ(s->h % f.quadroA, 0) << f.nome;
            EXPECT_EQ((s->w / f.quadroL) * (s->h / f.quadroA), f.quadros) << f.nome;
        }
        SDL_FreeSurface(s);
    }
}

class AssetsGL : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t2d2test::IniciaEmSilencio()); }
    void TearDown() override { t2d2test::EncerraEmSilencio(); }
    unsigned Carrega(const std::string& nome, int l, int a)
    {
        t2d2test::CapturaSaida silencio;
        silencio.Comeca();
        unsigned id = T2D2_CarregaSpriteSet(Caminho(nome).c_str(), l, a);
        std::string saida = silencio.Termina();
        EXPECT_EQ(saida, "") << nome;
        return id;
    }
};

TEST_F(AssetsGL, TheLibraryCutsEveryPictureIntoTheGameFrames)
{
    for (const Figura& f : Figuras()) {
        unsigned id = Carrega(f.nome, f.quadroL, f.quadroA);
        ASSERT_NE(id, 0u) << f.nome;
        const T2D2_SpriteSet& s = sprites[id - 1];
        EXPECT_EQ(s.largura, f.largura) << f.nome;
        EXPECT_EQ(s.altura, f.altura) << f.nome;
        EXPECT_EQ(s.spLargura, f.quadroL ? f.quadroL : f.largura) << f.nome;
        EXPECT_EQ(s.spAltura, f.quadroA ? f.quadroA : f.altura) << f.nome;
        EXPECT_EQ(s.matrizX * s.matrizY, f.quadros) << f.nome;
        // Free the large ones again: twenty 2048 x 2048 textures at once are not needed here.
        T2D2_RemoveSpriteSet(id);
    }
}

TEST_F(AssetsGL, TheRobotStartsInFreeSpaceAndItsShapeNeverReachesPastItsBody)
{
    unsigned nanoC = Carrega("nano_c.png", 0, 0);
    unsigned parede = Carrega("Colision_Mapa_01.png", 0, 0);
    ASSERT_NE(nanoC, 0u);
    ASSERT_NE(parede, 0u);
    // The first frame of an attempt: the map offset is (-250, -650).
    EXPECT_FALSE(T2D2_ColidiuSprites(nanoC, 0, 482, 355, parede, 0, -250, -650));
    // A map offset that puts the top wall on the robot: the same test must then hit.
    EXPECT_TRUE(T2D2_ColidiuSprites(nanoC, 0, 482, 355, parede, 0, -250, -250));

    // Every solid pixel of the shape, placed at (482, 355), lies on an opaque pixel of every
    // robot frame drawn at (432, 304); and the shape is centred on (512, 384).
    Rgba c, n;
    ASSERT_TRUE(Le("nano_c.png", c));
    ASSERT_TRUE(Le("nano.png", n));
    long sx = 0, sy = 0, cont = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (c.alfa(x, y) == 0)
                continue;
            sx += x;
            sy += y;
            ++cont;
            for (int q = 0; q < 6; ++q) {
                int fx = (q % 3) * 160 + 482 - 432 + x, fy = (q / 3) * 160 + 355 - 304 + y;
                ASSERT_EQ(n.alfa(fx, fy), 255) << "frame " << q << " shape pixel " << x << "," << y;
            }
        }
    ASSERT_GT(cont, 0);
    EXPECT_NEAR(482 + double(sx) / cont + 0.5, 512.0, 1.0);
    EXPECT_NEAR(355 + double(sy) / cont + 0.5, 384.0, 1.0);
}

// Opaque collision pixels are walls that look like walls: each lies on an opaque map pixel, and
// so do the map pixels three pixels away from it in every direction (the deadly edge lies inside
// the visible one). Neighbouring segments continue each other across every cut.
TEST(Assets, CollisionWallsLieInsideTheVisibleWallsAndTheSegmentsJoin)
{
    Rgba anteriorMapa, anteriorCol;
    for (int i = 1; i <= 10; ++i) {
        char nm[64], nc[64];
        snprintf(nm, sizeof nm, "Mapa_%02d.png", i);
        snprintf(nc, sizeof nc, "Colision_Mapa_%02d.png", i);
        Rgba mapa, col;
        ASSERT_TRUE(Le(nm, mapa)) << nm;
        ASSERT_TRUE(Le(nc, col)) << nc;
        ASSERT_EQ(mapa.w, col.w);
        ASSERT_EQ(mapa.h, col.h);
        long solidos = 0, expostos = 0;
        const int d = 3;
        for (int y = 0; y < col.h; ++y)
            for (int x = 0; x < col.w; ++x) {
                if (col.alfa(x, y) == 0)
                    continue;
                ++solidos;
                bool ok = mapa.alfa(x, y) == 255;
                if (x >= d && x + d < mapa.w && y >= d && y + d < mapa.h)
                    ok = ok && mapa.alfa(x - d, y) == 255 && mapa.alfa(x + d, y) == 255 &&
                         mapa.alfa(x, y - d) == 255 && mapa.alfa(x, y + d) == 255;
                expostos += !ok;
            }
        EXPECT_GT(solidos, 0) << nc;
        EXPECT_EQ(expostos, 0) << nc << ": solid pixels at or near the visible edge";
        if (i > 1) {
            // The last column of the previous segment and the first of this one.
            int difMapa = 0, difCol = 0;
            for (int y = 0; y < mapa.h; ++y) {
                difMapa += (anteriorMapa.alfa(2047, y) > 127) != (mapa.alfa(0, y) > 127);
                difCol += (anteriorCol.alfa(2047, y) > 0) != (col.alfa(0, y) > 0);
            }
            EXPECT_LE(difMapa, 8) << "cut before " << nm;
            EXPECT_LE(difCol, 8) << "cut before " << nc;
        }
        anteriorMapa = std::move(mapa);
        anteriorCol = std::move(col);
    }
}

// The bar picture slides down one pixel per step behind the frame: after 720 steps some fill
// still shows through the frame's window, after 721 (time up) none does.
TEST(Assets, TheTimeBarEmptiesExactlyWhenTimeIsUp)
{
    Rgba barra, moldura;
    ASSERT_TRUE(Le("barra2.png", barra));
    ASSERT_TRUE(Le("sobre_barra.png", moldura));
    auto visivel = [&](int passo) {
        long n = 0;
        for (int y = 0; y < barra.h; ++y)
            for (int x = 0; x < barra.w; ++x) {
                int ty = y + passo;
                if (barra.alfa(x, y) == 0 || ty >= moldura.h || x >= moldura.w)
                    continue;
                n += moldura.alfa(x, ty) < 200;
            }
        return n;
    };
    EXPECT_GT(visivel(0), 721 * 10);
    EXPECT_GT(visivel(720), 0);
    EXPECT_EQ(visivel(721), 0);
}

double Brilho(const Rgba& r, int x0, int w)
{
    double s = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const Uint8* p = r.at(x, y);
            s += (p[0] + p[1] + p[2]) * p[3] / 255.0;
        }
    return s;
}

TEST(Assets, IconsLightTheFrameTheGameShowsWhenTriggered)
{
    struct Caso {
        const char* nome;
        int acesa;
    };
    const Caso casos[] = {{"seta_cima.png", 0}, {"seta_baixo.png", 0}, {"espaco2p.png", 1},
                          {"espaco2e.png", 1}};
    for (const Caso& c : casos) {
        Rgba r;
        ASSERT_TRUE(Le(c.nome, r)) << c.nome;
        double acesa = Brilho(r, c.acesa * 105, 105), apagada = Brilho(r, (1 - c.acesa) * 105, 105);
        EXPECT_GT(acesa, apagada * 1.5) << c.nome;
    }
}

class AssetsSom : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(AssetsSom, EffectsLoadAsSamplesAndTheMusicAsMusic)
{
    struct Caso {
        const char* nome;
        double minimo, maximo;  // seconds
    };
    const Caso casos[] = {{"batida.wav", 0.3, 1.5}, {"morreu.ogg", 0.5, 3.0}};
    for (const Caso& c : casos) {
        Mix_Chunk* ch = Mix_LoadWAV(Caminho(c.nome).c_str());
        ASSERT_NE(ch, nullptr) << c.nome << ": " << Mix_GetError();
        double s = ch->alen / 4.0 / 44100.0;
        EXPECT_GE(s, c.minimo) << c.nome;
        EXPECT_LE(s, c.maximo) << c.nome;
        Mix_FreeChunk(ch);
    }
    Mix_Music* m = Mix_LoadMUS(Caminho("bgmusic.ogg").c_str());
    ASSERT_NE(m, nullptr) << Mix_GetError();
    Mix_FreeMusic(m);
}

// Decoded whole, the music lasts 20 to 40 s and its end runs into its start without a jump
// larger than the steps inside it: looping it does not click.
TEST_F(AssetsSom, TheMusicLoopsWithoutAClick)
{
    Mix_Chunk* ch = Mix_LoadWAV(Caminho("bgmusic.ogg").c_str());
    ASSERT_NE(ch, nullptr) << Mix_GetError();
    const Sint16* a = reinterpret_cast<const Sint16*>(ch->abuf);
    size_t quadros = ch->alen / 4;
    double s = quadros / 44100.0;
    EXPECT_GE(s, 20.0);
    EXPECT_LE(s, 40.0);
    ASSERT_GT(quadros, 400u);
    int pico = 0;
    for (size_t i = 0; i < 2 * quadros; ++i)
        pico = std::max(pico, std::abs(int(a[i])));
    for (int c = 0; c < 2; ++c) {
        // Mean step over the 100 frames before the end and the 100 after the start.
        double passos = 0;
        for (size_t i = 1; i < 100; ++i) {
            passos += std::abs(a[2 * i + c] - a[2 * (i - 1) + c]);
            passos += std::abs(a[2 * (quadros - i) + c] - a[2 * (quadros - i - 1) + c]);
        }
        double medio = passos / 198;
        int salto = std::abs(a[c] - a[2 * (quadros - 1) + c]);
        EXPECT_LE(salto, 4 * medio + 64) << "channel " << c << ", mean step " << medio;
    }
    // Loud enough to be heard at the game's 10 % music volume.
    EXPECT_GT(pico, 20000);
    Mix_FreeChunk(ch);
}

}  // namespace
