// What the other subsystems call of the terrain: the mask seeding, the masks
// at one point and the height and normal lookups. The exported terrain
// utilities (init_terrain_utils, get_*) are shims over these.
#pragma once

#include "kiln_native.h"
#include "terrain/height_lookup.h"  // height_at, texel_normal, normal_at: inline for the per-texel loops

namespace terrain {

// Stores size.x and the eight mask field offsets drawn from `seed`; the masks
// read what was stored last (init_terrain_utils).
void seed_masks(Vector3 size, unsigned int seed);

// The masks at world position (x, z), 0..1 (get_plains etc.); height is a
// normalised height. The temperate, tundra and arctic forests share
// forest_mask.
float plains_mask(float x, float z);
float plains_mask(float x, float z, float height);
float aridgrass_mask(float x, float z);
float dirtstones_mask(float x, float z);
float sandstones_mask(float x, float z);
float sandstones_mask(float x, float z, float height);
float aridforest_mask(float x, float z, float height);
float forest_mask(float x, float z, float height);

}  // namespace terrain
