// What a person wants to know about a world before picking it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world.h"

// The smallest height element the library reads as land (normalised height
// 0.5 or more, the water line).
int16_t land_threshold();

// Metres above the water line of one height element.
float height_metres(const World& w, int16_t element);

struct Statistics {
    int16_t lowest, highest;              // height elements
    float lowest_m, highest_m;            // the same in metres
    double land_share;                    // of all texels
    std::array<double, 4> biome_on_land;  // mean weight of each plane over land, summing to 1
    int lakes;                            // 4-connected regions of TOPOLOGY_LAKE cells
    double lake_area_m2;
    std::vector<double> class_share;  // per kTopologyClasses entry, of all cells
};

Statistics world_statistics(const World& w);
