// Actors of the newer library: the registry and its corners, the event rings, timers,
// animation, drawing plain and rotated (read back from the screen), actor collision, sounds,
// and the update step on a small map made here and on the real plataforma.FMP.
#include "audio_apoio.h"
#include "fixtures.h"
#include "harness.h"
#include "mapa_apoio.h"

#include "examples/plataforma_marcas.h"
#include "t2d2/t2d2_internal.h"
#include "ta2/torvexaudio2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using t2d2test::CapturaSaida;
using t2d2test::LePixel;
using t2d2test::Pixel;
using Ev = std::pair<int, int>;  // event tipo, parametro

// The colours are written as 0xRRGGBBAA: the read-backs below expect AZUL as {0, 0, 255, 255} and
// VERMELHO as {255, 0, 0, 255}.
const Uint32 VERMELHO = 0xFF0000FF, VERDE = 0x00FF00FF, AZUL = 0x0000FFFF, BRANCO = 0xFFFFFFFF;
// Alpha 0 marks a pixel that is not drawn and cannot collide. Frame 1 of quadrado.png is made
// almost entirely of it.
const Uint32 TRANSPARENTE = 0x00000000;

// quantidade is the vector's size, so an empty list gives an animation with no frames, which the
// animation test expects to stand still. Entries past T2D2A_MAX_QUADROS are not copied.
T2D2A_Animacao Animacao(std::vector<int> quadros, int tempo = 1)
{
    // Value-initialised, so every slot not copied holds frame 0.
    T2D2A_Animacao a{};
    a.quantidade = unsigned(quadros.size());
    a.tempo = tempo;
    for (size_t i = 0; i < quadros.size() && i < T2D2A_MAX_QUADROS; ++i)
        a.quadros[i] = quadros[i];
    return a;
}

// Every event queued for the actor, read out in order.
std::vector<Ev> Eventos(T2D2A_Ator* a)
{
    // Drains the queue as it reads it. Tests that only need the queue empty call it and drop the
    // result, so that the 32-slot ring never fills across many updates.
    std::vector<Ev> v;
    T2D2A_Evento e;
    while (T2D2A_RecebeEvento(a, &e))
        v.push_back({e.tipo, e.parametro});
    return v;
}

// Matches both tipo and parametro, in any position.
bool Tem(const std::vector<Ev>& v, Ev e)
{
    for (const Ev& x : v)
        if (x == e)
            return true;
    return false;
}

// Counts events of one tipo, whatever their parametro.
int Conta(const std::vector<Ev>& v, int tipo)
{
    int n = 0;
    for (const Ev& x : v)
        n += x.first == tipo;
    return n;
}

// Gives "(tipo,parametro)" for each event, in order. Comparing two of these strings also checks
// the order of the events, as the slope tests do.
std::string Texto(const std::vector<Ev>& v)
{
    std::string s;
    for (const Ev& e : v)
        s += "(" + std::to_string(e.first) + "," + std::to_string(e.second) + ")";
    return s;
}

// Writes a map of 16-pixel blocks drawn as text: '#' solid (3), '/' floor rising right (4),
// '\\' floor rising left (7), anything else free. Its picture layer and its marker layer (1)
// both hold the codes; the block picture has eight plain frames.
bool GravaMapa(const std::string& caminho, const std::vector<std::string>& linhas)
{
    // The map's width comes from the first line and its height from the line count. Cells go row
    // by row, top row first.
    t2d2test::MapaTeste m;
    m.largura = int(linhas[0].size());
    m.altura = int(linhas.size());
    std::vector<int16_t> celulas;
    for (const std::string& l : linhas)
        for (char c : l)
            celulas.push_back(c == '#' ? 3 : c == '/' ? 4 : c == '\\' ? 7 : 0);
    // Layer 0 carries the pictures. Layer 1 holds the same codes and serves as the marker layer
    // given to T2D2M_DefineMarcas in Mapa.
    m.camadas[0] = celulas;
    m.camadas[1] = celulas;
    // Returns false when the file cannot be written, and Mapa then returns 0.
    return t2d2test::GravaBytes(caminho, t2d2test::EscreveFMP(m));
}

// SetUp starts the library quietly, then the map and actor modules, and writes the two pictures
// into a folder of its own. TearDown stops the actor module before the map module. Actors in vivos
// are freed by the fixture's destructor, which gtest runs after TearDown.
class Atores : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t2d2test::IniciaEmSilencio());
        ASSERT_TRUE(T2D2M_Inicia());
        ASSERT_TRUE(T2D2A_Inicia());
        // 128 × 16 cut into 16-pixel blocks gives eight frames: frame 0 black, the rest grey.
        ASSERT_TRUE(t2d2test::GravaFigura(pasta / "blocos.png", 128, 16,
                                          [](int x, int) { return x < 16 ? 0x000000FFu : 0x808080FFu; }));
        // Frame 0 of "quadrado.png" is opaque, frame 1 only a transparent ring around a dot.
        ASSERT_TRUE(t2d2test::GravaFigura(pasta / "quadrado.png", 32, 16, [](int x, int y) {
            // The left 16 columns are frame 0, opaque red. In frame 1 only the pixel at its (8, 8)
            // is visible, in green.
            if (x < 16)
                return VERMELHO;
            return (x - 16 == 8 && y == 8) ? VERDE : TRANSPARENTE;
        }));
    }
    void TearDown() override
    {
        // Shutdown writes log lines; capturing them keeps them out of the test's output.
        CapturaSaida c;
        c.Comeca();
        T2D2A_Encerra();
        T2D2M_Encerra();
        c.Termina();
        t2d2test::EncerraEmSilencio();
    }

    // Registers type id with 16 x 16 frames and a full-frame box from quadrado.png.
    void Quadrado(int id, std::vector<T2D2A_Animacao> anims = {Animacao({0})})
    {
        // The arguments are the 16 × 16 frame size, the box 0, 0, 16, 16 and false, which the
        // rotated test sets to true. After the animations come no sounds and no function.
        ASSERT_TRUE(T2D2A_CarregaAtor(id, (pasta / "quadrado.png").c_str(), 16, 16, 0, 0, 16, 16,
                                      anims.data(), false, nullptr, 0, nullptr, int(anims.size())));
    }

    // Loads a text map with gravity 600 and top speed 600 (10 pixels per update at most).
    unsigned Mapa(const std::vector<std::string>& linhas, double gravidade = 600)
    {
        // The counter gives every map of a test its own file: m1.fmp, m2.fmp and so on.
        const std::string f = pasta / ("m" + std::to_string(++mapas) + ".fmp");
        if (!GravaMapa(f, linhas))
            return 0;
        unsigned id = T2D2M_CarregaMapa(f.c_str(), (pasta / "blocos.png").c_str());
        // Markers come from layer 1 with 0 as the last argument. Later tests find the floor with
        // marker 3 and the slope with marker 4, the same codes GravaMapa wrote.
        if (id == 0 || !T2D2M_DefineMarcas(id, 1, 0))
            return 0;
        // With gravidade 0 or less the map gets no call to T2D2M_DefineGravidade at all.
        if (gravidade > 0)
            T2D2M_DefineGravidade(id, gravidade, 600);
        return id;
    }

    // plataforma.FMP with its marker layer added, gravity 600 and top speed 600; 0 when the
    // conformance data is missing.
    unsigned Plataforma()
    {
        const std::string origem = t2d2test::PastaTestdata() + "/fmp/plataforma.FMP";
        const std::string copia = pasta / "plataforma.FMP";
        // The copy gets the marker layer. Missing test data or a failed copy returns 0, so callers
        // can skip or fall back to the small map.
        if (!std::ifstream(origem).good() || !plataforma::GravaComMarcas(origem, copia))
            return 0;
        const unsigned mapa = T2D2M_CarregaMapa(
            copia.c_str(), (t2d2test::PastaTestdata() + "/fmp/plataforma.png").c_str());
        if (mapa == 0 ||
            !T2D2M_DefineMarcas(mapa, plataforma::CAMADA_MARCAS, plataforma::CODIGO_BASE) ||
            !T2D2M_DefineGravidade(mapa, 600, 600))
            return 0;
        return mapa;
    }

    // A live actor of type 1 (the square) at (x, y), freed with the test.
    T2D2A_Ator* Ator(double x, double y, int estado = 3)
    {
        // estado defaults to 3 because an actor in estado 0 is neither drawn nor updated, as the
        // drawing and timer tests show.
        T2D2A_Ator* a = T2D2A_CriaAtor(1, x, y, 0);
        if (a) {
            a->estado = estado;
            vivos.emplace_back(a);
        }
        return a;
    }

    // Holds the pictures and maps written by each test.
    t2d2test::PastaTemp pasta{"ator"};
    int mapas = 0;
    // Owns every actor made through Ator, so a test can create actors inside its loops without
    // freeing them itself.
    std::vector<std::unique_ptr<T2D2A_Ator>> vivos;
};

