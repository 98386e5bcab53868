/*
 * Checks three pieces of the transfer maths on their own: the weight that grows with height above
 * the origin, the weight that falls off towards the radius, and the blend that lays weighted
 * channels over planar byte maps. The cases sit in named tables that mix ordinary values with
 * degenerate inputs. A weight of 0 stands for a skipped texel.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "transfer/channel_blend.h"
#include "transfer/weights.h"
#include "transfer_world.h"

namespace {

// Every ordered comparison with NaN is false, so a guard has to be phrased to let NaN end in
// weight 0.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FadeWeight, RisesFromTheOriginToFadeHeightAbove) {
    struct Case {
        const char* name;
        float oy, fadeHeight, Y;
        float expected;  // 0: skipped
    };
    // Expected values are (Y - oy) / fadeHeight, capped at 1: (104 - 100) / 10 = 0.4. Near 1e9
    // neighbouring floats are 64 apart, so 1e9 + 1 is still 1e9.
    const Case cases[] = {
        {"halfway up", 0, 10, 5, 0.5f},
        {"above fadeHeight is full", 0, 10, 25, 1},
        {"at the origin skips", 3, 10, 3, 0},
        {"below the origin skips", 3, 10, 2, 0},
        {"fadeHeight 0 skips", 3, 0, 5, 0},
        {"fadeHeight lost against a large origin skips", 1e9f, 1, 2e9f, 0},
        {"relative to the origin height", 100, 10, 104, 0.4f},
        {"NaN surface skips", 0, 10, kNaN, 0},
    };
    for (const Case& c : cases) {
        transfer::Placement p{};
        p.localToWorld = transfer_test::identity();
        p.localToWorld.m13 = c.oy;
        EXPECT_FLOAT_EQ(transfer::fade_weight(p, c.fadeHeight, c.Y), c.expected) << c.name;
    }
}

TEST(EdgeWeight, FullInsideTheRingNoneBeyondRadius) {
    struct Case {
        const char* name;
        float lx, lz, radius, fade;
        float expected;  // 0: skipped
    };
    // The billow noise of amplitude 0.25 * fade stays below 0.5 * fade, so
    // distances under radius - fade are full weight.
    const Case cases[] = {
        {"centre", 0, 0, 10, 2, 1},
        {"inside the inner circle", 5, -5, 10, 2, 1},
        {"beyond radius", 8, 8, 10, 2, 0},
        {"on radius", 6, 8, 10, 2, 0},
        {"fade 0 skips even at the centre", 0, 0, 10, 0, 0},
        {"radius 0 skips", 0, 0, 0, 2, 0},
        {"NaN local position skips", kNaN, 0, 10, 2, 0},
    };
    for (const Case& c : cases) {
        transfer::FootprintTexel t{};
        t.wx = 123.5f, t.wz = 456.5f;
        t.lx = c.lx, t.lz = c.lz;
        EXPECT_EQ(transfer::edge_weight(t, c.radius, c.fade), c.expected) << c.name;
    }
    // In the ring the weight falls off with distance.
    transfer::FootprintTexel t{};
    float previous = 1.0f;
    // Steps of 0.25 are exact in binary, so d takes the values 8.0 to 9.75 and the checks after
    // the loop see the weight at 9.75.
    for (float d = 8.0f; d < 10.0f; d += 0.25f) {
        t.lx = d;
        const float w = transfer::edge_weight(t, 10.0f, 2.0f);
        EXPECT_LE(w, previous) << d;
        previous = w;
    }
    EXPECT_LT(previous, 1.0f);
    EXPECT_GT(previous, 0.0f);
}

TEST(ChannelBlend, LaysTheStampLikeAPremultipliedLayer) {
    using Planes = std::array<uint8_t, 8>;
    struct Case {
        const char* name;
        Planes old;
        std::array<float, 8> c;
        float w;
        Planes expected;
    };
    const Planes mixed{10, 20, 30, 40, 50, 60, 70, 80};
    // With the channel sum capped at 1, a plane becomes old * (1 - w * sum) + 255 * w * c: at half
    // weight plane 5 gets 100 * 0.5 + 127.5 = 177.5, stored as 178.
    const Case cases[] = {
        {"a stamp of zeros leaves the texel", mixed, {}, 1, mixed},
        {"channel 0 alone at full weight", mixed, {1, 0, 0, 0, 0, 0, 0, 0}, 1, {255, 0, 0, 0, 0, 0, 0, 0}},
        {"a sum over 1 counts as 1 but lays unscaled values", mixed, {0.6f, 0.6f, 0, 0, 0, 0, 0, 0.2f}, 1,
         {153, 153, 0, 0, 0, 0, 0, 51}},
        {"half weight keeps half of every plane", {100, 100, 100, 100, 100, 100, 100, 100},
         {0, 0, 0, 0, 0, 1, 0, 0}, 0.5f, {50, 50, 50, 50, 50, 178, 50, 50}},
        {"a negative sum skips", mixed, {-0.5f, 0.2f, 0, 0, 0, 0, 0, 0}, 1, mixed},
    };
    for (const Case& c : cases) {
        // Planes of a 2 x 2 map, the texel at element 3.
        std::array<uint8_t, 32> map{};
        for (int k = 0; k < 8; ++k) map[k * 4 + 3] = c.old[k];
        transfer::blend_channels(map.data() + 3, 4, c.c, c.w);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(map[k * 4 + 3], c.expected[k]) << c.name << ", plane " << k;
    }
    // Four planes as for biomes.
    std::array<uint8_t, 4> biome{200, 200, 200, 200};
    // The sum is 0.5, so half of each 200 stays and plane 3 gains 127.5.
    transfer::blend_channels(biome.data(), 1, std::array<float, 4>{0, 0, 0, 0.5f}, 1.0f);
    EXPECT_EQ(biome, (std::array<uint8_t, 4>{100, 100, 100, 228}));
}

}  // namespace
