// Asset generator -- the parallax backgrounds and the full-screen pictures of both languages.
//
// The two backgrounds are cut from one plasma field: the game draws the second one 2048 / 15
// (about 136) pixels to the right of the first, so the second continues the first seamlessly.
// Sizes: the first must cover the 137 columns left of the second; the second must reach the
// screen's right edge at victory, when it is drawn at x = (-19200 + 2048) / 15 = -1143, so it is
// 2200 wide. Both are 900 tall: drawn at y = vecPosicao.y / 15 (-110 ... 25 while the robot is
// on the map), they cover the 768 rows of the screen.
#include "assets.h"
#include "canvas.h"
#include "text.h"

#include <cmath>
#include <string>
#include <vector>

namespace ag {

namespace {

// Draws the two parallax backgrounds and the full-screen pictures. Every picture starts from
// `Plasma`, a procedural field of blood plasma with blurred cells. `Fundo` crops it to the screen
// and darkens the corners, and the furniture helpers add panels, key caps and text on top.
// `Textos` holds the strings of one language; `PorIdioma` turns each screen function into one JPEG
// job per language. `TarefasTelas` registers every job through `add`, and each job captures its
// inputs by value so it can run on any thread.
constexpr float kPi = 3.14159265f;
constexpr int kDeslocFundo2 = 136;
// The shared field is 136 + 2200 = 2336 wide, so the second crop ends exactly at its right edge.
constexpr int kFundoAltura = 900, kFundo1Largura = 512, kFundo2Largura = 2200;

// Blood plasma with red cells and platelets out of focus, at three depths.
Imagem Plasma(int w, int h, uint32_t semente, float brilho, float tamanho) {
    Imagem img(w, h);
    // The plasma's clouds are smooth: sample them every 4 pixels and interpolate.
    const int passo = 4;
    // The grid gets two extra samples so that `i + 1` and `j + 1` stay inside even when the size
    // is not a multiple of 4. For example, with w = 1025 the last column has i = 256 and reads
    // sample 257, while gw = 258.
    int gw = w / passo + 2, gh = h / passo + 2;
    std::vector<float> grade(size_t(gw) * gh);
    for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i) {
            float x = float(i * passo), y = float(j * passo);
            // Broad clouds at scale 300 are mixed with a weaker, finer layer at scale 90, which
            // uses a different seed so the two layers do not line up.
            grade[size_t(j) * gw + i] =
                0.25f * Fbm(x / 300.0f, y / 300.0f, 4, semente) + 0.06f * Fbm(x / 90.0f, y / 90.0f, 2, semente + 9);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int i = x / passo, j = y / passo;
            float tx = float(x % passo) / passo, ty = float(y % passo) / passo;
            const float* g = &grade[size_t(j) * gw + i];
            // Bilinear blend of the four grid samples around the pixel.
            float n = (g[0] * (1 - tx) + g[1] * tx) * (1 - ty) + (g[gw] * (1 - tx) + g[gw + 1] * tx) * ty;
            float v = (0.75f + n) * brilho;
            float fy = float(y) / h;
            // This brightens the middle rows: `faixa` is 0.8 on the top and bottom rows and 1.0 at
            // half height.
            float faixa = 0.8f + 0.2f * std::sin(fy * kPi);
            img.at(x, y) = Rgb(0.42f * v * faixa, 0.12f * v * faixa, 0.09f * v * faixa);
        }
    // A single sequence seeded from `semente` drives every cell, so the same seed always
    // reproduces the same picture.
    Sorteio r(semente);
    struct Camada {
        int quantos;
        float r0, r1, desfoque, luz;
    };
    // The three layers run from far to near: many small cells, fewer medium ones, and a few large
    // ones. For 1024 x 768 the counts are 151, 56 and 13. A smaller `tamanho` shrinks the radii
    // and, in the two nearer layers, raises the blur.
    const Camada camadas[] = {{int(w * h / 5200), 7 * tamanho, 14 * tamanho, 6, 0.45f},
                              {int(w * h / 14000), 14 * tamanho, 24 * tamanho, 4 + 2 * (1 - tamanho), 0.7f},
                              {int(w * h / 60000), 26 * tamanho, 40 * tamanho, 3 + 5 * (1 - tamanho), 0.9f}};
    for (const Camada& c : camadas) {
        for (int i = 0; i < c.quantos; ++i) {
            // Centres may fall up to 40 px outside the picture, so cells cut by the border still
            // appear there.
            float cx = r.Unif(-40, w + 40), cy = r.Unif(-40, h + 40);
            float R = r.Unif(c.r0, c.r1), ang = r.Unif(0, kPi), incl = r.Unif(0.35f, 1.0f);
            // About one draw in eight becomes a platelet, at 35% of the drawn radius.
            bool plaqueta = r.Unif() < 0.12f;
            if (plaqueta) R *= 0.35f;
            // `incl` squashes one axis of the ellipse, and the blur width `b` grows with the
            // radius.
            float rx = R, ry = R * incl, b = c.desfoque + R * 0.08f;
            float ca = std::cos(ang), sa = std::sin(ang);
            // The box reaches two blur widths past the radius and is clipped to the picture by the
            // loop bounds.
            int x0 = int(cx - R - 2 * b), x1 = int(cx + R + 2 * b), y0 = int(cy - R - 2 * b),
                y1 = int(cy + R + 2 * b);
            float luz = c.luz * brilho;
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    // Rotates the pixel into the ellipse's own frame and scales it so that `rr` is
                    // 1 on the rim. `d` then measures the distance from the rim in radius units.
                    float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
                    float rr = std::sqrt(u * u + v * v);
                    float d = (rr - 1) * R;
                    // `a` is the coverage, taken from `Suave` over the band from -b to b around
                    // the rim.
                    float a = 1 - Suave(-b, b, d);
                    // Pixels with almost no coverage are skipped.
                    if (a <= 0.002f) continue;
                    Cor cor;
                    if (plaqueta) {
                        cor = Rgb(0.85f * luz, 0.7f * luz, 0.5f * luz, 0.7f * a);
                    } else {
                        // Biconcave disc: bright rim, darker dimple in the middle.
                        float anel = Suave(0.2f, 0.75f, rr) * (1 - Suave(0.85f, 1.1f, rr));
                        // `anel` lights the rim. The middle is darkened by up to 0.15, scaled by
                        // `incl`, so a flatter ellipse (small `incl`) shows a weaker dimple.
                        float k = 0.55f + 0.45f * anel - 0.15f * (1 - Suave(0.0f, 0.5f, rr)) * incl;
                        cor = Rgb(0.85f * k * luz, 0.14f * k * luz, 0.13f * k * luz, 0.92f * a);
                    }
                    // Cells are composited in drawing order, so the larger, nearer layers end up
                    // over the smaller ones.
                    Sobre(img.at(x, y), cor);
                }
        }
    }
    return img;
}