// 20 x 12 blocks: floor at row 10 (y 160), a wall in column 15 (x 240) rows 6 ... 9, a 45°
// slope at column 5 row 9 up to a one-block step in columns 6 ... 7.
const std::vector<std::string> CHAO = {
    "....................", "....................", "....................",
    "....................", "....................", "....................",
    "...............#....", "...............#....", "...............#....",
    "...../##.......#....", "####################", "####################",
};

// The type is 32 × 48 with its reference point 16 pixels right of and 32 pixels below the frame's
// top left. So an actor at (100, 100) draws from (84, 68) to (115, 115).
TEST_F(Atores, CornersDistancesAnglesAndThePlainDrawingPosition)
{
    ASSERT_TRUE(t2d2test::GravaFigura(pasta / "alto.png", 32, 48, [](int, int) { return AZUL; }));
    T2D2A_Animacao a = Animacao({0});
    ASSERT_TRUE(T2D2A_CarregaAtor(5, (pasta / "alto.png").c_str(), 32, 48, 8, 16, 16, 32, &a,
                                  false, nullptr, 0, nullptr, 1));
    // PegaTipo returns the registered type's data, from which the corners are read in the order
    // top left, top right, bottom right, bottom left.
    const T2D2A_Tipo* t = T2D2A_PegaTipo(5);
    ASSERT_NE(t, nullptr);
    struct Canto {
        const char* nome;
        int x, y;
        double angulo;
    };
    // Angles use y pointing up. The top right corner (16, −32) gives atan(32 / 16) = 63.43°, the
    // bottom right corner (16, 16) gives −45°, written as 315°, and the top left mirrors the top
    // right as 180 − 63.43°.
    const Canto cantos[] = {{"top left", -16, -32, 180 - 63.434949}, {"top right", 16, -32, 63.434949},
                            {"bottom right", 16, 16, 315}, {"bottom left", -16, 16, 225}};
    for (int k = 0; k < 4; ++k) {
        const Canto& c = cantos[k];
        EXPECT_EQ(t->cantosX[k], c.x) << c.nome;
        EXPECT_EQ(t->cantosY[k], c.y) << c.nome;
        // For example, the top corners lie sqrt(16² + 32²) ≈ 35.78 from the reference point, and
        // the bottom ones sqrt(16² + 16²) ≈ 22.63.
        EXPECT_NEAR(t->distancias[k], std::sqrt(double(c.x * c.x + c.y * c.y)), 1e-9) << c.nome;
        EXPECT_NEAR(t->angulos[k], c.angulo, 1e-5) << c.nome;
    }

    std::unique_ptr<T2D2A_Ator> ator(T2D2A_CriaAtor(5, 100, 100, 0));
    ASSERT_NE(ator, nullptr);
    T2D2_LimpaTela();
    T2D2A_DesenhaAtor(ator.get(), 0, 0, 0);
    // An actor fresh from CriaAtor has estado 0. The pixel where the frame's top left would land
    // still matches a background pixel.
    EXPECT_EQ(LePixel(50, 50), LePixel(84, 68)) << "estado 0 is not drawn";
    ator->estado = 3;
    T2D2A_DesenhaAtor(ator.get(), 0, 0, 0);
    // The blue spans x 84 … 115 and y 68 … 115, exactly 32 × 48 pixels. The four pixels just
    // outside each edge keep the background colour.
    const Pixel azul{0, 0, 255, 255}, fundo = LePixel(50, 50);
    EXPECT_EQ(LePixel(84, 68), azul);
    EXPECT_EQ(LePixel(115, 115), azul);
    EXPECT_EQ(LePixel(83, 68), fundo);
    EXPECT_EQ(LePixel(84, 67), fundo);
    EXPECT_EQ(LePixel(116, 115), fundo);
}

// The type is registered with rotation on (true) and drawn at angulo 90. Each sample point sits 3
// pixels inside a turned corner, so it checks both where the frame went and which way it turned.
TEST_F(Atores, RotatedFrameLandsOnTheTurnedCorners)
{
    // Quadrants: red top left, green top right, blue bottom left, white bottom right.
    ASSERT_TRUE(t2d2test::GravaFigura(pasta / "giro.png", 32, 48, [](int x, int y) {
        return y < 24 ? (x < 16 ? VERMELHO : VERDE) : (x < 16 ? AZUL : BRANCO);
    }));
    T2D2A_Animacao a = Animacao({0});
    ASSERT_TRUE(T2D2A_CarregaAtor(6, (pasta / "giro.png").c_str(), 32, 48, 8, 16, 16, 32, &a, true,
                                  nullptr, 0, nullptr, 1));
    std::unique_ptr<T2D2A_Ator> ator(T2D2A_CriaAtor(6, 100, 100, 0));
    ator->estado = 3;
    // A quarter turn swaps the spans: the frame now covers x 68 … 116 and y 84 … 116, 48 wide and
    // 32 high.
    ator->angulo = 90;
    T2D2_LimpaTela();
    // Taken after the clear and before the draw, so it is the colour of an untouched pixel.
    const Pixel fundo = LePixel(5, 5);
    T2D2A_DesenhaAtor(ator.get(), 0, 0, 0);
    // Turned a quarter counter-clockwise, the corners go to (68, 116), (68, 84), (116, 84)
    // and (116, 116): the picture's top edge becomes its left edge.
    struct Ponto {
        const char* nome;
        int x, y;
        Pixel cor;
    };
    // The last point (90, 72) is inside the unturned box (y from 68) but above the turned one (y
    // from 84). Blue there would mean the frame was also drawn unturned.
    const Ponto pontos[] = {
        {"red near the turned top left", 71, 113, {255, 0, 0, 255}},
        {"green near the turned top right", 71, 87, {0, 255, 0, 255}},
        {"white near the turned bottom right", 113, 87, {255, 255, 255, 255}},
        {"blue near the turned bottom left", 113, 113, {0, 0, 255, 255}},
        {"left of the turned frame", 66, 100, fundo},
        {"above the turned frame", 100, 82, fundo},
        {"below the turned frame", 100, 118, fundo},
        {"right of the turned frame", 118, 100, fundo},
        {"inside the unturned frame only", 90, 72, fundo},
    };
    for (const Ponto& p : pontos)
        EXPECT_EQ(LePixel(p.x, p.y), p.cor) << p.nome;
}

