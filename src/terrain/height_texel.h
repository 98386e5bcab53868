// The per-texel steps of the height map, in their order, split where the
// noise layers come in: the coast, relief and ridge layers are needed at every
// texel, the hills and mountain layers only on land and only where their
// weights are positive.
#pragma once

#include "terrain/height_params.h"
#include "terrain/texel_frame.h"

namespace terrain {

// A texel's layer values (sum + bias), indexed by layer; a layer that the
// texel does not use is never read.
using LayerValues = float[kHeightLayerCount];

// The rounded square the coast follows.
float coast_distance(const TexelFrame& f);

// The base height H from the coast distance D and the coast, relief and ridge
// layer values.
float base_height(const HeightParams& p, float D, float coast, float relief, float ridge);

// Whether H is land above the shore, where the hills and mountains apply.
bool is_land(float H);

// The climate bands and the ramps of the hills and mountains of a land texel
// with base height H, band weight t and climate value q.
struct LandShape {
    float lo, hi, mid;        // weights of the low, high and middle climate bands
    float hills1_ramp;        // M1
    float hills2_ramp;        // M2
    float mountain_ramp;      // M3
};
LandShape land_shape(float H, float t, float q);

// Whether a land texel of this shape evaluates hills or mountain layer L.
bool uses_layer(const LandShape& s, int L);

// Everything after the base height: sea, shore, or land with its hills,
// mountains and water-line band. r holds the layers the texel uses.
float height_from_base(const HeightParams& p, float H, float t, float q, const LayerValues& r);

}  // namespace terrain
