// The terrain masks as their two halves: the noise field each one samples
// (placed by the offsets of seed_masks) and the shaping of its sum. A mask
// at one point is sample + shaping (the *_mask functions of terrain.h); the
// generators gather the points of a row, evaluate the fields in batches and
// apply the same shapings.
#pragma once

#include <bit>

#include "common/numeric.h"
#include "terrain/noise_field.h"

namespace terrain {

// Fields, read from the state seed_masks stored last.
NoiseField plains_field();
NoiseField aridgrass_field();
NoiseField sandstones_field();
NoiseField dirtstones_field();
NoiseField aridforest_field();
// The temperate, tundra and arctic forests share one field and shaping.
NoiseField forest_field();

// Whether the stored world is large enough for plains at all; below 4500 the
// plains mask is 0 and its field is never evaluated.
bool has_plains();

// Shapings of a field's sum n; h is a normalised height. Those that the
// row loops apply per texel are here, to inline into them.
float plains_from_sum(float n);  // needs has_plains()
float plains_from_sum(float n, float h);

namespace mask_shaping {

// Single-precision differences used as ramp widths: 1.6 - 1.5, 0.51 - 0.506
// and 0.501 - 0.499.
inline constexpr float kRidgeWidth = std::bit_cast<float>(0x3DCCCCD0u);
inline constexpr float kLandWidth = std::bit_cast<float>(0x3B831280u);
inline constexpr float kBeachWidth = std::bit_cast<float>(0x3B031200u);

inline constexpr float kLandStart = 0.506f;
inline constexpr float kBeachStart = 0.499f;

inline constexpr float kAridForestThreshold = 1.5f;
inline constexpr float kForestThreshold = 1.4f;

// 0 below height 0.506, 1 from 0.51.
inline float land_factor(float h) { return kiln::clamp01((h - kLandStart) / kLandWidth); }

// 0 below height 0.499, 1 from 0.501: the beach just above the water line.
inline float beach_factor(float h) { return kiln::clamp01((h - kBeachStart) / kBeachWidth); }

inline float forest_shape(float n, float h, float threshold) {
    return kiln::clamp01((n - threshold) / kRidgeWidth) * land_factor(h);
}

}  // namespace mask_shaping

inline float aridgrass_from_sum(float n) { return kiln::clamp01(n); }
inline float stones_from_sum(float n) { return kiln::clamp01(n); }
inline float sandstones_from_sum(float n, float h) { return stones_from_sum(n) * mask_shaping::beach_factor(h); }
inline float aridforest_from_sum(float n, float h) {
    return mask_shaping::forest_shape(n, h, mask_shaping::kAridForestThreshold);
}
inline float forest_from_sum(float n, float h) {
    return mask_shaping::forest_shape(n, h, mask_shaping::kForestThreshold);
}

}  // namespace terrain
