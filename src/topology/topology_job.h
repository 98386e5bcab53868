// What every stage of the topology pipeline reads: the map being built, the
// world's inputs and the two gradient directions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kiln_native.h"
#include "terrain/climate_gradients.h"

namespace topology {

struct TopologyJob {
    int32_t* topology;
    int32_t res;
    Vector3 size;
    int16_t* height;
    int32_t heightRes;
    uint8_t* biome;
    int32_t biomeRes;
    terrain::Gradients gradients;
};

// Takes the cosine and sine of each angle (degrees) once.
TopologyJob make_topology_job(int32_t* topology, int32_t res, Vector3 size, int16_t* height, int32_t heightRes,
                              uint8_t* biome, int32_t biomeRes, float bandAngle, float climateAngle);

inline int32_t& topology_cell(const TopologyJob& job, int32_t col, int32_t row) {
    return job.topology[static_cast<size_t>(row) * static_cast<size_t>(job.res) + static_cast<size_t>(col)];
}

}  // namespace topology
