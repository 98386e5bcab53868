/*
 * Runs the monument transfers on small 32 x 32 worlds and checks the result texel by texel. A test
 * fills a world with known values, builds stamps that are mostly uniform so that sampling position
 * does not matter, and lets apply change the world in place. The expected value then follows from
 * two questions: whether the texel lies in the visited square, and how far its centre is from the
 * middle of the scene. Height, splat, alpha and topology are covered one after another, with the
 * channel mask test also taking in the mountain blends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kiln_native.h"
#include "transfer_world.h"

namespace {

using transfer_test::apply;
using transfer_test::Scene;
using transfer_test::Stamps;
using transfer_test::Transfer;
using transfer_test::World;

// The default scene: radius 8 and fade 3 around (16, 16), so texel centres
// closer than 5 get full weight, those beyond 8 none, and the footprint is
// the square of texels 8 to 24.
bool in_footprint(int x, int z) { return x >= 8 && x <= 24 && z >= 8 && z <= 24; }
// Measured from the texel centre, hence the half. The square's corner texel (8, 24) is sqrt(7.5 *
// 7.5 + 8.5 * 8.5) = 11.3 away, so it is visited and yet lies beyond radius 8.
float distance_from_centre(int x, int z) { return std::hypot(x + 0.5f - 16.0f, z + 0.5f - 16.0f); }

// With the same value in every texel, interpolation returns that value wherever the stamp is
// sampled. All colour stamps share one colour; the topology stamp keeps its pattern from
// patterned_stamps.
Stamps uniform_stamps(int16_t height, std::array<uint8_t, 4> colour) {
    Stamps s = transfer_test::patterned_stamps(9);
    s.height = transfer_test::height_stamp(s.N, [height](int, int) { return height; });
    s.blend = s.splat0 = s.splat1 = s.biome = s.alpha = transfer_test::uniform_colour_stamp(s.N, colour);
    return s;
}

// Stamp height 10000 is laid over terrain at 5000, so an untouched, a levelled and a partly
// levelled texel can be told apart by value.
TEST(MonumentHeight, LevelsToTheStampSurface) {
    struct Case {
        const char* name;
        bool useBlend;
        uint8_t blend;
    };
    // The blend byte sits in channel 3 of the colour. In the first case it is 0 as well, but with
    // useBlend off it must have no effect, and the centre is still levelled.
    const Case cases[] = {{"edge weight", false, 0}, {"blend map 0 keeps everything", true, 0},
                          {"blend map 1 levels the whole footprint", true, 255}};
    for (const Case& c : cases) {
        World w = transfer_test::flat_world(32, 5000, 0, 0);
        Stamps s = uniform_stamps(10000, {0, 0, 0, c.blend});
        s.useBlend = c.useBlend;
        apply(Transfer::MonumentHeight, Scene{}, w, s);
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x) {
                const int16_t h = w.height[w.at(x, z)];
                const float d = distance_from_centre(x, z);
                // Texels that must keep 5000. The radius counts only without the blend map: with
                // blend 255 even the corner at distance 11.3 is levelled.
                if (!in_footprint(x, z) || (c.useBlend && c.blend == 0) || (!c.useBlend && d > 8.0f)) {
                    ASSERT_EQ(h, 5000) << c.name << " at " << x << ", " << z;
                } else if (c.useBlend || d < 5.0f) {
                    // Full weight: smoothstep(1) = 1, the old height does not enter.
                    ASSERT_EQ(h, 10000) << c.name << " at " << x << ", " << z;
                } else {
                    // Inside the fade ring only the bounds are checked: a weight between 0 and 1
                    // cannot leave the range between old and stamp height.
                    ASSERT_GE(h, 5000) << c.name << " at " << x << ", " << z;
                    ASSERT_LE(h, 10000) << c.name << " at " << x << ", " << z;
                }
            }
    }
}

// Stretching the stamp by 4 takes 30000 to 120000, more than an int16_t holds. A plain wrapping
// conversion would make that -11072, a deep pit in place of a peak, so the result must stop at
// 32767 or -32768.
TEST(MonumentHeight, SurfaceOutsideTheSpanIsClampedNotWrapped) {
    struct Case {
        const char* name;
        int16_t stamp;
        float localHeight;  // mapSize.y
        int16_t expected;
    };
    // In the last row -100 passes through float arithmetic and comes back a little above -100, so
    // truncation gives -99. Rounding to nearest would give -100 and fail the case.
    const Case cases[] = {{"far above", 30000, 4.0f, 32767},
                          {"far below", -30000, 4.0f, -32768},
                          {"a negative height truncates toward zero", -100, 1.0f, -99}};
    for (const Case& c : cases) {
        World w = transfer_test::flat_world(32, 100, 0, 0);
        Stamps s = uniform_stamps(c.stamp, {0, 0, 0, 255});
        // Blend 255 gives full weight over the whole square, so the expected height holds at its
        // corner too.
        s.useBlend = true;
        Scene scene;
        scene.mapSize.y = c.localHeight;
        apply(Transfer::MonumentHeight, scene, w, s);
        EXPECT_EQ(w.height[w.at(16, 16)], c.expected) << c.name;
        // Corner texel beyond the radius, then the first column outside the square, which must
        // keep its old height of 100.
        EXPECT_EQ(w.height[w.at(8, 24)], c.expected) << c.name;
        EXPECT_EQ(w.height[w.at(7, 16)], 100) << c.name;
    }
}

// The slope pass has its own reach: it covers the whole visited square, including corners beyond
// the radius where the blend has no weight.
TEST(MonumentSplat, SlopePassWritesPlaneThreeOnEveryVisitedTexel) {
    struct Case {
        const char* name;
        double slope;
        int32_t topology;  // of every world cell
        int expected;      // -1: plane 3 keeps its value
    };
    // The slope rows fit a straight ramp from 30 to 50 degrees: (40.04 - 30) / 20 * 255 = 128.01,
    // which gives 128. At exactly 40 degrees the value would be 127.5, right on the rounding edge.
    // In the last row the cliff bit next to TOPOLOGY_BIT23 does not lift the exemption.
    const Case cases[] = {
        {"under 30 degrees writes nothing", 29.98, 0, -1},
        {"40 degrees writes 128", 40.04, 0, 128},
        {"50 degrees and more write 255", 55.0, 0, 255},
        {"TOPOLOGY_BIT10 is exempt", 55.0, TOPOLOGY_BIT10, -1},
        {"TOPOLOGY_BIT23 is exempt", 55.0, TOPOLOGY_BIT23 | TOPOLOGY_CLIFF, -1},
    };
    for (const Case& c : cases) {
        World w = transfer_test::ramp_world(32, 77, c.topology);
        // An empty enabled channel skips the blend, leaving the slope byte visible.
        Stamps s = uniform_stamps(0, {0, 0, 0, 0});
        // One looked-at bit has to be set. With mask 0 the transfer returns before the slope pass,
        // as the ChannelMask test shows, and plane 3 would keep 77.
        s.channelMask = 1;
        Scene scene;
        // The ramp's stored heights stay the same in each case; the vertical span alone turns them
        // into the wanted angle.
        scene.size.y = transfer_test::span_for_slope(c.slope);
        apply(Transfer::MonumentSplat, scene, w, s);
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x) {
                const int expected = in_footprint(x, z) && c.expected >= 0 ? c.expected : 77;
                ASSERT_EQ(w.splat[3 * w.plane() + w.at(x, z)], expected) << c.name << " at " << x << ", " << z;
                // The remaining seven planes must not move, which also confirms that the blend
                // really was skipped.
                for (int k : {0, 1, 2, 4, 5, 6, 7}) ASSERT_EQ(w.splat[k * w.plane() + w.at(x, z)], 77) << c.name;
            }
    }
}

TEST(MonumentSplat, ExemptCellsAreFoundAtTheTopologyResolution) {
    // A 4 x 4 topology map whose cell (2, 1) is exempt covers target columns
    // 16..23 and rows 8..15.
    World w = transfer_test::ramp_world(32, 77, 0);
    std::vector<int32_t> topology(16, 0);
    // Row-major index, z * 4 + x. A cell covers 32 / 4 = 8 texels each way, so cell (2, 1) starts
    // at column 16 and row 8.
    topology[1 * 4 + 2] = TOPOLOGY_BIT10;
    Stamps s = uniform_stamps(0, {0, 0, 0, 0});
    Scene c;
    c.size.y = transfer_test::span_for_slope(55.0);
    // Called directly because the topology map has its own size here, 4 beside the 32 of splat and
    // height. The final 1u is the channel mask, nonzero so that the slope pass runs.
    transfer_monument_splat(w.splat.data(), 32, w.height.data(), 32, topology.data(), 4, c.position, c.size,
                            c.mapSize, c.mapOffset, c.transform.localToWorld, c.transform.worldToLocal, c.center,
                            c.radius, c.fade, s.splat0.data(), s.N, s.splat1.data(), s.N, 1u);
    for (int z = 8; z <= 24; ++z)
        for (int x = 8; x <= 24; ++x) {
            // Both sides of the cell border are tested: column 23 still belongs to cell 2 and is
            // exempt, column 24 belongs to cell 3 and gets the slope byte.
            const bool exempt = x >= 16 && x <= 23 && z >= 8 && z <= 15;
            ASSERT_EQ(w.splat[3 * w.plane() + w.at(x, z)], exempt ? 77 : 255) << x << ", " << z;
        }
}

// Disabled channels count as zero and are not left alone: at full weight planes 1 to 7 drop from
// 100 to 0 while plane 0 takes the 255 of the stamp.
TEST(MonumentSplat, OnlyChannelZeroAtFullWeight) {
    // Flat terrain keeps the slope pass silent, so the 0 expected in plane 3 comes from the blend
    // alone.
    World w = transfer_test::flat_world(32, 16000, 100, 0);
    Stamps s = transfer_test::patterned_stamps(9);
    // The disabled channels hold nonzero bytes over most of the stamp, so one that slipped past
    // the mask would show up in its plane.
    s.splat0 = transfer_test::colour_stamp(s.N, [](int i, int j) {
        return std::array<uint8_t, 4>{255, static_cast<uint8_t>(i * 20), static_cast<uint8_t>(j * 20), 99};
    });
    s.channelMask = 1;
    apply(Transfer::MonumentSplat, Scene{}, w, s);
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) {
            const float d = distance_from_centre(x, z);
            for (int k = 0; k < 8; ++k) {
                const uint8_t byte = w.splat[k * w.plane() + w.at(x, z)];
                if (d < 5.0f) {
                    ASSERT_EQ(byte, k == 0 ? 255 : 0) << x << ", " << z << " plane " << k;
                } else if (d > 8.0f) {
                    ASSERT_EQ(byte, 100) << x << ", " << z << " plane " << k;
                }
            }
        }
}

// Splat has eight channels and biome four, so the bits that count are 0 to 7 and 0 to 3. Mask 0xF0
// would select splat channels 4 to 7 but selects nothing for biome.
TEST(ChannelMask, WithoutLookedAtBitsChangesNothing) {
    struct Case {
        Transfer transfer;
        uint32_t mask;
    };
    // The monument splat would write slope bytes and the mountains would blend
    // at full weight: the mask test comes first.
    const Case cases[] = {{Transfer::MonumentSplat, 0x100u},
                          {Transfer::MonumentSplat, 0u},
                          {Transfer::MonumentBiome, 0xF0u},
                          {Transfer::MountainSplat, 0xFFFFFF00u},
                          {Transfer::MountainBiome, 0x10u}};
    for (const Case& c : cases) {
        World w = transfer_test::ramp_world(32, 77, 0);
        const World before = w;
        // Bytes of 255 against a world filled with 77 make any blend that gets through visible.
        Stamps s = uniform_stamps(20000, {255, 255, 255, 255});
        s.channelMask = c.mask;
        Scene scene;
        scene.size.y = transfer_test::span_for_slope(55.0);
        apply(c.transfer, scene, w, s);
        // Compares whole worlds, so a stray write to a map the transfer does not own fails as
        // well.
        EXPECT_TRUE(w == before) << transfer_test::name(c.transfer) << " mask " << c.mask;
    }
}

TEST(MonumentAlpha, BlendsChannelThreeLinearly) {
    World w = transfer_test::flat_world(32, 0, 51, 0);
    // Channels 0 to 2 hold 9, less than the old alpha of 51. Reading the wrong channel would pull
    // the result below 51 and trip the lower bound at the end of the loop.
    Stamps s = uniform_stamps(0, {9, 9, 9, 255});
    apply(Transfer::MonumentAlpha, Scene{}, w, s);
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) {
            const uint8_t a = w.alpha[w.at(x, z)];
            const float d = distance_from_centre(x, z);
            if (d < 5.0f) {
                ASSERT_EQ(a, 255) << x << ", " << z;
            } else if (d > 8.0f) {
                ASSERT_EQ(a, 51) << x << ", " << z;
            }
            // Covers the fade ring, where the exact value is not pinned: a blend of 51 and 255
            // cannot fall below 51.
            ASSERT_GE(a, 51);
        }
}

}  // namespace

namespace {

// Two steps in a fixed order: the cliff bit is first re-tested from slope and splat plane 3 using
// the old topology, then the masked stamp bits are added. Each case fills the whole world
// uniformly, so one expected value holds for the full square.
TEST(MonumentTopology, RetestsCliffsThenCopiesStampBits) {
    struct Case {
        const char* name;
        double slope;
        uint8_t plane3;
        int32_t before;
        int32_t stamp;
        int32_t expected;
    };
    const int32_t F = TOPOLOGY_FIELD, C = TOPOLOGY_CLIFF, B10 = TOPOLOGY_BIT10, B23 = TOPOLOGY_BIT23;
    // Either a steep slope or plane 3 at 128 is enough to add the cliff, but losing it takes both
    // low slope and a low byte: slope 10 with byte 77 still keeps it. The last row fixes the
    // order: F on steep ground becomes F | C, and only then B10 is added. Copying first would make
    // the cell exempt, and C would be missing.
    const Case cases[] = {
        {"steep gains the cliff", 45.0, 0, F, 0, F | C},
        {"steep splat evidence gains the cliff", 0.0, 128, F, 0, F | C},
        {"flat and bare loses the cliff", 0.0, 25, F | C, 0, F},
        {"in between keeps a cliff", 30.0, 77, C, 0, C},
        {"in between adds none", 30.0, 77, F, 0, F},
        {"low slope but some splat evidence keeps a cliff", 10.0, 77, C, 0, C},
        {"TOPOLOGY_BIT10 keeps its cliff when flat", 0.0, 0, B10 | C, 0, B10 | C},
        {"TOPOLOGY_BIT23 gains none when steep", 45.0, 255, B23, 0, B23},
        {"the stamp copy restores a cleared cliff", 0.0, 0, C, C | TOPOLOGY_FOREST, C | TOPOLOGY_FOREST},
        {"stamp bits outside topologyMask are not copied", 0.0, 0, F, TOPOLOGY_BEACH | TOPOLOGY_LAKE,
         F | TOPOLOGY_BEACH},
        {"copied exemption bits do not undo the re-test", 45.0, 0, F, B10, F | C | B10},
    };
    for (const Case& c : cases) {
        // Slope 0 uses level terrain with a span of 1; other slopes use the ramp and a span
        // computed for the angle.
        World w = c.slope == 0.0 ? transfer_test::flat_world(32, 9000, c.plane3, c.before)
                                 : transfer_test::ramp_world(32, c.plane3, c.before);
        Stamps s = transfer_test::patterned_stamps(9);
        // Filling the mask stamp with one value makes it irrelevant which stamp texel is nearest.
        std::fill(s.topology.begin(), s.topology.end(), c.stamp);
        // Applies to all cases, but only the row with TOPOLOGY_LAKE in its stamp can notice the
        // missing bit.
        s.topologyMask = ~TOPOLOGY_LAKE;
        Scene scene;
        scene.size.y = c.slope == 0.0 ? 1.0f : transfer_test::span_for_slope(c.slope);
        apply(Transfer::MonumentTopology, scene, w, s);
        // The whole visited square alike, also beyond radius; nothing outside.
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(w.topology[w.at(x, z)], in_footprint(x, z) ? c.expected : c.before)
                    << c.name << " at " << x << ", " << z;
    }
}

}  // namespace
