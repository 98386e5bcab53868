// The per-texel steps of the height map, in their order, split where the
// noise layers come in: the coast, relief and ridge layers are needed at every
// texel, the hills and mountain layers only on land and only where their
// weights are positive.
//
// Everything is inline and branch-free, so that the generator's row loops
// inline them and vectorise across texels: every alternative is computed and
// kiln::pick() takes one. Each alternative is formed by the operations of its
// branch in their order, so a lane computes exactly what the branch did.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/numeric.h"
#include "terrain/height_levels.h"
#include "terrain/height_params.h"

namespace terrain {

// A texel's layer values (sum + bias), indexed by layer; a layer that the
// texel does not use is never read, or only into a result that is dropped.
using LayerValues = float[kHeightLayerCount];

namespace height_constants {

inline constexpr float kSeaFloor = 0.45f;
inline constexpr float kShoreHeight = 0.05f;
inline constexpr float kShoreRise = 0.002f;
// Climate bands of the hills: lo below p = 0.3, hi from 0.5, each 0.1 wide.
inline constexpr float kClimateShift = 0.05f;
inline constexpr float kHighBand = 0.6f;
inline constexpr float kLowBand = 0.3f;
inline constexpr float kBandRamp = 0.1f;
// Ramp starts and lengths of hills 1, hills 2 and the mountains.
inline constexpr float kHills1Start = 0.05f, kHills1Length = 0.25f;
inline constexpr float kHills2Start = 0.5f, kHills2Length = 0.75f;
inline constexpr float kMountainStart = 0.0f, kMountainLength = 2.75f;
// Width of the mountains-over-hills blend.
inline constexpr float kBlendWidth = 0.1f;

}  // namespace height_constants

// The definition's blend (v * sm) + ((1 - sm) * 0) from 0 up to v, term for
// term. For sm in 0..1 the zero term is +0 and changes nothing but a -0
// product into +0; it stays, named, so that the text is the definition's.
inline float faded_in(float v, float sm) { return (v * sm) + ((1.0f - sm) * 0.0f); }

// 0 - s as the definition writes it: unlike -s, +0 where s is 0.
inline float zero_minus(float s) { return 0.0f - s; }

// The divisor is formed as (length + start) - start, as the map is defined.
inline float ramp(float H, float start, float length) {
    return kiln::clamp01((H - start) / ((length + start) - start));
}

// The rounded square the coast follows, at centred position cx, cz.
inline float coast_distance(float cx, float cz) {
    return std::max((cx * cx + cz * cz) * 0.75f, std::max(std::fabs(cx), std::fabs(cz)));
}

// The base height H from the coast distance D and the coast, relief and ridge
// layer values.
inline float base_height(const HeightParams& p, float D, float coast, float relief, float ridge) {
    const float F = coast + D;

    // W fades the relief out toward the coast limit, B sinks the sea floor, G
    // raises the inland.
    // Without a sink range W = 1 and B = 0; without a rise range G = 0.
    const bool sinks = p.sink_end != p.sink_start;
    const float s = (F - p.sink_start) / (p.sink_end - p.sink_start);
    const float fade = 1.0f - s;
    const float sink = zero_minus(s);
    const float W_in = kiln::pick(s < 0.0f, 1.0f, fade);
    const float B_in = kiln::pick(s < 0.0f, 0.0f, sink);
    const float W_s = kiln::pick(s > 1.0f, 0.0f, W_in);
    const float B_s = kiln::pick(s > 1.0f, -1.0f, B_in);
    const float W = kiln::pick(sinks, W_s, 1.0f);
    const float B = kiln::pick(sinks, B_s, 0.0f);
    const float rise = kiln::clamp01((F - p.rise_start) / (p.rise_end - p.rise_start));
    const float G = kiln::pick(p.rise_start == p.rise_end, 0.0f, rise);
    const float GB = G + B;
    const float relief_W = relief * W;
    const float ridge_W = ridge * W;
    return (GB + relief_W) + ridge_W;
}

// Whether H is land above the shore, where the hills and mountains apply.
inline bool is_land(float H) { return !(H < 0.0f) & !(H < height_constants::kShoreHeight); }

// The climate bands and the ramps of the hills and mountains of a land texel
// with base height H, band weight t and climate value q.
struct LandShape {
    float lo, hi, mid;        // weights of the low, high and middle climate bands
    float hills1_ramp;        // M1
    float hills2_ramp;        // M2
    float mountain_ramp;      // M3
};

inline LandShape land_shape(float H, float t, float q) {
    using namespace height_constants;
    const float p = q - kClimateShift;
    LandShape s;
    s.hi = kiln::clamp01(((p - kHighBand) + kBandRamp) / kBandRamp);
    s.lo = kiln::clamp01((kLowBand - p) / kBandRamp);
    s.mid = (1.0f - s.hi) - s.lo;
    s.hills1_ramp = ramp(H, kHills1Start, kHills1Length);
    s.hills2_ramp = ramp(H, kHills2Start, kHills2Length);
    s.mountain_ramp = ramp(H, kMountainStart, kMountainLength) * (1.0f - t);
    return s;
}

// A hills layer is evaluated where its group's ramp and its band weight are
// both positive; the mountain layer where its ramp is.
inline bool hills_layer_used(float M, float weight) { return (M > 0.0f) & (weight > 0.0f); }
inline bool mountain_layer_used(float M) { return M > 0.0f; }

// Bit L set where a texel with base height H and land shape s evaluates
// hills or mountain layer L: only on land.
inline uint32_t layers_used(float H, const LandShape& s) {
    uint32_t used = static_cast<uint32_t>(mountain_layer_used(s.mountain_ramp)) << kMountainLayer;
    const float weights[3] = {s.lo, s.hi, s.mid};
    for (int k = 0; k < 3; ++k) {
        used |= static_cast<uint32_t>(hills_layer_used(s.hills1_ramp, weights[k])) << kHillsLayers[0][k];
        used |= static_cast<uint32_t>(hills_layer_used(s.hills2_ramp, weights[k])) << kHillsLayers[1][k];
    }
    return used & (0u - static_cast<uint32_t>(is_land(H)));
}

// One hills group: the positive parts of its low, high and middle layers
// weighted by the climate bands, faded in by the ramp M. Without a positive
// ramp no layer is used and the sum stays +0.
inline float hills(float M, float lo, float hi, float mid, float v_lo, float v_hi, float v_mid) {
    float h = 0.0f;
    const float sum_lo = h + v_lo * lo;
    h = kiln::pick(hills_layer_used(M, lo) & (v_lo > 0.0f), sum_lo, h);
    const float sum_hi = h + v_hi * hi;
    h = kiln::pick(hills_layer_used(M, hi) & (v_hi > 0.0f), sum_hi, h);
    const float sum_mid = h + v_mid * mid;
    h = kiln::pick(hills_layer_used(M, mid) & (v_mid > 0.0f), sum_mid, h);
    const float faded = faded_in(h, kiln::smoothstep(M));
    return kiln::pick(h > 0.0f, faded, h);
}

inline float mountains(float M, float v) {
    const float faded = faded_in(v, kiln::smoothstep(M));
    return kiln::pick(mountain_layer_used(M) & (v > 0.0f), faded, 0.0f);
}

// Everything after the base height, with the land shape s already taken:
// sea, shore, or land with its hills, mountains and water-line band. r holds
// the layers the texel uses; s and r only matter on land.
inline float height_from_shape(const HeightParams& p, float H, const LandShape& s, const LayerValues& r) {
    using namespace height_constants;
    // Sea: deepening from the water line to the sea floor.
    const float m = -H;
    const float sea_sigma = kiln::smoothstep(m);
    const float sea_slope = (kSeaFloor * sea_sigma) + ((1.0f - sea_sigma) * kWaterLine);
    const float sea = kiln::pick(m > 1.0f, kSeaFloor, sea_slope);

    // Shore: a small rise above the water line.
    const float level = kWaterLine;
    const float K = kiln::clamp01(H / kShoreHeight);
    const float rise = (kShoreRise * K) * K;
    const float shore = level + rise;

    const int(&g1)[3] = kHillsLayers[0];
    const int(&g2)[3] = kHillsLayers[1];
    const float h1 = hills(s.hills1_ramp, s.lo, s.hi, s.mid, r[g1[0]], r[g1[1]], r[g1[2]]);
    const float h2 = hills(s.hills2_ramp, s.lo, s.hi, s.mid, r[g2[0]], r[g2[1]], r[g2[2]]);
    const float mnt = mountains(s.mountain_ramp, r[kMountainLayer]);

    const float hill_sum = h1 + h2;
    const float b = ((mnt - hill_sum) / kBlendWidth) + 0.5f;
    const float sigma = kiln::smoothstep(b);
    const float total = ((mnt * sigma) + (hill_sum * (1.0f - sigma))) + (level + rise);

    // Water-line band: an S-curve that flattens heights near world height 0.
    const float tau = (total - p.low_t) / (p.high_t - p.low_t);
    const float sm = kiln::smoothstep(kiln::clamp01(tau));
    const float banded = (sm * p.high_t) + (p.low_t * (1.0f - sm));
    const float land = kiln::pick((p.low_t < total) & (total < p.high_t), banded, total);

    const float above_sea = kiln::pick(H < kShoreHeight, shore, land);
    return kiln::pick(H < 0.0f, sea, above_sea);
}

// height_from_shape with the shape of base height H, band weight t and
// climate value q.
inline float height_from_base(const HeightParams& p, float H, float t, float q, const LayerValues& r) {
    return height_from_shape(p, H, land_shape(H, t, q), r);
}

}  // namespace terrain