// Each case registers once under a captured output. Its result and the log's last lines are
// compared with what the case expects. Hex prints both as bytes, so a mismatch in accents or
// spaces shows up.
TEST_F(Atores, RegistrationRefusalsAndTheirLogLines)
{
    // 65 zeroed animations and 41 sound names: one more than each limit, so the two over-limit
    // cases can pass counts the arrays really hold.
    T2D2A_Animacao anims[T2D2A_MAX_ANIMACOES + 1] = {};
    const std::string quadrado = pasta / "quadrado.png";
    const char* sons[T2D2A_MAX_SONS + 1] = {};
    struct Caso {
        const char* nome;
        int id;
        std::string arquivo;
        int numSons, numAnimacoes;
        bool resultado;
        std::string saida;
    };
    // The cases run in order and depend on it. "again" relies on "first registration" having
    // registered type 7, and type 7 is still registered when the test ends.
    const Caso casos[] = {
        {"first registration", 7, quadrado, 0, 1, true, ""},
        {"again", 7, quadrado, 0, 1, false, "Ator 7 ja registrado no sistema. \n"},
        {"missing picture", 8, pasta / "nada.png", 0, 1, false,
         "Erro ao carregar o ator 8. Nao conseguiu carregar o spriteset " + (pasta / "nada.png") +
             ", de dimensoes 16x16.\n"},
        {"type -1", -1, quadrado, 0, 1, false,
         "Erro ao carregar o ator -1. O tipo deve ficar entre 0 e 127.\n"},
        {"type 128", 128, quadrado, 0, 1, false,
         "Erro ao carregar o ator 128. O tipo deve ficar entre 0 e 127.\n"},
        {"65 animations", 9, quadrado, 0, 65, false,
         "Erro ao carregar o ator 9. 65 animacoes e 0 efeitos sonoros: o limite e 64 e 40.\n"},
        {"41 sounds", 9, quadrado, 41, 1, false,
         "Erro ao carregar o ator 9. 1 animacoes e 41 efeitos sonoros: o limite e 64 e 40.\n"},
        {"64 animations and type 127", 127, quadrado, 0, 64, true, ""},
    };
    for (const Caso& c : casos) {
        // Every slot names the same file; the only case that passes sounds is the refused 41-sound
        // one.
        for (const char*& s : sons)
            s = "nenhum.wav";
        CapturaSaida cap;
        cap.Comeca();
        bool r = T2D2A_CarregaAtor(c.id, c.arquivo.c_str(), 16, 16, 0, 0, 16, 16, anims, false,
                                   c.numSons ? sons : nullptr, c.numSons, nullptr, c.numAnimacoes);
        // The sprite module's own message about the missing picture comes first.
        std::string saida = cap.Termina();
        // Only the tail of the output, as long as the expected message, is compared. An empty
        // expectation compares the whole output, which must then be empty.
        if (saida.size() > c.saida.size() && !c.saida.empty())
            saida = saida.substr(saida.size() - c.saida.size());
        EXPECT_EQ(t2d2test::Hex(saida), t2d2test::Hex(c.saida)) << c.nome;
        EXPECT_EQ(r, c.resultado) << c.nome;
    }
    // The refused registration of type 8 left nothing behind. 128 is refused at creation as it was
    // at registration, and removing −1 fails while removing the registered 7 succeeds.
    EXPECT_EQ(T2D2A_PegaTipo(8), nullptr);
    EXPECT_EQ(T2D2A_CriaAtor(8, 0, 0, 0), nullptr);
    EXPECT_EQ(T2D2A_CriaAtor(128, 0, 0, 0), nullptr);
    EXPECT_FALSE(T2D2A_RemoveAtor(-1));
    EXPECT_TRUE(T2D2A_RemoveAtor(7));
    EXPECT_EQ(T2D2A_PegaTipo(7), nullptr);
}

// Records the state CriaAtor gives a new actor: position and direction as passed, gravity and map
// collision on, invisible, still, estado 0, no events and every timer at 0.
TEST_F(Atores, CreationStartValues)
{
    Quadrado(1);
    std::unique_ptr<T2D2A_Ator> a(T2D2A_CriaAtor(1, 12.5, -3.25, 270));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tipo, 1);
    EXPECT_EQ(a->x, 12.5);
    EXPECT_EQ(a->y, -3.25);
    EXPECT_EQ(a->direcao, 270);
    EXPECT_TRUE(a->usaGravidade);
    EXPECT_TRUE(a->colideMapa);
    EXPECT_FALSE(a->semColisao);
    EXPECT_FALSE(a->visivel);
    EXPECT_EQ(a->velocidade, 0);
    EXPECT_EQ(a->velocidadeVertical, 0);
    EXPECT_EQ(a->estado, 0);
    EXPECT_EQ(a->eventos.quantidade, 0);
    EXPECT_EQ(a->naoUsados2[33], 0);
    EXPECT_EQ(a->naoUsados2[34], 0);
    for (int t : a->temporizadores)
        EXPECT_EQ(t, 0);
}

// Stores its argument where the test can read it back and returns true only for positive
// arguments. So ChamaFuncao's result shows that it passes on the function's return value.
bool funcaoChamada(T2D2A_Ator* ator, int parametro)
{
    ator->naoUsados1[0] = parametro;
    return parametro > 0;
}

TEST_F(Atores, FunctionStateAndAnimationChanges)
{
    T2D2A_Animacao a = Animacao({0});
    ASSERT_TRUE(T2D2A_CarregaAtor(3, (pasta / "quadrado.png").c_str(), 16, 16, 0, 0, 16, 16, &a,
                                  false, nullptr, 0, funcaoChamada, 1));
    Quadrado(1);
    std::unique_ptr<T2D2A_Ator> comFuncao(T2D2A_CriaAtor(3, 0, 0, 0));
    // The call reached the function (7 stored) and returned its true. −1 then returns false.
    EXPECT_TRUE(T2D2A_ChamaFuncao(comFuncao.get(), 7));
    EXPECT_EQ(comFuncao->naoUsados1[0], 7);
    EXPECT_FALSE(T2D2A_ChamaFuncao(comFuncao.get(), -1));
    // The type 1 registered by Quadrado has no function, so the call returns false.
    EXPECT_FALSE(T2D2A_ChamaFuncao(Ator(0, 0), 7)) << "type without a function";
    EXPECT_FALSE(T2D2A_ChamaFuncao(nullptr, 7));
    T2D2A_RemoveAtor(3);
    // The actor outlives its type here. Once type 3 is removed, its function is no longer called.
    EXPECT_FALSE(T2D2A_ChamaFuncao(comFuncao.get(), 7)) << "removed type";

    T2D2A_Ator* ator = Ator(0, 0);
    ator->contadorEstado = 9;
    // MudaEstado sets the state and restarts its counter at 0, whatever the counter held before (9
    // here).
    T2D2A_MudaEstado(ator, 5);
    EXPECT_TRUE(ator->estado == 5 && ator->contadorEstado == 0);
    ator->quadro = 2;
    ator->contadorQuadro = 1;
    // Changing animation also restarts the frame index and its counter.
    T2D2A_MudaAnimacao(ator, 4);
    EXPECT_TRUE(ator->animacao == 4 && ator->quadro == 0 && ator->contadorQuadro == 0);
    ator->contadorQueda = 12;
    // Pula sets the vertical speed and clears contadorQueda.
    T2D2A_Pula(ator, 250);
    EXPECT_TRUE(ator->velocidadeVertical == 250 && ator->contadorQueda == 0);
    // A null actor must be ignored by all three calls; the test passes as long as nothing crashes.
    T2D2A_MudaEstado(nullptr, 1);
    T2D2A_MudaAnimacao(nullptr, 1);
    T2D2A_Pula(nullptr, 1);
}

