// The statistics of world.json on small hand-made worlds where the answer
// can be counted by eye.
#include "statistics.h"

#include <gtest/gtest.h>

#include "kiln_native.h"
#include "legends.h"

namespace {

// A res x res world of 100 m texels whose maps come from text: '#' land,
// '.' sea, 'L' a lake cell (water with TOPOLOGY_LAKE); land is all arid
// except the last column, which is tundra.
World drawn(const std::vector<std::string>& rows) {
    const int res = static_cast<int>(rows.size());
    const size_t plane = static_cast<size_t>(res) * res;
    World w{};
    w.res = res;
    w.position = {0.0f, -500.0f, 0.0f};
    w.size = {100.0f * res, 1000.0f, 100.0f * res};
    w.height.assign(plane, 10000);
    w.biome.assign(4 * plane, 0);
    w.topology.assign(plane, 0);
    w.splat.assign(8 * plane, 0);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            const size_t i = static_cast<size_t>(z) * res + x;
            const char c = rows[z][x];
            if (c == '#') {
                w.height[i] = 20000;
                w.biome[(x == res - 1 ? 2 : 0) * plane + i] = 255;
            }
            if (c == 'L') w.topology[i] = TOPOLOGY_LAKE;
        }
    return w;
}

TEST(Statistics, CountsLakesAsFourConnectedRegions) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int lakes;
    } const cases[] = {
        {"none", {"##", "##"}, 0},
        {"one cell", {"###", "#L#", "###"}, 1},
        {"an L shape is one lake", {"LL#", "#L#", "#LL"}, 1},
        {"touching corners are two", {"L##", "#L#", "###"}, 2},
        {"lakes on the border", {"L#L", "###", "L#L"}, 4},
    };
    for (const Case& c : cases) {
        const World w = drawn(c.rows);
        const Statistics s = world_statistics(w);
        EXPECT_EQ(s.lakes, c.lakes) << c.name;
        size_t cells = 0;
        for (const std::string& r : c.rows) cells += std::count(r.begin(), r.end(), 'L');
        EXPECT_DOUBLE_EQ(s.lake_area_m2, 10000.0 * cells) << c.name;
    }
}

TEST(Statistics, SharesHeightsAndClasses) {
    const World w = drawn({"...", ".##", ".##"});
    const Statistics s = world_statistics(w);
    EXPECT_DOUBLE_EQ(s.land_share, 4.0 / 9.0);
    EXPECT_DOUBLE_EQ(s.biome_on_land[0], 0.5);  // two land texels arid, two tundra
    EXPECT_DOUBLE_EQ(s.biome_on_land[2], 0.5);
    EXPECT_EQ(s.lowest, 10000);
    EXPECT_EQ(s.highest, 20000);
    EXPECT_FLOAT_EQ(s.highest_m, -500.0f + 20000 * 3.0519441e-5f * 1000.0f);
    ASSERT_EQ(s.class_share.size(), std::size(kTopologyClasses));
    for (double share : s.class_share) EXPECT_EQ(share, 0.0);
}

TEST(Statistics, LandStartsExactlyAtTheWaterLine) {
    const int16_t land = land_threshold();
    EXPECT_GE(static_cast<float>(land) * 3.0519441e-5f, 0.5f);
    EXPECT_LT(static_cast<float>(land - 1) * 3.0519441e-5f, 0.5f);
}

}  // namespace
