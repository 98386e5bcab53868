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

// f runs 1 to 0 across a fade: full weight to the lower zone at 1.
inline ZoneWeights fade(int first, float f) {
    return {first, kiln::weight_to_byte(f), kiln::weight_to_byte(1.0f - f)};
}

}  // namespace zone_detail

// Inline: the biome map calls it once per texel.
inline ZoneWeights biome_zone(float m) {
    if (m < 0.0f) return {kArid, 255, 0};
    if (m > 1.0f) return {kTundra, 0, 255};
    if (m <= zone_detail::kAridEnd) {
        const float f = (m - zone_detail::kAridEnd) / zone_detail::kFadeWidth;
        return f > 1.0f ? ZoneWeights{kArid, 255, 0} : zone_detail::fade(kArid, f);
    }
    if (m <= zone_detail::kTemperateEnd) {
        const float f = (m - zone_detail::kTemperateEnd) / zone_detail::kFadeWidth;
        return f > 1.0f ? ZoneWeights{kTemperate, 255, 0} : zone_detail::fade(kTemperate, f);
    }
    const float f = (m - zone_detail::kTundraEnd) / zone_detail::kFadeWidth;
    if (f < 0.0f) return {kTundra, 0, 255};
    return f > 1.0f ? ZoneWeights{kTundra, 255, 0} : zone_detail::fade(kTundra, f);
}

}  // namespace terrain
