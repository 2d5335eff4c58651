// Asset generator -- sprite sheets: the robot and its collision shape, the particles, the heart,
// the direction and space-key icons, the time bar and its frame, the black fade picture.
//
// Pictures whose pixels take part in collisions (the particles' sheets, "nano_c.png") have no
// soft halo: the library counts every pixel with any alpha as solid.
#include "assets.h"
#include "canvas.h"
#include "text.h"

#include <cmath>

namespace ag {

namespace {

constexpr float kPi = 3.14159265f;

// Approximate signed distance, negative inside: the normalised radius minus 1, scaled by the
// smaller radius. It is exact for circles; with radius 10, a point 15 from the centre gives 5.
float Elipse(float x, float y, float cx, float cy, float rx, float ry) {
    float u = (x - cx) / rx, v = (y - cy) / ry;
    return (std::sqrt(u * u + v * v) - 1.0f) * std::min(rx, ry);
}

// The projection onto the line through a and b is clamped to [0, 1], so points beyond an end
// measure their distance to that end.
float Segmento(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    float t = Limita((wx * vx + wy * vy) / (vx * vx + vy * vy), 0, 1);
    float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a box of half-size hw × hh with corners of radius r, negative inside; at the
// centre of a 50 × 30 half-size box it returns -30, the distance to the nearer side.
float CaixaArredondada(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Lambert plus a highlight for a sphere-like shape: (nx, ny) is the offset from the centre
// divided by the radius.
float LuzEsfera(float nx, float ny, float& espec) {
    // Points on or outside the unit circle get nz = 0 and are lit as the silhouette edge.
    float r2 = nx * nx + ny * ny;
    float nz = r2 < 1 ? std::sqrt(1 - r2) : 0.0f;
    // Light comes from the upper left and the front (image y grows downward); the vector's length
    // is close to 1.
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    float dif = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    float h = std::max(0.0f, nx * -0.24f + ny * -0.32f + nz * 0.92f);
    // Five squarings raise the highlight's cosine to the 32nd power, giving a small sharp spot.
    h *= h; h *= h; h *= h; h *= h; h *= h;
    espec = h;
    return dif;
}

// ---- Robot ----------------------------------------------------------------------------------

// The robot's hull, in frame coordinates: centre (80, 80), radii (32, 29). The collision shape
// is a slightly smaller ellipse on the same centre.
constexpr float kCx = 80, kCy = 80, kRx = 32, kRy = 29;

void DesenhaRobo(Imagem& img, int ox, int oy, int quadro) {
    // Six frames cover one full cycle, 60° of phase per frame, so frame 5 leads back into frame 0.
    float fase = quadro / 6.0f * 2 * kPi;
    // Soft cyan aura (drawing only, never tested for collisions).
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            float dx = (x + 0.5f - kCx) / 62.0f, dy = (y + 0.5f - kCy) / 56.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // The aura's strength breathes by ±15 % with the cycle.
            float a = 0.22f * (1 - Suave(0.45f, 1.0f, r)) * (0.85f + 0.15f * std::sin(fase));
            // Pixels where a is not positive are left untouched.
            if (a > 0) Sobre(img.at(ox + x, oy + y), Rgb(0.3f, 0.85f, 1.0f), a);
        }
    // Flagellum: a travelling wave behind the hull.
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) {
                 x -= ox; y -= oy;
                 // Outside x 4..54 the value 9 places the point outside the shape.
                 if (x > 54 || x < 4) return 9.0f;
                 // t runs from 0 at x = 54, inside the hull's rear, to 1 at the tip, x = 4.
                 float t = (54 - x) / 50.0f;
                 // The amplitude grows toward the tip, and subtracting fase moves the crests
                 // toward the tip as frames advance.
                 float yc = kCy + 11.0f * t * std::sin(t * 2.6f * kPi - fase);
                 // The half-thickness tapers from 5.4 px at the root to 1.2 px at the tip.
                 float esp = 4.2f * (1 - t) + 1.2f;
                 return std::fabs(y - yc) - esp;
             },
             [&](float x, float) {
                 float t = (54 - (x - ox)) / 50.0f;
                 return Mistura(Rgb(0.55f, 0.62f, 0.7f), Rgb(0.3f, 0.75f, 0.9f, 0.9f), t);
             });
    // Fins above and below the rear of the hull.
    for (int s = -1; s <= 1; s += 2) {
        Preenche(img, ox, oy, ox + 160, oy + 160,
                 [&](float x, float y) {
                     x -= ox; y -= oy;
                     // Each fin runs from (64, 80 ± 22) back to (54, 80 ± 36) and reaches 4 px
                     // either side; s = -1 is the upper fin.
                     float d = Segmento(x, y, 64, kCy + s * 22, 54, kCy + s * 36);
                     return d - 4.0f;
                 },
                 [&](float, float) { return Rgb(0.32f, 0.4f, 0.5f); });
    }
    // Hull: brushed metal sphere-shaded ellipse.
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, kCx, kCy, kRx, kRy); },
             [&](float x, float y) {
                 // The shading is computed in frame coordinates, so every sheet cell gets the same
                 // hull; (nx, ny) is the offset LuzEsfera expects.
                 x -= ox; y -= oy;
                 float nx = (x - kCx) / kRx, ny = (y - kCy) / kRy, es;
                 float dif = LuzEsfera(nx, ny, es);
                 // Noise stretched far more along y than along x (0.9 against 0.08) gives
                 // horizontal brushed streaks.
                 float veio = 0.04f * Ruido(x * 0.9f, y * 0.08f, 77);
                 float v = 0.25f + 0.7f * dif + veio;
                 // The highlight is added equally to all three channels, so it reads as white.
                 es *= 0.55f;
                 Cor c = Rgb(0.62f * v + es, 0.7f * v + es, 0.8f * v + es);
                 // Panel seam and a band of the lower hull.
                 if (std::fabs(x - 70.0f) < 0.8f) c = Mistura(c, Rgb(0.1f, 0.12f, 0.16f), 0.7f);
                 // ny > 0.45 is below about y = 93 on the hull.
                 if (ny > 0.45f) c = Mistura(c, Rgb(0.25f, 0.32f, 0.42f), 0.35f);
                 return c;
             });
    // Rivets along the seam.
    for (int k = -2; k <= 2; ++k) {
        // Five rivets at x = 66, 9 px apart, from y = 62 to 98.
        float ry = kCy + k * 9.0f;
        Preenche(img, ox, oy, ox + 160, oy + 160,
                 [&](float x, float y) { return Elipse(x - ox, y - oy, 66, ry, 1.6f, 1.6f); },
                 [&](float, float) { return Rgb(0.85f, 0.9f, 0.95f); });
    }
    // Front lens: a glowing eye whose pupil pulses with the cycle.
    float pulso = 0.5f + 0.5f * std::cos(fase);
    // pulso is 1 at frame 0 and 0 at frame 3. The eye is drawn in layers: a dark rim of radius 13,
    // the iris of radius 10, the pupil, then a fixed glint.
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, 98, 78, 13, 13); },
             [&](float, float) { return Rgb(0.1f, 0.14f, 0.2f); });
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, 99, 78, 10, 10); },
             [&](float x, float y) {
                 x -= ox; y -= oy;
                 // Brightness falls off from (101, 78), to the right of the iris centre, so the
                 // front side of the eye glows most.
                 float r = std::sqrt((x - 101) * (x - 101) + (y - 78) * (y - 78)) / 10.0f;
                 float brilho = (1 - r) * (0.6f + 0.4f * pulso);
                 return Rgb(0.1f + 0.5f * brilho, 0.6f + 0.4f * brilho, 0.9f + 0.1f * brilho);
             });
    // The pupil's radius grows from 2.5 px at pulso 0 to 4 px at pulso 1.
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, 101, 78, 2.5f + 1.5f * pulso, 2.5f + 1.5f * pulso); },
             [&](float, float) { return Rgb(0.9f, 1.0f, 1.0f); });
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, 94, 73, 3.0f, 2.0f); },
             [&](float, float) { return Rgb(1, 1, 1, 0.8f); });
    // Antenna with a beacon that blinks for half of the cycle.
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Segmento(x - ox, y - oy, 78, 53, 74, 43) - 1.2f; },
             [&](float, float) { return Rgb(0.5f, 0.55f, 0.6f); });
    // The beacon is lit in frames 0–2 and dark in 3–5.
    bool aceso = quadro < 3;
    if (aceso)
        Preenche(img, ox, oy, ox + 160, oy + 160,
                 [&](float x, float y) { return Elipse(x - ox, y - oy, 74, 42, 7, 7); },
                 [&](float x, float y) {
                     // The halo's alpha falls from 0.5 at the beacon's centre to 0 at radius 7.
                     float r = std::sqrt((x - ox - 74) * (x - ox - 74) + (y - oy - 42) * (y - oy - 42)) / 7.0f;
                     return Rgb(1.0f, 0.35f, 0.3f, 0.5f * (1 - r));
                 });
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, 74, 42, 3, 3); },
             [&](float, float) { return aceso ? Rgb(1.0f, 0.45f, 0.4f) : Rgb(0.45f, 0.15f, 0.15f); });
    // Thruster glow at the tail.
    Preenche(img, ox, oy, ox + 160, oy + 160,
             [&](float x, float y) { return Elipse(x - ox, y - oy, 49, kCy, 3.5f, 9); },
             [&](float, float) { return Rgb(0.5f, 0.95f, 1.0f, 0.55f + 0.35f * pulso); });
}

