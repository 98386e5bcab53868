// The topology map export: the pipeline's stages in order.
#include "kiln_native.h"
#include "topology/topology_pipeline.h"

extern "C" void generate_topology(int32_t* topology, int res, uint32_t, Vector3, Vector3 size, int16_t* height,
                                  int heightRes, uint8_t* biome, int biomeRes, float bandAngle, float climateAngle) {
    if (res <= 0) return;  // the fills would start on a cell that does not exist
    const topology::TopologyJob job = topology::make_topology_job(topology, res, size, height, heightRes, biome,
                                                                biomeRes, bandAngle, climateAngle);
    topology::run_topology_stages(job, 0, topology::kTopologyStageCount);
}
