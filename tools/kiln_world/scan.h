// kiln-world scan: the figures of many worlds, for a seed catalogue.
#pragma once

#include "options.h"

// Builds the worlds of o.seeds one at a time with o.world's other parameters
// and prints one JSON line per world as it is done:
//   {"seed", "res", "size_m", "band_angle_deg", "climate_angle_deg",
//    "library_version", "lowest_m", "highest_m",
//    "statistics": {the figures of world.json's statistics},
//    "sha256": {"height", "biome", "topology", "splat"}}
// where each sum is of the map's bytes as height.raw etc. hold them. With
// o.check_only it prints the parameters' line only (no seed, statistics or
// sums). Returns 0, or 1 when a world does not fit in memory.
int scan(const Options& o);
