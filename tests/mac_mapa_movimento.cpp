// Moving a box through a tile map's marker layer (newer library): walls, slopes in both modes,
// the diagonal walk in the proportion of the step, and the cases that leave the step alone.
#include "fixtures.h"
#include "harness.h"
#include "mapa_apoio.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace {

using namespace t2d2test;

const int BASE = 100;  // marker codes are stored as BASE + code

struct Caso;

class MapaMovimento : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(IniciaEmSilencio(T2D2_DESENHO_PADRAO)); }
    static void TearDownTestSuite() { EncerraEmSilencio(); }
    void SetUp() override
    {
        ASSERT_TRUE(T2D2M_Inicia());
        ASSERT_TRUE(GravaFigura(pasta / "blocos.png", 64, 16, [](int, int) { return 0x808080FFu; }));
    }
    void TearDown() override
    {
        CapturaSaida cap;
        cap.Comeca();
        T2D2M_Encerra();
        cap.Termina();
    }
    // A 10 x 10 map of lb x ab blocks whose marker layer 1 holds the given codes (column, row,
    // code) on a field of BASE; the marker layer is chosen unless marcas is false.
    unsigned Mapa(const std::vector<std::array<int, 3>>& codigos, int lb = 16, int ab = 16,
                  bool marcas = true)
    {
        MapaTeste m;
        m.larguraBloco = lb;
        m.alturaBloco = ab;
        m.camadas[0] = std::vector<int16_t>(100, 1);
        m.camadas[1] = std::vector<int16_t>(100, BASE);
        for (const auto& c : codigos)
            m.camadas[1][size_t(c[1] * 10 + c[0])] = int16_t(BASE + c[2]);
        std::string nome = "m" + std::to_string(contador++) + ".fmp";
        if (!GravaBytes(pasta / nome, EscreveFMP(m)))
            return 0;
        std::string blocos = lb == 16 && ab == 16 ? "blocos.png" : "blocos" + std::to_string(ab) + ".png";
        if (!GravaFigura(pasta / blocos, 4 * lb, ab, [](int, int) { return 0x808080FFu; }))
            return 0;
        unsigned id = T2D2M_CarregaMapa((pasta / nome).c_str(), (pasta / blocos).c_str());
        if (id && marcas)
            T2D2M_DefineMarcas(id, 1, BASE);
        return id;
    }
    // Loads the case's map, moves its box and checks the step it could take.
    void Confere(const Caso& c);
    PastaTemp pasta{"t2d2mov"};
    int contador = 0;
};

struct Caso {
    const char* nome;
    std::vector<std::array<int, 3>> codigos;
    int x, y, largura, altura, dx, dy;
    unsigned char modo;
    int esperadoDx, esperadoDy;
    int lb = 16, ab = 16;
};

void MapaMovimento::Confere(const Caso& c)
{
    unsigned id = Mapa(c.codigos, c.lb, c.ab);
    ASSERT_NE(id, 0u) << c.nome;
    int dx = c.dx, dy = c.dy;
    T2D2M_MoveNoMapa(id, c.x, c.y, c.largura, c.altura, &dx, &dy, c.modo);
    EXPECT_EQ(dx, c.esperadoDx) << c.nome;
    EXPECT_EQ(dy, c.esperadoDy) << c.nome;
    T2D2M_RemoveMapa(id);
}

