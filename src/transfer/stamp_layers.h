// The per-texel rules that monuments and mountains share once the weight is
// known: the splat and biome blends and the topology merge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transfer/placement.h"
#include "transfer/slope_rules.h"

namespace transfer {

// channelMask bits the splat (8 planes) and biome (4 planes) transfers look at;
// a mask with none of them ends the call before any worker starts.
inline constexpr uint32_t kSplatChannelBits = 0xFFu;
inline constexpr uint32_t kBiomeChannelBits = 0x0Fu;

inline size_t plane_size(int32_t res) { return static_cast<size_t>(res) * static_cast<size_t>(res); }

// The two colour stamps of a splat transfer: channels 0..3 and 4..7.
struct SplatStamps {
    const uint8_t* low;
    int32_t lowRes;
    const uint8_t* high;
    int32_t highRes;
    uint32_t channelMask;
};

// Blends the splat stamps into the 8-plane splat texel t with weight w.
void blend_splat(uint8_t* splat, int32_t res, const FootprintTexel& t, const SplatStamps& stamps, float w);

// Blends the biome stamp into the 4-plane biome texel t with weight w.
void blend_biome(uint8_t* biome, int32_t res, const FootprintTexel& t, const uint8_t* stamp, int32_t stampRes,
                 uint32_t channelMask, float w);

// Everything the topology transfers read and write besides the placement.
struct TopologyLayer {
    int32_t* topology;
    int32_t res;
    TerrainSurface terrain;
    const uint8_t* splat;
    int32_t splatRes;
    const int32_t* stamp;
    int32_t stampRes;
    int32_t topologyMask;
};

// Walks the footprint of half-extent (ex, ez): the steepness re-test, then the
// stamp's bits within topologyMask are ORed in. No weight.
void transfer_topology_layer(const Placement& p, float ex, float ez, const TopologyLayer& layer);

}  // namespace transfer
