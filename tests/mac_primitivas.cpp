// Drawing primitives of the newer library: the software set read back pixel by pixel (edge
// cases, shapes near the int limits, unusable surfaces, and a randomised comparison with the
// same algorithms run on an unbounded grid and clipped afterwards), and the OpenGL set through
// its vertex seam and read-back under Xvfb.
#include "fixtures.h"
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ponto = std::pair<long long, long long>;  // (x, y)
using Pontos = std::set<Ponto>;
using Lista = std::vector<Ponto>;  // with repeats, as an algorithm visits them

// Screen size for the software fixture. NaTela, Recorta, MapaDe and MapaDaTela all index with
// these values, so the surface opened in SetUp must have exactly this size.
const int LARGURA = 200, ALTURA = 150;

std::string Texto(const Ponto& p)
{
    // Formats a point as "(x, y)" for failure messages.
    return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
}

// The first difference between two pixel sets, or "" when they are equal.
std::string Diferenca(const Pontos& obtidos, const Pontos& esperados)
{
    // Expected pixels are scanned first, so a missing pixel is reported before any extra one. Both
    // set sizes are appended so that a wholesale mismatch shows at once. Equal sets yield the
    // empty string, which the tests compare against.
    for (const Ponto& p : esperados)
        if (!obtidos.count(p))
            return "missing " + Texto(p) + " (" + std::to_string(obtidos.size()) + " drawn, " +
                   std::to_string(esperados.size()) + " expected)";
    for (const Ponto& p : obtidos)
        if (!esperados.count(p))
            return "extra " + Texto(p) + " (" + std::to_string(obtidos.size()) + " drawn, " +
                   std::to_string(esperados.size()) + " expected)";
    return "";
}

// Half-open bounds: x in [0, 200) and y in [0, 150).
bool NaTela(const Ponto& p)
{
    return p.first >= 0 && p.second >= 0 && p.first < LARGURA && p.second < ALTURA;
}

// Clips an unbounded walk to the screen. The set also folds away the repeats the walk produced,
// such as the points a circle's octants share on its axes and diagonals.
Pontos Recorta(const Lista& ilimitado)
{
    Pontos r;
    for (const Ponto& p : ilimitado)
        if (NaTela(p))
            r.insert(p);
    return r;
}

// One flag per pixel of the screen, rows from the top.
using Mapa = std::vector<char>;

// The map version of Recorta, indexed row-major as y * LARGURA + x. For example, (3, 2) lands at 2
// * 200 + 3 = 403. The random test compares whole maps, which avoids building a set per shape.
Mapa MapaDe(const Lista& ilimitado)
{
    Mapa m(LARGURA * ALTURA, 0);
    for (const Ponto& p : ilimitado)
        if (NaTela(p))
            m[p.second * LARGURA + p.first] = 1;
    return m;
}

// The first pixel where two maps differ, or "" when they are equal.
std::string Diferenca(const Mapa& obtido, const Mapa& esperado)
{
    // Walks in index order, so the first difference reported is the topmost, then the leftmost.
    // Each index is turned back into (i % LARGURA, i / LARGURA). Both maps must hold LARGURA *
    // ALTURA entries.
    for (size_t i = 0; i < esperado.size(); ++i)
        if (obtido[i] != esperado[i])
            return std::string(obtido[i] ? "extra " : "missing ") +
                   Texto(Ponto(i % LARGURA, i / LARGURA));
    return "";
}

// ---- The algorithms on an unbounded grid, written plainly as the references -------------

void Faixa(Lista* p, long long y, long long xa, long long xb)
{
    // Inclusive span from xa to xb. When xa > xb it adds nothing.
    for (long long x = xa; x <= xb; ++x)
        p->push_back({x, y});
}

// Set overload of the same span, used where expectations are built directly as sets.
void Faixa(Pontos* p, long long y, long long xa, long long xb)
{
    for (long long x = xa; x <= xb; ++x)
        p->insert({x, y});
}

// Incremental Bresenham: decision 2 * menor - maior, the minor coordinate steps when it is > 0.
Lista LinhaRef(long long x1, long long y1, long long x2, long long y2)
{
    Lista p;
    // long long keeps differences such as INT_MAX - INT_MIN from overflowing int.
    long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    // Equal end points step +1 in both directions, but maior is then 0, so the loop runs once and
    // gives a single pixel.
    long long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    // A tie (dx == dy) takes the horizontal branch. The major axis advances once per pixel, so the
    // line has maior + 1 pixels.
    bool horizontal = dx >= dy;
    long long maior = horizontal ? dx : dy, menor = horizontal ? dy : dx;
    long long x = x1, y = y1, d = 2 * menor - maior;
    // Worked example, (0,0)-(4,2): dx 4, dy 2, d starts at 0. The loop gives (0,0) and d becomes
    // 4, then (1,0) and y steps, then (2,1), then (3,1) and y steps, then (4,2).
    for (long long i = 0; i <= maior; ++i) {
        p.push_back({x, y});
        // The test is strictly greater than zero, so at d == 0 the minor coordinate waits. The
        // software line has to break ties the same way for the random comparison to pass.
        if (d > 0) {
            if (horizontal)
                y += sy;
            else
                x += sx;
            d -= 2 * maior;
        }
        d += 2 * menor;
        if (horizontal)
            x += sx;
        else
            y += sy;
    }
    return p;
}

