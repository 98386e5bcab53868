/*
 * Applies stamps to single texels once a weight is known, and walks the topology footprint itself.
 * The colour blends collect stamp channels first and then mix them into planar target bytes;
 * topology works on whole bit masks and needs no weight.
 */
#include "transfer/stamp_layers.h"

#include <array>

#include "transfer/channel_blend.h"
#include "transfer/stamp_sampling.h"

namespace transfer {

void blend_splat(uint8_t* splat, int32_t res, const FootprintTexel& t, const SplatStamps& stamps, float w) {
    std::array<float, 8> c;
    gather_channels(c, 0, stamps.low, stamps.lowRes, t, stamps.channelMask);
    // The high stamp supplies the second group of channels in c, and its resolution may differ
    // from the low stamp's.
    gather_channels(c, kStampChannels, stamps.high, stamps.highRes, t, stamps.channelMask);
    blend_channels(splat + t.index, plane_size(res), c, w);
}

void blend_biome(uint8_t* biome, int32_t res, const FootprintTexel& t, const uint8_t* stamp, int32_t stampRes,
                 uint32_t channelMask, float w) {
    std::array<float, 4> c;
    gather_channels(c, 0, stamp, stampRes, t, channelMask);
    blend_channels(biome + t.index, plane_size(res), c, w);
}

void transfer_topology_layer(const Placement& p, float ex, float ez, const TopologyLayer& layer) {
    walk_footprint(p, ex, ez, layer.res, [&layer](const FootprintTexel& t) {
        int32_t& cell = layer.topology[t.index];
        // The re-test comes first, so a cliff bit that it clears can still be set again by the
        // stamp.
        int32_t mask = steepness_retest(cell, t, layer.terrain, layer.splat, layer.splatRes);
        const int32_t V = nearest_stamp_mask(layer.stamp, layer.stampRes, t.stamp(layer.stampRes)) &
                          layer.topologyMask;
        if (V != 0) mask |= V;
        cell = mask;
    });
}

}  // namespace transfer