bool GravaRobo(const std::string& pasta) {
    Imagem img(480, 320);
    // Frames fill a 3 × 2 grid of 160 px cells, left to right, then top to bottom.
    for (int q = 0; q < 6; ++q) DesenhaRobo(img, (q % 3) * 160, (q / 3) * 160, q);
    // Collision shape: 60 x 58, drawn at (482, 355) over the robot drawn at (432, 304), so its
    // pixel (i, j) lies on frame pixel (50 + i, 51 + j).
    Imagem c(60, 58);
    // The reduced ellipse (radii 29.5 × 27.5) spans frame x 50.5–109.5 and y 52.5–107.5, so it
    // lies inside the 60 × 58 window.
    for (int j = 0; j < 58; ++j)
        for (int i = 0; i < 60; ++i) {
            float fx = 50 + i + 0.5f, fy = 51 + j + 0.5f;
            // A hard inside-or-out test at pixel centres gives opaque white pixels with no blended
            // edge; pixels outside are never written.
            if (Elipse(fx, fy, kCx, kCy, kRx - 2.5f, kRy - 1.5f) <= 0) c.at(i, j) = Rgb(1, 1, 1);
        }
    // && stops at the first failure, so the mask is not written if the sheet fails.
    return GravaPng(pasta + "/nano.png", img) && GravaPng(pasta + "/nano_c.png", c);
}