Lista CirculoRef(long long cx, long long cy, long long r, bool cheio)
{
    Lista p;
    // Midpoint circle starting at the top point (0, r) with decision 1 - r. It walks one octant
    // while x <= y and mirrors each point. For r = 1, the single step gives (cx, cy±1) and (cx±1,
    // cy), the four pixels the edge-case test expects. For a negative r the loop never runs.
    long long x = 0, y = r, d = 1 - r;
    while (x <= y) {
        if (cheio) {
            // The filled form draws four spans per step: two rows at ±y with half-width x, and two
            // rows at ±x with half-width y. Rows visited more than once are simply re-added, and
            // Recorta or MapaDe folds them together.
            Faixa(&p, cy + y, cx - x, cx + x);
            Faixa(&p, cy - y, cx - x, cx + x);
            Faixa(&p, cy + x, cx - y, cx + y);
            Faixa(&p, cy - x, cx - y, cx + y);
        } else {
            // sx and sy pick the four quadrants. Each pair of pushes adds a point and its mirror
            // across the diagonal, eight per step.
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    p.push_back({cx + sx * x, cy + sy * y});
                    p.push_back({cx + sx * y, cy + sy * x});
                }
        }
        // A negative decision puts the midpoint inside the circle, so y stays. Otherwise y steps
        // down. 2x + 3 and 2(x - y) + 5 are the matching decision updates.
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return p;
}

// The midpoint ellipse's first-quadrant points (x, y), each handed to marca.
template <typename F>
void PontosElipseRef(long long rx, long long ry, F marca)
{
    // The walk is kept in doubles because products such as rx2 * ry2 reach 2^80 for the radii of 1
    // << 20 used in the filled-ellipse test, beyond the range of long long.
    double rx2 = double(rx) * rx, ry2 = double(ry) * ry;
    long long x = 0, y = ry;
    double dx = 0, dy = 2 * rx2 * y;
    double d1 = ry2 - rx2 * ry + 0.25 * rx2;
    // Region 1 runs while the slope is shallower than 1 (2·ry²·x below 2·rx²·y). Here x steps
    // every time and y steps only when d1 >= 0.
    while (dx < dy) {
        marca(x, y);
        if (d1 < 0) {
            ++x;
            dx += 2 * ry2;
            d1 += dx + ry2;
        } else {
            ++x;
            --y;
            dx += 2 * ry2;
            dy -= 2 * rx2;
            d1 += dx - dy + ry2;
        }
    }
    // The region 2 decision starts at the midpoint (x + 0.5, y - 1). From then on y steps every
    // time and x steps only when d2 <= 0. The walk ends once y has passed 0, so the point on the x
    // axis is included.
    double d2 = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
    while (y >= 0) {
        marca(x, y);
        if (d2 > 0) {
            --y;
            dy -= 2 * rx2;
            d2 += rx2 - dy;
        } else {
            --y;
            ++x;
            dx += 2 * ry2;
            dy -= 2 * rx2;
            d2 += dx - dy + rx2;
        }
    }
}

Lista ElipseRef(long long cx, long long cy, long long rx, long long ry, bool cheio)
{
    Lista p;
    // The walk yields only first-quadrant points. Filled mode draws the rows at cy + y and cy - y,
    // and outline mode mirrors each point into all four quadrants. When y is 0, both rows
    // coincide.
    auto marca = [&](long long x, long long y) {
        if (cheio) {
            Faixa(&p, cy + y, cx - x, cx + x);
            Faixa(&p, cy - y, cx - x, cx + x);
        } else {
            for (int sx : {-1, 1})
                for (int sy : {-1, 1})
                    p.push_back({cx + sx * x, cy + sy * y});
        }
    };
    PontosElipseRef(rx, ry, marca);
    return p;
}

// ---- Software set -------------------------------------------------------------------------

// The pixels of the screen surface that are not black.
Pontos Acesos(SDL_Surface* s = screen)
{
    // Any non-zero byte marks its pixel, so every depth can be read this way. The narrow 8-, 16-
    // and 24-bit surfaces use it, and x / BytesPerPixel maps a byte column to its pixel. The
    // default argument reads the global screen at each call.
    Pontos p;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are addressed by pitch, not by w times the bytes per pixel, since rows may be
        // padded.
        const Uint8* linha = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x)
            if (linha[x] != 0)
                p.insert({x / s->format->BytesPerPixel, y});
    }
    SDL_UnlockSurface(s);
    return p;
}

Mapa MapaDaTela()
{
    // Reads each pixel as a whole Uint32, which is only right on the 4-byte surface that SetUp
    // asserts. The surface must be at least LARGURA by ALTURA.
    Mapa m(LARGURA * ALTURA, 0);
    SDL_LockSurface(screen);
    for (int y = 0; y < ALTURA; ++y) {
        const Uint8* bytes = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        const Uint32* linha = reinterpret_cast<const Uint32*>(bytes);
        for (int x = 0; x < LARGURA; ++x)
            m[y * LARGURA + x] = linha[x] != 0;
    }
    SDL_UnlockSurface(screen);
    return m;
}

void Apaga()
{
    // A null rectangle fills the whole surface with 0. Acesos and MapaDaTela read that black as
    // unlit.
    SDL_FillRect(screen, nullptr, 0);
}

class PrimitivasSoftware : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Output is captured while the library starts. Termina comes before the asserts, so a
        // failing ASSERT, which returns from SetUp, never leaves the capture running.
        t2d2test::CapturaSaida s;
        s.Comeca();
        bool ok = t2d2test::IniciaSoftware(LARGURA, ALTURA);
        s.Termina();
        ASSERT_TRUE(ok);
        // Acesos on the screen and MapaDaTela both assume 4 bytes per pixel.
        ASSERT_EQ(screen->format->BytesPerPixel, 4);
        // Binds the primitive set to the back-end that just started, so it must follow the start.
        ASSERT_TRUE(T2D2P_Inicia());
        Apaga();
    }
    void TearDown() override { t2d2test::EncerraEmSilencio(); }
};