TEST_F(MapaMovimento, StepsThroughWallsAndSlopes)
{
    std::vector<std::array<int, 3>> parede;
    for (int r = 0; r < 10; ++r)
        parede.push_back({5, r, 3});
    const Caso casos[] = {
        {"free move", {}, 20, 20, 16, 16, 7, -3, 0, 7, -3},
        {"wall on the right: the right edge stops touching it", parede, 0, 16, 16, 16, 100, 0, 0, 64, 0},
        {"wall on the left", parede, 120, 16, 16, 16, -100, 0, 0, -24, 0},
        {"diagonal into a wall keeps its vertical part", parede, 40, 16, 16, 16, 40, 20, 1, 24, 20},
        {"(5, 2) with no obstacle", {}, 2, 0, 10, 16, 5, 2, 0, 5, 2},
        // A solid cell at column 1, row 1 blocks a downward pixel once the box's right edge
        // (x + 9) reaches column 1 at x = 7: from x = 4 both vertical pixels (passes 3 and 5,
        // x = 7 and 9) are blocked; from x = 2 the pass-3 pixel (x = 5) gets through, so the
        // box then meets the cell's side at x = 7 and its pass-5 pixel (x = 6) is free.
        {"(5, 2): vertical pixels in passes 3 and 5, both blocked", {{1, 1, 3}}, 4, 0, 10, 16, 5, 2, 1, 5, 0},
        {"(5, 2): pass 3 free, then the side of the cell", {{1, 1, 3}}, 2, 0, 10, 16, 5, 2, 1, 4, 2},
        {"mode 2 moves only horizontally", {}, 20, 20, 16, 16, 6, 6, 2, 6, 0},
        {"mode 255 moves only horizontally", {}, 20, 20, 16, 16, -6, -6, 255, -6, 0},
        {"falling onto a solid floor", {{2, 6, 3}}, 32, 40, 16, 16, 0, 60, 1, 0, 40},
        {"rising into a solid ceiling", {{2, 1, 3}}, 32, 40, 16, 16, 0, -30, 0, 0, -8},
        {"cells outside the map are free", {}, -40, -40, 16, 16, -10, -10, 1, -10, -10},
        {"16 x 8 blocks: a 45-degree slope is free space", {{4, 5, 4}}, 40, 24, 16, 8, 20, 0, 1, 20, 0, 16, 8},
        {"16 x 8 blocks: a solid block still stops", {{4, 3, 3}}, 40, 24, 16, 8, 20, 0, 1, 8, 0, 16, 8},
        {"16 x 8 blocks: a solid block stops a fall", {{3, 7, 3}}, 48, 24, 16, 16, 0, 40, 1, 0, 16, 16, 8},
    };
    for (const Caso& c : casos)
        Confere(c);
}

TEST_F(MapaMovimento, WalkingUpA45DegreeFloorSlopeRisesOnePixelPerPixel)
{
    // Ground of solid blocks on row 6, a slope rising to the right at (4, 5) and a full block
    // after it at (5, 5).
    std::vector<std::array<int, 3>> codigos = {{4, 5, 4}, {5, 5, 3}};
    for (int c = 0; c < 10; ++c)
        codigos.push_back({c, 6, 3});
    unsigned id = Mapa(codigos);
    ASSERT_NE(id, 0u);
    int x = 40, y = 80;
    std::vector<int> subidas;
    for (int passo = 0; passo < 34; ++passo) {
        int dx = 1, dy = 0;
        T2D2M_MoveNoMapa(id, x, y, 16, 16, &dx, &dy, 1);
        if (dx == 0)
            break;
        x += dx;
        y += dy;
        subidas.push_back(-dy);
    }
    // Flat until the centre (x + 8) enters the slope's block at x = 56; the first pixel lifts
    // the box onto the slope (2 pixels, the free-space count stops one short of the bottom),
    // then every pixel lifts it by one until it stands on the block's top at x = 70.
    ASSERT_EQ(subidas.size(), 34u);
    for (size_t i = 0; i < subidas.size(); ++i) {
        int px = 40 + int(i) + 1;
        int esperado = px < 56 ? 0 : px == 56 ? 2 : px <= 70 ? 1 : 0;
        EXPECT_EQ(subidas[i], esperado) << "pixel step to x " << px;
    }
    EXPECT_EQ(y, 80 - 16) << "standing on the slope's top";
}

TEST_F(MapaMovimento, SlopesInTopViewPushTheBoxSideways)
{
    // Mode 0: a box moving down beside a slope on its right (code 4) or its left (code 7) is
    // pushed aside one pixel per pixel once the slope reaches it (from y = 83 and 84); in mode 1
    // a box falling onto a floor slope rests one pixel above its surface.
    struct C {
        const char* nome;
        int codigo, x, dy;
        unsigned char modo;
        int esperadoDx, esperadoDy;
    };
    const C casos[] = {
        {"mode 0: slope on the right pushes left", 4, 52, 20, 0, -2, 20},
        {"mode 0: slope on the left (code 7) pushes right", 7, 76, 20, 0, 1, 20},
        {"mode 1: falls onto the slope's surface", 4, 56, 40, 1, 0, 14},
    };
    for (const C& c : casos) {
        unsigned id = Mapa({{4, 5, c.codigo}});
        ASSERT_NE(id, 0u) << c.nome;
        int dx = 0, dy = c.dy;
        T2D2M_MoveNoMapa(id, c.x, 64, 16, 16, &dx, &dy, c.modo);
        EXPECT_EQ(dx, c.esperadoDx) << c.nome;
        EXPECT_EQ(dy, c.esperadoDy) << c.nome;
        T2D2M_RemoveMapa(id);
    }
}

