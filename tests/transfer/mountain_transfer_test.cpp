/*
 * Checks the mountain transfers against worlds with known values. A mountain is laid as the soft
 * maximum of stamp surface and terrain, and the height of the stamp itself supplies the fade
 * weight, so no radius enters and the whole visited square can be checked alike. The height tests
 * cover which surface wins and where the footprint ends; the blend test shows what full weight
 * does to splat and biome.
 */
#include <gtest/gtest.h>

#include "kiln_native.h"
#include "transfer_world.h"

namespace {

using transfer_test::apply;
using transfer_test::Scene;
using transfer_test::Stamps;
using transfer_test::Transfer;
using transfer_test::World;

// Only the height stamp is made uniform. The other stamps keep their pattern until a test replaces
// them.
Stamps uniform_height(int16_t height) {
    Stamps s = transfer_test::patterned_stamps(9);
    s.height = transfer_test::height_stamp(s.N, [height](int, int) { return height; });
    return s;
}

// The default scene's mountain footprint is the stamp frame, texels 8 to 24;
// the fade weight is the stamp height over fadeHeight 0.5.
TEST(MountainHeight, TakesTheSoftMaximumOfSurfaceAndTerrain) {
    struct Case {
        const char* name;
        int16_t old, stamp;
        float positionY;
        int16_t expected;
    };
    // Old and new heights lie far apart, so the soft maximum settles on one of them exactly. At
    // 20000 the stamp reaches 20000 / 32767 = 0.61 of the span, above the fade height of 0.5,
    // hence full weight. The second row shows that a terrain height that wins is still rewritten:
    // -100 goes through float and back, and truncation leaves -99. A surface at or below the
    // origin height leaves the texel alone.
    const Case cases[] = {
        {"terrain well above the surface keeps its height", 20000, 10000, 0.0f, 20000},
        {"a kept negative height moves one step toward 0", -100, 10000, 1.0f, -99},
        {"surface well above at full weight is laid exactly", 1000, 20000, 0.0f, 20000},
        {"surface at the origin height is skipped", 1000, 0, 0.0f, 1000},
        {"surface below the origin height is skipped", 1000, -5000, -1.0f, 1000},
    };
    for (const Case& c : cases) {
        World w = transfer_test::flat_world(32, c.old, 0, 0);
        Stamps s = uniform_height(c.stamp);
        Scene scene;
        scene.position.y = c.positionY;
        apply(Transfer::MountainHeight, scene, w, s);
        EXPECT_EQ(w.height[w.at(16, 16)], c.expected) << c.name;
        // The corner (24, 8) is part of the footprint, and column 25 is the first one outside it.
        EXPECT_EQ(w.height[w.at(24, 8)], c.expected) << c.name;
        EXPECT_EQ(w.height[w.at(25, 16)], c.old) << c.name;
    }
}

TEST(MountainHeight, FootprintIsCutAtMapOffsetAndContinuesTheStampBorder) {
    // mapOffset 12 against a 16-unit frame: the footprint spans texels 4..28
    // while the frame ends at world x 20, so beyond it the last inner stamp
    // column (7 of 9, height 15000) continues.
    World w = transfer_test::flat_world(32, 0, 0, 0);
    Stamps s = transfer_test::patterned_stamps(9);
    // Heights rise by 1000 per column from 8000 to 16000. The outer column 8 with its 16000 must
    // not be read, so 15000 is the highest value that can appear.
    s.height = transfer_test::height_stamp(s.N, [](int i, int) { return static_cast<int16_t>(8000 + 1000 * i); });
    Scene scene;
    scene.mapOffset = {12.0f, 0.0f, 12.0f};
    // The lowest stamp height, 8000 / 32767 = 0.24 of the span, already exceeds this, so the
    // weight is full everywhere and the surface is laid without fading.
    scene.fadeHeight = 0.1f;
    apply(Transfer::MountainHeight, scene, w, s);
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) {
            const int16_t h = w.height[w.at(x, z)];
            const bool visited = x >= 4 && x <= 28 && z >= 4 && z <= 28;
            if (!visited) {
                ASSERT_EQ(h, 0) << x << ", " << z;
            } else if (x >= 20) {
                // At texel 20 the centre is 4.5 from the middle: (4.5 + 12) / 16 * 8 = 8.25 stamp
                // texels, held at 7, which gives 15000. From there outward the value stays
                // constant.
                ASSERT_EQ(h, 15000) << x << ", " << z;
            } else {
                ASSERT_GE(h, 8000) << x << ", " << z;
                ASSERT_LE(h, 15000) << x << ", " << z;
            }
        }
}

// The same stamps drive splat and biome, since both blend by the same rule and differ in their
// number of planes.
TEST(MountainBlend, LaysEnabledChannelsWhereTheFadeIsFull) {
    for (const Transfer t : {Transfer::MountainSplat, Transfer::MountainBiome}) {
        World w = transfer_test::flat_world(32, 0, 100, 0);
        Stamps s = uniform_height(20000);
        // The 7s and the 50s sit in disabled channels. They must not reach the map, where those
        // planes go to 0 and do not keep their old 100.
        s.splat0 = s.biome = transfer_test::uniform_colour_stamp(s.N, {7, 255, 7, 7});
        s.splat1 = transfer_test::uniform_colour_stamp(s.N, {50, 50, 50, 50});
        // Enables channel 1 alone, whose stamp value is 255.
        s.channelMask = 1u << 1;
        apply(t, Scene{}, w, s);
        const int planes = t == Transfer::MountainSplat ? 8 : 4;
        const std::vector<uint8_t>& map = t == Transfer::MountainSplat ? w.splat : w.biome;
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x)
                for (int k = 0; k < planes; ++k) {
                    const bool visited = x >= 8 && x <= 24 && z >= 8 && z <= 24;
                    // No distance check is needed: height 20000 gives full weight at each visited
                    // texel, corners included.
                    const int expected = !visited ? 100 : k == 1 ? 255 : 0;
                    ASSERT_EQ(map[k * w.plane() + w.at(x, z)], expected)
                        << transfer_test::name(t) << " at " << x << ", " << z << " plane " << k;
                }
    }
}

}  // namespace