// Both files are crops of one field. `Fundo_01` takes columns 0 to 511 and `Fundo_02` starts at
// column 136, so the last 376 columns of the first equal the first 376 of the second. Because of
// `&&`, the second file is not written if the first fails.
bool GravaFundos(const std::string& pasta) {
    // Far behind the vessel: smaller, softer and dimmer cells than on the title screens.
    Imagem campo = Plasma(kDeslocFundo2 + kFundo2Largura, kFundoAltura, 7001, 0.7f, 0.7f);
    return GravaJpg(pasta + "/Fundo_01_oti.jpg", Recorta(campo, 0, 0, kFundo1Largura, kFundoAltura), 88) &&
           GravaJpg(pasta + "/Fundo_02_oti.jpg",
                    Recorta(campo, kDeslocFundo2, 0, kFundo2Largura, kFundoAltura), 88);
}

// ---- Screen furniture ----------------------------------------------------------------------

float Caixa(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // Signed distance to a box centred at (cx, cy) with half sizes hw and hh and corners rounded
    // by r. It is negative inside and zero on the edge. For example, at the centre of a box with
    // hw = hh = 20 and r = 8: qx = qy = -12, so the result is -12 - 8 = -20.
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

Imagem Fundo(uint32_t semente, float brilho) {
    // Every full-screen picture is 1024 x 768 and uses full-size cells.
    Imagem img = Plasma(1024, 768, semente, brilho, 1.0f);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            float dx = (x - 512) / 600.0f, dy = (y - 384) / 480.0f;
            // Darkens by up to 55% toward the corners, over an ellipse with radii 600 and 480. The
            // corner (0, 0) sits at a normalised radius of about 1.17.
            float v = 1 - 0.55f * Suave(0.3f, 1.25f, std::sqrt(dx * dx + dy * dy));
            Cor& c = img.at(x, y);
            c.r *= v; c.g *= v; c.b *= v;
        }
    return img;
}

