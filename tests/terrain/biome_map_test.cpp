/*
 * Tests biomes at two levels: the function that turns one climate value into a pair of zones with
 * weights, and the export that fills a map of four byte planes. The map tests mostly get their
 * height input from island and run the export through biome_map, which prefills the buffer so that
 * untouched bytes can be recognised. Both helpers pass the same position, size and angles, so a
 * matching seed gives height and biome of one world.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "kiln_native.h"
#include "terrain/biome_zones.h"
#include "threading/worker_count.h"

namespace {

using terrain::kArctic;
using terrain::kArid;
using terrain::kTemperate;
using terrain::kTundra;

const Vector3 kPosition{0.0f, -500.0f, 0.0f};
const Vector3 kSize{4000.0f, 1000.0f, 4000.0f};

TEST(BiomeZones, PlanesAndWeightsByClimateValue) {
    struct Case {
        const char* name;
        float m;
        int first;
        int weight_first, weight_second;
    };
    // Halfway through a blend each weight is 127.5 and is expected as 128, so a pair can sum to
    // 256. 0x3EE66667 is the next float above 0.45f, and 0x3F19999A is 0.6f itself. NaN fails
    // every comparison, so it reaches the last case with both weights 0.
    const Case cases[] = {
        {"below 0 is arid", -0.3f, kArid, 255, 0},
        {"below 0.35 is pure arid", 0.3f, kArid, 255, 0},
        {"0.4 splits arid and temperate", 0.4f, kArid, 128, 128},
        {"0.45 is just below the boundary 0.45000002", 0.45f, kArid, 0, 255},
        {"0.5 gives f exactly 1", 0.5f, kTemperate, 255, 0},
        {"0.55 splits temperate and tundra", 0.55f, kTemperate, 128, 128},
        {"0.6 is full tundra", 0.6f, kTemperate, 0, 255},
        {"0.62 is pure tundra", 0.62f, kTundra, 255, 0},
        {"0.7 splits tundra and arctic", 0.7f, kTundra, 128, 128},
        {"above 0.75 is arctic", 0.8f, kTundra, 0, 255},
        {"exactly 1 is arctic", 1.0f, kTundra, 0, 255},
        {"above 1 is arctic", 1.5f, kTundra, 0, 255},
        {"the arid end itself, f = -0", std::bit_cast<float>(0x3EE66667u), kArid, 0, 255},
        {"the temperate end itself, f = -0", std::bit_cast<float>(0x3F19999Au), kTemperate, 0, 255},
        {"NaN falls through to an unweighted tundra", std::numeric_limits<float>::quiet_NaN(), kTundra, 0, 0},
    };
    for (const Case& c : cases) {
        const terrain::ZoneWeights z = terrain::biome_zone(c.m);
        EXPECT_EQ(z.first, c.first) << c.name;
        EXPECT_EQ(z.weight_first, c.weight_first) << c.name;
        EXPECT_EQ(z.weight_second, c.weight_second) << c.name;
    }
}

struct World {
    int res;
    std::vector<int16_t> height;
};

World island(int res, uint32_t seed) {
    World w{res, std::vector<int16_t>(static_cast<size_t>(res) * res)};
    generate_height(w.height.data(), res, seed, kPosition, kSize, 20.0f, 200.0f);
    return w;
}

std::vector<uint8_t> biome_map(int res, uint32_t seed, const World& world, uint8_t fill) {
    std::vector<uint8_t> map(4 * static_cast<size_t>(res) * res, fill);
    generate_biome(map.data(), res, seed, kPosition, kSize, const_cast<int16_t*>(world.height.data()), world.res,
                   20.0f, 200.0f);
    return map;
}

// Two runs over buffers prefilled differently: the written planes agree, the
// others still hold the fill.
TEST(BiomeMap, WritesTwoAdjacentPlanesAndLeavesTheOthers) {
    const World world = island(48, 321u);
    const int res = 40;  // the biome map has its own resolution
    const size_t plane = static_cast<size_t>(res) * res;
    const std::vector<uint8_t> a = biome_map(res, 321u, world, 0xAB);
    const std::vector<uint8_t> b = biome_map(res, 321u, world, 0xCD);
    bool zones_seen[4] = {};
    for (size_t i = 0; i < plane; ++i) {
        int written = 0, first = -1, sum = 0;
        for (int k = 0; k < 4; ++k) {
            const uint8_t va = a[k * plane + i], vb = b[k * plane + i];
            // Equal bytes mean the export wrote this plane, since an untouched one still differs,
            // 0xAB against 0xCD.
            if (va == vb) {
                if (first < 0) first = k;
                ++written;
                sum += va;
                if (va != 0) zones_seen[k] = true;
            } else {
                ASSERT_EQ(va, 0xAB) << "texel " << i << " plane " << k;
                ASSERT_EQ(vb, 0xCD) << "texel " << i << " plane " << k;
            }
        }
        // Must come before the next check: with two planes written, first is at most 2, so first +
        // 1 is still a plane of the map.
        ASSERT_EQ(written, 2) << "texel " << i;
        ASSERT_EQ(a[(first + 1) * plane + i], b[(first + 1) * plane + i]) << "planes not adjacent at " << i;
        // A pure zone gives 255 + 0, and an even split 128 + 128 = 256, so rounding may move the
        // sum by one.
        ASSERT_GE(sum, 254) << "texel " << i;
        ASSERT_LE(sum, 256) << "texel " << i;
    }
    // Depends on the seed and resolutions above giving a world with all four zones.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(zones_seen[k]) << "zone " << k << " never appears";
}

// The height map is read at the biome texel's normalised position: a map of
// 4 columns, high on the left and sea on the right, makes the left third of a
// 16-wide biome map arctic and leaves the right third below it.
TEST(BiomeMap, ReadsTheHeightMapByPosition) {
    World world{4, std::vector<int16_t>(16)};
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) world.height[z * 4 + x] = x < 2 ? int16_t{29500} : int16_t{16000};
    const int res = 16;
    std::vector<uint8_t> map(4 * res * res, 0);
    // Climate angle 0: g = v, so the upper rows stay well below the arctic.
    generate_biome(map.data(), res, 9u, kPosition, kSize, world.height.data(), world.res, 0.0f, 0.0f);
    // Only the first 4 of the 16 rows are checked.
    for (int z = 0; z < 4; ++z) {
        for (int x = 0; x < res; ++x) {
            // Plane 3 is arctic and starts at byte 3 * 256 = 768. Columns 5 to 10 go unchecked, as
            // the high and low halves meet there.
            const uint8_t arctic = map[3 * res * res + z * res + x];
            if (x < 5) {
                EXPECT_EQ(arctic, 255) << x << ", " << z;
            } else if (x > 10) {
                EXPECT_EQ(arctic, 0) << x << ", " << z;
            }
        }
    }
}

TEST(BiomeMap, ResolutionBelowOneWritesNothing) {
    const World world = island(8, 1u);
    // Squaring -3 gives 9, so a test on the texel count alone would let it through and write past
    // the single byte.
    for (int res : {0, -3}) {
        uint8_t sentinel = 77;
        generate_biome(&sentinel, res, 1u, kPosition, kSize, const_cast<int16_t*>(world.height.data()), world.res,
                       0.0f, 0.0f);
        EXPECT_EQ(sentinel, 77) << "res " << res;
    }
}

TEST(BiomeMap, SameResultTwiceAndForAnyWorkerCount) {
    const World world = island(64, 808u);
    const std::vector<uint8_t> first = biome_map(64, 808u, world, 0);
    EXPECT_EQ(biome_map(64, 808u, world, 0), first);
    for (unsigned workers : {1u, 8u}) {
        // The guard needs its name: an unnamed temporary would be destroyed before biome_map runs.
        threading::ScopedWorkerCount guard(workers);
        EXPECT_EQ(biome_map(64, 808u, world, 0), first) << workers << " workers";
    }
}

}  // namespace