// ---- Particles ------------------------------------------------------------------------------

// Still particle: a spiked, virus-like body in an 80 x 80 frame, centred at (37, 36) so that its
// shape also fits the drifting fat particles it is used to bounce (70 x 60).
void DesenhaVirus(Imagem& img, int ox, int quadro) {
    const float cx = 37, cy = 36, rc = 24;
    const int espinhos = 10;
    // The spikes turn 12° per frame, a third of their 36° spacing, so frame 3's spikes fall on
    // frame 0's positions.
    float giro = quadro * (2 * kPi / espinhos) / 3.0f;
    // The size breathes by ±3 % over a three-frame period.
    float resp = 1.0f + 0.03f * std::sin(quadro * 2 * kPi / 3.0f);
    for (int k = 0; k < espinhos; ++k) {
        float ang = giro + k * 2 * kPi / espinhos;
        float ca = std::cos(ang), sa = std::sin(ang);
        // Each spike starts inside the body, at 0.8 of its radius, and reaches 30.5 px scaled by
        // resp.
        float ax = cx + ca * rc * 0.8f, ay = cy + sa * rc * 0.8f;
        float bx = cx + ca * 30.5f * resp, by = cy + sa * 30.5f * resp;
        // Spikes are drawn before the body, which covers their inner ends.
        Preenche(img, ox, 0, ox + 80, 80,
                 [&](float x, float y) { return Segmento(x - ox, y, ax, ay, bx, by) - 1.8f; },
                 [&](float, float) { return Rgb(0.78f, 0.42f, 0.75f); });
        // A round knob of radius 3.2 px, shaded as a small sphere, caps each spike.
        Preenche(img, ox, 0, ox + 80, 80,
                 [&](float x, float y) { return Elipse(x - ox, y, bx, by, 3.2f, 3.2f); },
                 [&](float x, float y) {
                     float es;
                     float d = LuzEsfera((x - ox - bx) / 3.2f, (y - by) / 3.2f, es);
                     return Rgb(0.95f * (0.5f + 0.5f * d) + es, 0.55f * (0.5f + 0.5f * d) + es,
                                0.9f * (0.5f + 0.5f * d) + es);
                 });
    }
    Preenche(img, ox, 0, ox + 80, 80,
             [&](float x, float y) { return Elipse(x - ox, y, cx, cy, rc * resp, rc * resp); },
             [&](float x, float y) {
                 x -= ox;
                 float nx = (x - cx) / (rc * resp), ny = (y - cy) / (rc * resp), es;
                 float dif = LuzEsfera(nx, ny, es);
                 // The noise moves with the frame, so the spots shift from frame to frame.
                 float manchas = Ruido(x / 4.0f + quadro * 0.7f, y / 4.0f, 99);
                 float v = 0.3f + 0.75f * dif;
                 Cor c = Rgb(0.62f * v, 0.16f * v, 0.58f * v);
                 c = Mistura(c, Rgb(0.9f * v, 0.45f * v, 0.85f * v), 0.35f * Suave(0.2f, 0.7f, manchas));
                 // The body darkens toward its rim, from 0.75 of the radius outward.
                 float borda = Suave(0.75f, 1.0f, std::sqrt(nx * nx + ny * ny));
                 c = Mistura(c, Rgb(0.35f, 0.05f, 0.35f), 0.5f * borda);
                 // The highlight is added after the colour mixes, so it stays bright.
                 c.r += es * 0.8f; c.g += es * 0.7f; c.b += es * 0.8f;
                 return c;
             });
}

