// What generate_height computes once per call: the ten noise layers drawn
// from the seed and the constants every texel shares.
#pragma once

#include <cstdint>

#include "kiln_native.h"
#include "terrain/climate_gradients.h"
#include "terrain/noise_field.h"

namespace terrain {

// A layer's value is its field's sum plus its bias.
struct HeightLayer {
    NoiseField field;
    float bias;
};

inline constexpr int kHeightLayerCount = 10;

// Layer roles.
inline constexpr int kCoastLayer = 0;
inline constexpr int kReliefLayer = 1;
inline constexpr int kRidgeLayer = 2;
inline constexpr int kMountainLayer = 9;
// Hills: group 1 and group 2, each a low-, high- and middle-band layer.
inline constexpr int kHillsLayers[2][3] = {{3, 5, 7}, {4, 6, 8}};

struct HeightParams {
    HeightLayer layer[kHeightLayerCount];
    Gradients gradients;
    // Coast limits on F = coast layer + coast distance: from sink_start to
    // sink_end the relief fades out and the floor sinks to the sea; from
    // rise_start to rise_end the inland rises.
    float sink_start, sink_end;  // c0, c1
    float rise_start, rise_end;  // c2, c3
    float low_t, high_t;   // water-line band
    Vector3 size;
};

HeightParams make_height_params(uint32_t seed, Vector3 position, Vector3 size, float band_angle,
                                float climate_angle);

}  // namespace terrain