// The actor's own queue, a free-standing T2D2A_Fila and the global queue run the same checks. Each
// is a ring of 32 events that refuses the 33rd, returns events in the order sent and reports empty
// after clearing.
TEST_F(Atores, EachQueueKindDropsThe33rdEventAndReturns32InOrder)
{
    Quadrado(1);
    T2D2A_Ator* ator = Ator(0, 0);
    T2D2A_Fila fila{};
    struct Tipo {
        const char* nome;
        std::function<bool(const T2D2A_Evento*)> envia;
        std::function<bool(T2D2A_Evento*)> recebe;
        std::function<void()> limpa;
    };
    // Each kind is reached through three lambdas, so one loop body checks all three.
    const Tipo tipos[] = {
        {"actor queue", [&](const T2D2A_Evento* e) { return T2D2A_EnviaEvento(ator, e); },
         [&](T2D2A_Evento* e) { return T2D2A_RecebeEvento(ator, e); },
         [&] { T2D2A_LimpaEventos(ator); }},
        {"free-standing queue", [&](const T2D2A_Evento* e) { return T2D2A_EnviaEventoFila(&fila, e); },
         [&](T2D2A_Evento* e) { return T2D2A_RecebeEventoFila(&fila, e); },
         [&] { T2D2A_LimpaFila(&fila); }},
        {"global queue", [](const T2D2A_Evento* e) { return T2D2A_EnviaEventoGlobal(e); },
         [](T2D2A_Evento* e) { return T2D2A_RecebeEventoGlobal(e); },
         [] { T2D2A_LimpaEventosGlobais(); }},
    };
    for (const Tipo& t : tipos) {
        t.limpa();
        // Two reads first, so the ring wraps past slot 31.
        T2D2A_Evento e{1, 2, 3, 4, 5};
        // Brace order is tipo, parametro, x, y, extra, as the field checks below show.
        ASSERT_TRUE(t.envia(&e) && t.envia(&e)) << t.nome;
        ASSERT_TRUE(t.recebe(&e) && t.recebe(&e)) << t.nome;
        // After the two reads the ring starts at slot 2. Its 32 events then fill slots 2 … 31 and
        // 0 … 1, so the last two writes wrap.
        for (int i = 0; i < 33; ++i) {
            T2D2A_Evento n{i, -i, i * 2, i * 3, i * 4};
            EXPECT_EQ(t.envia(&n), i < 32) << t.nome << " event " << i;
        }
        // Reading back i in order proves the wrap kept the events in sequence.
        for (int i = 0; i < 32; ++i) {
            T2D2A_Evento r{};
            ASSERT_TRUE(t.recebe(&r)) << t.nome << " read " << i;
            EXPECT_TRUE(r.tipo == i && r.parametro == -i && r.x == i * 2 && r.y == i * 3 &&
                        r.extra == i * 4)
                << t.nome << " read " << i << " got tipo " << r.tipo;
        }
        T2D2A_Evento r{};
        EXPECT_FALSE(t.recebe(&r)) << t.nome << " empty";
        EXPECT_TRUE(t.envia(&e)) << t.nome;
        t.limpa();
        EXPECT_FALSE(t.recebe(&r)) << t.nome << " cleared";
        // A null event is refused by every kind, even with room in the ring.
        EXPECT_FALSE(t.envia(nullptr)) << t.nome;
    }
    T2D2A_Evento e{};
    EXPECT_FALSE(T2D2A_EnviaEventoFila(nullptr, &e));
    EXPECT_FALSE(T2D2A_RecebeEventoFila(nullptr, &e));
    EXPECT_FALSE(T2D2A_EnviaEvento(nullptr, &e));
    // Counters spoiled by the program keep every access inside the ring.
    fila.quantidade = -7;
    fila.inicio = 1000;
    EXPECT_TRUE(T2D2A_EnviaEventoFila(&fila, &e));
    EXPECT_TRUE(T2D2A_RecebeEventoFila(&fila, &e));
    // With quantidade −7 and inicio 1000 the send and the receive still succeed, and inicio ends
    // up a valid slot.
    EXPECT_TRUE(fila.inicio >= 0 && fila.inicio < 32);
}

// Timer events have tipo 1 and the timer's index as parametro.
TEST_F(Atores, TimerThreeSetToTwoFiresOnceOnTheSecondUpdate)
{
    Quadrado(1);
    T2D2A_Ator* a = Ator(50, 50);
    // With a value of 2, timer 3 writes (1, 3) in the second update and stays silent afterwards.
    a->temporizadores[3] = 2;
    const std::vector<std::vector<Ev>> esperado = {{}, {{1, 3}}, {}, {}};
    for (size_t i = 0; i < esperado.size(); ++i) {
        // Map 0 and a 1000 × 1000 view. The actor still gets other events, such as entering the
        // view, which the next line filters out.
        T2D2A_AtualizaAtor(a, 0, 1000, 1000);
        std::vector<Ev> v = Eventos(a);
        v.erase(std::remove_if(v.begin(), v.end(), [](Ev e) { return e.first != 1; }), v.end());
        EXPECT_EQ(Texto(v), Texto(esperado[i])) << "update " << i + 1;
    }
    // estado 0 stops the update: timer 0, set to 1, neither counts down nor fires.
    a->estado = 0;
    a->temporizadores[0] = 1;
    T2D2A_AtualizaAtor(a, 0, 1000, 1000);
    EXPECT_EQ(a->temporizadores[0], 1) << "estado 0 freezes the actor";
}

// quadro is an index into the animation's list, not a picture frame. When it wraps back to 0 the
// update writes event 41 with the animation's number as parametro.
TEST_F(Atores, AnimationStepsWrapsWithEvent41AndStaysInsideItsTables)
{
    // Four animations: {0, 1, 0} with tempo 2, an empty one, {0, 1} with tempo 0, and a single
    // frame.
    Quadrado(1, {Animacao({0, 1, 0}, 2), Animacao({}, 1), Animacao({0, 1}, 0), Animacao({0}, 1)});
    struct Caso {
        const char* nome;
        int animacao, quadro;
        std::vector<int> quadros;  // quadro after each update
        std::vector<int> eventos41;  // updates (from 1) that write event 41
    };
    // In the first case with tempo 2, quadro moves every second update: 0, 1, 1, 2, 2. In update 6
    // it passes the last entry, wraps to 0 and writes 41. Start indexes of 7 or −3 are left alone
    // in the first update and wrap in the second.
    const Caso casos[] = {
        {"3 frames, tempo 2", 0, 0, {0, 1, 1, 2, 2, 0, 0, 1}, {6}},
        {"0 frames stands still", 1, 0, {0, 0, 0}, {}},
        {"tempo 0 steps every update", 2, 0, {1, 0, 1, 0}, {2, 4}},
        {"one frame never writes 41", 3, 0, {0, 0, 0}, {}},
        {"frame past the animation wraps to 0", 0, 7, {7, 0, 0, 1}, {2}},
        {"negative frame wraps to 0", 0, -3, {-3, 0}, {2}},
        {"animation 64 stands still", 64, 0, {0, 0}, {}},
        {"animation -1 stands still", -1, 0, {0, 0}, {}},
    };
    for (const Caso& c : casos) {
        T2D2A_Ator* a = Ator(50, 50);
        // MudaAnimacao resets quadro to 0, so the case's start index is set after it.
        T2D2A_MudaAnimacao(a, c.animacao);
        a->quadro = c.quadro;
        for (size_t i = 0; i < c.quadros.size(); ++i) {
            T2D2A_AtualizaAtor(a, 0, 1000, 1000);
            EXPECT_EQ(a->quadro, c.quadros[i]) << c.nome << " update " << i + 1;
            // True when this update is one of the case's updates listed for event 41.
            const bool esperado =
                std::find(c.eventos41.begin(), c.eventos41.end(), int(i + 1)) != c.eventos41.end();
            EXPECT_EQ(Tem(Eventos(a), {41, c.animacao}), esperado) << c.nome << " update " << i + 1;
        }
        T2D2A_DesenhaAtor(a, 0, 0, 0);  // out-of-range numbers draw nothing and touch nothing
    }
}