void Painel(Imagem& img, float x, float y, float w, float h, float alfa = 0.62f) {
    float cx = x + w / 2, cy = y + h / 2;
    // First pass: a translucent rounded box with an 18 px corner radius and a dark vertical
    // gradient. The area is padded a few pixels so the soft edge is not clipped.
    Preenche(img, int(x) - 2, int(y) - 2, int(x + w) + 3, int(y + h) + 3,
             [&](float px, float py) { return Caixa(px, py, cx, cy, w / 2, h / 2, 18); },
             [&](float, float py) {
                 return Mistura(Rgb(0.06f, 0.02f, 0.04f, alfa), Rgb(0.12f, 0.03f, 0.05f, alfa), (py - y) / h);
             });
    // Second pass: |distance| - 1 is negative only within 1 px of the edge, which draws a thin
    // cyan outline over the fill.
    Preenche(img, int(x) - 2, int(y) - 2, int(x + w) + 3, int(y + h) + 3,
             [&](float px, float py) { return std::fabs(Caixa(px, py, cx, cy, w / 2, h / 2, 18)) - 1.0f; },
             [&](float, float) { return Rgb(0.45f, 0.9f, 0.95f, 0.55f); });
}

// A keyboard key with its label; returns its width.
float Tecla(Imagem& img, float x, float y, const std::string& rotulo, float altura = 44,
            float larguraMin = 0) {
    // The label is 45% of the key height.
    float px = altura * 0.45f;
    // The width is the largest of the height (a square key), `larguraMin`, and the label plus 0.6
    // times the height of padding. At height 44 that padding is 26.4 px.
    float w = std::max(std::max(altura, larguraMin), FonteNegrito().Largura(rotulo, px) + altura * 0.6f);
    float cx = x + w / 2, cy = y + altura / 2;
    // A darker copy shifted 3 px down is drawn first as the key's side. Its area reaches 6 px
    // below so the shift fits.
    Preenche(img, int(x) - 2, int(y) - 2, int(x + w) + 3, int(y + altura) + 6,
             [&](float qx, float qy) { return Caixa(qx, qy, cx, cy + 3, w / 2, altura / 2, 8); },
             [&](float, float) { return Rgb(0.25f, 0.3f, 0.35f); });
    Preenche(img, int(x) - 2, int(y) - 2, int(x + w) + 3, int(y + altura) + 3,
             [&](float qx, float qy) { return Caixa(qx, qy, cx, cy, w / 2, altura / 2, 8); },
             [&](float, float qy) {
                 return Mistura(Rgb(0.95f, 0.97f, 1.0f), Rgb(0.7f, 0.76f, 0.82f), (qy - y) / altura);
             });
    EstiloTexto e;
    e.cor = Rgb(0.1f, 0.12f, 0.16f);
    // A fully transparent shadow, so the label gets none.
    e.sombra = Rgb(0, 0, 0, 0);
    Escreve(img, FonteNegrito(), rotulo, cx, cy + px * 0.36f, px, Alinha::Centro, e);
    return w;
}

void Titulo(Imagem& img, const std::string& t, float y, float px = 96) {
    EstiloTexto e;
    e.cor = Rgb(1.0f, 0.93f, 0.9f);
    e.brilho = Rgb(1.0f, 0.25f, 0.2f, 0.8f);
    // The glow radius scales with the size, for example 120 px gives 20.
    e.raioBrilho = int(px / 6);
    e.sombra = Rgb(0.1f, 0, 0, 0.8f);
    e.desvioSombra = 4;
    e.desfoqueSombra = 5;
    // Titles are always centred on x = 512, the middle of the 1024-wide screen.
    Escreve(img, FonteNegrito(), t, 512, y, px, Alinha::Centro, e);
}

