// One world's maps, built in the host's order through the public header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "world_params.h"

// World heights span this many metres, with the water line at 0 m.
inline constexpr float kWorldHeight = 1000.0f;

struct StepTime {
    std::string name;
    double ms;
};

// Where a sample stamp was laid, in metres.
struct StampSite {
    std::string kind;  // "monument" or "mountain"
    float x, y, z;     // centre on the ground; y is the object's origin height
    float extent;      // monument: radius; mountain: half-width of its square
};

struct World {
    WorldParams params;
    int res;
    Vector3 position, size;  // as passed to every generator and transfer
    std::vector<int16_t> height;
    std::vector<uint8_t> biome;  // 4 planes
    std::vector<int32_t> topology;
    std::vector<uint8_t> splat;  // 8 planes
    std::vector<uint8_t> alpha;  // 1 plane; only the monument's alpha transfer writes it
    std::vector<StepTime> steps;
    std::vector<StampSite> stamps;

    size_t bytes() const {
        return height.size() * 2 + biome.size() + topology.size() * 4 + splat.size() + alpha.size();
    }
};

// The bytes of the maps build_world(p) allocates, known before it runs.
inline size_t world_bytes(const WorldParams& p) {
    const size_t plane = static_cast<size_t>(p.res) * static_cast<size_t>(p.res);
    return plane * (2 + 4 + 4 + 8 + (p.stamps ? 1 : 0));
}

// The world's low corner and extent: centred on the origin, heights from
// -500 m (normalised 0) to +500 m (normalised 1).
Vector3 world_position(float size);
Vector3 world_size(float size);

// The steps of build_world in their order, as World::steps names them; the
// last only with params.stamps.
inline constexpr const char* kBuildSteps[] = {"height", "biome", "topology", "splat", "stamps"};
std::vector<const char*> build_steps(const WorldParams& params);

// Runs generate_height, generate_biome, generate_topology and generate_splat
// on zeroed buffers, then the transfers when params.stamps is set. Calls
// `step_done` after each step (may be empty). Throws std::bad_alloc when the
// maps do not fit in memory.
World build_world(const WorldParams& params, const std::function<void(const StepTime&)>& step_done = {});