// Boxes are centred on the actor, 16 wide, x − 8 … x + 7. Actor a stands at (50, 50) and covers 42
// … 57. A collision writes event 17 into both queues, with the other actor's type as parametro and
// the receiving actor's own position.
TEST_F(Atores, CollisionNeedsOpaquePixelsAndWritesEvent17)
{
    // Animation 0 shows the opaque frame 0 and animation 1 shows frame 1, the ring with the dot.
    Quadrado(1, {Animacao({0}), Animacao({1})});
    // Type 2 only ever shows frame 1, so its only visible pixel is at the actor's own position.
    ASSERT_TRUE(T2D2A_CarregaAtor(2, (pasta / "quadrado.png").c_str(), 16, 16, 0, 0, 16, 16,
                                  std::vector<T2D2A_Animacao>{Animacao({1})}.data(), false,
                                  nullptr, 0, nullptr, 1));
    struct Caso {
        const char* nome;
        double bx;           // second actor's x; the first stands at (50, 50)
        int tipoB, animA;    // type 2 shows only a dot at its frame's (8, 8)
        bool semColisao;
        int estadoB;
        bool colide;
    };
    // b at 66 covers 58 … 73, clear of 57. With a showing the ring at 51, the two dots at (50, 50)
    // and (51, 53) never meet. A dot at 55 falls inside a's opaque 42 … 57, and a dot at 59 falls
    // outside it.
    const Caso casos[] = {
        {"opaque frames overlapping", 60, 1, 0, false, 3, true},
        {"boxes apart", 66, 1, 0, false, 3, false},
        {"boxes touch, ring is transparent", 51, 2, 1, false, 3, false},
        {"dot over opaque frame", 55, 2, 0, false, 3, true},
        {"dot outside the frame's reach", 59, 2, 0, false, 3, false},
        {"semColisao", 60, 1, 0, true, 3, false},
        {"estado 2", 60, 1, 0, false, 2, false},
    };
    for (const Caso& c : casos) {
        T2D2A_Ator* a = Ator(50, 50);
        T2D2A_MudaAnimacao(a, c.animA);
        // b is owned here rather than in vivos, so it is freed at the end of each case.
        std::unique_ptr<T2D2A_Ator> b(T2D2A_CriaAtor(c.tipoB, c.bx, 53, 0));
        b->estado = c.estadoB;
        b->semColisao = c.semColisao;
        EXPECT_EQ(T2D2A_ColidiuAtores(a, b.get()), c.colide) << c.nome;
        T2D2A_Evento e{};
        EXPECT_EQ(T2D2A_RecebeEvento(a, &e), c.colide) << c.nome;
        if (c.colide) {
            // The event's x and y are the receiving actor's position: (50, 50) for a, (bx, 53) for
            // b.
            EXPECT_TRUE(e.tipo == 17 && e.parametro == c.tipoB && e.x == 50 && e.y == 50) << c.nome;
            ASSERT_TRUE(T2D2A_RecebeEvento(b.get(), &e)) << c.nome;
            EXPECT_TRUE(e.tipo == 17 && e.parametro == 1 && e.x == int(c.bx) && e.y == 53) << c.nome;
        }
    }
    // A null actor never collides.
    EXPECT_FALSE(T2D2A_ColidiuAtores(nullptr, Ator(50, 50)));
}

// A type's sounds load when it is registered, and a failed file is logged without refusing the
// type. TocaSom returns −1 for a failed sound, an index past the count, a null actor or a removed
// type.
TEST_F(Atores, SoundsPlayOnlyLoadedIndexesOfARegisteredType)
{
    ASSERT_TRUE(TA2_Inicia());
    ASSERT_TRUE(audioteste::Grava(pasta / "bip.wav", audioteste::WavConstante(4410, 1000, 1000)));
    const std::string bip = pasta / "bip.wav", falta = pasta / "falta.wav";
    // Index 0 loads and index 1 names a file that is never written.
    const char* sons[] = {bip.c_str(), falta.c_str()};
    T2D2A_Animacao a = Animacao({0});
    CapturaSaida cap;
    cap.Comeca();
    // Registration succeeds although the second sound fails. The failure shows up only as a log
    // line.
    bool ok = T2D2A_CarregaAtor(1, (pasta / "quadrado.png").c_str(), 16, 16, 0, 0, 16, 16, &a,
                                false, sons, 2, nullptr, 1);
    const std::string saida = cap.Termina();
    ASSERT_TRUE(ok);
    EXPECT_NE(saida.find("Erro ao carregar o ator 1. Nao conseguiu carregar o efeito sonoro " +
                         falta + ".\n"),
              std::string::npos)
        << t2d2test::Hex(saida);
    T2D2A_Ator* ator = Ator(10, 10);
    // Each of the three ways to play index 0 returns a value of 0 or more.
    EXPECT_GE(T2D2A_TocaSom(ator, 0, 0), 0);
    EXPECT_GE(T2D2A_TocaSomVezes(ator, 0, 0, 1), 0);
    EXPECT_GE(T2D2A_TocaSomTela(ator, 0, 0), 0);
    EXPECT_EQ(T2D2A_TocaSom(ator, 1, 0), -1) << "failed sound";
    EXPECT_EQ(T2D2A_TocaSom(ator, 2, 0), -1) << "index past numSons";
    EXPECT_EQ(T2D2A_TocaSom(nullptr, 0, 0), -1);
    // ProcuraEfeito finds the effect by its path while the type holds it, and finds nothing once
    // the type is removed.
    EXPECT_NE(TA2_ProcuraEfeito(bip.c_str()), 0u);
    T2D2A_RemoveAtor(1);
    EXPECT_EQ(TA2_ProcuraEfeito(bip.c_str()), 0u) << "removal releases the sound";
    EXPECT_EQ(T2D2A_TocaSom(ator, 0, 0), -1) << "removed type";
    TA2_Encerra();
}

// Speed 1.5 towards 180 moves the actor left. Without a map, x goes 98.5, 97, 95.5. On the map
// each update moves 2 whole pixels: 98, 96, 94.
TEST_F(Atores, SpeedAtDirection180WithAndWithoutAMap)
{
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    struct Caso {
        const char* nome;
        unsigned mapa;
        double passo;
    };
    // On the map the actor stands at y 40, above all the walls (rows 6 … 9, y 96 … 159), so
    // nothing blocks the walk.
    const Caso casos[] = {{"map without walls in the way", mapa, -2}, {"no map", 0, -1.5}};
    for (const Caso& c : casos) {
        T2D2A_Ator* a = Ator(100, 40);
        a->usaGravidade = false;
        a->velocidade = 1.5;
        a->direcao = 180;
        for (int i = 1; i <= 3; ++i) {
            T2D2A_AtualizaAtor(a, c.mapa, 320, 192);
            EXPECT_DOUBLE_EQ(a->x, 100 + c.passo * i) << c.nome << " update " << i;
            EXPECT_DOUBLE_EQ(a->y, 40) << c.nome << " update " << i;
        }
    }
}

