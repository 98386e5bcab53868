// The normalised height of one texel of the height map.
#pragma once

#include "terrain/height_params.h"

namespace terrain {

// The value stored for the texel at normalised position (u, v).
float height_at(const HeightParams& p, float u, float v);

// Everything after the base height H: sea, shore, or land with its hills,
// mountains and water-line band. t is the band weight and q the climate value
// of the texel at world position (wx, wz).
float height_from_base(const HeightParams& p, float H, float t, float q, float wx, float wz);

}  // namespace terrain
