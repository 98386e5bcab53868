// One world's four maps, built in the host's order.
#pragma once

#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "options.h"

struct World {
    int res;
    Vector3 position, size;
    std::vector<int16_t> height;
    std::vector<uint8_t> biome;     // 4 planes
    std::vector<int32_t> topology;
    std::vector<uint8_t> splat;     // 8 planes
};

// Runs generate_height, generate_biome, generate_topology and generate_splat
// on zeroed buffers, printing each step's time.
World build_world(const Options& options);
