// The zone table of the biome map.
#include "terrain/biome_zones.h"

#include <bit>

#include "common/map_values.h"

namespace terrain {
namespace {

// Upper ends of the arid-temperate and temperate-tundra fades, the centre of
// the tundra-arctic fade, and the (negative) fade width -0.10000002.
constexpr float kAridEnd = std::bit_cast<float>(0x3EE66667u);       // 0.45000002
constexpr float kTemperateEnd = std::bit_cast<float>(0x3F19999Au);  // 0.6
constexpr float kTundraEnd = 0.75f;
constexpr float kFadeWidth = std::bit_cast<float>(0xBDCCCCD0u);

// f runs 1 to 0 across a fade: full weight to the lower zone at 1.
ZoneWeights fade(int first, float f) {
    return {first, kiln::weight_to_byte(f), kiln::weight_to_byte(1.0f - f)};
}

}  // namespace

ZoneWeights biome_zone(float m) {
    if (m < 0.0f) return {kArid, 255, 0};
    if (m > 1.0f) return {kTundra, 0, 255};
    if (m <= kAridEnd) {
        const float f = (m - kAridEnd) / kFadeWidth;
        return f > 1.0f ? ZoneWeights{kArid, 255, 0} : fade(kArid, f);
    }
    if (m <= kTemperateEnd) {
        const float f = (m - kTemperateEnd) / kFadeWidth;
        return f > 1.0f ? ZoneWeights{kTemperate, 255, 0} : fade(kTemperate, f);
    }
    const float f = (m - kTundraEnd) / kFadeWidth;
    if (f < 0.0f) return {kTundra, 0, 255};
    return f > 1.0f ? ZoneWeights{kTundra, 255, 0} : fade(kTundra, f);
}

}  // namespace terrain