TEST_F(PrimitivasSoftware, EdgeCasesColourExactlyTheirPixels)
{
    // Seven (x, y) pairs. The four with -1, 200 or 150 in a coordinate lie just off the 200 by 150
    // surface, which leaves (0,0), (199,149) and (50,60) to be drawn.
    const int pontos[] = {0, 0, 199, 149, -1, 5, 5, -1, 200, 5, 5, 150, 50, 60};
    // Outline of (10,10)-(20,15): rows y 10 and 15 over x 10..19, and columns x 10 and 20 over y
    // 10..14. Each edge stops one short of its end, so the far corner (20,15) is the only pixel of
    // the full box left unlit.
    auto retangulo = [] {
        Pontos p;
        for (int x = 10; x <= 19; ++x)
            p.insert({x, 10}), p.insert({x, 15});
        for (int y = 10; y <= 14; ++y)
            p.insert({10, y}), p.insert({20, y});
        return p;
    };
    // A w by h block from (xa, ya). cheio(10, 10, 10, 5) covers x 10..19 and y 10..14, so the
    // filled rectangle leaves out the second corner's row and column.
    auto cheio = [](long long xa, long long ya, long long w, long long h) {
        Pontos p;
        for (long long y = ya; y < ya + h; ++y)
            Faixa(&p, y, xa, xa + w - 1);
        return p;
    };
    auto linha = [](long long x, long long ya, long long yb) {
        Pontos p;
        for (long long y = ya; y <= yb; ++y)
            p.insert({x, y});
        return p;
    };
    struct Caso {
        const char* nome;
        std::function<void()> desenha;
        Pontos esperado;
    };
    const Caso casos[] = {
        {"rectangle (10,10)-(20,15) leaves (20,15) empty",
         [] { T2D2P_Retangulo(10, 10, 20, 15, 255, 255, 255); }, retangulo()},
        {"the same rectangle from its other corners",
         [] { T2D2P_Retangulo(20, 15, 10, 10, 255, 255, 255); }, retangulo()},
        {"filled rectangle (20,15)-(10,10)",
         [] { T2D2P_RetanguloPreenchido(20, 15, 10, 10, 255, 255, 255); }, cheio(10, 10, 10, 5)},
        {"filled rectangle of zero width", [] { T2D2P_RetanguloPreenchido(7, 3, 7, 9, 9, 9, 9); },
         {}},
        {"vertical line (5,9)-(5,2)", [] { T2D2P_Linha(5, 9, 5, 2, 255, 255, 255); },
         linha(5, 2, 9)},
        {"one-pixel line", [] { T2D2P_Linha(3, 4, 3, 4, 255, 255, 255); }, {{3, 4}}},
        {"points, the off-surface ones skipped",
         [&] { T2D2P_Pontos(pontos, 7, 255, 255, 255); }, {{0, 0}, {199, 149}, {50, 60}}},
        {"no points", [&] { T2D2P_Pontos(pontos, 0, 255, 255, 255); }, {}},
        {"null points", [] { T2D2P_Pontos(nullptr, 3, 255, 255, 255); }, {}},
        {"circle at (-5,-5), radius 10", [] { T2D2P_Circulo(-5, -5, 10, 255, 255, 255); },
         Recorta(CirculoRef(-5, -5, 10, false))},
        {"filled circle at (-5,-5), radius 10",
         [] { T2D2P_CirculoPreenchido(-5, -5, 10, 255, 255, 255); },
         Recorta(CirculoRef(-5, -5, 10, true))},
        {"filled rectangle with opacity draws nothing",
         [] { T2D2P_RetanguloPreenchidoAlfa(0, 0, 100, 100, 255, 255, 255, 255); }, {}},
        {"circle of radius 0", [] { T2D2P_Circulo(50, 50, 0, 255, 255, 255); }, {}},
        {"filled circle of radius -3", [] { T2D2P_CirculoPreenchido(50, 50, -3, 255, 9, 9); }, {}},
        {"circle of radius 1", [] { T2D2P_Circulo(50, 50, 1, 255, 255, 255); },
         {{49, 50}, {51, 50}, {50, 49}, {50, 51}}},
        {"ellipse with radius x 0", [] { T2D2P_Elipse(50, 50, 0, 5, 255, 255, 255); }, {}},
        {"filled ellipse with radius y 0", [] { T2D2P_ElipsePreenchida(50, 50, 5, 0, 9, 9, 9); },
         {}},
    };
    // Each case starts from a black surface, so the expected sets are absolute and a case never
    // sees the previous case's pixels.
    for (const Caso& c : casos) {
        Apaga();
        c.desenha();
        EXPECT_EQ(Diferenca(Acesos(), c.esperado), "") << c.nome;
    }
    // The colour is the one mapped for the surface.
    Apaga();
    // A one-pixel line is the simplest way to place one coloured pixel. LePixel reads it back with
    // alpha 255.
    T2D2P_Linha(0, 0, 0, 0, 10, 200, 30);
    EXPECT_EQ(t2d2test::LePixel(0, 0), (t2d2test::Pixel{10, 200, 30, 255}));
}

