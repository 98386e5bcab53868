// The per-texel steps of the height map, in their order.
#include "terrain/height_texel.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "terrain/height_levels.h"

namespace terrain {
namespace {

using kiln::clamp01;
using kiln::smoothstep;

constexpr float kSeaFloor = 0.45f;
constexpr float kShoreHeight = 0.05f;
constexpr float kShoreRise = 0.002f;
// Climate bands of the hills: lo below p = 0.3, hi from 0.5, each 0.1 wide.
constexpr float kClimateShift = 0.05f;
constexpr float kHighBand = 0.6f;
constexpr float kLowBand = 0.3f;
constexpr float kBandRamp = 0.1f;
// Ramp starts and lengths of hills 1, hills 2 and the mountains.
constexpr float kHills1Start = 0.05f, kHills1Length = 0.25f;
constexpr float kHills2Start = 0.5f, kHills2Length = 0.75f;
constexpr float kMountainStart = 0.0f, kMountainLength = 2.75f;
// Width of the mountains-over-hills blend.
constexpr float kBlendWidth = 0.1f;

// The definition's blend (v * sm) + ((1 - sm) * 0) from 0 up to v, term for
// term. For sm in 0..1 the zero term is +0 and changes nothing but a -0
// product into +0; it stays, named, so that the text is the definition's.
float faded_in(float v, float sm) { return (v * sm) + ((1.0f - sm) * 0.0f); }

// 0 - s as the definition writes it: unlike -s, +0 where s is 0.
float zero_minus(float s) { return 0.0f - s; }

// The divisor is formed as (length + start) - start, as the map is defined.
float ramp(float H, float start, float length) { return clamp01((H - start) / ((length + start) - start)); }

// A hills layer is evaluated where its group's ramp and its band weight are
// both positive.
bool hills_layer_used(float M, float weight) { return M > 0.0f && weight > 0.0f; }

// One hills group: the positive parts of its low, high and middle layers
// weighted by the climate bands, faded in by the ramp M.
float hills(const int (&layers)[3], const LandShape& s, float M, const LayerValues& r) {
    if (!(M > 0.0f)) return 0.0f;
    const float weights[3] = {s.lo, s.hi, s.mid};
    float h = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (!hills_layer_used(M, weights[k])) continue;
        const float v = r[layers[k]];
        if (v > 0.0f) h = h + v * weights[k];
    }
    if (h > 0.0f) {
        const float sm = smoothstep(M);
        h = faded_in(h, sm);
    }
    return h;
}

float mountains(float M, const LayerValues& r) {
    if (!(M > 0.0f)) return 0.0f;
    const float v = r[kMountainLayer];
    if (!(v > 0.0f)) return 0.0f;
    const float sm = smoothstep(M);
    return faded_in(v, sm);
}

}  // namespace

float coast_distance(const TexelFrame& f) {
    return std::max((f.cx * f.cx + f.cz * f.cz) * 0.75f, std::max(std::fabs(f.cx), std::fabs(f.cz)));
}

float base_height(const HeightParams& p, float D, float coast, float relief, float ridge) {
    const float F = coast + D;

    // W fades the relief out toward the coast limit, B sinks the sea floor, G
    // raises the inland.
    float W = 1.0f;
    float B = 0.0f;
    if (p.sink_end != p.sink_start) {
        const float s = (F - p.sink_start) / (p.sink_end - p.sink_start);
        if (s > 1.0f) {
            W = 0.0f;
            B = -1.0f;
        } else if (!(s < 0.0f)) {
            W = 1.0f - s;
            B = zero_minus(s);
        }
    }
    const float G = p.rise_start == p.rise_end ? 0.0f : clamp01((F - p.rise_start) / (p.rise_end - p.rise_start));
    return ((G + B) + relief * W) + ridge * W;
}

bool is_land(float H) { return !(H < 0.0f) && !(H < kShoreHeight); }

LandShape land_shape(float H, float t, float q) {
    const float p = q - kClimateShift;
    LandShape s;
    s.hi = clamp01(((p - kHighBand) + kBandRamp) / kBandRamp);
    s.lo = clamp01((kLowBand - p) / kBandRamp);
    s.mid = (1.0f - s.hi) - s.lo;
    s.hills1_ramp = ramp(H, kHills1Start, kHills1Length);
    s.hills2_ramp = ramp(H, kHills2Start, kHills2Length);
    s.mountain_ramp = ramp(H, kMountainStart, kMountainLength) * (1.0f - t);
    return s;
}

bool uses_layer(const LandShape& s, int L) {
    if (L == kMountainLayer) return s.mountain_ramp > 0.0f;
    const float weights[3] = {s.lo, s.hi, s.mid};
    for (int g = 0; g < 2; ++g) {
        for (int k = 0; k < 3; ++k) {
            if (kHillsLayers[g][k] == L) return hills_layer_used(g == 0 ? s.hills1_ramp : s.hills2_ramp, weights[k]);
        }
    }
    return true;  // the coast, relief and ridge layers: every texel
}

float height_from_base(const HeightParams& p, float H, float t, float q, const LayerValues& r) {
    // Sea: deepening from the water line to the sea floor.
    if (H < 0.0f) {
        const float m = -H;
        if (m > 1.0f) return kSeaFloor;
        const float sigma = smoothstep(m);
        return (kSeaFloor * sigma) + ((1.0f - sigma) * kWaterLine);
    }

    // Shore: a small rise above the water line.
    const float level = kWaterLine;
    const float K = clamp01(H / kShoreHeight);
    const float rise = (kShoreRise * K) * K;
    if (H < kShoreHeight) return level + rise;

    const LandShape s = land_shape(H, t, q);
    const float h1 = hills(kHillsLayers[0], s, s.hills1_ramp, r);
    const float h2 = hills(kHillsLayers[1], s, s.hills2_ramp, r);
    const float mnt = mountains(s.mountain_ramp, r);

    const float hill_sum = h1 + h2;
    const float b = ((mnt - hill_sum) / kBlendWidth) + 0.5f;
    const float sigma = smoothstep(b);
    float total = ((mnt * sigma) + (hill_sum * (1.0f - sigma))) + (level + rise);

    // Water-line band: an S-curve that flattens heights near world height 0.
    if (p.low_t < total && total < p.high_t) {
        const float tau = (total - p.low_t) / (p.high_t - p.low_t);
        const float sm = smoothstep(clamp01(tau));
        total = (sm * p.high_t) + (p.low_t * (1.0f - sm));
    }
    return total;
}

}  // namespace terrain
