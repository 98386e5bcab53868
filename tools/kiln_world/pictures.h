// Each world map as a picture a person can read at a glance.
#pragma once

#include <cstdint>
#include <vector>

#include "world.h"

struct Image {
    int width, height;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// Shaded relief: sea in blues by depth, land by elevation, the water line dark.
Image height_picture(const World& w);
// The four climate zones in their own colours, blended by weight.
Image biome_picture(const World& w);
// Ocean, lake, beach, field, forest and cliff cells, with the mainland outlined.
Image topology_picture(const World& w);
// The dominant ground-cover channel of each texel.
Image splat_picture(const World& w);