TEST_F(PrimitivasSoftware, CoordinatesNearTheIntLimitsNeitherWrapNorLoopForLong)
{
    auto linhaToda = [](long long y) {
        Pontos p;
        Faixa(&p, y, 0, LARGURA - 1);
        return p;
    };
    Pontos diagonal, tudo;
    // Of the INT_MIN..INT_MAX diagonal, only the points (i, i) with i below ALTURA land on the 200
    // by 150 surface.
    for (long long i = 0; i < ALTURA; ++i)
        diagonal.insert({i, i});
    for (long long y = 0; y < ALTURA; ++y)
        Faixa(&tudo, y, 0, LARGURA - 1);
    struct Caso {
        const char* nome;
        std::function<void()> desenha;
        Pontos esperado;
    };
    // The far coordinates span about 4.3e9 pixels. These cases expect exactly the clipped part,
    // with nothing wrapped back onto the surface. For the 16-bit case, 65546 taken modulo 65536
    // would be x 10, which is why nothing is expected there.
    const Caso casos[] = {
        {"line across the whole int range",
         [] { T2D2P_Linha(INT_MIN, 5, INT_MAX, 5, 255, 255, 255); }, linhaToda(5)},
        {"diagonal from corner to corner of the int plane",
         [] { T2D2P_Linha(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 255, 255, 255); }, diagonal},
        {"line between far points that misses the surface",
         [] { T2D2P_Linha(INT_MIN, INT_MAX, INT_MAX, INT_MAX - 3, 255, 255, 255); }, {}},
        {"rectangle whose rows cross the surface",
         [] { T2D2P_Retangulo(-5, 3, INT_MAX, 7, 255, 255, 255); }, [&] {
             // Rectangle (-5,3)-(INT_MAX,7): only its top and bottom rows cross the surface. The
             // left edge at x -5 and the right edge at INT_MAX stay off it.
             Pontos p = linhaToda(3);
             for (const Ponto& q : linhaToda(7))
                 p.insert(q);
             return p;
         }()},
        {"rectangle around the int plane",
         [] { T2D2P_Retangulo(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 255, 255, 255); }, {}},
        {"filled rectangle over the int plane",
         [] { T2D2P_RetanguloPreenchido(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 255, 255, 255); },
         tudo},
        {"filled rectangle far to the right",
         [] { T2D2P_RetanguloPreenchido(70000, 10, 70010, 20, 255, 255, 255); }, {}},
        {"filled rectangle that 16-bit fields would wrap onto the surface",
         [] { T2D2P_RetanguloPreenchido(65536 + 10, 10, 65536 + 20, 20, 255, 255, 255); }, {}},
        {"circle centred at the int limit",
         [] { T2D2P_Circulo(INT_MAX, INT_MAX, 1000, 255, 255, 255); }, {}},
        {"filled circle of the largest radius covers the surface",
         [] { T2D2P_CirculoPreenchido(100, 75, INT_MAX, 255, 255, 255); }, tudo},
        {"circle of the largest radius passes around the surface",
         [] { T2D2P_Circulo(100, 75, INT_MAX, 255, 255, 255); }, {}},
        {"ellipse of the largest radii",
         [] { T2D2P_Elipse(INT_MIN, 75, INT_MAX, INT_MAX, 255, 255, 255); }, {}},
        {"filled ellipse centred at the int limit",
         [] { T2D2P_ElipsePreenchida(INT_MIN, INT_MIN, 50, 50, 255, 255, 255); }, {}},
    };
    for (const Caso& c : casos) {
        Apaga();
        c.desenha();
        EXPECT_EQ(Diferenca(Acesos(), c.esperado), "") << c.nome;
    }

    // Circles of radii in the thousands of millions still draw their visible arcs, on the
    // circle: the top of one centred far below, the left side of one centred far right, and
    // the right side of a smaller one centred off the left.
    struct Arco {
        long long cx, cy, raio;
        Ponto ponto;
    };
    // Visible points: 1) INT_MAX - (INT_MAX - 75) gives the top at y 75. 2) INT_MAX - (INT_MAX -
    // 120) gives the left side at x 120. 3) -1000 + 1100 gives the right side at x 100.
    const Arco arcos[] = {{100, INT_MAX, INT_MAX - 75LL, {100, 75}},
                          {INT_MAX, 70, INT_MAX - 120LL, {120, 70}},
                          {-1000, 75, 1100, {100, 75}}};
    for (const Arco& c : arcos) {
        Apaga();
        // Every field fits in int. The long long fields exist only for the distance arithmetic
        // below.
        T2D2P_Circulo(int(c.cx), int(c.cy), int(c.raio), 255, 255, 255);
        Pontos arco = Acesos();
        EXPECT_TRUE(arco.count(c.ponto)) << Texto(c.ponto);
        // More than 50 lit pixels shows a stretch of arc, not a lone tangent point.
        EXPECT_GT(arco.size(), 50u) << c.raio;
        for (const Ponto& p : arco) {
            // The distance is computed in double from long long differences, so centres at INT_MAX
            // don't overflow. Every lit pixel must lie within one pixel of the true radius.
            double d = std::hypot(double(p.first - c.cx), double(p.second - c.cy));
            EXPECT_LT(std::fabs(d - c.raio), 1.0) << Texto(p);
        }
    }
}

TEST_F(PrimitivasSoftware, SurfacesThatAreNotThirtyTwoBitsOrMissingAreLeftAlone)
{
    const int pontos[] = {1, 1, 2, 2};
    auto todas = [&] {
        T2D2P_Pontos(pontos, 2, 255, 255, 255);
        T2D2P_Linha(0, 0, 30, 20, 255, 255, 255);
        T2D2P_Retangulo(1, 1, 30, 20, 255, 255, 255);
        T2D2P_RetanguloPreenchidoAlfa(1, 1, 30, 20, 255, 255, 255, 255);
        T2D2P_Circulo(20, 20, 10, 255, 255, 255);
        T2D2P_CirculoPreenchido(20, 20, 10, 255, 255, 255);
        T2D2P_Elipse(20, 20, 15, 8, 255, 255, 255);
        T2D2P_ElipsePreenchida(20, 20, 15, 8, 255, 255, 255);
    };
    SDL_Surface* tela = screen;
    // Each narrow surface takes the place of screen while every primitive is called. The software
    // set must leave these depths untouched.
    for (int bits : {8, 16, 24}) {
        SDL_Surface* estreita = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 30, bits, 0, 0, 0, 0);
        ASSERT_NE(estreita, nullptr) << bits;
        SDL_FillRect(estreita, nullptr, 0);
        screen = estreita;
        todas();
        // screen is put back before checking, so TearDown shuts down the fixture's own surface.
        screen = tela;
        // Acesos reads any depth byte by byte, so no lit byte means nothing was drawn.
        EXPECT_EQ(Acesos(estreita).size(), 0u) << bits << " bits";
        SDL_FreeSurface(estreita);
    }
    // After a shutdown the operations stay bound, with no surface behind them.
    t2d2test::EncerraEmSilencio();
    ASSERT_EQ(screen, nullptr);
    todas();
    // The filled rectangle is not part of todas, so it gets its own call here.
    T2D2P_RetanguloPreenchido(1, 1, 30, 20, 255, 255, 255);
}