// Drifting fat particle: a wobbling lipid droplet in a 70 x 60 frame.
void DesenhaGordura(Imagem& img, int ox, int quadro) {
    const float cx = 35, cy = 30;
    // A quarter cycle per frame, four frames per cycle.
    float fase = quadro * 2 * kPi / 4.0f;
    auto raio = [&](float ang) {
        // The radius wobbles by at most 8 %, with three and five lobes moving against each other.
        return 1.0f + 0.05f * std::sin(3 * ang + fase) + 0.03f * std::sin(5 * ang - 2 * fase);
    };
    Preenche(img, ox, 0, ox + 70, 60,
             [&](float x, float y) {
                 float dx = (x - ox - cx) / 31.0f, dy = (y - cy) / 26.0f;
                 float r = std::sqrt(dx * dx + dy * dy);
                 // The same scaling as Elipse: the excess over the wobbly radius, times the
                 // smaller radius, 26.
                 return (r - raio(std::atan2(dy, dx))) * 26.0f;
             },
             [&](float x, float y) {
                 x -= ox;
                 float dx = (x - cx) / 31.0f, dy = (y - cy) / 26.0f, es;
                 float rr = raio(std::atan2(dy, dx));
                 // Dividing by rr maps the wobbly outline onto the unit circle, so the shading
                 // follows the deformed edge.
                 float dif = LuzEsfera(dx / rr, dy / rr, es);
                 float r = std::sqrt(dx * dx + dy * dy) / rr;
                 Cor c = Mistura(Rgb(1.0f, 0.88f, 0.42f), Rgb(0.85f, 0.55f, 0.12f), Suave(0.55f, 1.0f, r));
                 float v = 0.45f + 0.65f * dif;
                 c.r *= v; c.g *= v; c.b *= v;
                 // Smaller droplets inside the globule.
                 for (int k = 0; k < 3; ++k) {
                     float a = fase * 0.5f + k * 2.1f;
                     // Three inner droplets move around the centre on paths of up to 12 × 9 px.
                     float gx = cx + 12 * std::cos(a), gy = cy + 9 * std::sin(a * 1.3f);
                     float dd = std::sqrt((x - gx) * (x - gx) + (y - gy) * (y - gy));
                     c = Mistura(c, Rgb(1.0f, 0.95f, 0.7f), 0.35f * (1 - Suave(3.0f, 6.0f, dd)));
                 }
                 c.r += es; c.g += es; c.b += es * 0.9f;
                 // An alpha of 0.96 lets the background show faintly through.
                 c.a = 0.96f;
                 return c;
             });
}

