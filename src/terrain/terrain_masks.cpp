// The noise masks that decide where a surface type may appear.
#include <bit>

#include "common/numeric.h"
#include "kiln_native.h"
#include "terrain/mask_state.h"

namespace {

constexpr float kLacunarity = 2.0f;
constexpr float kGain = 0.5f;

// Single-precision differences used as ramp widths: 1.3 - 1.2, 1.6 - 1.5,
// 0.51 - 0.506 and 0.501 - 0.499.
constexpr float kPlainsWidthLarge = std::bit_cast<float>(0x3DCCCCC0u);
constexpr float kRidgeWidth = std::bit_cast<float>(0x3DCCCCD0u);
constexpr float kLandWidth = std::bit_cast<float>(0x3B831280u);
constexpr float kBeachWidth = std::bit_cast<float>(0x3B031200u);

constexpr float kLandStart = 0.506f;
constexpr float kBeachStart = 0.499f;

// 0 below height 0.506, 1 from 0.51.
float land_factor(float h) { return kiln::clamp01((h - kLandStart) / kLandWidth); }

float forest_mask(float x, float z, float h, float frequency, float threshold) {
    const terrain::MaskState& s = terrain::mask_state;
    const float n = ridge_32(6, x + s.forest_x, z + s.forest_z, frequency, 1.0f, kLacunarity, kGain);
    return kiln::clamp01((n - threshold) / kRidgeWidth) * land_factor(h);
}

float temperate_forest_mask(float x, float z, float h) { return forest_mask(x, z, h, 0.002f, 1.4f); }

float stones(float x, float z, float amplitude) {
    const terrain::MaskState& s = terrain::mask_state;
    return kiln::clamp01(billow_32(4, x + s.stones_x, z + s.stones_z, 0.04f, amplitude, kLacunarity, kGain));
}

}  // namespace

float get_plains(float x, float z) {
    const terrain::MaskState& s = terrain::mask_state;
    // Larger worlds get a lower threshold and so more plains.
    float threshold = 0.0f;
    float width = kRidgeWidth;
    if (s.world_size >= 6000.0f) {
        threshold = 1.2f;
        width = kPlainsWidthLarge;
    } else if (s.world_size >= 5500.0f) {
        threshold = 1.25f;
    } else if (s.world_size >= 5000.0f) {
        threshold = 1.3f;
    } else if (s.world_size >= 4500.0f) {
        threshold = 1.35f;
    } else {
        return 0.0f;
    }
    const float n = ridge_32(6, x + s.plains_x, z + s.plains_z, 0.001f, 1.0f, kLacunarity, kGain);
    return kiln::clamp01((n - threshold) / width);
}

float get_plains(float x, float z, float height) { return get_plains(x, z) * land_factor(height); }

float get_aridgrass(float x, float z) {
    const terrain::MaskState& s = terrain::mask_state;
    return kiln::clamp01(turbulence_32(4, x + s.aridgrass_x, z + s.aridgrass_z, 0.01f, 1.5f, kLacunarity, kGain));
}

float get_dirtstones(float x, float z) { return stones(x, z, 0.25f); }

float get_sandstones(float x, float z) { return stones(x, z, 0.45f); }

float get_sandstones(float x, float z, float height) {
    return get_sandstones(x, z) * kiln::clamp01((height - kBeachStart) / kBeachWidth);
}

float get_aridforest(float x, float z, float height) { return forest_mask(x, z, height, 0.006f, 1.5f); }

float get_tempforest(float x, float z, float height) { return temperate_forest_mask(x, z, height); }

float get_tundraforest(float x, float z, float height) { return temperate_forest_mask(x, z, height); }

float get_arcticforest(float x, float z, float height) { return temperate_forest_mask(x, z, height); }