TEST_F(PrimitivasSoftware, RandomShapesMatchTheAlgorithmsOnAnUnboundedGrid)
{
    // The generator is seeded with a fixed value, so a failure reproduces with the same shapes.
    std::mt19937 gerador(20260611);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gerador); };
    struct Forma {
        const char* nome;
        std::function<void(int, int, int, int)> desenha;
        std::function<Lista(int, int, int, int)> referencia;
    };
    const Forma formas[] = {
        {"circle", [](int x, int y, int r, int) { T2D2P_Circulo(x, y, r, 255, 255, 255); },
         [](int x, int y, int r, int) { return CirculoRef(x, y, r, false); }},
        {"filled circle",
         [](int x, int y, int r, int) { T2D2P_CirculoPreenchido(x, y, r, 255, 255, 255); },
         [](int x, int y, int r, int) { return CirculoRef(x, y, r, true); }},
        {"ellipse", [](int x, int y, int rx, int ry) { T2D2P_Elipse(x, y, rx, ry, 255, 255, 255); },
         [](int x, int y, int rx, int ry) { return ElipseRef(x, y, rx, ry, false); }},
        {"filled ellipse",
         [](int x, int y, int rx, int ry) { T2D2P_ElipsePreenchida(x, y, rx, ry, 255, 255, 255); },
         [](int x, int y, int rx, int ry) { return ElipseRef(x, y, rx, ry, true); }},
        // For lines the four numbers are the two end points.
        {"line", [](int x1, int y1, int x2, int y2) { T2D2P_Linha(x1, y1, x2, y2, 255, 255, 255); },
         [](int x1, int y1, int x2, int y2) { return LinhaRef(x1, y1, x2, y2); }},
    };
    // Five shapes with 400 draws each, every one compared over the whole screen.
    for (const Forma& f : formas) {
        for (int i = 0; i < 400; ++i) {
            // Centres from well off the left and top to well off the right and bottom.
            int a = entre(-120, LARGURA + 120), b = entre(-120, ALTURA + 120);
            // The first 40 draws of each shape use radii 1..4, which gives tiny shapes dedicated
            // coverage. The rest range up to 160.
            int c = i < 40 ? entre(1, 4) : entre(1, 160);
            int d = i < 40 ? entre(1, 4) : entre(1, 160);
            // Lines reuse c and d as the second end point, drawn from the same ranges that reach
            // off every edge.
            if (std::string(f.nome) == "line") {
                c = entre(-120, LARGURA + 120);
                d = entre(-120, ALTURA + 120);
            }
            Apaga();
            f.desenha(a, b, c, d);
            // The reference is drawn on an unbounded grid and clipped afterwards. A match shows
            // that clipping inside the library gives the same pixels as drawing everything and
            // discarding the off-screen ones.
            std::string dif = Diferenca(MapaDaTela(), MapaDe(f.referencia(a, b, c, d)));
            // ASSERT stops at the first mismatch. The message gives the exact arguments needed to
            // replay it.
            ASSERT_EQ(dif, "") << f.nome << " (" << a << ", " << b << ", " << c << ", " << d
                               << ")";
        }
    }
    // Larger circles whose rims cross the surface at a random point and angle.
    std::uniform_real_distribution<double> angulo(0, 2 * M_PI);
    // Odd i draws filled circles. The filled reference pushes every pixel of every span, so its
    // size grows with the square of the radius and is capped at 300. Outlines grow only linearly
    // and go up to 4000.
    for (int i = 0; i < 40; ++i) {
        bool cheio = i % 2 == 1;
        int raio = cheio ? entre(160, 300) : entre(160, 4000);
        double t = angulo(gerador);
        // A screen pixel is chosen, and the offset of the angle t at that radius is subtracted
        // from it. The rim therefore passes near that pixel at a random angle.
        int x = entre(0, LARGURA - 1) - int(std::lround(raio * std::cos(t)));
        int y = entre(0, ALTURA - 1) - int(std::lround(raio * std::sin(t)));
        Apaga();
        if (cheio)
            T2D2P_CirculoPreenchido(x, y, raio, 255, 255, 255);
        else
            T2D2P_Circulo(x, y, raio, 255, 255, 255);
        std::string dif = Diferenca(MapaDaTela(), MapaDe(CirculoRef(x, y, raio, cheio)));
        ASSERT_EQ(dif, "") << (cheio ? "filled " : "") << "circle (" << x << ", " << y << ", "
                           << raio << ")";
    }
}

// The filled ellipse as it used to be drawn, a span across its row for every point of the
// walk (cut to the screen here), against the one span per row now drawn: the same pixels for
// round, flat, tall and huge ellipses, centred on the screen or reaching in from far off it.
TEST_F(PrimitivasSoftware, FilledEllipseOneSpanPerRowKeepsEveryPixel)
{
    // Spans for every point of the walk, clipped here. Within a row the walk's x never decreases,
    // so the last span of a row contains all its earlier ones. That is why one span per row can
    // keep every pixel.
    auto antiga = [](long long cx, long long cy, long long rx, long long ry) {
        Mapa m(LARGURA * ALTURA, 0);
        auto faixa = [&](long long y, long long xa, long long xb) {
            if (y < 0 || y >= ALTURA)
                return;
            // Clipping on long long keeps spans for radii such as 1 << 20 down to at most LARGURA
            // pixels.
            for (long long x = std::max(xa, 0LL); x <= std::min(xb, LARGURA - 1LL); ++x)
                m[size_t(y * LARGURA + x)] = 1;
        };
        PontosElipseRef(rx, ry, [&](long long x, long long y) {
            faixa(cy + y, cx - x, cx + x);
            faixa(cy - y, cx - x, cx + x);
        });
        return m;
    };
    struct Caso {
        int x, y, rx, ry;
    };
    // Round, flat, tall and huge ellipses, some centred off the screen. The 1 << 20 cases reach in
    // from far left or far above, for example -(1 << 20) + 150 + (1 << 20) = 150 at the right end.
    const Caso casos[] = {
        {100, 75, 1, 1},       {100, 75, 2, 1},         {100, 75, 1, 2},
        {100, 75, 3, 7},       {100, 75, 50, 3},        {100, 75, 160, 1},
        {100, 75, 1, 160},     {100, 75, 300, 20},      {100, 75, 5000, 2},
        {100, 75, 90, 60},     {-30, 140, 120, 45},     {250, -10, 70, 70},
        {-(1 << 20) + 150, 75, 1 << 20, 2},             {100, -(1 << 20) + 100, 3, 1 << 20},
        {-(1 << 20) + 120, 60, 1 << 20, 1 << 20},
    };
    for (const Caso& c : casos) {
        Apaga();
        T2D2P_ElipsePreenchida(c.x, c.y, c.rx, c.ry, 255, 255, 255);
        EXPECT_EQ(Diferenca(MapaDaTela(), antiga(c.x, c.y, c.rx, c.ry)), "")
            << "(" << c.x << ", " << c.y << ", " << c.rx << ", " << c.ry << ")";
    }
}

