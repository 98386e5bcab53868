// The two map-wide gradients that shape the height, biome and topology maps.
#pragma once

#include <bit>
#include <cmath>

#include "common/numeric.h"
#include "terrain/height_levels.h"

namespace terrain {

// The band gradient's ramp: t is 1 where e <= 0.25 and 0 from 0.35; the width
// is the single-precision 0.25 - 0.35.
inline constexpr float kBandStart = 0.35f;
inline constexpr float kBandWidth = std::bit_cast<float>(0xBDCCCCCCu);

struct Direction {
    float cos, sin;
};

// Uses the platform's single-precision sincosf, as the maps are defined with.
inline Direction direction_from_degrees(float degrees) {
    Direction d;
    ::sincosf(degrees * 3.1415927f / 180.0f, &d.sin, &d.cos);
    return d;
}

// 0..1 across the map along direction d, from the centred position cx, cz.
inline float gradient(Direction d, float cx, float cz) { return ((d.cos * cz + d.sin * cx) + 1.0f) * 0.5f; }

inline float band_weight(float e) { return kiln::clamp01((e - kBandStart) / kBandWidth); }

// The directions of the band gradient (bandAngle) and the climate gradient
// (climateAngle) of a world, taken once per call.
struct Gradients {
    Direction band, climate;
};

inline Gradients gradients_from_degrees(float band_angle, float climate_angle) {
    return {direction_from_degrees(band_angle), direction_from_degrees(climate_angle)};
}

}  // namespace terrain