bool GravaParticulas(const std::string& pasta) {
    Imagem v(320, 80);
    // Four 80 px virus frames side by side; the fat sheet below has four 70 px frames.
    for (int q = 0; q < 4; ++q) DesenhaVirus(v, q * 80, q);
    Imagem g(280, 60);
    for (int q = 0; q < 4; ++q) DesenhaGordura(g, q * 70, q);
    return GravaPng(pasta + "/sprite_2.png", v) && GravaPng(pasta + "/gordura.png", g);
}

// ---- Heart ----------------------------------------------------------------------------------

// One beat in 9 frames: frame 0 is the beat itself (the sound starts with it), then the heart
// relaxes and slowly fills again.
void DesenhaCoracao(Imagem& img, int ox, int oy, int quadro) {
    // Frame 0 is 10 % larger and 25 % brighter; frame 1 shrinks to 90 %, and the size then grows
    // back to 102 % by frame 8.
    static const float escala[9] = {1.10f, 0.90f, 0.92f, 0.95f, 0.97f, 0.99f, 1.0f, 1.01f, 1.02f};
    static const float luz[9] = {1.25f, 0.95f, 0.95f, 0.97f, 0.98f, 1.0f, 1.0f, 1.0f, 1.0f};
    // The base scale is 36 px, so frame 0 uses s = 39.6 and frame 1 uses s = 32.4.
    float s = escala[quadro] * 36.0f;
    const float cx = 50, cy = 56;
    auto F = [&](float x, float y) {
        // v is negated because image y grows downward; the + 0.15 shifts the shape within the
        // frame.
        float u = (x - cx) / s, v = -(y - cy) / s + 0.15f;
        // Tilted like a real heart.
        float c = 0.94f, sn = 0.33f, uu = c * u - sn * v, vv = sn * u + c * v;
        // The rotation above uses cos 0.94 and sin 0.33; this factor then narrows the heart.
        uu *= 1.12f;
        float a = uu * uu + vv * vv - 1;
        // The implicit curve (x² + y² − 1)³ − x²y³, which is negative inside the heart.
        return a * a * a - uu * uu * vv * vv * vv;
    };
    auto dist = [&](float x, float y) {
        float f = F(x, y), e = 0.5f;
        // Central differences with a step of 0.5 px.
        float gx = (F(x + e, y) - F(x - e, y)) / (2 * e), gy = (F(x, y + e) - F(x, y - e)) / (2 * e);
        float g = std::sqrt(gx * gx + gy * gy);
        // Dividing F by its gradient's length gives an approximate distance in pixels near the
        // outline; where the gradient vanishes, ±9 keeps only the sign.
        return g > 1e-6f ? f / g : (f > 0 ? 9.0f : -9.0f);
    };
    // Only the beat frame gets the red glow, which fades out by 50 px from the centre.
    if (quadro == 0)
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                float r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 50.0f;
                Sobre(img.at(ox + x, oy + y), Rgb(1.0f, 0.25f, 0.25f), 0.35f * (1 - Suave(0.3f, 1.0f, r)));
            }
    // Aorta and pulmonary trunk above the heart.
    float topo = cy - s * 0.85f;
    // The vessels rise from above the heart's top, cy − 0.85 s, and are drawn first so the body
    // covers their bases; their width scales with s.
    Preenche(img, ox, oy, ox + 100, oy + 100,
             [&](float x, float y) { return Segmento(x - ox, y - oy, cx + 2, topo + 8, cx + 6, topo - 10) - s * 0.16f; },
             [&](float, float) { return Rgb(0.78f * luz[quadro], 0.28f, 0.3f); });
    Preenche(img, ox, oy, ox + 100, oy + 100,
             [&](float x, float y) { return Segmento(x - ox, y - oy, cx - 8, topo + 8, cx - 14, topo - 6) - s * 0.12f; },
             [&](float, float) { return Rgb(0.35f, 0.4f, 0.75f * luz[quadro]); });
    Preenche(img, ox, oy, ox + 100, oy + 100,
             [&](float x, float y) { return dist(x - ox, y - oy) * 1.0f; },
             [&](float x, float y) {
                 x -= ox; y -= oy;
                 // The shading sphere is 15 % larger than s, so its lit falloff spans the whole
                 // outline.
                 float nx = (x - cx) / (s * 1.15f), ny = (y - cy) / (s * 1.15f), es;
                 float dif = LuzEsfera(nx, ny, es);
                 float v = (0.3f + 0.8f * dif) * luz[quadro];
                 Cor c = Rgb(0.82f * v, 0.1f * v, 0.14f * v);
                 // Coronary vessels.
                 float vaso = std::fabs(Fbm(x / 14.0f, y / 14.0f, 2, 88));
                 c = Mistura(c, Rgb(0.5f, 0.05f, 0.1f), 0.35f * (1 - Suave(0.015f, 0.05f, vaso)));
                 c.r += es * 0.8f; c.g += es * 0.6f; c.b += es * 0.6f;
                 return c;
             });
}

