#include "world.h"

#include <chrono>
#include <cstdio>

namespace {

// World heights span 1000 units with world height 0 at the water line.
constexpr float kWorldHeight = 1000.0f;

template <typename Step>
void timed(const char* name, int res, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%-10s %5d x %-5d %9.1f ms\n", name, res, res, elapsed.count());
}

}  // namespace

World build_world(const Options& o) {
    const int res = o.res;
    const size_t plane = static_cast<size_t>(res) * res;
    World w{res,
            {-0.5f * o.size, -0.5f * kWorldHeight, -0.5f * o.size},
            {o.size, kWorldHeight, o.size},
            std::vector<int16_t>(plane),
            std::vector<uint8_t>(4 * plane),
            std::vector<int32_t>(plane),
            std::vector<uint8_t>(8 * plane)};

    timed("height", res, [&] {
        generate_height(w.height.data(), res, o.seed, w.position, w.size, o.band_angle, o.climate_angle);
    });
    timed("biome", res, [&] {
        generate_biome(w.biome.data(), res, o.seed, w.position, w.size, w.height.data(), res, o.band_angle,
                       o.climate_angle);
    });
    timed("topology", res, [&] {
        generate_topology(w.topology.data(), res, o.seed, w.position, w.size, w.height.data(), res,
                          w.biome.data(), res, o.band_angle, o.climate_angle);
    });
    timed("splat", res, [&] {
        generate_splat(w.splat.data(), res, o.seed, w.position, w.size, w.height.data(), res, w.biome.data(),
                       res, w.topology.data(), res);
    });
    return w;
}