void Texto(Imagem& img, const std::string& t, float x, float y, float px = 24, Alinha a = Alinha::Esquerda,
           Cor cor = Rgb(0.96f, 0.92f, 0.9f), bool negrito = false) {
    EstiloTexto e;
    e.cor = cor;
    Escreve(img, negrito ? FonteNegrito() : FonteNormal(), t, x, y, px, a, e);
}

void Rodape(Imagem& img, const std::string& t) {
    EstiloTexto e;
    e.cor = Rgb(0.6f, 1.0f, 1.0f);
    e.brilho = Rgb(0.2f, 0.8f, 0.9f, 0.5f);
    e.raioBrilho = 6;
    // The footer sits at a fixed place near the bottom edge, centred.
    Escreve(img, FonteNegrito(), t, 512, 735, 24, Alinha::Centro, e);
}

// A line of text with key caps: "[T] label".
void Opcao(Imagem& img, float x, float y, const std::vector<std::string>& teclas, const std::string& rotulo,
           float px = 30) {
    float cx = x;
    // Key caps are drawn 34 px above the text line with 10 px between them. The label starts a
    // further 10 px past the last cap.
    for (const std::string& t : teclas) cx += Tecla(img, cx, y - 34, t) + 10;
    Texto(img, rotulo, cx + 10, y, px, Alinha::Esquerda, Rgb(0.97f, 0.94f, 0.92f), true);
}

void ColaEscalado(Imagem& img, const Imagem& spr, float x, float y, float escala) {
    // The scaled size is rounded to the nearest pixel.
    Imagem e = Redimensiona(spr, int(spr.w * escala + 0.5f), int(spr.h * escala + 0.5f));
    Cola(img, e, int(x), int(y));
}

// Every string a screen shows in one language. The six `el` entries are name and description pairs
// in the order of `figuras` in `TelaElementos`. `cred[0]` and `historia[5]` are shown larger than
// the other entries of their arrays.
struct Textos {
    const char* carregando;
    const char* subtitulo;
    const char* jogar;
    const char* manual;
    const char* creditos;
    const char* sair;
    std::vector<std::string> teclaJogar, teclaSair;
    const char* espacoContinuar;
    const char* espacoComecar;
    const char* espacoMenu;
    const char* comoJogar;
    const char* avancaSozinho;
    const char* descer;
    const char* subir;
    const char* espacoRotulo;
    const char* segurar;
    const char* batida;
    const char* chegue;
    const char* elementos;
    const char* el[6][2];
    const char* creditosTitulo;
    const char* cred[6];
    const char* missao;
    const char* historia[6];
    const char* morteTitulo;
    const char* morte[2];
    const char* vitoriaTitulo;
    const char* vitoria[2];
};

