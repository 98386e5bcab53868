// The terrain masks as their two halves: the noise field each one samples
// (placed by the offsets of seed_masks) and the shaping of its sum. A mask
// at one point is sample + shaping (the *_mask functions of terrain.h); the
// generators gather the points of a row, evaluate the fields in batches and
// apply the same shapings.
#pragma once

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

// Shapings of a field's sum n; h is a normalised height.
float plains_from_sum(float n);  // needs has_plains()
float plains_from_sum(float n, float h);
float aridgrass_from_sum(float n);
float stones_from_sum(float n);
float sandstones_from_sum(float n, float h);
float aridforest_from_sum(float n, float h);
float forest_from_sum(float n, float h);

}  // namespace terrain
