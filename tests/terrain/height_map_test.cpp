#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/map_values.h"
#include "kiln_native.h"
#include "terrain/height_params.h"
#include "terrain/height_texel.h"
#include "terrain/mask_state.h"
#include "terrain/seed_stream.h"
#include "threading/worker_count.h"

namespace {

const Vector3 kPosition{0.0f, -500.0f, 0.0f};
const Vector3 kSize{4000.0f, 1000.0f, 4000.0f};

std::vector<int16_t> height_map(int res, uint32_t seed, Vector3 size = kSize, float band = 30.0f,
                                float climate = 120.0f) {
    std::vector<int16_t> map(static_cast<size_t>(res) * res, int16_t{-1});
    generate_height(map.data(), res, seed, kPosition, size, band, climate);
    return map;
}

// The corners lie beyond the coast limit, so H = -1 and they store the sea
// floor, trunc(0.45 * 32766 + 0.5).
TEST(HeightMap, CornersAreSeaFloorWhateverTheSeed) {
    struct Case {
        const char* name;
        int res;
        uint32_t seed;
        Vector3 size;
    };
    const Case cases[] = {
        {"smallest res", 8, 1u, kSize},
        {"odd res", 33, 0xDEADBEEFu, kSize},
        {"small world", 16, 77u, {1000.0f, 300.0f, 1000.0f}},
        {"large world", 20, 4242u, {8000.0f, 1000.0f, 6000.0f}},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> map = height_map(c.res, c.seed, c.size);
        const int m = c.res - 1;
        for (int index : {0, m, m * c.res, m * c.res + m}) EXPECT_EQ(map[index], 14745) << c.name << " " << index;
    }
}

// The steps after the base height H, on crafted inputs.
TEST(HeightMap, SeaShoreAndBareLandFromTheBaseHeight) {
    // position.y = -500, size.y = 1000: the water-line band is 0.4999 .. 0.5001,
    // below every land value.
    const terrain::HeightParams plain = terrain::make_height_params(7u, kPosition, kSize, 0.0f, 0.0f);
    // position.y = -0.5, size.y = 1: a band of 0.4 .. 0.6 around the water line.
    const terrain::HeightParams banded =
        terrain::make_height_params(7u, {0.0f, -0.5f, 0.0f}, {4000.0f, 1.0f, 4000.0f}, 0.0f, 0.0f);
    struct Case {
        const char* name;
        const terrain::HeightParams* params;
        float H, t, q;
        int16_t stored;
    };
    const Case cases[] = {
        {"deep sea is the floor", &plain, -2.0f, 0.0f, 0.5f, 14745},
        {"H = -1 is the floor", &plain, -1.0f, 0.0f, 0.5f, 14745},
        {"H exactly 0 is the water line", &plain, 0.0f, 0.0f, 0.5f, 16383},
        {"half way up the shore", &plain, 0.025f, 0.0f, 0.5f, 16399},
        // M1 = M2 = 0 at H = 0.05 and t = 1 removes the mountains: 0.5 + 0.002.
        {"land without hills or mountains", &plain, 0.05f, 1.0f, 0.5f, 16449},
        {"the band leaves sea alone", &banded, -0.5f, 0.0f, 0.5f, 15564},
        {"the band leaves the shore alone", &banded, 0.0f, 0.0f, 0.5f, 16383},
    };
    // None of these texels uses a hills or mountain layer.
    const terrain::LayerValues unused{};
    for (const Case& c : cases)
        EXPECT_EQ(kiln::height_to_element(terrain::height_from_base(*c.params, c.H, c.t, c.q, unused)), c.stored)
            << c.name;

    // Bare land inside the band is reshaped by the S-curve.
    const float reshaped = terrain::height_from_base(banded, 0.05f, 1.0f, 0.5f, unused);
    EXPECT_NE(kiln::height_to_element(reshaped), 16449);
    EXPECT_GT(reshaped, 0.4f);
    EXPECT_LT(reshaped, 0.6f);
}

// Layer L draws 3L + 1 (x offset), 3L + 2 (z offset) and 3L + 3 (frequency);
// layers 0 and 2 scale the frequency by 0.3 and 0.5.
TEST(HeightMap, LayersTakeThreeDrawsEach) {
    const terrain::HeightParams p = terrain::make_height_params(99u, kPosition, kSize, 45.0f, 10.0f);
    terrain::SeedStream stream(99u);
    const float factor[terrain::kHeightLayerCount] = {0.3f, 1, 0.5f, 1, 1, 1, 1, 1, 1, 1};
    for (int l = 0; l < terrain::kHeightLayerCount; ++l) {
        EXPECT_EQ(p.layer[l].field.offset_x, terrain::offset_from_draw(stream.next())) << "layer " << l;
        EXPECT_EQ(p.layer[l].field.offset_z, terrain::offset_from_draw(stream.next())) << "layer " << l;
        EXPECT_EQ(p.layer[l].field.sum.frequency, terrain::frequency_from_draw(stream.next()) * factor[l]) << "layer " << l;
    }
    EXPECT_EQ(p.layer[terrain::kCoastLayer].field.sum.amplitude, (800.0f / kSize.x) * 0.5f);
}

TEST(HeightMap, SeedsTheTerrainMasks) {
    init_terrain_utils({1.0f, 1.0f, 1.0f}, 5u);
    height_map(8, 31337u);
    terrain::SeedStream stream(31337u);
    EXPECT_EQ(terrain::mask_state.world_size, kSize.x);
    EXPECT_EQ(terrain::mask_state.plains_x, terrain::offset_from_draw(stream.next()));
}

TEST(HeightMap, ResolutionBelowOneWritesNothing) {
    for (int res : {0, -3}) {
        int16_t sentinel = 1234;
        generate_height(&sentinel, res, 1u, kPosition, kSize, 0.0f, 0.0f);
        EXPECT_EQ(sentinel, 1234) << "res " << res;
    }
}

// A default world is an island: a good share of sea and of land, nothing
// below the sea floor.
TEST(HeightMap, BuildsAnIslandInTheSea) {
    const std::vector<int16_t> map = height_map(96, 2024u);
    int sea = 0, land = 0;
    for (int16_t h : map) {
        ASSERT_GE(h, 14745);
        sea += h < 16383;
        land += h > 16449;
    }
    EXPECT_GT(sea, 96 * 96 / 10);
    EXPECT_GT(land, 96 * 96 / 10);
}

TEST(HeightMap, SameResultTwiceAndForAnyWorkerCount) {
    const std::vector<int16_t> first = height_map(64, 555u);
    EXPECT_EQ(height_map(64, 555u), first);
    for (unsigned workers : {1u, 3u, 8u}) {
        threading::ScopedWorkerCount guard(workers);
        EXPECT_EQ(height_map(64, 555u), first) << workers << " workers";
    }
    EXPECT_NE(height_map(64, 556u), first);
}

}  // namespace