// In each scenario a box first stands on the floor, then jumps and lands, then walks into a wall
// from each side. On the floor every update writes (14, 3) and leaves y unchanged.
TEST_F(Atores, StandsJumpsAndHitsWallsOnTheSmallMapAndOnPlataforma)
{
    Quadrado(1);
    struct Cenario {
        const char* nome;
        unsigned mapa;
        double chaoX, chaoY;        // a standing spot with room above
        double paredeY;             // height of the wall runs; in the air when no gravity
        bool gravidadeNaParede;
        double direitaX, direitaFim;    // start left of a wall walking right, where it stops
        double esquerdaX, esquerdaFim;  // start right of a wall walking left, where it stops
    };
    std::vector<Cenario> cenarios;
    // Small map, box 16 x 16: on the floor (row 10, y 160) the centre is at y 152; the wall of
    // column 15 spans x 240 ... 255.
    cenarios.push_back({"small map", Mapa(CHAO), 40, 152, 152, true, 220, 232, 265, 264});
    // plataforma.FMP: on the bricks (row 13, y 416) in column 16, centre y 408; the lone crate
    // at column 13, row 5 spans x 416 ... 447, y 160 ... 191, met in the air without gravity.
    if (unsigned p = Plataforma())
        cenarios.push_back({"plataforma", p, 528, 408, 176, false, 400, 408, 470, 456});
    else
        std::cout << "plataforma.FMP not found (set ZENTRIVO_TESTDATA): small map only\n";
    for (const Cenario& c : cenarios) {
        ASSERT_NE(c.mapa, 0u) << c.nome;
        // Small map: the floor's top is y 160 and half the 16-pixel box is 8, so the centre stands
        // at 152.
        T2D2A_Ator* a = Ator(c.chaoX, c.chaoY);
        for (int i = 1; i <= 5; ++i) {
            T2D2A_AtualizaAtor(a, c.mapa, 320, 192);
            const std::vector<Ev> v = Eventos(a);
            EXPECT_TRUE(Tem(v, {14, 3})) << c.nome << " standing, update " << i << " " << Texto(v);
            EXPECT_DOUBLE_EQ(a->y, c.chaoY) << c.nome << " standing, update " << i;
        }

        // A positive vertical speed moves the actor up: y falls during the first updates.
        T2D2A_Pula(a, 300);
        int subidas = 0, topo = 0, queda = 0, pouso = 0;
        double menorY = a->y;
        for (int i = 1; i <= 40 && pouso == 0; ++i) {
            const double antes = a->y;
            T2D2A_AtualizaAtor(a, c.mapa, 320, 192);
            const std::vector<Ev> v = Eventos(a);
            menorY = std::min(menorY, a->y);
            // Counts the updates in which y went down before event 15 arrived.
            if (topo == 0 && a->y < antes)
                ++subidas;
            if (Conta(v, 15))
                topo = i;
            if (Conta(v, 16))
                queda = i;
            if (Tem(v, {14, 3}) && i > 1)
                pouso = i;
        }
        EXPECT_GE(subidas, 4) << c.nome << ": the jump rises for several updates";
        EXPECT_LT(menorY, c.chaoY - 10) << c.nome;
        EXPECT_GT(topo, subidas) << c.nome << ": event 15 after the rise";
        // Event 15 marks the top of the jump. Event 16, the start of the fall, must come exactly
        // two updates later.
        EXPECT_EQ(queda, topo + 2) << c.nome << ": event 16 in the second update of the fall";
        EXPECT_GT(pouso, queda) << c.nome << ": lands with event 14 / 3";
        EXPECT_DOUBLE_EQ(a->y, c.chaoY) << c.nome << ": back on the floor";

        struct Parede {
            const char* nome;
            double x;
            int direcao;
            double fim;
            Ev evento;
        };
        // Small map, walking right at speed 3: 220, 223, … 232. There the box's right edge, 239,
        // touches the wall at 240. Walking left, 265 would reach 262, but the box stops at 264
        // with its left edge at 256, next to the wall's 255. On plataforma the crate's sides, 416
        // and 447, give 408 and 456 the same way.
        const Parede paredes[] = {{"walking right", c.direitaX, 0, c.direitaFim, {14, 1}},
                                  {"walking left", c.esquerdaX, 180, c.esquerdaFim, {14, 0}}};
        for (const Parede& p : paredes) {
            // Without gravity (plataforma) the walk happens in the air at the crate's height, y
            // 176.
            T2D2A_Ator* b = Ator(p.x, c.paredeY);
            b->usaGravidade = c.gravidadeNaParede;
            b->velocidade = 3;
            b->direcao = p.direcao;
            std::vector<Ev> todos;
            for (int i = 0; i < 10; ++i) {
                T2D2A_AtualizaAtor(b, c.mapa, 320, 192);
                for (const Ev& e : Eventos(b))
                    todos.push_back(e);
            }
            EXPECT_DOUBLE_EQ(b->x, p.fim) << c.nome << " " << p.nome << ": edge touching the wall";
            EXPECT_DOUBLE_EQ(b->y, c.paredeY) << c.nome << " " << p.nome;
            EXPECT_TRUE(Tem(todos, p.evento)) << c.nome << " " << p.nome << " " << Texto(todos);
        }
    }
}

// Moving straight down with no horizontal speed, the box's left column enters the slope cells and
// the map pushes it right. The events are (14, 0), then (14, 3).
TEST_F(Atores, ASlopeThatPushesAnActorMovingStraightDownWritesBothDirections)
{
    Quadrado(1);
    // Column 3, rows 3 ... 6: floor slopes rising to the left, which act as diagonal walls for a
    // box that moves without falling.
    const unsigned mapa = Mapa({"........", "........", "........", "...\\....", "...\\....",
                                "...\\....", "...\\....", "........"});
    ASSERT_NE(mapa, 0u);
    T2D2A_Ator* a = Ator(58, 58);  // box at (50, 50): its left column is in the slope cell
    a->usaGravidade = false;
    a->velocidade = 2;
    a->direcao = 270;
    a->contadorQueda = 5;
    // Speed 2 towards 270 moves the box down by 2, from y 58 to y 60. The map's push moves it
    // right.
    T2D2A_AtualizaAtor(a, mapa, 128, 128);
    std::vector<Ev> v = Eventos(a);
    v.erase(std::remove_if(v.begin(), v.end(), [](Ev e) { return e.first != 14; }), v.end());
    EXPECT_EQ(Texto(v), "(14,0)(14,3)") << "pushed right with no horizontal speed, moving down";
    EXPECT_GT(a->x, 58);
    EXPECT_DOUBLE_EQ(a->y, 60);
    EXPECT_EQ(a->contadorQueda, 0);
}

// The box starts at (60, 152) with gravity on and speed 1 towards 0. The slope cell spans x 80 …
// 95, and the step's top is y 144.
TEST_F(Atores, ClimbsA45DegreeSlopeOnTheSmallMap)
{
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    {
        // Up the 45° slope in column 5 onto the step (top at y 144): one pixel up per pixel on.
        T2D2A_Ator* a = Ator(60, 152);
        a->velocidade = 1;
        int subiuJunto = 0;
        for (int i = 0; i < 60; ++i) {
            const double x0 = a->x, y0 = a->y;
            T2D2A_AtualizaAtor(a, mapa, 320, 192);
            Eventos(a);
            if (a->x - x0 == 1 && y0 - a->y == 1)
                ++subiuJunto;
        }
        EXPECT_GE(subiuJunto, 10) << "rises one pixel per pixel on the slope";
        // After 60 updates x is 60 + 60 = 120. The centre rests at 144 − 8 = 136 on the step.
        EXPECT_DOUBLE_EQ(a->y, 136) << "standing on the step";
        EXPECT_DOUBLE_EQ(a->x, 120);
    }
}

// Crossing the map's edge writes event 12 once, with 11 for right, 10 for left, 9 for top and 8
// for bottom. Coming back writes event 13.
TEST_F(Atores, LeavingAndReenteringTheMapAndTheView)
{
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    struct Caso {
        const char* nome;
        double x, y;
        int direcao;
        Ev saida;
        bool colideMapa;
    };
    // The frame (-8 ... 8 around x) leaves once its left edge is past 320. Leaving by the
    // bottom goes through the floor, so that actor ignores the map's walls.
    const Caso casos[] = {
        {"right", 320, 40, 0, {12, 11}, true},
        {"left", 0, 40, 180, {12, 10}, true},
        {"top", 40, 0, 90, {12, 9}, true},
        {"bottom", 40, 192, 270, {12, 8}, false},
    };
    // Right case at speed 4: x goes 324, 328, 332. In update 3 the left edge, 324, is past 320.
    // The case then runs to x 344.
    for (const Caso& c : casos) {
        T2D2A_Ator* a = Ator(c.x, c.y);
        a->usaGravidade = false;
        a->colideMapa = c.colideMapa;
        a->velocidade = 4;
        a->direcao = c.direcao;
        int saiu = 0, voltou = 0;
        for (int i = 1; i <= 6; ++i) {
            T2D2A_AtualizaAtor(a, mapa, 320, 192);
            const std::vector<Ev> v = Eventos(a);
            if (Tem(v, c.saida))
                saiu = i;
            // Only the crossing update writes event 12, and only one.
            EXPECT_EQ(Conta(v, 12), Tem(v, c.saida) ? 1 : 0) << c.nome << " " << Texto(v);
        }
        // All four cases are placed so that their crossing falls in update 3.
        EXPECT_EQ(saiu, 3) << c.nome << ": the frame's edge passes the map's edge in update 3";
        // Turning back from 344: x goes 340, 336, 332, 328. In update 4 the left edge is 320
        // again, no longer past the map's edge, and event 13 comes.
        a->direcao = (c.direcao + 180) % 360;
        for (int i = 1; i <= 6; ++i) {
            T2D2A_AtualizaAtor(a, mapa, 320, 192);
            if (Conta(Eventos(a), 13))
                voltou = i;
        }
        EXPECT_EQ(voltou, 4) << c.nome << ": event 13 when the frame is back";
    }
    {
        // A view of 100 x 100 at the map's top left: event 2 on the first update, 3 once the
        // frame's left edge passes x 100.
        T2D2A_Ator* a = Ator(50, 40);
        a->usaGravidade = false;
        // Speed 10 from x 50. In update 6 x is 110 and the left edge, 102, has passed the
        // 100-pixel view. In update 5 the left edge was still 92.
        a->velocidade = 10;
        std::vector<int> entrou, saiu;
        for (int i = 1; i <= 8; ++i) {
            T2D2A_AtualizaAtor(a, mapa, 100, 100);
            const std::vector<Ev> v = Eventos(a);
            if (Conta(v, 2))
                entrou.push_back(i);
            if (Conta(v, 3))
                saiu.push_back(i);
        }
        EXPECT_EQ(entrou, std::vector<int>{1});
        // Event 3 comes once, in update 6, and the actor is then marked invisible.
        EXPECT_EQ(saiu, std::vector<int>{6});
        EXPECT_FALSE(a->visivel);
    }
}