// Aggregate initialisation follows the member order of `Textos`, so entries here and in `kEn` must
// keep that order.
const Textos kPt = {
    "Carregando…",
    "Uma viagem pela corrente sanguínea",
    "Jogar  (ou Enter / Espaço)",
    "Manual",
    "Créditos",
    "Sair  (ou Esc)",
    {"J"},
    {"S"},
    "Pressione ESPAÇO para continuar",
    "Pressione ESPAÇO para começar",
    "Pressione ESPAÇO para voltar ao menu",
    "Como jogar",
    "O nanorrobô avança sozinho pelo vaso sanguíneo. Você controla a altura.",
    "▼  Descer",
    "▲  Subir",
    "ESPAÇO",
    "Segure para parar o avanço",
    "A cada batida do coração, o fluxo empurra você para trás.",
    "Chegue ao fim do vaso antes que a barra de tempo se esvazie.",
    "Elementos do jogo",
    {{"Nanorrobô", "É você. Fica sempre no centro da tela."},
     {"Partícula fixa", "Parada no vaso. Não encoste nela!"},
     {"Gordura", "Sobe e desce entre as paredes. Desvie!"},
     {"Parede do vaso", "Tocar na parede destrói o robô."},
     {"Coração", "Cada batida empurra você para trás."},
     {"Barra de tempo", "Quando se esvazia, a missão fracassa."}},
    "Créditos",
    {"Zentrivo", "Jogo e biblioteca Torvex2D 2: equipe Zentrivo",
     "Imagens e sons gerados por procedimentos a partir do código-fonte",
     "Fonte tipográfica: DejaVu Sans",
     "Feito com SDL, SDL_image, SDL_mixer, OpenGL, stb e libvorbis", "Obrigado por jogar!"},
    "Missão",
    {"Uma placa de gordura ameaça bloquear uma artéria do paciente.",
     "O nanorrobô Zentrivo foi injetado na corrente sanguínea",
     "para levar o remédio até o fim do vaso.",
     "Nade contra a corrente: desvie das partículas,",
     "não toque nas paredes e chegue antes que o tempo acabe.", "Boa sorte!"},
    "Missão fracassada",
    {"O nanorrobô se chocou ou o tempo acabou.", "O paciente ainda precisa de você."},
    "Missão cumprida!",
    {"O remédio chegou ao destino.", "O paciente agradece!"},
};

const Textos kEn = {
    "Loading…",
    "A journey through the bloodstream",
    "Play  (or Enter / Space)",
    "Manual",
    "Credits",
    "Exit  (or Esc)",
    {"P"},
    {"X"},
    "Press SPACE to continue",
    "Press SPACE to start",
    "Press SPACE to return to the menu",
    "How to play",
    "The nanorobot advances along the blood vessel by itself. You steer its height.",
    "▼  Move down",
    "▲  Move up",
    "SPACE",
    "Hold to stop advancing",
    "With every heartbeat the flow pushes you back.",
    "Reach the end of the vessel before the time bar runs dry.",
    "Game elements",
    {{"Nanorobot", "That's you. It always stays in the middle of the screen."},
     {"Still particle", "Stuck in the vessel. Don't touch it!"},
     {"Fat globule", "Drifts up and down between the walls. Dodge it!"},
     {"Vessel wall", "Touching the wall destroys the robot."},
     {"Heart", "Every beat pushes you back."},
     {"Time bar", "When it runs dry, the mission fails."}},
    "Credits",
    {"Zentrivo", "Game and Torvex2D 2 library: the Zentrivo team",
     "Pictures and sounds generated procedurally from source code",
     "Typeface: DejaVu Sans",
     "Made with SDL, SDL_image, SDL_mixer, OpenGL, stb and libvorbis", "Thanks for playing!"},
    "Mission",
    {"A fatty plaque threatens to block one of the patient's arteries.",
     "The Zentrivo nanorobot has been injected into the bloodstream",
     "to carry the medicine to the end of the vessel.",
     "Swim against the current: dodge the particles,",
     "keep off the walls and get there before time runs out.", "Good luck!"},
    "Mission failed",
    {"The nanorobot crashed or ran out of time.", "The patient still needs you."},
    "Mission accomplished!",
    {"The medicine reached its target.", "The patient thanks you!"},
};

// ---- The pictures ----------------------------------------------------------------------------

Imagem TelaCarregando() {
    // This screen is shown before a language is chosen, so it is one file carrying both languages.
    Imagem img = Fundo(11, 0.9f);
    Titulo(img, "ZENTRIVO", 250, 120);
    ColaEscalado(img, QuadroRobo(0), 512 - 160, 300, 2.0f);
    Texto(img, "Carregando…  ·  Loading…", 512, 690, 30, Alinha::Centro, Rgb(0.8f, 0.95f, 1.0f), true);
    return img;
}

Imagem TelaIdiomas() {
    Imagem img = Fundo(12, 0.9f);
    Titulo(img, "ZENTRIVO", 190, 110);
    Texto(img, "Escolha o idioma  ·  Choose your language", 512, 270, 28, Alinha::Centro,
          Rgb(0.85f, 0.95f, 1.0f), true);
    Painel(img, 262, 320, 500, 300);
    // The language screen is also bilingual and has no per-language copy.
    Opcao(img, 330, 410, {"P"}, "Português", 34);
    Opcao(img, 330, 490, {"E"}, "English", 34);
    Opcao(img, 330, 570, {"Esc"}, "Sair  ·  Quit", 34);
    return img;
}

