/*
 * Measures terrain steepness from the world height map and applies it as a slope byte in the splat
 * map and as the cliff bit of a topology mask. The two are linked: steepness_retest reads the
 * splat plane that slope_pass writes, so an earlier splat pass influences the mask.
 */
#include "transfer/slope_rules.h"

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "common/slope.h"
#include "terrain/terrain.h"

namespace transfer {
namespace {

// Slope pass: no byte up to kSlopeStart degrees, full weight kSlopeSpan above.
constexpr float kSlopeStart = 30.0f;
constexpr float kSlopeSpan = 20.0f;
// Steepness re-test thresholds, in degrees and splat weight.
constexpr float kCliffSlope = 40.0f;
constexpr float kCliffSplat = 0.4f;
constexpr float kFlatSlope = 20.0f;
constexpr float kFlatSplat = 0.2f;

bool slope_exempt(int32_t mask) { return (mask & TOPOLOGY_SLOPE_EXEMPT) != 0; }

}  // namespace

float slope_at(const TerrainSurface& terrain, float u, float v) {
    return kiln::slope_degrees(terrain::normal_at(terrain.height, terrain.heightRes, terrain.size, u, v));
}

void slope_pass(uint8_t* splatTexel, size_t planeStride, const FootprintTexel& t, const TerrainSurface& terrain,
                const int32_t* topology, int32_t topologyRes) {
    if (slope_exempt(topology[kiln::nearest_element(t.u, t.v, topologyRes)])) return;
    const float s = slope_at(terrain, t.u, t.v);
    // Written so that a NaN slope returns as well; the plane then keeps its earlier byte.
    if (!(s > kSlopeStart)) return;
    const float q = (s - kSlopeStart) / kSlopeSpan;
    splatTexel[kSlopePlane * planeStride] = q > 1.0f ? 255 : kiln::weight_to_byte(q);
}

int32_t steepness_retest(int32_t mask, const FootprintTexel& t, const TerrainSurface& terrain, const uint8_t* splat,
                         int32_t splatRes) {
    if (slope_exempt(mask)) return mask;
    const float s = slope_at(terrain, t.u, t.v);
    const size_t plane = static_cast<size_t>(splatRes) * static_cast<size_t>(splatRes);
    const float p = kiln::weight_from_byte(splat[kSlopePlane * plane + kiln::nearest_element(t.u, t.v, splatRes)]);
    // A byte stored by slope_pass exceeds 0.4 from about 38 degrees, since 0.4 * 20 + 30 = 38.
    if (s > kCliffSlope || p > kCliffSplat) return mask | TOPOLOGY_CLIFF;
    if (s < kFlatSlope && p < kFlatSplat) return mask & ~TOPOLOGY_CLIFF;
    // Between the two pairs of thresholds the bit keeps its state, for example at 30 degrees with
    // p 0.1.
    return mask;
}

}  // namespace transfer
