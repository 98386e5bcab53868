// Where a texel of a generated map lies, in the terms every generator uses:
// the normalised centre, the same centred on the map, the world position of
// the noise space, and the climate gradients there.
#pragma once

#include <cstdint>

#include "common/grid_sampling.h"
#include "kiln_native.h"
#include "terrain/climate_gradients.h"

namespace terrain {

struct TexelFrame {
    float u, v;    // normalised texel centre, 0..1
    float cx, cz;  // centred: -1 at the first texel's edge, 1 at the last's
    float wx, wz;  // world position in noise space: u * size.x, v * size.z
};

inline TexelFrame texel_frame(int32_t x, int32_t z, int32_t res, Vector3 size) {
    TexelFrame f;
    f.u = kiln::texel_centre(x, res);
    f.v = kiln::texel_centre(z, res);
    f.cx = (f.u + f.u) - 1.0f;
    f.cz = (f.v + f.v) - 1.0f;
    f.wx = f.u * size.x;
    f.wz = f.v * size.z;
    return f;
}

// The climate of a texel before any altitude term or clamping: the band
// gradient e, the climate gradient g, the band weight t (1 where e <= 0.25,
// 0 from 0.35) and the climate value j = g pulled toward the climate target
// by t.
struct ClimateFrame {
    float band_gradient;     // e
    float climate_gradient;  // g
    float band_weight;       // t
    float pulled_climate;    // j
};

inline ClimateFrame climate_frame(const Gradients& d, const TexelFrame& f) {
    const float e = gradient(d.band, f.cx, f.cz);
    const float g = gradient(d.climate, f.cx, f.cz);
    const float t = band_weight(e);
    const float j = (kClimateTarget - g) * t + g;
    return {e, g, t, j};
}

}  // namespace terrain