// CentraMapa places a 100 × 100 view so that the actor is in its middle, held inside the map.
// PegaPosicaoMapa reads the view's top left back.
TEST_F(Atores, CentresTheViewAndTestsMarkers)
{
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);  // 320 x 192 pixels
    ASSERT_NE(mapa, 0u);
    struct Caso {
        const char* nome;
        double x, y;
        int vistaX, vistaY;
    };
    // The middle actor (150, 100) gives (100, 50). Near the top left the result would be negative,
    // so it is held at 0. Near the bottom right it is held at 219 and 91, one less than 320 − 100
    // and 192 − 100.
    const Caso casos[] = {
        {"near the top left", 30, 20, 0, 0},
        {"middle", 150, 100, 100, 50},
        {"near the bottom right", 300, 180, 219, 91},
    };
    for (const Caso& c : casos) {
        T2D2A_Ator* a = Ator(c.x, c.y);
        T2D2A_CentraMapa(a, mapa, 100, 100);
        int x = -1, y = -1;
        ASSERT_TRUE(T2D2M_PegaPosicaoMapa(mapa, &x, &y));
        EXPECT_EQ(x, c.vistaX) << c.nome;
        EXPECT_EQ(y, c.vistaY) << c.nome;
    }
    T2D2A_Ator* a = Ator(300, 180);
    // The view is larger than the 320 × 192 map, so the view's top left stays at 0, 0.
    T2D2A_CentraMapa(a, mapa, 400, 400);
    int x = -1, y = -1;
    T2D2M_PegaPosicaoMapa(mapa, &x, &y);
    EXPECT_TRUE(x == 0 && y == 0) << "a map smaller than the view keeps the view at 0";
    // At y 155 the box's bottom row, 162, reaches the floor row that starts at 160. At y 152 its
    // bottom row, 159, is just above it.
    EXPECT_TRUE(T2D2A_ColidiuMarca(Ator(40, 155), mapa, 3)) << "box reaching into the floor";
    EXPECT_FALSE(T2D2A_ColidiuMarca(Ator(40, 152), mapa, 3)) << "box standing on the floor";
    // The box at (90, 150) spans 82 … 97 by 142 … 157 and overlaps the slope cell at 80 … 95 by
    // 144 … 159, which carries marker 4.
    EXPECT_TRUE(T2D2A_ColidiuMarca(Ator(90, 150), mapa, 4)) << "box over the slope";
    EXPECT_FALSE(T2D2A_ColidiuMarca(nullptr, mapa, 3));
}

TEST_F(Atores, LandsWalksUpAHillAndBumpsAPlatformOnPlataforma)
{
    if (!std::ifstream(t2d2test::PastaTestdata() + "/fmp/plataforma.FMP").good())
        GTEST_SKIP() << "plataforma.FMP not found: set ZENTRIVO_TESTDATA to the testdata folder";
    const unsigned mapa = Plataforma();
    ASSERT_NE(mapa, 0u);
    Quadrado(1);
    // Dropped above the brick ground (row 13, y 416) in column 16, left of a hill: falls with
    // event 16, lands with 14 / 3 at centre y 408.
    T2D2A_Ator* a = Ator(16 * 32 + 16, 300);
    // The actor starts at x 528, the centre of column 16, and y 300, in the air. The loop stops at
    // the first (14, 3).
    bool comecou = false, pousou = false;
    for (int i = 0; i < 60 && !pousou; ++i) {
        T2D2A_AtualizaAtor(a, mapa, 640, 480);
        const std::vector<Ev> v = Eventos(a);
        comecou |= Conta(v, 16) > 0;
        pousou = Tem(v, {14, 3});
    }
    EXPECT_TRUE(comecou);
    EXPECT_TRUE(pousou);
    EXPECT_DOUBLE_EQ(a->y, 408);
    // Walking right, up the hill's left edge (column 17): it climbs.
    a->velocidade = 2;
    // 40 updates at speed 2 carry the box up to 80 pixels. It must end past the centre of column
    // 17 and at least 16 pixels above the ground, 392.
    for (int i = 0; i < 40; ++i) {
        T2D2A_AtualizaAtor(a, mapa, 640, 480);
        Eventos(a);
    }
    EXPECT_GT(a->x, 17 * 32 + 16);
    EXPECT_LT(a->y, 408 - 16) << "climbed the slope";
    // Under the crates of row 9 (columns 12 ... 14, bottom y 320): a jump hits them from below.
    T2D2A_Ator* b = Ator(13 * 32 + 16, 408);
    // A jump this strong reaches the crates within the 20 updates. Hitting them from below writes
    // (14, 2).
    T2D2A_Pula(b, 1500);
    bool bateu = false;
    for (int i = 0; i < 20 && !bateu; ++i) {
        T2D2A_AtualizaAtor(b, mapa, 640, 480);
        bateu = Tem(Eventos(b), {14, 2});
    }
    EXPECT_TRUE(bateu);
    // The box's top is 328 − 8 = 320, the crates' bottom. The hit also zeroes the vertical speed.
    EXPECT_DOUBLE_EQ(b->y, 328) << "box top against the crates' bottom";
    EXPECT_EQ(b->velocidadeVertical, 0);
}

