/*
 * Builds a world by running the generators in sequence over buffers allocated up front, timing
 * each step. The order is fixed by the data: biome reads the heights, topology reads heights and
 * biomes, and splat reads all three.
 */
#include "world.h"

#include <chrono>

#include "stamps.h"

// Half the size below zero on each axis: a 4000 m world starts at (-2000, -500, -2000).
Vector3 world_position(float size) { return {-0.5f * size, -0.5f * kWorldHeight, -0.5f * size}; }
Vector3 world_size(float size) { return {size, kWorldHeight, size}; }

std::vector<const char*> build_steps(const WorldParams& p) {
    // Drops the last name when there are no stamps, so "stamps" must stay last in kBuildSteps.
    return {std::begin(kBuildSteps), std::end(kBuildSteps) - (p.stamps ? 0 : 1)};
}

World build_world(const WorldParams& p, const std::function<void(const StepTime&)>& step_done) {
    const int res = p.res;
    const size_t plane = static_cast<size_t>(res) * res;
    World w{p,
            res,
            world_position(p.size),
            world_size(p.size),
            std::vector<int16_t>(plane),
            std::vector<uint8_t>(4 * plane),
            std::vector<int32_t>(plane),
            std::vector<uint8_t>(8 * plane),
            std::vector<uint8_t>(p.stamps ? plane : 0),
            {},
            {}};

    auto timed = [&](const char* name, auto step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        w.steps.push_back({name, elapsed.count()});
        // Passes a reference into w.steps, which a later push_back may move; a callback that keeps
        // the step must copy it.
        if (step_done) step_done(w.steps.back());
    };
    timed(kBuildSteps[0],
          [&] { generate_height(w.height.data(), res, p.seed, w.position, w.size, p.band_angle, p.climate_angle); });
    timed(kBuildSteps[1], [&] {
        generate_biome(w.biome.data(), res, p.seed, w.position, w.size, w.height.data(), res, p.band_angle,
                       p.climate_angle);
    });
    timed(kBuildSteps[2], [&] {
        generate_topology(w.topology.data(), res, p.seed, w.position, w.size, w.height.data(), res, w.biome.data(), res,
                          p.band_angle, p.climate_angle);
    });
    timed(kBuildSteps[3], [&] {
        generate_splat(w.splat.data(), res, p.seed, w.position, w.size, w.height.data(), res, w.biome.data(), res,
                       w.topology.data(), res);
    });
    // Last, since the transfers change the finished maps; the alpha plane has cells only in this
    // case.
    if (p.stamps) timed(kBuildSteps[4], [&] { lay_sample_stamps(w); });
    return w;
}
