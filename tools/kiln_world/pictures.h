// Each world map as a picture a person can read at a glance; the colours and
// their names are in legends.h.
#pragma once

#include <cstdint>
#include <vector>

#include "world.h"

struct Image {
    int width, height;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row z = 0 (the south edge) first
};

// Shaded relief: sea in blues by depth, land by elevation, the coastline dark.
Image height_picture(const World& w);
// The four climate zones blended by weight on land; sea and coastline as in
// the relief.
Image biome_picture(const World& w);
// Ocean, lake, beach, field, forest and cliff cells, with the mainland outlined.
Image topology_picture(const World& w);
// The dominant ground-cover plane of each land texel; sea and coastline as in
// the relief.
Image splat_picture(const World& w);