// The library's shutdown frees every sprite set; after a new start an unrelated set may get
// the same handle. A map or an actor type of the old run must neither free nor draw it: the
// maps keep their cells without block pictures, the types are unregistered and can be
// registered again.
TEST_F(Atores, ALibraryRestartLeavesTheNewRunsSpriteSetsAlone)
{
    // The map and type 1 are loaded before the restart, so their block and frame sets are in use
    // when the library stops.
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    Quadrado(1);
    const unsigned blocosAntes = T2D2_ProcuraSpriteSet((pasta / "blocos.png").c_str());
    const unsigned quadradoAntes = T2D2_ProcuraSpriteSet((pasta / "quadrado.png").c_str());
    ASSERT_NE(blocosAntes, 0u);
    ASSERT_NE(quadradoAntes, 0u);
    t2d2test::EncerraEmSilencio();
    ASSERT_TRUE(t2d2test::IniciaEmSilencio());
    ASSERT_TRUE(t2d2test::GravaFigura(pasta / "outro.png", 32, 16, [](int, int) { return AZUL; }));
    ASSERT_TRUE(t2d2test::GravaFigura(pasta / "mais.png", 32, 16, [](int, int) { return AZUL; }));
    const unsigned outro = T2D2_CarregaSpriteSet((pasta / "outro.png").c_str(), 16, 16);
    const unsigned mais = T2D2_CarregaSpriteSet((pasta / "mais.png").c_str(), 16, 16);
    // The new run hands out the freed handles, in the same order, to unrelated pictures. Checking
    // the equality first makes the rest of the test meaningful.
    ASSERT_EQ(outro, blocosAntes) << "the new set takes the freed handle";
    ASSERT_EQ(mais, quadradoAntes);

    EXPECT_EQ(T2D2A_PegaTipo(1), nullptr) << "the type lost its picture with the library";
    EXPECT_EQ(T2D2A_CriaAtor(1, 0, 0, 0), nullptr);
    // The map's entry is read straight from the map table, indexed by handle − 1.
    EXPECT_EQ(::mapas[mapa - 1].idSpriteSet, 0u) << "the map forgot its block set";
    EXPECT_TRUE(T2D2M_ColidiuMarca(mapa, 0, 160, 16, 16, 3)) << "the map's cells stay";
    T2D2M_DesenhaCamada(mapa, 0, 0, 0, 320, 192);  // draws nothing rather than the new set
    T2D2A_RemoveAtor(1);
    T2D2M_RemoveMapa(mapa);
    CapturaSaida c;
    c.Comeca();
    T2D2A_Encerra();
    T2D2M_Encerra();
    c.Termina();
    EXPECT_EQ(T2D2_ProcuraSpriteSet((pasta / "outro.png").c_str()), outro) << "still loaded";
    EXPECT_EQ(T2D2_ProcuraSpriteSet((pasta / "mais.png").c_str()), mais) << "still loaded";
    // Removing the stale type and map and stopping both modules left each new set with one user,
    // the one CarregaSpriteSet gave it.
    EXPECT_EQ(t2d2_EntradaSprite(outro)->usuarios, 1u);
    EXPECT_EQ(t2d2_EntradaSprite(mais)->usuarios, 1u);

    // The modules start again so that type 1 can be registered in the new run. TearDown then has
    // both modules to stop.
    ASSERT_TRUE(T2D2M_Inicia());
    ASSERT_TRUE(T2D2A_Inicia());
    Quadrado(1);  // registered again in the new run
    EXPECT_NE(T2D2A_PegaTipo(1), nullptr);
}

// The module writes nothing into an actor's full queue: not the timer's event, not the map's.
TEST_F(Atores, AFullQueueTakesNoEventOfTheModule)
{
    // A queue that the program filled to 32 stays as it is. The timer, the floor contact and the
    // view of 16 × 16 would each have written an event this update.
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    T2D2A_Ator* a = Ator(40, 152);  // standing on the floor: every update meets it
    T2D2A_Evento e{99, 7, 1, 2, 3};
    for (int i = 0; i < 32; ++i) {
        e.parametro = i;
        ASSERT_TRUE(T2D2A_EnviaEvento(a, &e));
    }
    a->temporizadores[0] = 1;
    a->velocidade = 1;
    T2D2A_AtualizaAtor(a, mapa, 16, 16);
    // Still 32 events, and reading them back gives the program's 99s with parametros 0 … 31 in
    // order.
    EXPECT_EQ(a->eventos.quantidade, 32);
    for (int i = 0; i < 32; ++i) {
        T2D2A_Evento r{};
        ASSERT_TRUE(T2D2A_RecebeEvento(a, &r));
        EXPECT_TRUE(r.tipo == 99 && r.parametro == i) << "read " << i << ": " << r.tipo << ","
                                                     << r.parametro;
    }
    EXPECT_FALSE(T2D2A_RecebeEvento(a, &e));
}

// Walking up a slope without a vertical step: the map lifts the box, which reads as a step
// blocked downwards (3), then the direction of the walk (1 right).
TEST_F(Atores, WalkingUpASlopeWithoutAVerticalStepWritesDownThenRight)
{
    // No gravity and speed 1 from (60, 152): the box reaches the slope and is lifted by the map
    // alone.
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    T2D2A_Ator* a = Ator(60, 152);
    a->usaGravidade = false;
    a->velocidade = 1;
    std::string primeiros;
    for (int i = 0; i < 40 && primeiros.empty(); ++i) {
        const double y0 = a->y;
        T2D2A_AtualizaAtor(a, mapa, 320, 192);
        std::vector<Ev> v = Eventos(a);
        v.erase(std::remove_if(v.begin(), v.end(), [](Ev e) { return e.first != 14; }), v.end());
        if (a->y < y0)
            primeiros = Texto(v);
    }
    // Events of tipo 14 from the first update in which y went down: (14, 3), then (14, 1).
    EXPECT_EQ(primeiros, "(14,3)(14,1)");
}

// Speeds, falls and timers at the ends of their ranges: steps past the int range are taken
// whole (the map lies inside that range), and a timer at INT_MIN goes on at INT_MAX.
TEST_F(Atores, StepsAndTimersBeyondTheIntRange)
{
    // Each step far exceeds the map, so the box leaves it entirely. Positions must still move by
    // the whole step: 40 + 3e9 after the first update and 40 + 6e9 after the second.
    Quadrado(1);
    const unsigned mapa = Mapa(CHAO);
    ASSERT_NE(mapa, 0u);
    struct Caso {
        const char* nome;
        double velocidade;
        int direcao;
        double pulo;
        double esperadoDx, esperadoDy;
    };
    // A vertical speed of 6e11 moves the box up 1e10 per update, 6e11 / 60. y therefore falls by
    // 1e10 each update.
    const Caso casos[] = {
        {"3e9 to the right", 3e9, 0, 0, 3e9, 0},
        {"3e9 to the left", 3e9, 180, 0, -3e9, 0},
        {"a jump of -6e11 pixels per second: 1e10 up", 0, 0, 6e11, 0, -1e10},
    };
    for (const Caso& c : casos) {
        T2D2A_Ator* a = Ator(40, 40);
        a->usaGravidade = false;
        a->velocidade = c.velocidade;
        a->direcao = c.direcao;
        a->velocidadeVertical = c.pulo;
        for (int passo = 1; passo <= 2; ++passo) {
            T2D2A_AtualizaAtor(a, mapa, 320, 192);
            EXPECT_DOUBLE_EQ(a->x, 40 + passo * c.esperadoDx) << c.nome << ", update " << passo;
            EXPECT_DOUBLE_EQ(a->y, 40 + passo * c.esperadoDy) << c.nome << ", update " << passo;
        }
        // Drawing, testing markers and centring the view with such coordinates must complete
        // without touching memory out of range.
        T2D2A_DesenhaAtor(a, mapa, 0, 0);
        T2D2A_ColidiuMarca(a, mapa, 3);
        T2D2A_CentraMapa(a, mapa, 320, 192);
    }
    T2D2A_Ator* a = Ator(40, 40);
    // Timer 2 at INT_MIN continues at INT_MAX after one update, and no timer event is written.
    a->temporizadores[2] = INT_MIN;
    T2D2A_AtualizaAtor(a, 0, 320, 192);
    EXPECT_EQ(a->temporizadores[2], INT_MAX);
    EXPECT_EQ(Conta(Eventos(a), 1), 0);
}

// The module's start leaves the global queue as it is; only the program clears it.
TEST_F(Atores, StartingTheModuleKeepsTheGlobalQueue)
{
    // The queue is cleared, the module stopped and an event sent while it is down. After the
    // restart the same event is read back, so starting the module kept it.
    T2D2A_LimpaEventosGlobais();
    T2D2A_Encerra();
    T2D2A_Evento e{5, 6, 7, 8, 9};
    ASSERT_TRUE(T2D2A_EnviaEventoGlobal(&e));
    ASSERT_TRUE(T2D2A_Inicia());
    T2D2A_Evento r{};
    ASSERT_TRUE(T2D2A_RecebeEventoGlobal(&r));
    EXPECT_EQ(r.tipo, 5);
    EXPECT_EQ(r.extra, 9);
}

}  // namespace
