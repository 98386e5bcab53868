// The terrain-slope rules of the splat and topology transfers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kiln_native.h"
#include "transfer/placement.h"

namespace transfer {

// Splat plane that receives the slope byte and that the topology transfers
// read as steepness evidence (generate_splat leaves it 0).
inline constexpr size_t kSlopePlane = 3;

// The world height map and its extent, read for the slope.
struct TerrainSurface {
    int16_t* height;
    int32_t heightRes;
    Vector3 size;
};

// Slope in degrees of the world surface at normalised position (u, v).
float slope_at(const TerrainSurface& terrain, float u, float v);

// Writes the slope byte into plane kSlopePlane of an 8-plane splat texel when
// its world topology cell is not slope-exempt and the slope exceeds 30
// degrees: 0 at 30, 255 from 50.
void slope_pass(uint8_t* splatTexel, size_t planeStride, const FootprintTexel& t, const TerrainSurface& terrain,
                const int32_t* topology, int32_t topologyRes);

// The mask after the steepness re-test: unless slope-exempt, gains
// TOPOLOGY_CLIFF where the slope exceeds 40 degrees or the splat slope plane
// exceeds 0.4, loses it where both are low (under 20 degrees and 0.2).
int32_t steepness_retest(int32_t mask, const FootprintTexel& t, const TerrainSurface& terrain, const uint8_t* splat,
                         int32_t splatRes);

}  // namespace transfer