TEST_F(MapaMovimento, WithoutAUsableMarkerLayerTheStepIsUnchanged)
{
    unsigned semMarcas = Mapa({{1, 0, 3}}, 16, 16, false);
    unsigned camadaAusente = Mapa({{1, 0, 3}});
    ASSERT_NE(semMarcas, 0u);
    ASSERT_NE(camadaAusente, 0u);
    ASSERT_TRUE(T2D2M_DefineMarcas(camadaAusente, 5, BASE));
    struct C {
        const char* nome;
        unsigned id;
    };
    for (const C& c : {C{"no marker layer", semMarcas}, C{"marker layer missing", camadaAusente},
                       C{"handle 0", 0}, C{"handle 33", 33}, C{"free entry", 30}}) {
        int dx = 40, dy = -3;
        T2D2M_MoveNoMapa(c.id, 0, 0, 16, 16, &dx, &dy, 0);
        EXPECT_EQ(dx, 40) << c.nome;
        EXPECT_EQ(dy, -3) << c.nome;
    }
}

// One case per slope code, with a slope block at column 5, row 5 (pixels 80 ... 95) and an
// 8 x 8 box whose centre lies at offset 4 or 5 in that block (an even and an odd offset, so
// that the halved heights of the 22.5-degree slopes round both ways). The solid heights there
// (16-pixel blocks) and, in mode 0, the reach of a diagonal wall at row offset 4, read off the
// table of slope shapes:
struct Rampa {
    int codigo;
    int altura[2]; // solid height at offsets 4 and 5
    int alcance;   // mode 0: how far the slope reaches into its block at row offset 4
    bool teto;     // ceiling slope (codes 10 ... 15)
    bool esquerda; // mode 0: acts on the box's left side (codes 7 ... 12)
};
const Rampa RAMPAS[] = {
    {4, {5, 6}, 5, false, false},    {5, {2, 3}, -6, false, false},  {6, {10, 11}, 10, false, false},
    {7, {12, 11}, 5, false, true},   {8, {14, 13}, 10, false, true}, {9, {6, 5}, -6, false, true},
    {10, {12, 11}, 12, true, true},  {11, {14, 13}, 24, true, true}, {12, {6, 5}, 8, true, true},
    {13, {5, 6}, 12, true, false},   {14, {2, 3}, 8, true, false},   {15, {10, 11}, 24, true, false},
};

TEST_F(MapaMovimento, EverySlopeCodeInBothModesAndEveryDirection)
{
    for (const Rampa& r : RAMPAS) {
        unsigned id = Mapa({{5, 5, r.codigo}});
        ASSERT_NE(id, 0u) << r.codigo;
        struct Passo {
            const char* nome;
            int x, y, dx, dy;
            unsigned char modo;
            int esperadoDx, esperadoDy;
        };
        std::vector<Passo> passos;
        // A pixel to the right or left that brings the centre over the block: a floor slope
        // lifts a box standing on the block's bottom onto its surface (one pixel above it), a
        // ceiling slope pushes a box at the block's top down below its surface; the same in
        // both modes. Then, in mode 1, five pixels toward the surface from three pixels short
        // of it: the box comes to rest on it (floors, falling) or under it (ceilings, rising).
        for (int f : {4, 5}) {
            const int s = r.altura[f - 4], x = 76 + f;
            const int yH = r.teto ? 80 : 88, dyH = r.teto ? s : -(s + 1);
            for (unsigned char modo : {0, 1}) {
                passos.push_back({f == 4 ? "right, offset 4" : "right, offset 5", x - 1, yH, 1, 0,
                                  modo, 1, dyH});
                passos.push_back({f == 4 ? "left, offset 4" : "left, offset 5", x + 1, yH, -1, 0,
                                  modo, -1, dyH});
            }
            if (r.teto)
                passos.push_back({f == 4 ? "up, offset 4" : "up, offset 5", x, 83 + s, 0, -5, 1,
                                  0, -3});
            else
                passos.push_back({f == 4 ? "down, offset 4" : "down, offset 5", x, 84 - s, 0, 5,
                                  1, 0, 3});
        }
        // Mode 0, one pixel down or up to a centre row offset of 4: the diagonal wall pushes
        // the box clear of its reach, rightward from the block's left edge or leftward from its
        // right edge.
        const int x0 = r.esquerda ? 80 : 88;
        const int empurra = r.esquerda ? (r.alcance > 0 ? r.alcance : 0)
                                       : (r.alcance > -1 ? -(r.alcance + 1) : 0);
        passos.push_back({"mode 0 down", x0, 79, 0, 1, 0, empurra, 1});
        passos.push_back({"mode 0 up", x0, 81, 0, -1, 0, empurra, -1});
        for (const Passo& p : passos) {
            int dx = p.dx, dy = p.dy;
            T2D2M_MoveNoMapa(id, p.x, p.y, 8, 8, &dx, &dy, p.modo);
            std::string rotulo = "code " + std::to_string(r.codigo) + ", " + p.nome + ", mode " +
                                 std::to_string(p.modo);
            EXPECT_EQ(dx, p.esperadoDx) << rotulo;
            EXPECT_EQ(dy, p.esperadoDy) << rotulo;
        }
        T2D2M_RemoveMapa(id);
    }
}

