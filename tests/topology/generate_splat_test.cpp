/*
 * Checks generate_splat, which turns height, biome and topology grids into eight planes of
 * weights, one byte per texel in each. SplatInputs holds the grids and runs it on a buffer filled
 * with a marker, so bytes left alone can be told from bytes written. Cases of one texel settle the
 * order in which the surfaces take their shares; larger maps check sampling, untouched bytes and
 * equal results for different worker counts. The hand-made cases that write texels first call
 * init_terrain_utils with the same size they pass on.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kiln_native.h"
#include "threading/worker_count.h"
#include "topology/topology_world.h"

namespace {

using topology_test::element_at_least;

constexpr int kChannels = 8;
constexpr Vector3 kSize{4000.0f, 1000.0f, 4000.0f};

struct SplatInputs {
    std::vector<int16_t> height;
    int heightRes;
    std::vector<uint8_t> biome;
    int biomeRes;
    std::vector<int32_t> topology;
    int topologyRes;

    // Channel c of texel i lies at c * res * res + i. Seed, position and size are fixed, so two
    // calls differ only by the grids, res and `fill`.
    std::vector<uint8_t> splat(int res, uint8_t fill = 0xAB) {
        std::vector<uint8_t> out(static_cast<size_t>(kChannels) * res * res, fill);
        generate_splat(out.data(), res, 77u, Vector3{}, kSize, height.data(), heightRes, biome.data(), biomeRes,
                       topology.data(), topologyRes);
        return out;
    }
};

// One texel's inputs, each grid of resolution 1.
SplatInputs single(float h, std::array<uint8_t, 4> biome, int32_t topology) {
    // With one texel a plane, the four biome weights are simply the four bytes in order, and the
    // channel number is the index into the result.
    return SplatInputs{{element_at_least(h)}, 1, {biome.begin(), biome.end()}, 1, {topology}, 1};
}

// No byte can equal -1, so it cannot be taken for an expected value.
constexpr int kAny = -1;

TEST(GenerateSplat, ChannelsOfOneTexel) {
    init_terrain_utils(kSize, 21u);
    struct Case {
        const char* name;
        float height;
        std::array<uint8_t, 4> biome;  // arid, temperate, tundra, arctic
        int32_t topology;
        std::array<int, 7> channels;  // 0..6; kAny where not checked
    };
    // Each surface takes its share of what the earlier ones left. With tundra and temperate at
    // 128, the first takes 128 / 255, about 0.5, and the second half of the rest, about 0.25; both
    // go to channel 4, and 0.752 * 255 rounds to 192. With arctic at 51 its share is 0.2, and low
    // ground takes the other 0.8, which is 204.
    const Case cases[] = {
        {"arctic 1 on land takes the whole texel", 0.55f, {0, 0, 0, 255}, 0, {0, 255, 0, 0, 0, 0, 0}},
        {"arctic 1 on water takes the whole texel", 0.3f, {200, 0, 0, 255}, 0, {0, 255, 0, 0, 0, 0, 0}},
        {"forest and forest side: all forest", 0.55f, {0, 255, 0, 0}, TOPOLOGY_FOREST | TOPOLOGY_FORESTSIDE,
         {0, 0, 0, 0, 0, 255, 0}},
        {"tundra forest", 0.55f, {0, 0, 255, 0}, TOPOLOGY_FOREST, {0, 0, 0, 0, 0, 255, 0}},
        {"arid forest", 0.55f, {255, 0, 0, 0}, TOPOLOGY_FOREST, {0, 0, 0, 0, 0, 255, 0}},
        {"no forest: temperate is grass", 0.55f, {0, 255, 0, 0}, 0, {0, 0, 0, 0, 255, 0, 0}},
        {"tundra then temperate take 0.5 and 0.25", 0.55f, {0, 128, 128, 0}, 0, {0, 0, 0, 0, 192, 0, 0}},
        {"no climate on high ground: nothing", 0.55f, {0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"low ground below the stones: all sand", 0.49f, {0, 0, 0, 0}, 0, {0, 0, 255, 0, 0, 0, 0}},
        {"low ground leaves nothing to the climates", 0.49f, {0, 255, 255, 0}, TOPOLOGY_FOREST,
         {0, 0, 255, 0, 0, 0, 0}},
        {"arctic share first, low ground takes the rest", 0.49f, {0, 0, 0, 51}, 0, {0, 51, 204, 0, 0, 0, 0}},
        {"forest side only: part forest, part grass", 0.55f, {0, 255, 0, 0}, TOPOLOGY_FORESTSIDE,
         {0, 0, 0, 0, kAny, kAny, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> out = single(c.height, c.biome, c.topology).splat(1);
        for (int ch = 0; ch < 7; ++ch) {
            if (c.channels[ch] == kAny) continue;
            EXPECT_EQ(out[ch], c.channels[ch]) << c.name << ", channel " << ch;
        }
        EXPECT_EQ(out[7], 0xAB) << c.name << ": channel 7 is the caller's";
    }

    // The forest side share lies between 0.25 and 0.75 of the temperate share.
    const std::vector<uint8_t> side = single(0.55f, {0, 255, 0, 0}, TOPOLOGY_FORESTSIDE).splat(1);
    // A quarter and three quarters of 255 are 63.75 and 191.25, so the bounds are widened to the
    // whole bytes 63 and 192.
    EXPECT_GE(side[5], 63);
    EXPECT_LE(side[5], 192);
    // The two shares become bytes separately, so their sum may miss 255 by one.
    EXPECT_NEAR(side[4] + side[5], 255, 1);
}

TEST(GenerateSplat, WritesChannels0And3AsZeroAndLeavesChannel7) {
    topology_test::GeneratedWorld world(32, 8u);
    // The grids have res 32 and the splat 24, so texels of input and output do not line up one to
    // one.
    SplatInputs inputs{world.height, world.res, world.biome, world.res, world.topology(), world.res};
    constexpr int kRes = 24;
    std::vector<uint8_t> before(static_cast<size_t>(kChannels) * kRes * kRes);
    // Neighbouring bytes differ by 7 modulo 256, so channel 7 is compared with a varied pattern
    // and neither a constant nor a shifted copy would pass.
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> out = before;
    // Called directly because splat() would fill the buffer with one value and use its own seed
    // and size instead of the world's.
    generate_splat(out.data(), kRes, world.seed, Vector3{}, topology_test::GeneratedWorld::kSize, inputs.height.data(),
                   inputs.heightRes, inputs.biome.data(), inputs.biomeRes, inputs.topology.data(),
                   inputs.topologyRes);
    const size_t plane = kRes * kRes;
    for (size_t i = 0; i < plane; ++i) {
        ASSERT_EQ(out[0 * plane + i], 0) << "texel " << i;
        ASSERT_EQ(out[3 * plane + i], 0) << "texel " << i;
        ASSERT_EQ(out[7 * plane + i], before[7 * plane + i]) << "texel " << i;
    }
}

TEST(GenerateSplat, InputGridsAreSampledByNormalisedPosition) {
    init_terrain_utils(kSize, 21u);
    // Forest on the left half of a 2 x 2 topology map; an 8 x 8 splat.
    SplatInputs inputs{{element_at_least(0.55f)}, 1, {0, 255, 0, 0}, 1,
                       {TOPOLOGY_FOREST, 0, TOPOLOGY_FOREST, 0}, 2};
    constexpr int kRes = 8;
    const std::vector<uint8_t> out = inputs.splat(kRes);
    const size_t plane = kRes * kRes;
    for (int row = 0; row < kRes; ++row) {
        for (int col = 0; col < kRes; ++col) {
            const size_t i = static_cast<size_t>(row) * kRes + col;
            // Columns 0 to 3 lie over the forest column of the topology map and 4 to 7 over the
            // empty one. Its two rows are alike, so the answer depends on the column alone, while
            // the single height and biome texels must serve the whole splat.
            const bool forest = col < kRes / 2;
            EXPECT_EQ(out[5 * plane + i], forest ? 255 : 0) << col << ", " << row;
            EXPECT_EQ(out[4 * plane + i], forest ? 0 : 255) << col << ", " << row;
        }
    }
}

TEST(GenerateSplat, ResolutionZeroLeavesTheBuffer) {
    SplatInputs inputs = single(0.55f, {0, 255, 0, 0}, 0);
    uint8_t sentinel = 0x5A;
    // A resolution of 0 has no texels, so the buffer may be a single byte and that byte must
    // survive.
    generate_splat(&sentinel, 0, 1u, Vector3{}, kSize, inputs.height.data(), 1, inputs.biome.data(), 1,
                   inputs.topology.data(), 1);
    EXPECT_EQ(sentinel, 0x5A);
}

TEST(GenerateSplat, SameMapForOneAndEightWorkers) {
    topology_test::GeneratedWorld world(64, 31u);
    SplatInputs inputs{world.height, world.res, world.biome, world.res, world.topology(), world.res};
    std::vector<uint8_t> one;
    std::vector<uint8_t> eight;
    {
        // The braces end this guard before the next one is made, so the two counts never nest.
        threading::ScopedWorkerCount guard(1);
        one = inputs.splat(80);
    }
    {
        threading::ScopedWorkerCount guard(8);
        eight = inputs.splat(80);
    }
    // Both buffers start from the same marker, so the untouched channel agrees and a difference
    // can come only from what was written.
    EXPECT_EQ(one, eight);
}

}  // namespace
