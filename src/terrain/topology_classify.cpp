/*
 * Sorts one map cell into terrain bits by running its sampled height, slope and climate through
 * chains of thresholds. The cell's centre is first turned into normalised and map-centred
 * coordinates, from which the gradients, height and normal are read. Height then picks water,
 * beach or vegetation; only the vegetation range goes on to sample the plains mask and, failing
 * that, the forest mask of the dominant biome. The steepness rule runs last because its limit
 * depends on the bits gathered before it.
 */
#include "terrain/topology_classify.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/grid_sampling.h"
#include "common/numeric.h"
#include "common/slope.h"
#include "terrain/biome_planes.h"

namespace terrain {
namespace {

// Height above which the climate value rises by 4 per unit of height.

// Height thresholds of the water, shore, vegetation and height bands.
constexpr float kDeepWater = 0.475f;
constexpr float kVegetationLow = 0.502f;
constexpr float kUpland = 0.56f;
constexpr float kHighland = 0.6f;

// Edge distances of the offshore zone and of its outer ring.
constexpr float kOffshore = 0.8f;
constexpr float kOuterRing = 0.95f;

constexpr float kMaskThreshold = 0.5f;

// Warm temperate forest: (m - 0.35) / (0.6 - 0.35) below 0.55, the divisor
// being the single-precision difference 0.25000003.
constexpr float kWarmLow = 0.35f;
constexpr float kWarmSpan = std::bit_cast<float>(0x3E800001u);
constexpr float kWarmLimit = 0.55f;

constexpr float kBand1 = 0.3f;
constexpr float kBand2 = 0.6f;

// Cliff slopes in degrees, near water or shore and elsewhere.
constexpr float kShoreCliff = 35.0f;
constexpr float kInlandCliff = 40.0f;

// The plane with the largest byte at (u, v); equal bytes go to the higher plane.
int dominant_biome(const TopologyJob& job, float u, float v) {
    const size_t res = static_cast<size_t>(job.biomeRes);
    const size_t texel = kiln::nearest_element(u, v, job.biomeRes);
    auto weight = [&](int p) { return job.biome[static_cast<size_t>(p) * res * res + texel]; };
    int dominant = kArid;
    // The planes lie one after another, res * res bytes each. A texel whose bytes are all 0 ends
    // as kArctic, the last plane tried.
    for (int p = kTemperate; p <= kArctic; ++p) {
        if (weight(p) >= weight(dominant)) dominant = p;
    }
    return dominant;
}

float forest_mask(int plane, float x, float z, float h) {
    switch (plane) {
        case kArid: return get_aridforest(x, z, h);
        case kTemperate: return get_tempforest(x, z, h);
        case kTundra: return get_tundraforest(x, z, h);
        default: return get_arcticforest(x, z, h);
    }
}

}  // namespace

int32_t classify_topology_cell(const TopologyJob& job, int32_t col, int32_t row, int32_t value) {
    const float u = kiln::texel_centre(col, job.res);
    const float v = kiln::texel_centre(row, job.res);
    const float cx = 2.0f * u - 1.0f;
    const float cz = 2.0f * v - 1.0f;

    const float e = gradient(job.band, cx, cz);
    const float g = gradient(job.climate, cx, cz);

    const float h = get_height(job.height, job.heightRes, u, v);
    const float s = kiln::slope_degrees(get_normal(job.height, job.heightRes, job.size, u, v));

    const float t = band_weight(e);
    const float j = g + t * (kClimateTarget - g);
    const float m = kiln::clamp01(j + 4.0f * kiln::clamp01(h - kAltitudeStart));

    int32_t V = value;

    if (h < kDeepWater) {
        V |= TOPOLOGY_LAKE;
        // The squared term rounds the corners of the square distance: at cx = cz = 0.78 it gives
        // 0.91, offshore, where the larger coordinate alone would stay below 0.8.
        const float d = std::max(0.75f * (cx * cx + cz * cz), std::max(std::fabs(cx), std::fabs(cz)));
        if (d > kOffshore) V |= TOPOLOGY_OFFSHORE;
        if (d > kOuterRing) V |= TOPOLOGY_BIT25;
    } else if (h < kWaterLine) {
        V |= TOPOLOGY_LAKE;
    } else if (h < kVegetationLow) {
        V |= TOPOLOGY_BEACH;
    } else if (h < kHighland) {
        const float x = job.size.x * u;
        const float z = job.size.z * v;
        if (get_plains(x, z, h) > kMaskThreshold) {
            V |= TOPOLOGY_FIELD | TOPOLOGY_BIT25;
        } else {
            const int plane = dominant_biome(job, u, v);
            if (forest_mask(plane, x, z, h) > kMaskThreshold) {
                V |= TOPOLOGY_FOREST;
                // With these constants the test passes for m below about 0.4875, including values
                // under 0.35, where the quotient is negative.
                if (plane == kTemperate && (m - kWarmLow) / kWarmSpan < kWarmLimit) V |= TOPOLOGY_BIT25;
            } else {
                V |= TOPOLOGY_FIELD;
            }
        }
    }

    // Independent of the chain above: a cell at 0.58 gets UPLAND beside its field or forest bit,
    // while from 0.6 up no vegetation bit is added.
    if (h >= kHighland) {
        V |= TOPOLOGY_HIGHLAND;
    } else if (h >= kUpland) {
        V |= TOPOLOGY_UPLAND;
    }

    if (e < kBand1) {
        V |= TOPOLOGY_BAND0;
    } else if (e < kBand2) {
        V |= TOPOLOGY_BAND1;
    } else {
        V |= TOPOLOGY_BAND2;
    }

    // V still holds the caller's bits, so an incoming shore or water bit also lowers the limit: a
    // slope of 37 is then a cliff, otherwise not.
    const float cliff = (V & TOPOLOGY_SHORE_OR_WATER) != 0 ? kShoreCliff : kInlandCliff;
    if (s > cliff) V |= TOPOLOGY_CLIFF;
    return V;
}

}  // namespace terrain
