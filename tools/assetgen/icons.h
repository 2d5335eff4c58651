// Asset generator -- the game's desktop icons, made from the robot's first animation frame.
#ifndef ASSETGEN_ICONS_H
#define ASSETGEN_ICONS_H

#include <string>

namespace ag {

// Icon sizes, largest first: zentrivo_<n>.png is written for each.
constexpr int kTamanhosIcone[] = {256, 128, 64, 48, 32, 16};

// Writes zentrivo_<n>.png for every size into pasta, and Zentrivo.icns (the 256, 128, 64, 32
// and 16 pixel pictures as PNG entries) for the macOS bundle. False when a file cannot be
// written.
bool GravaIcones(const std::string& pasta);

}  // namespace ag

#endif
