// Asset generator -- the jobs besides the level: sprites, full-screen pictures, sounds.
#ifndef ASSETGEN_ASSETS_H
#define ASSETGEN_ASSETS_H

#include "canvas.h"

#include <functional>
#include <string>

namespace ag {

using Adiciona = std::function<void(const char* nome, std::function<bool()> faz)>;

// Single frames of the sprites, for the full-screen pictures.
Imagem QuadroRobo(int q);     // 160 x 160, q in 0..5
Imagem QuadroVirus(int q);    // 80 x 80, q in 0..3
Imagem QuadroGordura(int q);  // 70 x 60, q in 0..3
Imagem QuadroCoracao(int q);  // 100 x 100, q in 0..8

// Sprite sheets (robot, particles, heart, icons, time bar, black picture).
void TarefasSprites(const std::string& pasta, const Adiciona& add);
// Backgrounds and the full-screen pictures of both languages.
void TarefasTelas(const std::string& pasta, const Adiciona& add);
// Heartbeat, death sound and music.
void TarefasSons(const std::string& pasta, const Adiciona& add);

inline void AcrescentaTarefas(const std::string& pasta, const Adiciona& add) {
    TarefasSons(pasta, add);
    TarefasTelas(pasta, add);
    TarefasSprites(pasta, add);
}

}  // namespace ag

#endif
