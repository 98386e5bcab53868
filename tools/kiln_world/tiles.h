// The viewer's map tiles: square pictures of part of one layer, in a pyramid
// whose zoom 0 shows the whole world in one tile and whose every further
// level halves a tile's side.
#pragma once

#include <cstdint>
#include <vector>

#include "texel_colours.h"
#include "world.h"

inline constexpr int kTilePixels = 256;  // along each side of a tile

// The deepest zoom of a map with `res` texels a side: the first at which a
// texel covers at least 8 pixels across.
int deepest_zoom(int res);

// True when tile (x, y) exists at `zoom` for a map with `res` texels a side.
bool tile_exists(int res, int zoom, int x, int y);

// RGB of tile (x, y) at `zoom`, rows top to bottom. Tile x runs with the
// columns, tile y against the rows: row 0 is at the bottom of the tile
// pyramid, so the map reads with +z up. Each pixel shows the texel under its
// centre, so a tile reads only the texels it shows (and their neighbours for
// shading and outlines), whatever the zoom.
std::vector<uint8_t> tile_rgb(const World& w, Layer layer, int zoom, int x, int y);
