// The stages of generate_topology. They run in order, on one crew of workers
// for the whole run; the benchmarks time them one by one.
#pragma once

#include <array>
#include <cstddef>

#include "topology/topology_job.h"

namespace topology {

inline constexpr size_t kTopologyStageCount = 15;

extern const std::array<const char*, kTopologyStageCount> kTopologyStageNames;

// Runs stages first .. end - 1 on the map, as generate_topology runs all of
// them; the result does not depend on how the stages are split between calls.
void run_topology_stages(const TopologyJob& job, size_t first, size_t end);

}  // namespace topology
