// The first topology stage: the basic terrain bits of one cell.
#pragma once

#include <cstdint>

#include "terrain/topology_job.h"

namespace terrain {

// Returns `value` with the cell's water, shore, vegetation, height-band,
// climate-band and steepness bits added; never clears a bit. Bits already in
// `value` take part in the steepness rule.
int32_t classify_topology_cell(const TopologyJob& job, int32_t col, int32_t row, int32_t value);

}  // namespace terrain