bool GravaCoracao(const std::string& pasta) {
    Imagem img(300, 300);
    for (int q = 0; q < 9; ++q) DesenhaCoracao(img, (q % 3) * 100, (q / 3) * 100, q);
    return GravaPng(pasta + "/core.png", img);
}

// ---- Icons ----------------------------------------------------------------------------------

void Placa(Imagem& img, int ox, bool aceso) {
    // The panel is a rounded box of half-size 50 × 30 with 12 px corners in a 105 × 65 cell.
    Preenche(img, ox, 0, ox + 105, 65,
             [&](float x, float y) { return CaixaArredondada(x - ox, y, 52.5f, 32.5f, 50, 30, 12); },
             [&](float, float y) {
                 Cor c = aceso ? Rgb(0.05f, 0.25f, 0.3f, 0.7f) : Rgb(0.08f, 0.05f, 0.07f, 0.45f);
                 // The fill darkens to half brightness at the bottom and keeps its alpha.
                 return Mistura(c, Rgb(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a), y / 65.0f);
             });
    Preenche(img, ox, 0, ox + 105, 65,
             [&](float x, float y) {
                 // |distance| − 1.2 turns the box's edge into a 2.4 px ring straddling it.
                 return std::fabs(CaixaArredondada(x - ox, y, 52.5f, 32.5f, 50, 30, 12)) - 1.2f;
             },
             [&](float, float) { return aceso ? Rgb(0.5f, 1.0f, 1.0f, 0.9f) : Rgb(0.6f, 0.5f, 0.55f, 0.5f); });
}

// Frame 0 lit, frame 1 at rest; the arrow points up or down.
bool GravaSeta(const std::string& arquivo, bool paraCima) {
    Imagem img(210, 65);
    for (int q = 0; q < 2; ++q) {
        int ox = q * 105;
        bool aceso = q == 0;
        Placa(img, ox, aceso);
        auto dist = [&](float x, float y) {
            x -= ox;
            // Flipping v reuses one chevron for both arrows; for the up arrow the tip at v = 50
            // lands at y = 15.
            float v = paraCima ? 65 - y : y;  // tip toward the arrow's direction
            // Chevron: two thick strokes meeting at the tip, plus a stem.
            float tipY = 50, baseY = 28;
            float d1 = Segmento(x, v, 52.5f, tipY, 34, baseY);
            float d2 = Segmento(x, v, 52.5f, tipY, 71, baseY);
            float d3 = Segmento(x, v, 52.5f, tipY - 4, 52.5f, 12);
            // The minimum is the union of the three strokes, and subtracting 4.5 makes each 9 px
            // wide.
            return std::min(std::min(d1, d2), d3) - 4.5f;
        };
        if (aceso) {
            // The glow is drawn into a separate picture so only the arrow is blurred; it is the
            // same size as img, so pasting at (0, 0) keeps it on this frame.
            Imagem g(210, 65);
            Preenche(g, ox, 0, ox + 105, 65, dist, [](float, float) { return Rgb(0.3f, 1.0f, 1.0f); });
            Desfoca(g, 8);
            for (Cor& c : g.px) c.a *= 0.8f;
            Cola(img, g, 0, 0);
        }
        // The sharp arrow is drawn after the glow, on top of it.
        Preenche(img, ox, 0, ox + 105, 65, dist, [&](float, float y) {
            return aceso ? Mistura(Rgb(0.85f, 1.0f, 1.0f), Rgb(0.3f, 0.9f, 1.0f), y / 65.0f)
                         : Rgb(0.65f, 0.55f, 0.6f, 0.55f);
        });
    }
    return GravaPng(arquivo, img);
}

