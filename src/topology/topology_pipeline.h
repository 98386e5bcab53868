// The stages of generate_topology, as a table the export runs in order and
// the benchmarks time one by one.
#pragma once

#include <array>

#include "topology/topology_job.h"

namespace topology {

struct TopologyStage {
    const char* name;
    void (*run)(const TopologyJob& job);
};

extern const std::array<TopologyStage, 15> kTopologyStages;

}  // namespace topology