// ---- OpenGL set ---------------------------------------------------------------------------

struct Vertice {
    GLenum modo;
    double x, y;
};
// Global because Grava is a plain function with no context to carry a container.
std::vector<Vertice> gravados;

void Grava(GLenum modo, double x, double y)
{
    gravados.push_back({modo, x, y});
}

class PrimitivasGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        t2d2test::CapturaSaida s;
        s.Comeca();
        bool ok = t2d2test::IniciaGL(320, 240);
        s.Termina();
        ASSERT_TRUE(ok);
        ASSERT_TRUE(T2D2P_Inicia());
        gravados.clear();
        // The hook is installed after T2D2P_Inicia and cleared in TearDown, so only this fixture's
        // drawing is recorded.
        t2d2p_GravaVertice = Grava;
        T2D2_LimpaTela();
    }
    void TearDown() override
    {
        t2d2p_GravaVertice = nullptr;
        t2d2test::EncerraEmSilencio();
    }
};

TEST_F(PrimitivasGL, RoundShapesTakeTheirStepFromTheRadius)
{
    struct Caso {
        const char* nome;
        std::function<void()> desenha;
        GLenum modo;
        size_t vertices;
        int rx, ry;  // radii of the vertices about (100, 100)
    };
    // The vertex count is 360 divided by the step, rounded up. Examples: 360 / 7 = 51.4 gives 52,
    // 360 / 25 = 14.4 gives 15, and 360 / 90 gives 4. The ellipse takes its step from its larger
    // radius, 100, hence 120 vertices.
    const Caso casos[] = {
        {"circle of radius 10: 50 degrees limited to 30",
         [] { T2D2P_Circulo(100, 100, 10, 255, 255, 255); }, GL_LINE_LOOP, 12, 10, 10},
        {"circle of radius 200: 2 degrees limited to 3",
         [] { T2D2P_Circulo(100, 100, 200, 255, 255, 255); }, GL_LINE_LOOP, 120, 200, 200},
        {"circle of radius 70: 7 degrees", [] { T2D2P_Circulo(100, 100, 70, 255, 255, 255); },
         GL_LINE_LOOP, 52, 70, 70},
        {"circle of radius 1", [] { T2D2P_Circulo(100, 100, 1, 255, 255, 255); }, GL_LINE_LOOP,
         12, 1, 1},
        {"filled circle of radius 10: 25 degrees",
         [] { T2D2P_CirculoPreenchido(100, 100, 10, 255, 255, 255); }, GL_POLYGON, 15, 10, 10},
        {"filled circle of radius 1: 250 limited to 90",
         [] { T2D2P_CirculoPreenchido(100, 100, 1, 255, 255, 255); }, GL_POLYGON, 4, 1, 1},
        {"filled circle of radius 200",
         [] { T2D2P_CirculoPreenchido(100, 100, 200, 255, 255, 255); }, GL_POLYGON, 120, 200,
         200},
        {"ellipse 100 x 20, by the larger radius",
         [] { T2D2P_Elipse(100, 100, 100, 20, 255, 255, 255); }, GL_LINE_LOOP, 120, 100, 20},
        {"filled ellipse 10 x 50: 5 degrees",
         [] { T2D2P_ElipsePreenchida(100, 100, 10, 50, 255, 255, 255); }, GL_POLYGON, 72, 10,
         50},
        {"circle of radius 0", [] { T2D2P_Circulo(100, 100, 0, 255, 255, 255); }, GL_LINE_LOOP, 0,
         0, 0},
        {"filled circle of radius -1", [] { T2D2P_CirculoPreenchido(100, 100, -1, 255, 255, 255); },
         GL_POLYGON, 0, 0, 0},
        {"ellipse with radius y 0", [] { T2D2P_Elipse(100, 100, 5, 0, 255, 255, 255); },
         GL_LINE_LOOP, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        gravados.clear();
        c.desenha();
        // ASSERT ends the case when the count differs, before gravados[0] and gravados[1] are
        // indexed.
        ASSERT_EQ(gravados.size(), c.vertices) << c.nome;
        if (c.vertices == 0)
            continue;
        // The first vertex lies at angle 0, on the right.
        EXPECT_EQ(gravados[0].x, 100 + c.rx) << c.nome;
        EXPECT_EQ(gravados[0].y, 100) << c.nome;
        for (const Vertice& v : gravados) {
            EXPECT_EQ(v.modo, c.modo) << c.nome;
            // Each vertex x is a whole number, meaning the coordinates were truncated.
            EXPECT_EQ(v.x, std::trunc(v.x)) << c.nome;
            // Truncation pulls each vertex at most one pixel inside the curve.
            double nx = (v.x - 100) / c.rx, ny = (v.y - 100) / c.ry;
            double escala = std::sqrt(nx * nx + ny * ny);
            EXPECT_LE(escala, 1.0 + 1e-9) << c.nome;
            EXPECT_GE(escala, 1.0 - 1.5 / std::min(c.rx, c.ry)) << c.nome;
        }
        // Counter-clockwise on the screen: the second vertex lies above the first.
        EXPECT_LE(gravados[1].y, gravados[0].y) << c.nome;
    }
}

TEST_F(PrimitivasGL, StraightShapesSendTheirCornersInOrder)
{
    // The pair (-5, 6) shows that negative coordinates pass through to GL unclipped.
    const int pontos[] = {3, 4, -5, 6, 7, 8};
    struct Caso {
        const char* nome;
        std::function<void()> desenha;
        GLenum modo;
        std::vector<Ponto> vertices;
    };
    // Corners follow the argument order: the filled rectangle from (30,40) starts there. The
    // outline rectangle includes the far corner (30,40), unlike the half-open software outline.
    const Caso casos[] = {
        {"points", [&] { T2D2P_Pontos(pontos, 3, 1, 2, 3); }, GL_POINTS, {{3, 4}, {-5, 6}, {7, 8}}},
        {"no points", [&] { T2D2P_Pontos(pontos, -2, 1, 2, 3); }, GL_POINTS, {}},
        {"line", [] { T2D2P_Linha(1, 2, 30, 40, 1, 2, 3); }, GL_LINES, {{1, 2}, {30, 40}}},
        {"rectangle", [] { T2D2P_Retangulo(1, 2, 30, 40, 1, 2, 3); }, GL_LINE_LOOP,
         {{1, 2}, {30, 2}, {30, 40}, {1, 40}}},
        {"filled rectangle", [] { T2D2P_RetanguloPreenchido(30, 40, 1, 2, 1, 2, 3); }, GL_QUADS,
         {{30, 40}, {1, 40}, {1, 2}, {30, 2}}},
        {"filled rectangle with opacity",
         [] { T2D2P_RetanguloPreenchidoAlfa(1, 2, 30, 40, 1, 2, 3, 4); }, GL_QUADS,
         {{1, 2}, {30, 2}, {30, 40}, {1, 40}}},
    };
    for (const Caso& c : casos) {
        gravados.clear();
        c.desenha();
        ASSERT_EQ(gravados.size(), c.vertices.size()) << c.nome;
        for (size_t i = 0; i < gravados.size(); ++i) {
            EXPECT_EQ(gravados[i].modo, c.modo) << c.nome;
            EXPECT_EQ(gravados[i].x, c.vertices[i].first) << c.nome << ", vertex " << i;
            EXPECT_EQ(gravados[i].y, c.vertices[i].second) << c.nome << ", vertex " << i;
        }
    }
    // Vertices near the int limits are sent as they are, not wrapped.
    gravados.clear();
    // 120 vertices matches the step used for radius 200. Vertex 0 is at INT_MAX + INT_MAX, and
    // vertex 30 (30 × 3 = 90 degrees) is at INT_MIN - INT_MAX, both exact in double.
    T2D2P_Circulo(INT_MAX, INT_MIN, INT_MAX, 255, 255, 255);
    ASSERT_EQ(gravados.size(), 120u);
    EXPECT_EQ(gravados[0].x, 2.0 * INT_MAX);
    EXPECT_EQ(gravados[30].y, double(INT_MIN) - INT_MAX) << "the vertex at 90 degrees";
}

TEST_F(PrimitivasGL, ReadBackShowsTheShapesWhereTheyBelong)
{
    // The pixels of an outline circle lie on its radius, all the way round.
    const int cx = 160, cy = 120, r = 50;
    T2D2P_Circulo(cx, cy, r, 255, 255, 255);
    // The frame is indexed as 320 by 240 pixels, three bytes each, with red at the first byte.
    std::vector<Uint8> quadro = t2d2test::LeQuadro();
    int acesos = 0, quadrantes[4] = {0, 0, 0, 0};
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // The circle is white, so red at or above 128 counts as lit.
            if (quadro[(size_t(y) * 320 + x) * 3] < 128)
                continue;
            ++acesos;
            // Distance is measured from the pixel centre, hence the +0.5.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            EXPECT_NEAR(d, r, 1.5) << "(" << x << ", " << y << ")";
            // Quadrant index: bit 0 is set for the right half, bit 1 for the half at or past cy.
            ++quadrantes[(x >= cx) + 2 * (y >= cy)];
        }
    // The circumference is 2π × 50, about 314 pixels.
    EXPECT_GT(acesos, 250) << "a circumference of about 314 pixels";
    for (int q = 0; q < 4; ++q)
        EXPECT_GT(quadrantes[q], 50) << "quadrant " << q;

    struct Caso {
        const char* nome;
        int x, y;
        t2d2test::Pixel esperado;
    };
    T2D2_LimpaTela();
    T2D2P_CirculoPreenchido(60, 60, 30, 0, 255, 0);
    T2D2P_ElipsePreenchida(200, 60, 40, 10, 0, 0, 255);
    T2D2P_RetanguloPreenchido(10, 150, 60, 200, 255, 0, 0);
    // Half opaque over the clear colour, right after a clear switched blending off.
    T2D2P_RetanguloPreenchidoAlfa(100, 150, 150, 200, 255, 255, 255, 128);
    T2D2P_Linha(200, 150, 300, 150, 255, 255, 0);
    // Probes just inside and just outside each shape: circle radius 30 at 27 and 33, and ellipse
    // radii 40 and 10 at x 37 and 13 above. 255 × 128 / 255 over black gives about 128 grey.
    const Caso casos[] = {
        {"filled circle, centre", 60, 60, {0, 255, 0, 255}},
        {"filled circle, inside its rim", 60 + 27, 60, {0, 255, 0, 255}},
        {"outside the filled circle", 60 + 33, 60, {0, 0, 0, 255}},
        {"filled ellipse, end of its long axis", 200 + 37, 60, {0, 0, 255, 255}},
        {"above the filled ellipse", 200, 60 - 13, {0, 0, 0, 255}},
        {"filled rectangle", 30, 170, {255, 0, 0, 255}},
        {"half-opaque rectangle", 120, 170, {128, 128, 128, 255}},
        {"line", 250, 150, {255, 255, 0, 255}},
    };
    for (const Caso& c : casos) {
        t2d2test::Pixel p = t2d2test::LePixel(c.x, c.y);
        // Two steps per channel allow for rounding in blending and colour conversion.
        EXPECT_NEAR(p.r, c.esperado.r, 2) << c.nome;
        EXPECT_NEAR(p.g, c.esperado.g, 2) << c.nome;
        EXPECT_NEAR(p.b, c.esperado.b, 2) << c.nome;
    }
}