// Space-key icon: frame 0 at rest (space held, the robot holds its place), frame 1 lit.
bool GravaEspaco(const std::string& arquivo, const std::string& rotulo) {
    Imagem img(210, 65);
    for (int q = 0; q < 2; ++q) {
        int ox = q * 105;
        // Here frame 1 is the lit one, the reverse of the arrows.
        bool aceso = q == 1;
        Placa(img, ox, aceso);
        // A key cap of half-size 42 × 13 with 6 px corners, centred 0.5 px below the panel's
        // centre.
        auto tecla = [&](float x, float y) { return CaixaArredondada(x - ox, y, 52.5f, 33, 42, 13, 6); };
        Preenche(img, ox, 0, ox + 105, 65, tecla, [&](float, float y) {
            Cor topo = aceso ? Rgb(0.75f, 1.0f, 0.95f) : Rgb(0.55f, 0.5f, 0.52f, 0.7f);
            Cor base = aceso ? Rgb(0.25f, 0.75f, 0.8f) : Rgb(0.3f, 0.25f, 0.28f, 0.7f);
            return Mistura(topo, base, Suave(20, 46, y));
        });
        EstiloTexto e;
        e.cor = aceso ? Rgb(0.02f, 0.2f, 0.25f) : Rgb(0.12f, 0.08f, 0.1f, 0.85f);
        // A fully transparent shadow.
        e.sombra = Rgb(0, 0, 0, 0);
        Escreve(img, FonteNegrito(), rotulo, ox + 52.5f, 38.5f, 14.0f, Alinha::Centro, e);
    }
    return GravaPng(arquivo, img);
}

// ---- Time bar -------------------------------------------------------------------------------

// Both pictures are drawn at (0, 0); the bar slides down one pixel per step and time is up after
// 721 steps, so the window of the frame is 721 pixels tall and the fill covers it exactly.
constexpr int kJanX0 = 13, kJanX1 = 35, kJanY0 = 23, kJanY1 = 23 + 721;

