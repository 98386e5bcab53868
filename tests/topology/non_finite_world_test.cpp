// Worlds built from NaN, infinite and huge positions, sizes and angles: every
// generator runs to the end (the sanitizer builds check that no step is
// undefined) and gives the same maps on one worker and on several.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kiln_native.h"
#include "threading/worker_count.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The maps hold integers, so the defaulted comparison is exact and a NaN met along the way cannot
// make equal results differ.
struct Maps {
    std::vector<int16_t> height;
    std::vector<uint8_t> biome, splat;
    std::vector<int32_t> topology;

    bool operator==(const Maps&) const = default;
};

struct Params {
    Vector3 position, size;
    float band, climate;
};

// The order is fixed by the inputs: biome reads the height map, topology reads both, and splat
// reads all three. The buffers start at zero, so a cell that a generator leaves alone still
// compares equal between two builds. Biome takes 4 bytes per cell and splat 8.
Maps build(const Params& p, int res) {
    const size_t n = static_cast<size_t>(res) * res;
    Maps m{std::vector<int16_t>(n, 0), std::vector<uint8_t>(4 * n, 0), std::vector<uint8_t>(8 * n, 0),
           std::vector<int32_t>(n, 0)};
    generate_height(m.height.data(), res, 99u, p.position, p.size, p.band, p.climate);
    generate_biome(m.biome.data(), res, 99u, p.position, p.size, m.height.data(), res, p.band, p.climate);
    generate_topology(m.topology.data(), res, 99u, p.position, p.size, m.height.data(), res, m.biome.data(), res,
                      p.band, p.climate);
    generate_splat(m.splat.data(), res, 99u, p.position, p.size, m.height.data(), res, m.biome.data(), res,
                   m.topology.data(), res);
    return m;
}

TEST(NonFiniteWorld, EveryGeneratorRunsAndIgnoresTheWorkerCount) {
    const Vector3 position{0.0f, -500.0f, 0.0f};
    const Vector3 size{5000.0f, 1000.0f, 5000.0f};
    struct Case {
        const char* name;
        Params params;
    };
    // Each case replaces only some of the ordinary values above. The huge ones are finite but
    // close to overflow: doubling 3e38f passes the largest float, about 3.4e38, and so does the
    // square of 1e20f.
    const Case cases[] = {
        {"NaN position", {{kNaN, kNaN, kNaN}, size, 30.0f, 120.0f}},
        {"infinite position height", {{0.0f, kInf, 0.0f}, size, 30.0f, 120.0f}},
        {"NaN size", {position, {kNaN, kNaN, kNaN}, 30.0f, 120.0f}},
        {"infinite size", {position, {kInf, kInf, kInf}, 30.0f, 120.0f}},
        {"negative infinite size", {position, {-kInf, -kInf, -kInf}, 30.0f, 120.0f}},
        {"huge size", {position, {3e38f, 3e38f, 3e38f}, 30.0f, 120.0f}},
        {"huge world width only", {position, {1e20f, 1000.0f, 5000.0f}, 30.0f, 120.0f}},
        {"zero size", {position, {0.0f, 0.0f, 0.0f}, 30.0f, 120.0f}},
        {"NaN angles", {position, size, kNaN, kNaN}},
        {"infinite angles", {position, size, kInf, -kInf}},
        {"huge angles", {position, size, 3e38f, -3e38f}},
    };
    for (const Case& c : cases) {
        // Resolution 1 is a single cell; 9 gives four workers an uneven split of the rows.
        for (int res : {1, 9}) {
            Maps one;
            {
                threading::ScopedWorkerCount workers(1);
                one = build(c.params, res);
            }
            threading::ScopedWorkerCount workers(4);
            // No value in the maps is checked, only that both builds finish and agree.
            EXPECT_TRUE(build(c.params, res) == one) << c.name << ", res " << res;
        }
    }
}

}  // namespace