// A plain shape after a textured sprite is drawn in its colour, not through the sprite's
// texture; and binding the set puts the point size back to 1 whatever it was.
TEST_F(PrimitivasGL, ShapesAfterATexturedSpriteAreNotTexturedAndPointsAreOnePixel)
{
    t2d2test::PastaTemp pasta{"primgl"};
    ASSERT_TRUE(t2d2test::GravaFigura(pasta / "azul.png", 16, 16, [](int, int) { return 0x2040C0FFu; }));
    const unsigned azul = T2D2_CarregaSpriteSet((pasta / "azul.png").c_str(), 16, 16);
    ASSERT_NE(azul, 0u);
    // The sprite is 16 by 16 drawn at (10,10), so (15,15) is inside it.
    T2D2_DesenhaSprite(azul, 0, 10, 10);
    // Drawn right after the sprite, with no state reset in between.
    T2D2P_RetanguloPreenchido(100, 100, 140, 140, 255, 255, 0);
    T2D2P_Linha(100, 160, 140, 160, 255, 255, 0);
    struct Caso {
        const char* nome;
        int x, y;
        t2d2test::Pixel esperado;
    };
    const Caso casos[] = {
        {"the sprite", 15, 15, {0x20, 0x40, 0xC0, 255}},
        {"the filled rectangle", 120, 120, {255, 255, 0, 255}},
        {"the line", 120, 160, {255, 255, 0, 255}},
    };
    for (const Caso& c : casos) {
        t2d2test::Pixel p = t2d2test::LePixel(c.x, c.y);
        EXPECT_NEAR(p.r, c.esperado.r, 2) << c.nome;
        EXPECT_NEAR(p.g, c.esperado.g, 2) << c.nome;
        EXPECT_NEAR(p.b, c.esperado.b, 2) << c.nome;
    }
    // The point size is changed before rebinding. T2D2P_Inicia must set it back to 1.
    glPointSize(5.0f);
    ASSERT_TRUE(T2D2P_Inicia());
    GLfloat tamanho = 0;
    glGetFloatv(GL_POINT_SIZE, &tamanho);
    EXPECT_EQ(tamanho, 1.0f);
    // Frees the sprite set loaded above.
    T2D2_RemoveSpriteSet(azul);
}

