// What generate_height computes once per call: the ten noise layers drawn
// from the seed and the constants every texel shares.
#pragma once

#include <cstdint>

#include "kiln_native.h"
#include "terrain/climate_gradients.h"

namespace terrain {

enum class FractalShape { Sharp, Jordan, Ridge, Billow, RidgeWarp };

struct HeightLayer {
    FractalShape shape;
    int octaves;
    float bias;
    float offset_x, offset_z;
    float frequency;
    float amplitude;
};

inline constexpr int kHeightLayerCount = 10;

// Layer roles.
inline constexpr int kCoastLayer = 0;
inline constexpr int kReliefLayer = 1;
inline constexpr int kRidgeLayer = 2;
inline constexpr int kMountainLayer = 9;

struct HeightParams {
    HeightLayer layer[kHeightLayerCount];
    Direction band, climate;
    float c0, c1, c2, c3;  // coast limits
    float low_t, high_t;   // water-line band
    float size_x, size_z;
};

HeightParams make_height_params(uint32_t seed, Vector3 position, Vector3 size, float band_angle,
                                float climate_angle);

// The layer's fractal sum at world position (wx, wz), plus its bias.
float layer_value(const HeightLayer& layer, float wx, float wz);

}  // namespace terrain
