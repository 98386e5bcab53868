// The five monument transfers: a square footprint of half-width radius around
// center, merged with the noisy edge weight.
#include "common/map_values.h"
#include "common/numeric.h"
#include "kiln_native.h"
#include "transfer/stamp_layers.h"
#include "transfer/stamp_sampling.h"
#include "transfer/weights.h"

using transfer::BilinearSample;
using transfer::Placement;
using transfer::FootprintTexel;

extern "C" {

// Takes the weight of each texel from byte 3 of stampBlend when that stamp is passed, and from the
// noisy edge otherwise. With a blend stamp, fade has no effect and radius only bounds the square
// that is walked, so the stamp can shape the ground right into the corners.
void transfer_monument_height(int16_t* height, int res, uint8_t* stampHeight, int stampHeightRes,
                              uint8_t* stampBlend, int stampBlendRes, Vector3 position, Vector3 size,
                              Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                              Vector3 center, float radius, float fade) {
    if (!transfer::usable_map(res) || !transfer::usable_stamp(stampHeightRes)) return;
    if (stampBlend != nullptr && !transfer::usable_stamp(stampBlendRes)) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    // The rule runs on several workers, so it reads and writes only its own element of the height
    // map.
    transfer::walk_footprint(p, radius, radius, res, [&](const FootprintTexel& t) {
        const float w = stampBlend == nullptr
                            ? transfer::edge_weight(t, radius, fade)
                            : BilinearSample(stampBlend, stampBlendRes, t.stamp(stampBlendRes)).channel(3);
        // Leaving here keeps the stored element bit for bit, with no decode and encode round trip.
        if (w == 0.0f) return;
        const float h = BilinearSample(stampHeight, stampHeightRes, t.stamp(stampHeightRes)).height();
        // World height becomes the map's normalised height: with position.y -500 and size.y 1000,
        // a surface at 250 gives 0.75.
        const float target = (transfer::stamp_surface_height(p, h) - position.y) / size.y;
        // Heights use an eased weight, while the splat and biome blends are handed w as it is and
        // alpha mixes with it linearly.
        const float s = kiln::smoothstep(w);
        const float old = kiln::height_from_element(height[t.index]);
        height[t.index] = kiln::height_to_element_clamped(target * s + old * (1.0f - s));
    });
}

void transfer_monument_splat(uint8_t* splat, int res, int16_t* height, int heightRes, int32_t* topology,
                             int topologyRes, Vector3 position, Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                             Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center, float radius,
                             float fade, uint8_t* stampSplat0, int stampSplat0Res, uint8_t* stampSplat1,
                             int stampSplat1Res, uint32_t channelMask) {
    // Returning here also skips the slope pass, so a mask without splat bits writes no slope byte
    // either.
    if ((channelMask & transfer::kSplatChannelBits) == 0) return;
    if (!transfer::usable_maps({res, heightRes, topologyRes}) ||
        !transfer::usable_stamps({stampSplat0Res, stampSplat1Res})) {
        return;
    }
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    const transfer::TerrainSurface terrain{height, heightRes, size};
    const transfer::SplatStamps stamps{stampSplat0, stampSplat0Res, stampSplat1, stampSplat1Res, channelMask};
    transfer::walk_footprint(p, radius, radius, res, [&](const FootprintTexel& t) {
        // Runs before the weight test, so steep texels in the square's corners beyond radius get
        // their slope byte too, and the stamps are blended after it. The pointer addresses plane
        // 0; at res 4, texel (1, 2) has index 9 and its slope byte is at 3 * 16 + 9 = 57.
        transfer::slope_pass(splat + t.index, transfer::plane_size(res), t, terrain, topology, topologyRes);
        const float w = transfer::edge_weight(t, radius, fade);
        if (w == 0.0f) return;
        transfer::blend_splat(splat, res, t, stamps, w);
    });
}

void transfer_monument_biome(uint8_t* biome, int res, uint8_t* stampBiome, int stampBiomeRes,
                             uint32_t channelMask, Vector3 position, Vector3 size, Vector3 mapSize,
                             Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                             float radius, float fade) {
    if ((channelMask & transfer::kBiomeChannelBits) == 0) return;
    if (!transfer::usable_map(res) || !transfer::usable_stamp(stampBiomeRes)) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    transfer::walk_footprint(p, radius, radius, res, [&](const FootprintTexel& t) {
        const float w = transfer::edge_weight(t, radius, fade);
        if (w == 0.0f) return;
        transfer::blend_biome(biome, res, t, stampBiome, stampBiomeRes, channelMask, w);
    });
}

void transfer_monument_alpha(uint8_t* alpha, int res, uint8_t* stampAlpha, int stampAlphaRes, Vector3 position,
                             Vector3 size, Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld,
                             Matrix4 worldToLocal, Vector3 center, float radius, float fade) {
    if (!transfer::usable_map(res) || !transfer::usable_stamp(stampAlphaRes)) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    transfer::walk_footprint(p, radius, radius, res, [&](const FootprintTexel& t) {
        const float w = transfer::edge_weight(t, radius, fade);
        if (w == 0.0f) return;
        const float m = BilinearSample(stampAlpha, stampAlphaRes, t.stamp(stampAlphaRes)).channel(3);
        const float old = kiln::weight_from_byte(alpha[t.index]);
        // Linear mix from the old value to the stamp: old 0.2, m 1 and w 0.5 give 0.6.
        alpha[t.index] = kiln::weight_to_byte(w * (m - old) + old);
    });
}

// The result depends on what ran earlier: the slope is taken from height as it stands now, and
// splat supplies the slope byte that transfer_monument_splat may have stored. No edge weight
// applies, so fade is ignored and stamp bits reach the whole square, corners included.
void transfer_monument_topology(int32_t* topology, int res, int16_t* height, int heightRes, uint8_t* splat,
                                int splatRes, Vector3 position, Vector3 size, Vector3 mapSize,
                                Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                float radius, float /*fade*/, int32_t* stampTopology, int stampTopologyRes,
                                int32_t topologyMask) {
    if (!transfer::usable_maps({res, heightRes, splatRes}) || !transfer::usable_stamp(stampTopologyRes)) return;
    const Placement p{position, size, mapSize, mapOffset, localToWorld, worldToLocal, center};
    // The braces fill TopologyLayer by position, so this order has to follow its field order;
    // swapped resolutions would not cause a type error.
    transfer::transfer_topology_layer(p, radius, radius,
                                      {topology, res, {height, heightRes, size}, splat, splatRes, stampTopology,
                                       stampTopologyRes, topologyMask});
}

}  // extern "C"