// Pixels left of or above the map lie in cells outside it, which are free: a box beside a
// solid first column or row comes up to it, and slopes and walls are never met there.
TEST_F(MapaMovimento, CellsLeftOfAndAboveTheMapAreFree)
{
    std::vector<std::array<int, 3>> bordas;
    for (int i = 0; i < 10; ++i) {
        bordas.push_back({0, i, 3});
        bordas.push_back({i, 0, 3});
    }
    unsigned id = Mapa(bordas);
    ASSERT_NE(id, 0u);
    const Caso casos[] = {
        {"8-pixel box at x -20 moving right up to column 0", {}, -20, 40, 8, 8, 20, 0, 0, 12, 0},
        {"at y -20 moving down up to row 0", {}, 40, -20, 8, 8, 0, 20, 1, 0, 12},
        {"at x -20 moving left, away", {}, -20, 40, 8, 8, -30, 0, 0, -30, 0},
        {"one pixel off the map, moving along it", {}, -9, 40, 8, 8, 0, 30, 0, 0, 30},
    };
    for (const Caso& c : casos) {
        int dx = c.dx, dy = c.dy;
        T2D2M_MoveNoMapa(id, c.x, c.y, c.largura, c.altura, &dx, &dy, c.modo);
        EXPECT_EQ(dx, c.esperadoDx) << c.nome;
        EXPECT_EQ(dy, c.esperadoDy) << c.nome;
    }
    EXPECT_FALSE(T2D2M_ColidiuMarca(id, -20, 40, 8, 8, 3)) << "box at x -20 ... -13";
    EXPECT_TRUE(T2D2M_ColidiuMarca(id, -7, 40, 8, 8, 3)) << "box at x -7 ... 0";
    EXPECT_FALSE(T2D2M_ColidiuMarca(id, 40, -8, 8, 8, 3)) << "box at y -8 ... -1";
}

