// The four mountain transfers: the stamp's own rectangle (half-extent
// mapOffset) as footprint, merged with the fade weight of the stamp surface's
// height above the object's origin.
#include "common/map_values.h"
#include "common/numeric.h"
#include "kiln_native.h"
#include "transfer/stamp_layers.h"
#include "transfer/stamp_sampling.h"
#include "transfer/weights.h"

using transfer::BilinearSample;
using transfer::Placement;
using transfer::FootprintTexel;

namespace {

// Half the normalised height band over which the soft maximum blends the
// mountain surface with the terrain.
constexpr float kSoftMaxBand = 0.1f;

// The fade weight of the stamp surface at texel t, with that surface's world
// height.
struct SurfaceWeight {
    // Limited to 0..1; 0 tells the caller to leave the texel alone.
    float w;
    float Y;
};

// Samples the height stamp, lifts the result to a world height and turns that into the fade
// weight. With center.y 0, origin height 100, mapSize.y 400 and h 0.25, Y is 200, and a fadeHeight
// of 200 gives a weight of 0.5.
SurfaceWeight surface_weight(const Placement& p, const uint8_t* stampHeight, int32_t stampHeightRes,
                             float fadeHeight, const FootprintTexel& t) {
    const float h = BilinearSample(stampHeight, stampHeightRes, t.stamp(stampHeightRes)).height();
    const float Y = transfer::stamp_surface_height(p, h);
    return {transfer::fade_weight(p, fadeHeight, Y), Y};
}

}  // namespace

extern "C" {

// Mixes twice: first a soft maximum of terrain and mountain surface, then a fade back to the old
// terrain towards the foot of the mountain, where the surface nears the object's origin height.
void transfer_mountain_height(int16_t* height, int res, uint8_t* stampHeight, int stampHeightRes,
                              Vector3 position, Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                              Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center, float fadeHeight) {
    if (!transfer::usable_map(res) || !transfer::usable_stamp(stampHeightRes)) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    transfer::walk_footprint(p, mapOffset.x, mapOffset.z, res, [&](const FootprintTexel& t) {
        const SurfaceWeight surface = surface_weight(p, stampHeight, stampHeightRes, fadeHeight, t);
        if (surface.w == 0.0f) return;
        const float target = (surface.Y - position.y) / size.y;
        const float old = kiln::height_from_element(height[t.index]);
        // b is 0 where the mountain lies 0.05 below the terrain, 0.5 where they are level and 1
        // where it lies 0.05 above; for old 0.50 and target 0.52 it is 0.7.
        const float b = (target - old) / kSoftMaxBand + 0.5f;
        const float s1 = kiln::smoothstep(b);
        // At the low end of the band m is the old height and at the high end the target, so a
        // mountain surface well under the ground does not dig into it.
        const float m = target * s1 + old * (1.0f - s1);
        const float s2 = kiln::smoothstep(surface.w);
        // The fade needs the unmodified old height again, so the element is written only once,
        // after both mixes.
        height[t.index] = kiln::height_to_element_clamped(m * s2 + old * (1.0f - s2));
    });
}

// Unlike the monument version this runs no slope pass and reads no world height or topology.
// stampHeight serves only to find the weight, so the result does not depend on whether the height
// transfer ran first.
void transfer_mountain_splat(uint8_t* splat, int res, uint8_t* stampHeight, int stampHeightRes,
                             uint8_t* stampSplat0, int stampSplat0Res, Vector3 position, Vector3 size,
                             Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                             Vector3 center, float fadeHeight, uint8_t* stampSplat1, int stampSplat1Res,
                             uint32_t channelMask) {
    if ((channelMask & transfer::kSplatChannelBits) == 0) return;
    if (!transfer::usable_map(res) || !transfer::usable_stamps({stampHeightRes, stampSplat0Res, stampSplat1Res})) {
        return;
    }
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    const transfer::SplatStamps stamps{stampSplat0, stampSplat0Res, stampSplat1, stampSplat1Res, channelMask};
    transfer::walk_footprint(p, mapOffset.x, mapOffset.z, res, [&](const FootprintTexel& t) {
        // The height stamp and the splat stamps may differ in resolution, since t.stamp scales the
        // same 0..1 frame position by N - 1 for each of them.
        const float w = surface_weight(p, stampHeight, stampHeightRes, fadeHeight, t).w;
        if (w == 0.0f) return;
        transfer::blend_splat(splat, res, t, stamps, w);
    });
}

void transfer_mountain_biome(uint8_t* biome, int res, uint8_t* stampHeight, int stampHeightRes,
                             uint8_t* stampBiome, int stampBiomeRes, Vector3 position, Vector3 size,
                             Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                             Vector3 center, float fadeHeight, uint32_t channelMask) {
    if ((channelMask & transfer::kBiomeChannelBits) == 0) return;
    if (!transfer::usable_map(res) || !transfer::usable_stamps({stampHeightRes, stampBiomeRes})) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    transfer::walk_footprint(p, mapOffset.x, mapOffset.z, res, [&](const FootprintTexel& t) {
        const float w = surface_weight(p, stampHeight, stampHeightRes, fadeHeight, t).w;
        if (w == 0.0f) return;
        transfer::blend_biome(biome, res, t, stampBiome, stampBiomeRes, channelMask, w);
    });
}

// fadeHeight is ignored and no surface weight is computed, so stamp bits are also merged where the
// mountain surface is too low for the other transfers to act.
void transfer_mountain_topology(int32_t* topology, int res, int16_t* height, int heightRes, uint8_t* splat,
                                int splatRes, Vector3 position, Vector3 size, Vector3 mapSize,
                                Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                float /*fadeHeight*/, int32_t* stampTopology, int stampTopologyRes,
                                int32_t topologyMask) {
    if (!transfer::usable_maps({res, heightRes, splatRes}) || !transfer::usable_stamp(stampTopologyRes)) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    transfer::transfer_topology_layer(p, mapOffset.x, mapOffset.z,
                                      {topology, res, {height, heightRes, size}, splat, splatRes, stampTopology,
                                       stampTopologyRes, topologyMask});
}

}  // extern "C"