// Run in a fresh process of this program, where the library never started.
bool BindsTheSoftwareSetBeforeAnyStart()
{
    // In the fresh child, inicializado must be false. Each false return becomes exit code 1.
    if (inicializado || !T2D2P_Inicia())
        return false;
    // With no surface the software set draws nothing; given one, it draws into it.
    T2D2P_Circulo(4, 4, 1, 255, 255, 255);
    // An 8 by 8, 32-bit surface with red, green and blue masks and no alpha, so white reads as
    // 0xFFFFFF.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!s)
        return false;
    screen = s;
    const int ponto[] = {2, 3};
    T2D2P_Pontos(ponto, 1, 255, 255, 255);
    screen = nullptr;
    // Pixel (2,3): row 3 starts at 3 × pitch bytes, divided by 4 to index Uint32, plus column 2.
    // With a pitch of 32 that is index 26.
    bool desenhou = static_cast<Uint32*>(s->pixels)[3 * s->pitch / 4 + 2] == 0xFFFFFF;
    SDL_FreeSurface(s);
    return desenhou;
}

TEST(Primitivas, BindingFollowsTheBackEndTheLibraryRan)
{
    // Before any start, in a fresh process of this program: the software set, which with no
    // surface draws nothing; given a surface, it draws into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code carries the helper's result. The empty pattern accepts any error
    // output.
    EXPECT_EXIT(exit(BindsTheSoftwareSetBeforeAnyStart() ? 0 : 1), ::testing::ExitedWithCode(0),
                "");

    t2d2test::CapturaSaida s;
    s.Comeca();
    ASSERT_TRUE(t2d2test::IniciaSoftware(64, 48));
    ASSERT_TRUE(T2D2P_Inicia());
    // The bound function pointer is taken after the software start and compared after the set is
    // rebound for OpenGL.
    auto software = T2D2P_Circulo;
    T2D2_Encerra();
    ASSERT_TRUE(t2d2test::IniciaGL(64, 48));
    ASSERT_TRUE(T2D2P_Inicia());
    auto opengl = T2D2P_Circulo;
    EXPECT_NE(opengl, software);
    // An unknown record of the back-end binds nothing.
    int salvo = render;
    // render 7 matches no back-end. T2D2P_Inicia returns false and leaves the OpenGL binding in
    // place, as checked below.
    render = 7;
    EXPECT_FALSE(T2D2P_Inicia());
    render = salvo;
    EXPECT_EQ(T2D2P_Circulo, opengl);
    t2d2test::Encerra();
    s.Termina();
}

TEST(PrimitivasExemplo, RunsAFewFramesInEachBackEnd)
{
    // The example opens its own window on this program's display.
    FILE* p = popen(EXEMPLO_PRIMITIVAS " 5", "r");
    ASSERT_NE(p, nullptr);
    std::string saida;
    char buf[4096];
    size_t n;
    // Reads until end of file. pclose then waits for the child and returns its status.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        saida.append(buf, n);
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << saida;
    // The output must contain the opening line and one line per back-end, each with 5 frames and
    // the ball at (320, 240).
    for (const char* linha : {"Foram econtrados ",
                              "\nPrimitivas (OpenGL): 5 frames, ball at (320, 240)\n",
                              "\nPrimitivas (software): 5 frames, ball at (320, 240)\n"})
        EXPECT_NE(saida.find(linha), std::string::npos) << linha << "\n" << saida;
}

}  // namespace
