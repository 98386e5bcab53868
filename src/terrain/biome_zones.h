// Which two adjacent climate zones a climate value falls between, and their
// weights.
#pragma once

#include <bit>
#include <cstdint>

#include "common/map_values.h"
#include "terrain/biome_planes.h"

namespace terrain {

// Planes `first` and first + 1 receive `weight_first` and `weight_second`.
struct ZoneWeights {
    int first;
    uint8_t weight_first, weight_second;
};

namespace zone_detail {

// Upper ends of the arid-temperate and temperate-tundra fades, the centre of
// the tundra-arctic fade, and the (negative) fade width -0.10000002.
inline constexpr float kAridEnd = std::bit_cast<float>(0x3EE66667u);       // 0.45000002
inline constexpr float kTemperateEnd = std::bit_cast<float>(0x3F19999Au);  // 0.6
inline constexpr float kTundraEnd = 0.75f;
inline constexpr float kFadeWidth = std::bit_cast<float>(0xBDCCCCD0u);

}  // namespace zone_detail

// Inline and without branches: the biome map's row loop applies it per texel.
// Each zone's fade is f = (m - end) / width, running 1 to 0 across the fade
// with full weight to the lower zone at 1, and held at 1 beyond it. Values
// below 0 fall in the arid fade at f > 1, values above 1 in the tundra fade
// at f < 0, so a clamp of f covers them; NaN fails every comparison and fades
// both planes to 0, as it always did.
inline ZoneWeights biome_zone(float m) {
    using namespace zone_detail;
    const bool arid = m <= kAridEnd;
    const bool temperate = m <= kTemperateEnd;
    const float end = arid ? kAridEnd : temperate ? kTemperateEnd : kTundraEnd;
    const int first = arid ? kArid : temperate ? kTemperate : kTundra;
    const float r = (m - end) / kFadeWidth;
    const float f = r < 0.0f ? 0.0f : r > 1.0f ? 1.0f : r;
    return {first, kiln::weight_to_byte(f), kiln::weight_to_byte(1.0f - f)};
}

}  // namespace terrain
