// Which two adjacent climate zones a climate value falls between, and their
// weights.
#pragma once

#include <cstdint>

#include "terrain/biome_planes.h"

namespace terrain {

// Planes `first` and first + 1 receive `weight_first` and `weight_second`.
struct ZoneWeights {
    int first;
    uint8_t weight_first, weight_second;
};

ZoneWeights biome_zone(float m);

}  // namespace terrain
