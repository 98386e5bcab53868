// The four planes of the biome map, in order.
#pragma once

namespace terrain {

enum BiomePlane : int { kArid = 0, kTemperate = 1, kTundra = 2, kArctic = 3 };

}  // namespace terrain