Imagem TelaMenu(const Textos& t) {
    Imagem img = Fundo(13, 0.95f);
    Titulo(img, "ZENTRIVO", 170, 120);
    Texto(img, t.subtitulo, 512, 230, 28, Alinha::Centro, Rgb(0.85f, 0.95f, 1.0f));
    ColaEscalado(img, QuadroRobo(1), 700, 330, 1.6f);
    Painel(img, 150, 290, 560, 380);
    // The play and exit keys come from the language's strings; T and C are the same in both
    // languages.
    Opcao(img, 200, 380, t.teclaJogar, t.jogar);
    Opcao(img, 200, 460, {"T"}, t.manual);
    Opcao(img, 200, 540, {"C"}, t.creditos);
    Opcao(img, 200, 620, t.teclaSair, t.sair);
    return img;
}

Imagem TelaTutorial(const Textos& t) {
    Imagem img = Fundo(14, 0.85f);
    Titulo(img, t.comoJogar, 100, 64);
    Texto(img, t.avancaSozinho, 512, 160, 22, Alinha::Centro);
    Painel(img, 60, 190, 904, 330);
    const char* grupos[2][3] = {{"1 2 3 4", "Q W E R", "A S D F"}, {"7 8 9 0", "U I O P", "H J K L"}};
    for (int g = 0; g < 2; ++g) {
        float x0 = g == 0 ? 110 : 560;
        for (int l = 0; l < 3; ++l) {
            std::string linha = grupos[g][l];
            for (int k = 0; k < 4; ++k)
                Tecla(img, x0 + l * 18 + k * 56, 215 + l * 56, std::string(1, linha[k * 2]));
        }
        Texto(img, g == 0 ? t.descer : t.subir, x0 + 150, 420, 30, Alinha::Centro, Rgb(0.6f, 1.0f, 1.0f), true);
    }
    // A wide space bar: 48 high and at least 300 wide.
    Tecla(img, 200, 450, t.espacoRotulo, 48, 300);
    Texto(img, t.segurar, 540, 482, 26, Alinha::Esquerda, Rgb(0.97f, 0.94f, 0.92f), true);
    ColaEscalado(img, QuadroCoracao(0), 80, 540, 0.9f);
    Texto(img, t.batida, 190, 590, 24);
    Texto(img, t.chegue, 190, 640, 24);
    Rodape(img, t.espacoContinuar);
    return img;
}

Imagem AmostraParede() {
    Imagem s(90, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            // The wall edge is a sine wave at y = 26 +/- 6. `d` is the depth below it, and pixels
            // more than half a pixel above it stay transparent.
            float borda = 26 + 6 * std::sin(x / 14.0f);
            float d = y - borda;
            if (d < -0.5f) continue;
            float fib = 0.5f + 0.5f * std::sin(d * 0.6f + 3 * Ruido(x / 10.0f, y / 10.0f, 5));
            // The colour goes from pale pink at the edge to deep red 8 px in. Fibre stripes darken
            // it from about 6 px deep.
            Cor c = Mistura(Rgb(0.95f, 0.6f, 0.6f), Rgb(0.7f, 0.13f, 0.15f), Suave(0, 8, d));
            float k = 1 - 0.18f * fib * Suave(6, 14, d);
            c.r *= k; c.g *= k; c.b *= k;
            // Alpha ramps over one pixel around the edge, from d = -0.5 to 0.5, for a smooth rim.
            c.a = Limita(d + 0.5f, 0, 1);
            s.at(x, y) = c;
        }
    return s;
}