bool GravaBarra(const std::string& pasta) {
    // Only the window, x 13–34 and y 23–743, is written; the rest of the picture is left as
    // constructed.
    Imagem barra(48, kJanY1);
    for (int y = kJanY0; y < kJanY1; ++y)
        for (int x = kJanX0; x < kJanX1; ++x) {
            float u = (x + 0.5f - kJanX0) / (kJanX1 - kJanX0);
            // A half sine across the window brightens the middle, like a cylinder.
            float cil = std::sin(u * kPi);
            float bolha = Ruido(x / 3.0f, y / 5.0f, 55);
            Cor c = Rgb(0.15f + 0.25f * cil, 0.75f + 0.25f * cil, 0.55f + 0.3f * cil);
            c = Mistura(c, Rgb(0.7f, 1.0f, 0.9f), 0.25f * Suave(0.5f, 0.8f, bolha));
            // The top 5 rows of the fill.
            if (y < kJanY0 + 5) c = Mistura(c, Rgb(0.9f, 1.0f, 1.0f), 0.6f);  // meniscus
            barra.at(x, y) = c;
        }
    Imagem moldura(48, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 48; ++x) {
            // Window pixels get only the faint glass and skip the rest of the loop, so neither
            // ticks nor rim cover them.
            bool janela = x >= kJanX0 && x < kJanX1 && y >= kJanY0 && y < kJanY1;
            float u = (x + 0.5f) / 48.0f;
            if (janela) {
                // Glass: a faint reflection down the left of the tube.
                float w = (x + 0.5f - kJanX0) / (kJanX1 - kJanX0);
                float ref = 0.28f * (1 - Suave(0.1f, 0.35f, w)) + 0.08f;
                moldura.at(x, y) = Rgb(0.85f, 0.95f, 1.0f, ref);
                continue;
            }
            float cil = std::sin(u * kPi);
            float v = 0.22f + 0.45f * cil + 0.05f * Ruido(x * 0.5f, y * 0.05f, 66);
            Cor c = Rgb(0.35f * v, 0.38f * v, 0.45f * v);
            // Ticks every tenth of the time.
            bool marca = y >= kJanY0 && y < kJanY1 && (y - kJanY0) % 72 < 2;
            // 721 rows with a mark every 72 gives eleven marks, at offsets 0, 72, … 720, each 2 px
            // tall and 6 px wide on each side.
            if (marca && ((x >= kJanX1 && x < kJanX1 + 6) || (x < kJanX0 && x >= kJanX0 - 6)))
                c = Rgb(0.6f, 0.9f, 0.95f);
            // Rim around the window.
            bool borda = x >= kJanX0 - 2 && x < kJanX1 + 2 && y >= kJanY0 - 2 && y < kJanY1 + 2;
            // The rim covers x 11–36 after the ticks, so only tick pixels at x 7–10 and 37–40
            // remain visible.
            if (borda) c = Rgb(0.12f, 0.13f, 0.16f);
            moldura.at(x, y) = c;
        }
    // Round the caps' outer corners.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 48; ++x) {
            // The box spans the whole 48 × 768 picture with 10 px corners; clamping to 0 makes
            // every outside pixel read 0.
            float d = std::min(CaixaArredondada(x + 0.5f, y + 0.5f, 24, 384, 24, 384, 10), 0.0f);
            // The alpha is scaled by −2d, which is 0 outside and rises to 1 at depth 0.5. Along
            // the straight sides the outermost pixel centres sit exactly at d = −0.5, so only the
            // corners are trimmed.
            if (d > -0.5f) moldura.at(x, y).a *= Limita(-d * 2, 0, 1);
        }
    return GravaPng(pasta + "/barra2.png", barra) && GravaPng(pasta + "/sobre_barra.png", moldura);
}

bool GravaPreto(const std::string& pasta) {
    // A plain opaque black 16 × 16 picture.
    return GravaPng(pasta + "/preto.png", Imagem(16, 16, Rgb(0, 0, 0)));
}

}  // namespace

// Draws the same frame as the sheet's cell, alone at the origin of a picture of one cell's size;
// the three functions below do the same for the other sheets.
Imagem QuadroRobo(int q) {
    Imagem i(160, 160);
    DesenhaRobo(i, 0, 0, q);
    return i;
}
Imagem QuadroVirus(int q) {
    Imagem i(80, 80);
    DesenhaVirus(i, 0, q);
    return i;
}
Imagem QuadroGordura(int q) {
    Imagem i(70, 60);
    DesenhaGordura(i, 0, q);
    return i;
}
Imagem QuadroCoracao(int q) {
    Imagem i(100, 100);
    DesenhaCoracao(i, 0, 0, q);
    return i;
}

void TarefasSprites(const std::string& pasta, const Adiciona& add) {
    add("nano.png", [pasta] { return GravaRobo(pasta); });
    add("particles", [pasta] { return GravaParticulas(pasta); });
    add("core.png", [pasta] { return GravaCoracao(pasta); });
    add("icons", [pasta] {
        // The && chain stops at the first failed icon, so the later icons are not written.
        return GravaSeta(pasta + "/seta_cima.png", true) && GravaSeta(pasta + "/seta_baixo.png", false) &&
               GravaEspaco(pasta + "/espaco2p.png", "ESPAÇO") &&
               GravaEspaco(pasta + "/espaco2e.png", "SPACE");
    });
    // The black picture is written only if the time bar succeeded.
    add("time bar", [pasta] { return GravaBarra(pasta) && GravaPreto(pasta); });
}

}  // namespace ag
