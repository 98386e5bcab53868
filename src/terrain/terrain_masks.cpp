// The noise masks that decide where a surface type may appear.
#include "terrain/terrain_masks.h"

#include <bit>

#include "common/numeric.h"
#include "kiln_native.h"
#include "terrain/mask_state.h"
#include "terrain/terrain.h"

namespace terrain {
namespace {

using namespace mask_shaping;

// 1.3 - 1.2 in single precision: the plains ramp of the largest worlds.
constexpr float kPlainsWidthLarge = std::bit_cast<float>(0x3DCCCCC0u);

// The inner braces fill the fractal sum's parameters, the outer ones add its placement in noise
// space.
NoiseField field(noise::Fractal shape, int octaves, float frequency, float amplitude, float offset_x,
                 float offset_z) {
    return {{shape, octaves, frequency, amplitude}, offset_x, offset_z};
}

}  // namespace

// Offsets are copied from mask_state at the call, so a field built before a reseed keeps the old
// ones.
NoiseField plains_field() {
    return field(noise::Fractal::Ridge, 6, 0.001f, 1.0f, mask_state.plains_x, mask_state.plains_z);
}
NoiseField aridgrass_field() {
    return field(noise::Fractal::Turbulence, 4, 0.01f, 1.5f, mask_state.aridgrass_x, mask_state.aridgrass_z);
}
NoiseField sandstones_field() {
    return field(noise::Fractal::Billow, 4, 0.04f, 0.45f, mask_state.stones_x, mask_state.stones_z);
}
// Same shape, frequency and offsets as the sandstones, so both read the same noise points; only
// the amplitude differs, 0.25 against 0.45.
NoiseField dirtstones_field() {
    return field(noise::Fractal::Billow, 4, 0.04f, 0.25f, mask_state.stones_x, mask_state.stones_z);
}
NoiseField aridforest_field() {
    return field(noise::Fractal::Ridge, 6, 0.006f, 1.0f, mask_state.forest_x, mask_state.forest_z);
}
// Shares the arid forest's offsets but has a third of its frequency, which spreads the ridges
// about three times as wide.
NoiseField forest_field() {
    return field(noise::Fractal::Ridge, 6, 0.002f, 1.0f, mask_state.forest_x, mask_state.forest_z);
}

// Callers of plains_from_sum must test this first, since its last branch accepts any width under
// 5000, including those that should have no plains.
bool has_plains() { return mask_state.world_size >= 4500.0f; }

float plains_from_sum(float n) {
    // Larger worlds get a lower threshold and so more plains.
    const float s = mask_state.world_size;
    // Widths are tested from the largest down, so the first match wins. A sum of 1.25 gives about
    // (1.25 - 1.2) / 0.1 = 0.5 in a world 6000 wide, but 0 in one 5500 wide, where the ramp only
    // starts at 1.25.
    if (s >= 6000.0f) return kiln::clamp01((n - 1.2f) / kPlainsWidthLarge);
    if (s >= 5500.0f) return kiln::clamp01((n - 1.25f) / kRidgeWidth);
    if (s >= 5000.0f) return kiln::clamp01((n - 1.3f) / kRidgeWidth);
    return kiln::clamp01((n - 1.35f) / kRidgeWidth);
}

float plains_from_sum(float n, float h) { return plains_from_sum(n) * land_factor(h); }

float plains_mask(float x, float z) {
    // Returning here also skips the noise evaluation. Before the first seeding the width is 0, so
    // the mask is 0 everywhere.
    if (!has_plains()) return 0.0f;
    return plains_from_sum(sample(plains_field(), x, z));
}

float plains_mask(float x, float z, float height) { return plains_mask(x, z) * land_factor(height); }

float aridgrass_mask(float x, float z) { return aridgrass_from_sum(sample(aridgrass_field(), x, z)); }

float dirtstones_mask(float x, float z) { return stones_from_sum(sample(dirtstones_field(), x, z)); }

float sandstones_mask(float x, float z) { return stones_from_sum(sample(sandstones_field(), x, z)); }

float sandstones_mask(float x, float z, float height) { return sandstones_mask(x, z) * beach_factor(height); }

// Height goes into the shaping function together with the sum, unlike the plains and sandstones,
// which multiply a finished mask by a height factor.
float aridforest_mask(float x, float z, float height) {
    return aridforest_from_sum(sample(aridforest_field(), x, z), height);
}

float forest_mask(float x, float z, float height) { return forest_from_sum(sample(forest_field(), x, z), height); }

}  // namespace terrain

float get_plains(float x, float z) { return terrain::plains_mask(x, z); }
float get_plains(float x, float z, float height) { return terrain::plains_mask(x, z, height); }
float get_aridgrass(float x, float z) { return terrain::aridgrass_mask(x, z); }
float get_dirtstones(float x, float z) { return terrain::dirtstones_mask(x, z); }
float get_sandstones(float x, float z) { return terrain::sandstones_mask(x, z); }
float get_sandstones(float x, float z, float height) { return terrain::sandstones_mask(x, z, height); }
float get_aridforest(float x, float z, float height) { return terrain::aridforest_mask(x, z, height); }
// This and the next two return identical values for equal arguments, so a change to forest_field
// alters all three.
float get_tempforest(float x, float z, float height) { return terrain::forest_mask(x, z, height); }
float get_tundraforest(float x, float z, float height) { return terrain::forest_mask(x, z, height); }
float get_arcticforest(float x, float z, float height) { return terrain::forest_mask(x, z, height); }