Imagem AmostraBarra() {
    Imagem s(40, 90);
    Preenche(s, 0, 0, 40, 90, [&](float x, float y) { return Caixa(x, y, 20, 45, 12, 42, 8); },
             [](float, float) { return Rgb(0.3f, 0.33f, 0.4f); });
    // The green fill is a narrower box whose centre is 7 px below the frame's, so it reads as a
    // partly filled bar.
    Preenche(s, 0, 0, 40, 90, [&](float x, float y) { return Caixa(x, y, 20, 52, 6, 32, 2); },
             [](float, float) { return Rgb(0.3f, 0.95f, 0.75f); });
    return s;
}

Imagem TelaElementos(const Textos& t) {
    Imagem img = Fundo(15, 0.85f);
    Titulo(img, t.elementos, 90, 60);
    Painel(img, 60, 125, 904, 560);
    Imagem figuras[6] = {Redimensiona(QuadroRobo(2), 100, 100), QuadroVirus(0), QuadroGordura(1),
                         AmostraParede(), Redimensiona(QuadroCoracao(5), 80, 80), AmostraBarra()};
    for (int i = 0; i < 6; ++i) {
        // Rows are 88 px apart. Each figure is centred on x = 150 and its texts start at x = 240.
        float y = 175 + i * 88;
        const Imagem& f = figuras[i];
        Cola(img, f, int(150 - f.w / 2), int(y - f.h / 2));
        Texto(img, t.el[i][0], 240, y - 4, 26, Alinha::Esquerda, Rgb(0.6f, 1.0f, 1.0f), true);
        Texto(img, t.el[i][1], 240, y + 26, 22);
    }
    Rodape(img, t.espacoContinuar);
    return img;
}

Imagem TelaCreditos(const Textos& t) {
    Imagem img = Fundo(16, 0.85f);
    Titulo(img, t.creditosTitulo, 120, 72);
    Painel(img, 112, 170, 800, 480);
    Texto(img, t.cred[0], 512, 250, 48, Alinha::Centro, Rgb(1.0f, 0.85f, 0.8f), true);
    // Entries 1 to 4 are the body lines, 62 px apart.
    for (int i = 1; i < 5; ++i) Texto(img, t.cred[i], 512, 320 + (i - 1) * 62, 24, Alinha::Centro);
    Texto(img, t.cred[5], 512, 610, 28, Alinha::Centro, Rgb(0.6f, 1.0f, 1.0f), true);
    Rodape(img, t.espacoContinuar);
    return img;
}

Imagem TelaAbertura(const Textos& t) {
    Imagem img = Fundo(17, 0.95f);
    Titulo(img, t.missao, 110, 72);
    ColaEscalado(img, QuadroRobo(0), 40, 470, 1.5f);
    ColaEscalado(img, QuadroGordura(0), 830, 560, 1.4f);
    ColaEscalado(img, QuadroVirus(0), 880, 470, 1.0f);
    Painel(img, 90, 160, 844, 300);
    // Entries 0 to 4 go inside the panel, 48 px apart; the last one is drawn larger below it.
    for (int i = 0; i < 5; ++i) Texto(img, t.historia[i], 512, 220 + i * 48, 25, Alinha::Centro);
    Texto(img, t.historia[5], 512, 560, 40, Alinha::Centro, Rgb(1.0f, 0.9f, 0.6f), true);
    Rodape(img, t.espacoComecar);
    return img;
}

