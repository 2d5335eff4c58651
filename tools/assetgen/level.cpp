// Asset generator -- the level: vessel geometry, map and collision pictures, the free-band file.
#include "level.h"

#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace ag {

namespace {

struct Ponto {
    float x, y;
};

// Monotone cubic (Fritsch-Carlson) through the points: smooth, and never overshoots, so the
// extremes of a wall are exactly the control points.
class Curva {
public:
    Curva(std::initializer_list<Ponto> p) : p_(p) {
        size_t n = p_.size();
        m_.assign(n, 0.0f);
        std::vector<float> d(n > 1 ? n - 1 : 0);
        for (size_t i = 0; i + 1 < n; ++i) d[i] = (p_[i + 1].y - p_[i].y) / (p_[i + 1].x - p_[i].x);
        if (n > 1) {
            m_[0] = d[0];
            m_[n - 1] = d[n - 2];
        }
        for (size_t i = 1; i + 1 < n; ++i) {
            if (d[i - 1] * d[i] <= 0) continue;
            float w1 = 2 * (p_[i + 1].x - p_[i].x) + (p_[i].x - p_[i - 1].x);
            float w2 = (p_[i + 1].x - p_[i].x) + 2 * (p_[i].x - p_[i - 1].x);
            m_[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
        }
    }
    float operator()(float x) const {
        if (x <= p_.front().x) return p_.front().y;
        if (x >= p_.back().x) return p_.back().y;
        size_t i = size_t(std::upper_bound(p_.begin(), p_.end(), x,
                                           [](float v, const Ponto& q) { return v < q.x; }) -
                          p_.begin()) - 1;
        float h = p_[i + 1].x - p_[i].x, t = (x - p_[i].x) / h;
        float t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * p_[i].y + (t3 - 2 * t2 + t) * h * m_[i] +
               (-2 * t3 + 3 * t2) * p_[i + 1].y + (t3 - t2) * h * m_[i + 1];
    }

private:
    std::vector<Ponto> p_;
    std::vector<float> m_;
};

// The vessel's upper and lower wall (map y of the lumen's edges).
// The vessel's upper and lower wall (map y of the lumen's edges). No wall comes nearer than
// about 370 px to the map's top or 370 px to its bottom (waviness included): the screen, 384 px
// above and below the robot's centre, then never leaves the 2048-pixel map.
const Curva kTopo{{0, 790},     {500, 790},   {900, 760},   {1250, 720},  {1600, 560},
                  {1900, 420},  {2150, 390},  {2450, 390},  {2800, 400},  {3200, 440},
                  {3700, 470},  {4100, 460},  {4500, 460},  {4800, 520},  {5050, 650},
                  {5300, 720},  {5600, 720},  {5900, 760},  {6200, 850},  {6450, 970},
                  {6800, 880},  {7200, 650},  {7600, 600},  {7900, 640},  {8300, 860},
                  {8700, 950},  {9000, 950},  {9300, 760},  {9600, 520},  {9900, 470},
                  {10300, 540}, {10600, 570}, {10950, 800}, {11300, 1120}, {11550, 1210},
                  {11850, 1210}, {12200, 1060}, {12600, 760}, {12900, 560}, {13200, 500},
                  {13500, 520}, {13800, 560}, {14200, 420}, {14700, 400}, {15200, 400},
                  {15700, 480}, {16000, 560}, {16400, 580}, {16900, 580}, {17300, 700},
                  {17700, 1000}, {18000, 1060}, {18300, 820}, {18600, 560}, {18900, 620},
                  {19200, 880}, {19500, 960}, {19800, 860}, {20100, 800}, {20480, 800}};
const Curva kFundo{{0, 1300},     {600, 1290},   {1100, 1370},  {1400, 1420},  {1800, 1480},
                   {2300, 1560},  {2800, 1630},  {3100, 1650},  {3450, 1655},  {3800, 1655},
                   {4100, 1650},  {4600, 1650},  {4950, 1630},  {5200, 1560},  {5500, 1640},
                   {5800, 1655},  {6050, 1655},  {6300, 1640},  {6500, 1600},  {6800, 1480},
                   {7200, 1150},  {7600, 920},   {7900, 960},   {8300, 1250},  {8700, 1620},
                   {9000, 1640},  {9300, 1460},  {9600, 1230},  {9900, 1180},  {10300, 1290},
                   {10600, 1330}, {10950, 1560}, {11300, 1640}, {11550, 1640}, {11850, 1640},
                   {12200, 1640}, {12600, 1500}, {12900, 1320}, {13200, 1270}, {13500, 1300},
                   {13800, 1330}, {14200, 1500}, {14700, 1620}, {15200, 1620}, {15700, 1420},
                   {16000, 1240}, {16400, 1220}, {16900, 1220}, {17300, 1220}, {17700, 1400},
                   {18000, 1420}, {18300, 1200}, {18600, 920},  {18900, 980},  {19200, 1260},
                   {19500, 1340}, {19800, 1300}, {20100, 1320}, {20480, 1320}};

// The vessel's closed left end: its tip, and the length of its rounding. Pushed back by the
// heartbeats with space held, the robot meets this wall before the screen's left edge passes
// the map's left edge.
const float kInicio = 540, kRaioInicio = 200;

// A tissue island where the vessel splits: its upper and lower edges between xa and xb, with
// rounded (elliptic) ends of length raio.
struct Ilha {
    float xa, xb, raio;
    Curva cima, baixo;
};

const Ilha kIlhas[] = {
    {1480, 4950, 300,
     Curva{{1480, 1090}, {1800, 930}, {2100, 770}, {2400, 720}, {2800, 730}, {3200, 780},
           {3600, 880}, {4000, 1000}, {4400, 1060}, {4800, 1080}, {4950, 1100}},
     Curva{{1480, 1110}, {1800, 1150}, {2100, 1150}, {2500, 1130}, {3000, 1110}, {3400, 1160},
           {3800, 1300}, {4200, 1360}, {4600, 1360}, {4950, 1320}}},
    {5330, 6250, 200,
     Curva{{5330, 1100}, {5600, 1060}, {5900, 1080}, {6250, 1130}},
     Curva{{5330, 1180}, {5600, 1270}, {5900, 1280}, {6250, 1240}}},
    {14100, 15750, 260,
     Curva{{14100, 880}, {14500, 760}, {14900, 700}, {15300, 770}, {15750, 860}},
     Curva{{14100, 920}, {14500, 1200}, {14900, 1320}, {15300, 1250}, {15750, 900}}},
};

// Pockets of lumen cut into a wall where the layout puts a particle nearer the map's edge than
// the robot may go: each is a capsule (the points within raio of the segment a-b) around the
// particle's body, so the particle lodged in it leaves no room for the robot beside it. The
// still particles 3-5 sit in the ceiling of the first split's upper channel, 9 and 10 in a
// crevice of its lower channel's floor (10 plugs the mouth); the drifters 38-40 start below
// the deepest row the robot may reach, so they drift in a sealed capillary under the basin.
struct Bolsa {
    float xa, ya, xb, yb, raio;
};
const Bolsa kBolsas[] = {
    {2189, 385, 2189, 385, 38},      {2267, 403, 2267, 403, 38},  {2352, 435, 2352, 435, 38},
    {3797, 1796, 3862, 1696, 38},    {3862, 1696, 3862, 1640, 38},
    {11490, 1752, 11840, 1752, 54},
};

// The rows [y0, y1] of a pocket at column x, if it reaches x. The capsule is convex, so its
// column is one interval: the extremes over the discs along the segment.
bool ColunaBolsa(const Bolsa& b, float x, Intervalo& r) {
    if (x <= std::min(b.xa, b.xb) - b.raio || x >= std::max(b.xa, b.xb) + b.raio) return false;
    const int passos = 256;
    float y0 = 1e9f, y1 = -1e9f;
    for (int k = 0; k <= passos; ++k) {
        float t = float(k) / passos;
        float cx = b.xa + t * (b.xb - b.xa), cy = b.ya + t * (b.yb - b.ya);
        float dx = x - cx;
        if (std::fabs(dx) >= b.raio) continue;
        float h = std::sqrt(b.raio * b.raio - dx * dx);
        y0 = std::min(y0, cy - h);
        y1 = std::max(y1, cy + h);
    }
    r = {y0, y1};
    return y1 > y0;
}

// Plaques: local bulges of a wall into the lumen (centre x, width, height, on the upper wall).
struct Placa {
    float x, largura, altura;
    bool cima;
};
const Placa kPlacas[] = {
    {7000, 260, 110, false}, {8450, 220, 90, true},    {12350, 240, 120, false},
    {17250, 200, 90, false}, {19900, 240, 100, false},
};

float Placas(float x, bool cima) {
    float s = 0;
    for (const Placa& p : kPlacas) {
        if (p.cima != cima) continue;
        float u = (x - p.x) / p.largura;
        if (u > -4 && u < 4) s += p.altura * std::exp(-u * u);
    }
    return s;
}

// Small organic waviness of every edge, the same function of x for a given edge.
float Ondula(float x, uint32_t semente) {
    return 9.0f * Ruido(x / 260.0f, 0.5f, semente) + 4.0f * Ruido(x / 90.0f, 2.5f, semente + 3) +
           1.5f * Ruido(x / 25.0f, 3.5f, semente + 7);
}

}  // namespace

std::vector<Intervalo> LumenEm(float x) {
    std::vector<Intervalo> r;
    float t = kTopo(x) + Ondula(x, 11) + Placas(x, true);
    float b = kFundo(x) + Ondula(x, 23) - Placas(x, false);
    if (x <= kInicio) return r;
    if (x < kInicio + kRaioInicio) {
        float u = (x - kInicio) / kRaioInicio, meio = 0.5f * (t + b), meia = 0.5f * (b - t);
        meia *= std::sqrt(u * (2 - u));
        t = meio - meia;
        b = meio + meia;
    }
    r.push_back({t, b});
    uint32_t semente = 40;
    for (const Ilha& il : kIlhas) {
        semente += 10;
        if (x <= il.xa || x >= il.xb) continue;
        float c = il.cima(x) + Ondula(x, semente), f = il.baixo(x) + Ondula(x, semente + 5);
        float meio = 0.5f * (c + f), meia = 0.5f * (f - c);
        float u = std::min(x - il.xa, il.xb - x) / il.raio;
        if (u < 1) meia *= std::sqrt(u * (2 - u));
        float i0 = meio - meia, i1 = meio + meia;
        std::vector<Intervalo> n;
        for (const Intervalo& v : r) {
            if (i1 <= v.y0 || i0 >= v.y1) {
                n.push_back(v);
                continue;
            }
            if (i0 > v.y0) n.push_back({v.y0, i0});
            if (i1 < v.y1) n.push_back({i1, v.y1});
        }
        r.swap(n);
    }
    Intervalo p;
    for (const Bolsa& bolsa : kBolsas) {
        if (!ColunaBolsa(bolsa, x, p)) continue;
        std::vector<Intervalo> n;
        for (const Intervalo& v : r) {
            if (v.y1 < p.y0 || v.y0 > p.y1) {
                n.push_back(v);
            } else {
                p.y0 = std::min(p.y0, v.y0);
                p.y1 = std::max(p.y1, v.y1);
            }
        }
        n.push_back(p);
        std::sort(n.begin(), n.end(), [](const Intervalo& a, const Intervalo& c) { return a.y0 < c.y0; });
        r.swap(n);
    }
    return r;
}

// ---- Distance fields ----------------------------------------------------------------------

namespace {

constexpr float kInf = 1e20f;

// Squared distance from every wall pixel to the nearest lumen pixel (dentro) and from every
// lumen pixel to the nearest wall pixel (fora); 0 on the other side.
std::vector<float> g_dentro, g_fora;

// Felzenszwalb-Huttenlocher 1D squared distance transform of f (n samples) into d. The
// parabola intersections need doubles: q * q reaches 4e8 across the map.
void Edt1d(const float* f, float* d, int n, std::vector<int>& v, std::vector<double>& z) {
    v.resize(n);
    z.resize(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -1e300;
    z[1] = 1e300;
    for (int q = 1; q < n; ++q) {
        double s;
        for (;;) {
            int p = v[k];
            s = ((double(f[q]) + double(q) * q) - (double(f[p]) + double(p) * p)) / (2.0 * (q - p));
            if (s <= z[k]) --k;
            else break;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e300;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Runs fn(i) for i in [0, n) split over two threads.
template <class Fn>
void EmParalelo(int n, Fn fn) {
    std::thread t([&] {
        for (int i = 0; i < n; i += 2) fn(i);
    });
    for (int i = 1; i < n; i += 2) fn(i);
    t.join();
}

// 2D squared EDT of the map; the seeds are the lumen pixels (deLumen) or the wall pixels.
void Edt2d(std::vector<float>& out, const std::vector<uint8_t>& lumen, bool deLumen) {
    const int W = kMapaLargura, H = kMapaAltura;
    out.assign(size_t(W) * H, 0.0f);
    // Columns: exact 1D distance to the nearest seed, by two sweeps over blocks of columns
    // (row-major inside a block, for the cache).
    const int bloco = 64;
    const uint8_t alvo = deLumen ? 1 : 0;
    EmParalelo((W + bloco - 1) / bloco, [&](int ib) {
        int x0 = ib * bloco, x1 = std::min(W, x0 + bloco);
        float ult[bloco];
        for (int x = x0; x < x1; ++x) ult[x - x0] = -kInf;
        for (int y = 0; y < H; ++y) {
            const uint8_t* l = &lumen[size_t(y) * W];
            float* o = &out[size_t(y) * W];
            for (int x = x0; x < x1; ++x) {
                if (l[x] == alvo) ult[x - x0] = float(y);
                o[x] = y - ult[x - x0];
            }
        }
        for (int x = x0; x < x1; ++x) ult[x - x0] = kInf;
        for (int y = H - 1; y >= 0; --y) {
            const uint8_t* l = &lumen[size_t(y) * W];
            float* o = &out[size_t(y) * W];
            for (int x = x0; x < x1; ++x) {
                if (l[x] == alvo) ult[x - x0] = float(y);
                float d = std::min(o[x], ult[x - x0] - y);
                o[x] = d >= 1e19f ? kInf : d * d;
            }
        }
    });
    EmParalelo(H, [&](int y) {
        std::vector<float> f(out.begin() + size_t(y) * W, out.begin() + size_t(y + 1) * W);
        std::vector<int> v;
        std::vector<double> z;
        Edt1d(f.data(), &out[size_t(y) * W], W, v, z);
    });
}

inline float Dentro(int x, int y) {
    x = std::clamp(x, 0, kMapaLargura - 1);
    y = std::clamp(y, 0, kMapaAltura - 1);
    return std::sqrt(g_dentro[size_t(y) * kMapaLargura + x]);
}
inline float Fora(int x, int y) {
    return std::sqrt(g_fora[size_t(y) * kMapaLargura + x]);
}

// Lumen intervals sampled at 4 sub-columns per pixel column, for edge anti-aliasing.
std::vector<std::vector<Intervalo>> g_sub;

float CoberturaParede(int x, int y) {
    float s = 0;
    for (int k = 0; k < 4; ++k) {
        float livre = 0;
        for (const Intervalo& v : g_sub[size_t(x) * 4 + k]) {
            float a = std::max(v.y0, float(y)), b = std::min(v.y1, float(y + 1));
            if (b > a) livre += b - a;
        }
        s += 1 - livre;
    }
    return s * 0.25f;
}

inline bool Solido(int x, int y) { return Dentro(x, y) > kMargemColisao; }

}  // namespace

void PreparaNivel() {
    const int W = kMapaLargura, H = kMapaAltura;
    g_sub.assign(size_t(W) * 4, {});
    EmParalelo(W, [&](int x) {
        for (int k = 0; k < 4; ++k) g_sub[size_t(x) * 4 + k] = LumenEm(x + (k + 0.5f) * 0.25f);
    });
    std::vector<uint8_t> lumen(size_t(W) * H, 0);
    EmParalelo(W, [&](int x) {
        for (const Intervalo& v : LumenEm(x + 0.5f)) {
            int a = std::max(0, int(std::ceil(v.y0 - 0.5f))), b = std::min(H, int(std::ceil(v.y1 - 0.5f)));
            for (int y = a; y < b; ++y) lumen[size_t(y) * W + x] = 1;
        }
    });
    Edt2d(g_dentro, lumen, true);
    Edt2d(g_fora, lumen, false);
}

void LiberaNivel() {
    std::vector<float>().swap(g_dentro);
    std::vector<float>().swap(g_fora);
    std::vector<std::vector<Intervalo>>().swap(g_sub);
}

// ---- Tissue shading ------------------------------------------------------------------------

namespace {

Cor CorTecido(int x, int y, float d) {
    float fx = float(x), fy = float(y);
    float n1 = Ruido(fx / 260.0f, fy / 260.0f, 101);
    float n2 = Fbm(fx / 34.0f, fy / 34.0f, 2, 202);
    float grao = Ruido(fx / 3.1f, fy / 3.1f, 303);
    float dw = d + 16.0f * n1 + 7.0f * n2;

    const Cor endotelio = Rgb(0.95f, 0.5f, 0.52f);
    const Cor media = Rgb(0.70f, 0.13f, 0.15f);
    const Cor adventicia = Rgb(0.46f, 0.07f, 0.10f);
    const Cor profundo = Rgb(0.24f, 0.03f, 0.06f);
    Cor c = Mistura(endotelio, media, Suave(3.0f, 12.0f, dw));
    float k = 1.0f;
    if (dw > 50.0f) c = Mistura(c, adventicia, Suave(60.0f, 120.0f, dw));
    if (dw > 160.0f) c = Mistura(c, profundo, Suave(170.0f, 320.0f, dw));
    if (dw > 8.0f && dw < 170.0f) {
        // Circumferential muscle fibres in the media, following the lumen's contour.
        float fibra = 0.5f + 0.5f * std::sin(dw * 0.55f + 5.0f * n2);
        float naMedia = Suave(8.0f, 20.0f, dw) * (1 - Suave(110.0f, 170.0f, dw));
        k -= 0.16f * naMedia * fibra * fibra;
    }
    if (dw < 14.0f) {
        // Cobblestone of endothelial cells at the lumen.
        float cel = Ruido(fx / 7.0f, fy / 7.0f, 606);
        k -= 0.10f * Suave(0.1f, 0.6f, cel) * (1 - Suave(6.0f, 14.0f, dw));
    }
    if (dw > 90.0f) {
        // Cells and capillaries deeper in.
        float cel = Ruido(fx / 26.0f, fy / 26.0f, 404);
        float celula = Suave(0.35f, 0.6f, cel) * Suave(90.0f, 160.0f, dw);
        c = Mistura(c, Rgb(0.62f, 0.12f, 0.16f), 0.35f * celula);
        if (dw > 120.0f) {
            float cap = 1.0f - std::fabs(Fbm(fx / 150.0f, fy / 150.0f, 2, 505));
            float capilar = Suave(0.93f, 0.985f, cap) * Suave(120.0f, 200.0f, dw);
            c = Mistura(c, Rgb(0.78f, 0.10f, 0.12f), 0.55f * capilar);
        }
    }
    k *= 0.9f + 0.1f * n1 + 0.05f * grao;

    // A rounded rim of tissue lit from the upper left and the front.
    const float R = 34.0f;
    float nx = 0.25f * n2, ny = 0.08f * grao;
    if (d < R) {
        float dh = 2.0f * (1.0f - d / R);
        float gx = Dentro(x + 1, y) - Dentro(x - 1, y), gy = Dentro(x, y + 1) - Dentro(x, y - 1);
        float gl = std::sqrt(gx * gx + gy * gy);
        if (gl > 1e-3f) {
            nx -= dh * gx / gl;
            ny -= dh * gy / gl;
        }
    }
    float nl = 1.0f / std::sqrt(nx * nx + ny * ny + 1.0f);
    float nz = nl;
    nx *= nl;
    ny *= nl;
    const float lx = -0.35f, ly = -0.62f, lz = 0.70f;
    float difusa = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    float luz = 0.5f + 0.66f * difusa;
    float brilho = 0.0f;
    if (d < 30.0f) {
        // Wet highlight (Blinn, exponent 32 by squaring) and a glint right at the lumen.
        const float hx = -0.1957f, hy = -0.3467f, hz = 0.9173f;
        float e = std::max(0.0f, nx * hx + ny * hy + nz * hz);
        e *= e; e *= e; e *= e; e *= e; e *= e;
        brilho = 0.35f * e * (1 - Suave(4.0f, 30.0f, d));
    }
    // The wet membrane glints pink right at the lumen, on every wall.
    float orla = d < 5.0f ? 0.3f * (1 - Suave(0.0f, 5.0f, d)) : 0.0f;
    c.r = c.r * k * luz + brilho + orla;
    c.g = c.g * k * luz + brilho * 0.8f + orla * 0.55f;
    c.b = c.b * k * luz + brilho * 0.8f + orla * 0.6f;
    // Fade the far tissue near the map's top and bottom into darkness.
    float borda = Suave(0.0f, 160.0f, std::min(fy, float(kMapaAltura) - fy));
    float f = 0.55f + 0.45f * borda;
    c.r *= f; c.g *= f; c.b *= f;
    c.a = 1;
    return c;
}

uint8_t B8(float v) { return uint8_t(Limita(v, 0, 1) * 255.0f + 0.5f); }

}  // namespace

bool GravaSegmento(const std::string& pasta, int s) {
    const int N = kSegmento;
    std::vector<uint8_t> mapa(size_t(N) * N * 4, 0), colisao(size_t(N) * N * 4, 0);
    for (int y = 0; y < N; ++y) {
        for (int i = 0; i < N; ++i) {
            int x = s * N + i;
            float din = Dentro(x, y);
            uint8_t* m = &mapa[(size_t(y) * N + i) * 4];
            uint8_t* c = &colisao[(size_t(y) * N + i) * 4];
            if (din > kMargemColisao) {
                c[0] = 200; c[1] = 30; c[2] = 50; c[3] = 255;
            }
            Cor px{};
            if (din > 0) {
                float cob = din < 1.5f ? CoberturaParede(x, y) : 1.0f;
                Cor t = CorTecido(x, y, din);
                t.a = cob;
                px = t;
            } else {
                float dout = Fora(x, y);
                if (dout < 16.0f) {
                    float q = 1 - dout / 16.0f;
                    px = Rgb(0.22f, 0.02f, 0.04f, 0.5f * q * q);
                }
                if (dout < 1.5f) {
                    float cob = CoberturaParede(x, y);
                    if (cob > 0) Sobre(px, CorTecido(x, y, 0.5f), cob);
                }
            }
            if (px.a > 0) {
                m[0] = B8(px.r); m[1] = B8(px.g); m[2] = B8(px.b); m[3] = B8(px.a);
                if (m[3] == 0) m[0] = m[1] = m[2] = 0;
            }
        }
    }
    char nome[64];
    std::snprintf(nome, sizeof nome, "/Mapa_%02d.png", s + 1);
    bool ok = GravaPngRgba8(pasta + nome, N, N, mapa.data(), 3);
    std::snprintf(nome, sizeof nome, "/Colision_Mapa_%02d.png", s + 1);
    ok = GravaPngRgba8(pasta + nome, N, N, colisao.data(), 6) && ok;
    return ok;
}

bool GravaCaminho(const std::string& arquivo) {
    FILE* f = std::fopen(arquivo.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", arquivo.c_str());
        return false;
    }
    std::fprintf(f,
                 "# Zentrivo level: free bands of the collision pictures, every 16 map columns.\n"
                 "# Each line: map_x then pairs y0 y1 (half-open rows [y0, y1) in map pixels,\n"
                 "# top to bottom) where the collision picture is transparent in that column.\n"
                 "# A robot centre (cx, cy) is safe from walls when its 60 x 58 shape,\n"
                 "# [cx-30, cx+30) x [cy-29, cy+29), stays inside free pixels.\n"
                 "# Screen = map + vecPosicao; robot centre on the map = (512, 384) - vecPosicao.\n");
    for (int x = 0; x < kMapaLargura; x += 16) {
        std::fprintf(f, "%d", x);
        int y = 0;
        while (y < kMapaAltura) {
            while (y < kMapaAltura && Solido(x, y)) ++y;
            int a = y;
            while (y < kMapaAltura && !Solido(x, y)) ++y;
            if (y > a) std::fprintf(f, " %d %d", a, y);
        }
        std::fprintf(f, "\n");
    }
    return std::fclose(f) == 0;
}

// ---- Self-check of the design ---------------------------------------------------------------

namespace {

struct Particula {
    int x, y;
    bool movel;
};

// The game's enemy layout (entry 40 at y 1696).
const Particula kLayout[44] = {
    {1130, 1137, false}, {1215, 1142, false}, {2152, 349, false},  {2230, 367, false},
    {2315, 399, false},  {3059, 1325, false}, {3135, 1359, false}, {3250, 1376, false},
    {3760, 1760, false}, {3825, 1660, false}, {5012, 960, false},  {5123, 1000, false},
    {5639, 1475, false}, {5711, 1480, false}, {5802, 1465, false}, {5895, 1482, false},
    {5960, 1500, false}, {6420, 1260, false}, {6468, 1235, false}, {8793, 1215, false},
    {8810, 1280, false}, {9668, 857, false},  {9717, 756, false},  {9794, 706, false},
    {13232, 763, false}, {13330, 870, false}, {13428, 955, false}, {3450, 1476, true},
    {4100, 735, true},   {4300, 600, true},   {4450, 900, true},   {4700, 700, true},
    {5700, 1384, true},  {9000, 1200, true},  {10300, 810, true},  {10400, 760, true},
    {10500, 710, true},  {11524, 1696, true}, {11624, 1696, true}, {11724, 1696, true},
    {16212, 857, true},  {16412, 857, true},  {16612, 857, true},  {16812, 857, true},
};

// Radius of the still particles' pictures (spikes included) around their centre (37, 36).
constexpr float kRaioParticula = 35.0f;

// Solid rows nearest above and below y in column x (collision picture).
void Vizinhos(int x, int y, int& cima, int& baixo) {
    cima = y;
    while (cima > 0 && !Solido(x, cima)) --cima;
    baixo = y;
    while (baixo < kMapaAltura - 1 && !Solido(x, baixo)) ++baixo;
}

}  // namespace

bool VerificaNivel(bool detalhes) {
    bool ok = true;
    int piorFolga = 1 << 30;
    for (int i = 0; i < 44; ++i) {
        const Particula& p = kLayout[i];
        int w = p.movel ? 70 : 80, h = p.movel ? 60 : 80;
        int cimaMax = 0, baixoMin = kMapaAltura;
        bool dentro = false;
        // The game tests every particle against the walls with the still particles'
        // pictures, which lie within a disc of radius kRaioParticula around (37, 36).
        for (int x = p.x; x < p.x + 80; ++x)
            for (int y = p.y; y < p.y + 80; ++y) {
                float dx = x + 0.5f - (p.x + 37), dy = y + 0.5f - (p.y + 36);
                if (dx * dx + dy * dy <= kRaioParticula * kRaioParticula)
                    dentro = dentro || Solido(x, y);
            }
        for (int x = p.x; x < p.x + w; ++x) {
            if (Solido(x, p.y + h / 2)) continue;  // a corner of the frame in a pocket's wall
            int c, b;
            Vizinhos(x, p.y + h / 2, c, b);
            cimaMax = std::max(cimaMax, c);
            baixoMin = std::min(baixoMin, b);
        }
        int acima = p.y - cimaMax, abaixo = baixoMin - (p.y + h);
        if (dentro) ok = false;
        // A particle lodged in a pocket is passed on the lumen's side only.
        bool alojada = false;
        for (const Bolsa& b : kBolsas) {
            float cx = p.x + 37.0f, cy = p.y + 36.0f, dx = b.xb - b.xa, dy = b.yb - b.ya;
            float t = dx * dx + dy * dy > 0 ? ((cx - b.xa) * dx + (cy - b.ya) * dy) / (dx * dx + dy * dy) : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            alojada = alojada || std::hypot(cx - b.xa - t * dx, cy - b.ya - t * dy) < b.raio;
        }
        if (!p.movel && !alojada) piorFolga = std::min(piorFolga, std::max(acima, abaixo));
        if (dentro || detalhes)
            std::printf("  particle %2d (%5d,%4d) %s: free above %4d, below %4d%s%s\n", i + 1, p.x, p.y,
                        p.movel ? "moving" : "still ", acima, abaixo, alojada ? " (lodged)" : "",
                        dentro ? "  IN WALL" : "");
    }
    // Narrowest lumen along the way (largest free band of each column, minimum over columns).
    int estreito = 1 << 30, xEstreito = 0;
    for (int x = int(kInicio + kRaioInicio); x < kMapaLargura; x += 4) {
        int maior = 0, y = 0;
        while (y < kMapaAltura) {
            while (y < kMapaAltura && Solido(x, y)) ++y;
            int a = y;
            while (y < kMapaAltura && !Solido(x, y)) ++y;
            maior = std::max(maior, y - a);
        }
        if (maior < estreito) {
            estreito = maior;
            xEstreito = x;
        }
    }
    int c, b;
    Vizinhos(762, 1034, c, b);
    std::printf("  start (762,1034): wall %d above, %d below; narrowest lumen %d px at x %d;\n"
                "  best side of the tightest still particle not lodged in a pocket: %d px\n",
                1034 - c, b - 1034, estreito, xEstreito, piorFolga);
    if (1034 - c < 80 || b - 1034 < 80) ok = false;
    return ok;
}

}  // namespace ag