// Steps and positions anywhere in the int range: the arithmetic holds near the limits, and the
// work does not grow with the step, since off the map and against a wall nothing changes from
// pass to pass (the largest steps here took seconds each when walked pixel by pixel).
TEST_F(MapaMovimento, StepsAndPositionsAcrossTheIntRange)
{
    std::vector<std::array<int, 3>> parede;
    for (int r = 0; r < 10; ++r)
        parede.push_back({5, r, 3});
    for (int c = 0; c < 10; ++c)
        parede.push_back({c, 9, 3});
    unsigned id = Mapa(parede);
    ASSERT_NE(id, 0u);
    const Caso casos[] = {
        {"near INT_MAX, moving right", {}, INT_MAX - 10, 40, 16, 16, 5, 3, 1, 5, 3},
        {"near INT_MIN, moving left and up", {}, INT_MIN + 10, INT_MIN + 3, 16, 16, -5, -3, 0, -5, -3},
        {"INT_MAX step from far left, into the wall", {}, -1000000000, 40, 16, 16, INT_MAX, 0, 0, 1000000064, 0},
        {"INT_MIN step from right of the wall, into it", {}, 100, 40, 16, 16, INT_MIN, 0, 0, -4, 0},
        {"INT_MAX step beside the map", {}, -100, -50, 16, 16, INT_MAX, 0, 0, INT_MAX, 0},
        {"diagonal fall onto the floor, then along it into the wall", {}, 0, 40, 16, 16, 1000000000, 999999999, 1, 64, 88},
        {"diagonal fall onto the floor, along it and off the map, falling on", {}, 100, 40, 16, 16, 999999999, 1000000000, 1, 999999999, 1000000000},
        {"rising out of the top of the map, then free", {}, 100, 40, 16, 16, 1999999999, -2000000000, 0, 1999999999, -2000000000},
        {"falling against the wall, the fall dominating", {}, 100, 40, 16, 16, -999999999, 1000000000, 1, -4, 88},
        {"mode 2: only the horizontal part, the vertical one dominating", {}, 0, 40, 16, 16, 100, 2000000000, 2, 64, 0},
    };
    for (const Caso& c : casos) {
        int dx = c.dx, dy = c.dy;
        T2D2M_MoveNoMapa(id, c.x, c.y, c.largura, c.altura, &dx, &dy, c.modo);
        EXPECT_EQ(dx, c.esperadoDx) << c.nome;
        EXPECT_EQ(dy, c.esperadoDy) << c.nome;
    }
    // Across a map of free cells and out: the passes over the map are walked, the rest counted.
    unsigned livre = Mapa({});
    int dx = INT_MIN, dy = 7;
    T2D2M_MoveNoMapa(livre, 100, 40, 16, 16, &dx, &dy, 1);
    EXPECT_EQ(dx, INT_MIN);
    EXPECT_EQ(dy, 7);
}

// Slopes that push a box back where it came from, under steps of millions and billions of
// pixels (walked pixel by pixel, the longest take 20 to 90 s here). The move skips whole rounds
// once a position comes back, and must end where that walk ends.
TEST_F(MapaMovimento, BoxesPushedRoundAndRoundEndWhereTheWalkEnds)
{
    struct C {
        const char* nome;
        int codigo, largura, altura, x, y, dx, dy;
        unsigned char modo;
        int esperadoDx, esperadoDy;
    };
    const C casos[] = {
        {"top view, passes of both axes every tenth pass", 4, 8, 40, 0, 80, 2000000000, 200000000, 0, 55, 11},
        {"top view, passes of both axes at unequal intervals, the box at rest between", 8, 40, 8, 48, 108, -600000001, 2000000000, 0, 14, 0},
        {"top view, one kind of pass", 8, 40, 8, 48, 108, -2000000000, 2000000000, 0, 10, 0},
        {"top view, never at rest, the order of passes repeating every ten", 7, 40, 40, 36, 80, -600000000, 2000000000, 0, 9, 8},
        {"side view, against the wall at the top of a slope", 4, 8, 8, 0, 97, 2000000000, 200000000, 1, 72, -7},
        {"top view, at unequal intervals, the last round cut short", 8, 40, 8, 48, 108, -600000003, 2000000000, 0, 12, 0},
        {"side view, the passes of one axis alone the rarer", 4, 8, 8, 0, 97, 2000000000, 1300000001, 1, 72, 25},
        {"top view, the passes of one axis alone the rarer, the last round cut short", 9, 40, 8, 36, 115, -1000000, -700001, 0, 7, -1},
        {"top view, a run not at rest between two rare passes", 7, 40, 40, 36, 87, -300000, 1000000, 0, 9, 1},
    };
    for (const C& c : casos) {
        // A floor on row 9, a wall on column 5, the slope at (4, 8) and (4, 6), and a slope of
        // the other kind (floor for ceiling) at (2, 7).
        Caso caso{c.nome, {{4, 8, c.codigo}, {4, 6, c.codigo}, {2, 7, 19 - c.codigo}}, c.x, c.y,
                  c.largura, c.altura, c.dx, c.dy, c.modo, c.esperadoDx, c.esperadoDy};
        for (int i = 0; i < 10; ++i) {
            caso.codigos.push_back({i, 9, 3});
            if (i < 9)
                caso.codigos.push_back({5, i, 3});
        }
        Confere(caso);
    }
}

}  // namespace
