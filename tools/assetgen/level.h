// Asset generator -- the level: one blood vessel across the 20480 x 2048 map.
//
// The vessel is described column by column as free (lumen) intervals built from smooth curves:
// an envelope (upper and lower wall) minus islands of tissue where the vessel splits into two
// channels. Everything drawn and every collision pixel derives from those intervals, so what the
// player sees and what kills always agree.
#ifndef ASSETGEN_LEVEL_H
#define ASSETGEN_LEVEL_H

#include <string>
#include <vector>

namespace ag {

constexpr int kMapaLargura = 20480;
constexpr int kMapaAltura = 2048;
constexpr int kSegmento = 2048;
constexpr int kSegmentos = 10;
// The deadly edge lies this many pixels inside the visible wall edge.
constexpr float kMargemColisao = 4.0f;

struct Intervalo {
    float y0, y1;
};

// Free intervals of the vessel at map column position x (any real x), top to bottom.
std::vector<Intervalo> LumenEm(float x);

// Builds the distance fields of the whole map (must run once before the segment writers).
void PreparaNivel();
// Writes Mapa_NN.png and Colision_Mapa_NN.png of segment s (0-based) into pasta.
bool GravaSegmento(const std::string& pasta, int s);
// Writes the free band of every 16th map column (from the collision pictures' pixels).
bool GravaCaminho(const std::string& arquivo);
// Prints the narrowest passage and the tightest particle (with detalhes, every particle's free
// space above and below); false when a particle starts inside a wall or the start is cramped.
bool VerificaNivel(bool detalhes);
// Releases the distance fields.
void LiberaNivel();

}  // namespace ag

#endif
