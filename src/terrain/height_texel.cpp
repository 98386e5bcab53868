// The per-texel steps of the height map, in their order.
#include "terrain/height_texel.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"

namespace terrain {
namespace {

using kiln::clamp01;
using kiln::smoothstep;

constexpr float kSeaFloor = 0.45f;
constexpr float kWaterLine = 0.5f;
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

// The divisor is formed as (length + start) - start, as the map is defined.
float ramp(float H, float start, float length) { return clamp01((H - start) / ((length + start) - start)); }

struct ClimateBands {
    float lo, hi, mid;
};

ClimateBands climate_bands(float q) {
    const float p = q - kClimateShift;
    const float hi = clamp01(((p - kHighBand) + kBandRamp) / kBandRamp);
    const float lo = clamp01((kLowBand - p) / kBandRamp);
    return {lo, hi, (1.0f - hi) - lo};
}

// One hills group: the positive parts of its low, high and middle layers
// weighted by the climate bands, faded in by the ramp M.
float hills(const HeightParams& p, const int (&layers)[3], const ClimateBands& bands, float M, float wx,
            float wz) {
    if (!(M > 0.0f)) return 0.0f;
    const float weights[3] = {bands.lo, bands.hi, bands.mid};
    float h = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (!(weights[k] > 0.0f)) continue;
        const float r = layer_value(p.layer[layers[k]], wx, wz);
        if (r > 0.0f) h = h + r * weights[k];
    }
    if (h > 0.0f) {
        const float s = smoothstep(M);
        h = (h * s) + ((1.0f - s) * 0.0f);
    }
    return h;
}

float mountains(const HeightParams& p, float M, float wx, float wz) {
    if (!(M > 0.0f)) return 0.0f;
    const float r = layer_value(p.layer[kMountainLayer], wx, wz);
    if (!(r > 0.0f)) return 0.0f;
    const float s = smoothstep(M);
    return (s * r) + ((1.0f - s) * 0.0f);
}

constexpr int kHills1Layers[3] = {3, 5, 7};
constexpr int kHills2Layers[3] = {4, 6, 8};

}  // namespace

float height_from_base(const HeightParams& p, float H, float t, float q, float wx, float wz) {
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

    const ClimateBands bands = climate_bands(q);
    const float M1 = ramp(H, kHills1Start, kHills1Length);
    const float M2 = ramp(H, kHills2Start, kHills2Length);
    const float M3 = ramp(H, kMountainStart, kMountainLength) * (1.0f - t);

    const float h1 = hills(p, kHills1Layers, bands, M1, wx, wz);
    const float h2 = hills(p, kHills2Layers, bands, M2, wx, wz);
    const float mnt = mountains(p, M3, wx, wz);

    const float hill_sum = h1 + h2;
    const float b = ((mnt - hill_sum) / kBlendWidth) + 0.5f;
    const float sigma = smoothstep(b);
    float total = ((mnt * sigma) + (hill_sum * (1.0f - sigma))) + (level + rise);

    // Water-line band: an S-curve that flattens heights near world height 0.
    if (p.low_t < total && total < p.high_t) {
        const float tau = (total - p.low_t) / (p.high_t - p.low_t);
        const float s = smoothstep(clamp01(tau));
        total = (s * p.high_t) + (p.low_t * (1.0f - s));
    }
    return total;
}

float height_at(const HeightParams& p, float u, float v) {
    const float cx = (u + u) - 1.0f;
    const float cz = (v + v) - 1.0f;
    const float wx = u * p.size_x;
    const float wz = v * p.size_z;

    const float e = gradient(p.band, cx, cz);
    const float g = gradient(p.climate, cx, cz);
    const float t = band_weight(e);
    const float q = clamp01((kClimateTarget - g) * t + g);

    // Coast: a noisy rounded square.
    const float D = std::max((cx * cx + cz * cz) * 0.75f, std::max(std::fabs(cx), std::fabs(cz)));
    const float F = layer_value(p.layer[kCoastLayer], wx, wz) + D;

    // W fades the relief out toward the coast limit, B sinks the sea floor, G
    // raises the inland.
    float W = 1.0f;
    float B = 0.0f;
    if (p.c1 != p.c0) {
        const float s = (F - p.c0) / (p.c1 - p.c0);
        if (s > 1.0f) {
            W = 0.0f;
            B = -1.0f;
        } else if (!(s < 0.0f)) {
            W = 1.0f - s;
            B = 0.0f - s;
        }
    }
    const float G = p.c2 == p.c3 ? 0.0f : clamp01((F - p.c2) / (p.c3 - p.c2));

    const float J = layer_value(p.layer[kReliefLayer], wx, wz);
    const float R = layer_value(p.layer[kRidgeLayer], wx, wz);
    const float H = ((G + B) + J * W) + R * W;
    return height_from_base(p, H, t, q, wx, wz);
}

}  // namespace terrain
