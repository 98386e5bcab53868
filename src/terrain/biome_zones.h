// Which two adjacent climate zones a climate value falls between, and their
// weights.
#pragma once

#include <cstdint>

namespace terrain {

// Biome planes in order.
enum BiomePlane : int { kArid = 0, kTemperate = 1, kTundra = 2, kArctic = 3 };

// Planes `first` and first + 1 receive `weight_first` and `weight_second`.
struct ZoneWeights {
    int first;
    uint8_t weight_first, weight_second;
};

ZoneWeights biome_zone(float m);

}  // namespace terrain
