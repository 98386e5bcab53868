/*
 * Checks the terrain masks against formulas rebuilt in the tests. init_terrain_utils fills the
 * global terrain::mask_state from a world size and a seed, and the mask functions are called with
 * positions only, so each test must call it before sampling. Because that state is shared, no test
 * relies on what another left behind. The samples are a fixed grid, and counters confirm that it
 * meets the interesting part of a mask, since comparing zeros alone would prove little.
 */
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "common/numeric.h"
#include "kiln_native.h"
#include "terrain/mask_state.h"
#include "terrain/seed_stream.h"

namespace {

constexpr unsigned kSeed = 12345u;

struct Point {
    float x, z;
};

// World positions spread over a few thousand units, enough to reach both ends
// of every mask's ramp.
std::vector<Point> sample_points() {
    // 1600 points, with x up to 39 * 97.3 = 3794.7 and z up to 39 * 101.9 = 3974.1.
    std::vector<Point> points;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) points.push_back({static_cast<float>(i) * 97.3f, static_cast<float>(j) * 101.9f});
    return points;
}

// Recomputes the noise under the plains mask from the stored offsets, so its arguments must stay
// equal to those the mask uses. It reads mask_state at call time, after the initialisation for the
// current case.
float plains_ridge(Point p) {
    const terrain::MaskState& s = terrain::mask_state;
    return ridge_32(6, p.x + s.plains_x, p.z + s.plains_z, 0.001f, 1.0f, 2.0f, 0.5f);
}

TEST(InitTerrainUtils, OffsetsAreDrawsOneToEightWhateverTheSize) {
    for (float width : {1000.0f, 8000.0f}) {
        init_terrain_utils({width, 500.0f, width}, kSeed);
        // A fresh stream for each width: the same eight draws must come back, which shows that the
        // size consumes none.
        terrain::SeedStream stream(kSeed);
        const terrain::MaskState& s = terrain::mask_state;
        // Listed in draw order, x before z for each mask; reordering the entries breaks the match.
        const float stored[8] = {s.plains_x,   s.plains_z, s.aridgrass_x, s.aridgrass_z,
                                 s.stones_x,   s.stones_z, s.forest_x,    s.forest_z};
        for (int d = 0; d < 8; ++d)
            EXPECT_EQ(stored[d], terrain::offset_from_draw(stream.next())) << "draw " << d + 1 << " width " << width;
        EXPECT_EQ(s.world_size, width);
    }
}

// The world width picks the plains threshold; below 4500 there are none.
TEST(PlainsMask, ThresholdByWorldSize) {
    struct Case {
        const char* name;
        float width;
        float threshold;  // 0: no plains at all
        // The ramp width as float bits, about 0.1. The two patterns used are 16 steps apart, and
        // the exact comparison below can tell them apart, so a plain 0.1f will not do.
        uint32_t width_bits;
    };
    const Case cases[] = {
        {"4000 has no plains", 4000.0f, 0.0f, 0},
        {"just below 4500 has none", 4499.99f, 0.0f, 0},
        {"4500 uses 1.35", 4500.0f, 1.35f, 0x3DCCCCD0u},
        {"5000 uses 1.3", 5000.0f, 1.3f, 0x3DCCCCD0u},
        {"5500 uses 1.25", 5500.0f, 1.25f, 0x3DCCCCD0u},
        {"just below 6000 still uses 1.25", 5999.99f, 1.25f, 0x3DCCCCD0u},
        {"exactly 6000 uses 1.2", 6000.0f, 1.2f, 0x3DCCCCC0u},
    };
    const std::vector<Point> points = sample_points();
    for (const Case& c : cases) {
        init_terrain_utils({c.width, 1000.0f, c.width}, kSeed);
        int in_ramp = 0;
        for (Point p : points) {
            float expected = 0.0f;
            if (c.threshold != 0.0f) {
                // With threshold 1.35, a ridge of 1.40 gives about 0.05 / 0.1 = 0.5, and one of
                // 1.35 or less gives 0.
                expected = kiln::clamp01((plains_ridge(p) - c.threshold) / std::bit_cast<float>(c.width_bits));
                // Only values strictly inside the ramp test its width; 0 and 1 are clamped.
                if (expected > 0.0f && expected < 1.0f) ++in_ramp;
            }
            ASSERT_EQ(get_plains(p.x, p.z), expected) << c.name << " at " << p.x << ", " << p.z;
        }
        if (c.threshold != 0.0f) {
            EXPECT_GT(in_ramp, 0) << c.name << ": no sample inside the ramp";
        }
    }
}

// Land factor: 0 up to 0.506, a ramp to 0.51 (width 0.51 - 0.506), full above.
TEST(ForestMasks, LandFactorAndSharedTemperateShape) {
    init_terrain_utils({4000.0f, 1000.0f, 4000.0f}, kSeed);
    // Kept as bits because subtracting two floats near 0.5 does not give exactly the float nearest
    // 0.004.
    const float land_width = std::bit_cast<float>(0x3B831280u);
    struct Case {
        const char* name;
        float height;
        float factor;
    };
    const Case cases[] = {
        {"sea", 0.3f, 0.0f},
        {"at 0.506", 0.506f, 0.0f},
        {"inside the ramp", 0.508f, kiln::clamp01((0.508f - 0.506f) / land_width)},
        {"at 0.51", 0.51f, 1.0f},
        {"high land", 0.52f, 1.0f},
    };
    int forested = 0;
    for (Point p : sample_points()) {
        // Height 1 lies far above the ramp, so these are the full mask values that each case
        // scales by its factor.
        const float arid = get_aridforest(p.x, p.z, 1.0f);
        const float temperate = get_tempforest(p.x, p.z, 1.0f);
        if (arid > 0.0f) ++forested;
        for (const Case& c : cases) {
            ASSERT_EQ(get_aridforest(p.x, p.z, c.height), arid * c.factor) << c.name;
            ASSERT_EQ(get_tempforest(p.x, p.z, c.height), temperate * c.factor) << c.name;
            ASSERT_EQ(get_tundraforest(p.x, p.z, c.height), get_tempforest(p.x, p.z, c.height)) << c.name;
            ASSERT_EQ(get_arcticforest(p.x, p.z, c.height), get_tempforest(p.x, p.z, c.height)) << c.name;
        }
    }
    EXPECT_GT(forested, 0) << "no sample point carries forest";
}

// Sand stones on the beach only: none at 0.499, full strength from 0.501.
TEST(StoneMasks, SandStonesOnlyOnTheBeach) {
    init_terrain_utils({4000.0f, 1000.0f, 4000.0f}, kSeed);
    int stony = 0;
    for (Point p : sample_points()) {
        // Called without a height, the mask gives its full strength, the reference for the heights
        // below.
        const float sand = get_sandstones(p.x, p.z);
        if (sand > 0.0f) ++stony;
        ASSERT_EQ(get_sandstones(p.x, p.z, 0.499f), 0.0f);
        ASSERT_EQ(get_sandstones(p.x, p.z, 0.501f), sand);
        ASSERT_EQ(get_sandstones(p.x, p.z, 0.7f), sand);
    }
    EXPECT_GT(stony, 0) << "no sample point carries stones";
}

}  // namespace
