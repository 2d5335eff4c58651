// Asset generator -- the tile picture of the map examples' platform level.
#ifndef ASSETGEN_TILES_H
#define ASSETGEN_TILES_H

#include <string>

namespace ag {

// Writes the level's tileset, 8 x 4 tiles of 32 pixels, as a PNG: the scenery in the top two
// rows (index 0 grass, 1 earth, 2 brick, 3 crate, 4 slope rising to the right, 5 slope rising
// to the left, 6 grass over earth on a slope's foot, 7 cloud; 8 ... 15 plants and stones) and
// the marker tiles in the bottom two (index 16 + code, code 3 solid, 4 ... 9 floor slopes,
// 10 ... 15 ceiling slopes), so that Tiled shows the marker layer. False when it cannot be
// written.
bool GravaTilesPlataforma(const std::string& arquivo);

}  // namespace ag

#endif
