/*
 * Packs the caller's map buffers, by pointer without copying, and both gradient directions into
 * one job.
 */
#include "topology/topology_job.h"

namespace topology {

TopologyJob make_topology_job(int32_t* topology, int32_t res, Vector3 size, int16_t* height, int32_t heightRes,
                              uint8_t* biome, int32_t biomeRes, float bandAngle, float climateAngle) {
    // Values are positional, so their order must match TopologyJob's fields.
    return TopologyJob{topology, res,      size,
                       height,   heightRes, biome,
                       biomeRes, terrain::gradients_from_degrees(bandAngle, climateAngle)};
}

}  // namespace topology