Imagem TelaMorte(const Textos& t) {
    Imagem img = Fundo(18, 0.6f);
    for (Cor& c : img.px) {
        float l = (c.r + c.g + c.b) / 3;
        // Turns the background into a dark red based on its brightness, keeping a little of the
        // original red.
        c = Rgb(l * 0.9f + c.r * 0.5f, l * 0.3f, l * 0.3f);
    }
    Imagem robo = QuadroRobo(3);
    for (Cor& c : robo.px) {
        float l = (c.r + c.g + c.b) / 3;
        // The robot is made greyish and dim while its alpha is kept.
        c = Rgb(l * 0.6f, l * 0.45f, l * 0.45f, c.a);
    }
    ColaEscalado(img, robo, 512 - 176, 300, 2.2f);
    // Cracks across the robot.
    Sorteio r(99);
    for (int k = 0; k < 5; ++k) {
        float ax = 512 + r.Unif(-40, 40), ay = 476 + r.Unif(-40, 40);
        float bx = ax + r.Unif(-60, 60), by = ay + r.Unif(-50, 50);
        Preenche(img, int(std::min(ax, bx)) - 3, int(std::min(ay, by)) - 3, int(std::max(ax, bx)) + 4,
                 int(std::max(ay, by)) + 4,
                 [&](float x, float y) {
                     float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
                     // Distance from the pixel to the segment from a to b, where `tt` is the
                     // clamped projection. Subtracting 1.2 makes a line about 2.4 px wide.
                     float tt = Limita((wx * vx + wy * vy) / (vx * vx + vy * vy), 0, 1);
                     float dx = wx - vx * tt, dy = wy - vy * tt;
                     return std::sqrt(dx * dx + dy * dy) - 1.2f;
                 },
                 [](float, float) { return Rgb(0.05f, 0.02f, 0.02f); });
    }
    Titulo(img, t.morteTitulo, 200, 80);
    Texto(img, t.morte[0], 512, 640, 28, Alinha::Centro);
    Texto(img, t.morte[1], 512, 680, 24, Alinha::Centro, Rgb(0.9f, 0.75f, 0.7f));
    Rodape(img, t.espacoMenu);
    return img;
}

Imagem TelaVitoria(const Textos& t) {
    Imagem img = Fundo(19, 1.15f);
    // A warm burst of light behind the robot.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            float dx = (x - 512) / 380.0f, dy = (y - 440) / 300.0f;
            float a = 0.55f * (1 - Suave(0.0f, 1.0f, std::sqrt(dx * dx + dy * dy)));
            // Twelve rays come from `cos(12θ)`, so each pixel gets between 60% and 100% of the
            // radial glow `a`.
            float raio = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12);
            Sobre(img.at(x, y), Rgb(1.0f, 0.85f, 0.55f), a * (0.6f + 0.4f * raio));
        }
    ColaEscalado(img, QuadroCoracao(0), 680, 330, 1.6f);
    ColaEscalado(img, QuadroRobo(0), 200, 280, 2.0f);
    Titulo(img, t.vitoriaTitulo, 200, 80);
    Texto(img, t.vitoria[0], 512, 640, 30, Alinha::Centro, Rgb(1, 1, 1), true);
    Texto(img, t.vitoria[1], 512, 680, 26, Alinha::Centro, Rgb(1.0f, 0.95f, 0.8f));
    Rodape(img, t.espacoMenu);
    return img;
}

void PorIdioma(const std::string& pasta, const Adiciona& add, const char* base, Imagem (*f)(const Textos&)) {
    for (int l = 0; l < 2; ++l) {
        // Portuguese gets suffix "p" and English "e", so "menu" becomes menup.jpg and menue.jpg.
        // Both jobs report failure under `base`.
        std::string nome = pasta + "/" + base + (l == 0 ? "p" : "e") + ".jpg";
        const Textos* t = l == 0 ? &kPt : &kEn;
        // `nome`, `t` and `f` are captured by value, so the job stays valid after this loop ends.
        add(base, [nome, t, f] { return GravaJpg(nome, f(*t), 90); });
    }
}

}  // namespace

void TarefasTelas(const std::string& pasta, const Adiciona& add) {
    // `pasta` is copied into each job, so the jobs do not depend on the caller's string.
    add("backgrounds", [pasta] { return GravaFundos(pasta); });
    add("loading.jpg", [pasta] { return GravaJpg(pasta + "/loading.jpg", TelaCarregando(), 90); });
    add("menu_idiomas.jpg", [pasta] { return GravaJpg(pasta + "/menu_idiomas.jpg", TelaIdiomas(), 90); });
    PorIdioma(pasta, add, "menu", TelaMenu);
    PorIdioma(pasta, add, "manual2", TelaTutorial);
    PorIdioma(pasta, add, "manual3", TelaElementos);
    PorIdioma(pasta, add, "creditos", TelaCreditos);
    PorIdioma(pasta, add, "perdeu", TelaMorte);
    PorIdioma(pasta, add, "ganhou", TelaVitoria);
    PorIdioma(pasta, add, "abertura4", TelaAbertura);
}

}  // namespace ag
