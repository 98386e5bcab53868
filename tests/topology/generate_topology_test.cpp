/*
 * Runs the whole topology generator on small worlds and checks the bits left in the cells.
 * GeneratedWorld supplies height and biome maps made by the library's own generators, for rules
 * that hold whatever the terrain; World turns a drawn picture into a height map, for rules about
 * exact cells and distances. In both, topology() starts from zeros unless it is given a map. Drawn
 * pictures mostly go through check(), while the tests on held bits, workers and stages compare two
 * complete maps.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "common/grid_sampling.h"
#include "kiln_native.h"
#include "threading/worker_count.h"
#include "topology/topology_pipeline.h"
#include "topology/topology_world.h"

namespace {

using topology_test::GeneratedWorld;
using topology_test::picture_of;
using topology_test::World;

bool has(int32_t value, int32_t bit) { return (value & bit) != 0; }

TEST(GenerateTopology, ZeroedMapGetsOneBandPerCellAndSplitsAllWater) {
    GeneratedWorld world(96, 1234u);
    const std::vector<int32_t> map = world.topology();
    int ocean = 0;
    int lake = 0;
    for (int32_t row = 0; row < world.res; ++row) {
        for (int32_t col = 0; col < world.res; ++col) {
            const int32_t v = map[static_cast<size_t>(row) * world.res + col];
            EXPECT_EQ(std::popcount(static_cast<uint32_t>(v & (TOPOLOGY_BAND0 | TOPOLOGY_BAND1 | TOPOLOGY_BAND2))), 1);
            const float h = get_height(world.height.data(), world.res, kiln::texel_centre(col, world.res),
                                       kiln::texel_centre(row, world.res));
            const bool water = h < 0.5f;
            // The sum rejects three errors at once: water with neither bit, water with both, and
            // land with either.
            EXPECT_EQ(has(v, TOPOLOGY_OCEAN) + has(v, TOPOLOGY_LAKE), water ? 1 : 0) << col << ", " << row;
            ocean += has(v, TOPOLOGY_OCEAN);
            lake += has(v, TOPOLOGY_LAKE);
        }
    }
    EXPECT_GT(ocean, 0) << "the world should have an ocean";
}

TEST(GenerateTopology, ResolutionBelowOneTouchesNothing) {
    GeneratedWorld world(8, 3u);
    // The square of -2 is 4, so a cell count taken from res * res would still ask for four writes;
    // res has to be tested before it is squared.
    for (int res : {0, -2}) {
        int32_t sentinel = 0x55;
        generate_topology(&sentinel, res, 3u, GeneratedWorld::kPosition, GeneratedWorld::kSize,
                          world.height.data(), world.res, world.biome.data(), world.res, 0.0f, 0.0f);
        EXPECT_EQ(sentinel, 0x55) << "res " << res;
    }
}

TEST(GenerateTopology, CallerBitsStayAndChangeNothingElse) {
    GeneratedWorld world(64, 99u);
    const std::vector<int32_t> zeroed = world.topology();
    // Bits that no stage reads, sets or clears.
    const int32_t held = static_cast<int32_t>(0x80000000u) | 0x200 | TOPOLOGY_BIT10 | 0x1000 | TOPOLOGY_BIT23;
    const std::vector<int32_t> preset = world.topology(std::vector<int32_t>(zeroed.size(), held));
    // Equality with the OR covers both directions: a held bit that was cleared fails, and so does
    // another bit that came out differently because of the held ones. ASSERT_EQ stops at the first
    // of the 4096 cells that differs.
    for (size_t i = 0; i < zeroed.size(); ++i) ASSERT_EQ(preset[i], zeroed[i] | held) << "cell " << i;
}

TEST(GenerateTopology, SameMapForOneAndEightWorkers) {
    GeneratedWorld world(100, 5u);  // not a multiple of the column block
    std::vector<int32_t> one;
    std::vector<int32_t> eight;
    {
        threading::ScopedWorkerCount guard(1);
        one = world.topology();
    }
    {
        threading::ScopedWorkerCount guard(8);
        eight = world.topology();
    }
    EXPECT_EQ(one, eight);
}

// Row steps of neighbouring stages share the workers' phases when the stages
// run together; one stage at a time runs each step in a phase of its own.
TEST(GenerateTopology, StagesTogetherOrOneByOneGiveTheSameMap) {
    GeneratedWorld world(100, 5u);
    for (unsigned workers : {1u, 3u, 8u}) {
        threading::ScopedWorkerCount guard(workers);
        const std::vector<int32_t> together = world.topology();
        // Zeros match what topology() starts from when it gets no map. The stages write through
        // apart.data(), so the vector must not be resized before the last one has run.
        std::vector<int32_t> apart(together.size(), 0);
        const topology::TopologyJob job =
            topology::make_topology_job(apart.data(), world.res, GeneratedWorld::kSize, world.height.data(),
                                        world.res, world.biome.data(), world.res, GeneratedWorld::kBandAngle,
                                        GeneratedWorld::kClimateAngle);
        // k and k + 1 bound a single stage. The ascending order matters because later stages work
        // on bits that earlier ones left in the same map.
        for (size_t k = 0; k < topology::kTopologyStageCount; ++k) topology::run_topology_stages(job, k, k + 1);
        EXPECT_EQ(apart, together) << "workers " << workers;
    }
}

// Hand-drawn worlds: '~' deep water, 'w' water, 's' shallow water, 'b' beach,
// '.' field, '^' highland.
struct Expect {
    int32_t col, row;
    int32_t present;  // bits the cell must have
    int32_t absent;   // bits it must not have
};

// A bit named in neither mask is ignored, so a case lists only what it is about. EXPECT_EQ does
// not stop the test, so one run reports all wrong cells of a picture.
void check(const std::vector<int32_t>& map, int32_t res, const char* name, const std::vector<Expect>& expects) {
    for (const Expect& e : expects) {
        const int32_t v = map[static_cast<size_t>(e.row) * res + e.col];
        EXPECT_EQ(v & e.present, e.present) << name << " at " << e.col << ", " << e.row;
        EXPECT_EQ(v & e.absent, 0) << name << " at " << e.col << ", " << e.row;
    }
}

TEST(GenerateTopology, OceanIsTheWaterEdgeConnectedToTheCorner) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<Expect> expects;
    };
    // The fill moves through shared edges only. In the first picture (2,2) and (3,3) touch just at
    // a corner, so the lower pool stays lake. In the second the path runs from (1,0) by (3,0),
    // (3,1), (4,1) and (4,2) to (5,3), while (2,2) meets it only diagonally. In the third, the
    // water at (2,0) and (0,1) is not tried as a start.
    const Case cases[] = {
        {"diagonal-only link stays lake",
         {"~~~.....", "~~~.....", "~~~.....", "...www..", "...www..", "........", "........", "........"},
         {{0, 0, TOPOLOGY_OCEAN, TOPOLOGY_LAKE},
          {2, 2, TOPOLOGY_OCEAN, TOPOLOGY_LAKE},
          {3, 3, TOPOLOGY_LAKE, TOPOLOGY_OCEAN},
          {5, 4, TOPOLOGY_LAKE, TOPOLOGY_OCEAN}}},
        {"land corner: the fill starts at the cell to its right",
         {".~~~....", "...~~...", "~~~.~...", "....~~..", "........", "........", "........", "........"},
         {{1, 0, TOPOLOGY_OCEAN, TOPOLOGY_LAKE},
          {5, 3, TOPOLOGY_OCEAN, TOPOLOGY_LAKE},
          {0, 2, TOPOLOGY_LAKE, TOPOLOGY_OCEAN}}},
        {"land corner and land to its right: all water stays lake",
         {"..~~....", "~~~~....", "~~~~....", "........", "........", "........", "........", "........"},
         {{2, 0, TOPOLOGY_LAKE, TOPOLOGY_OCEAN}, {0, 1, TOPOLOGY_LAKE, TOPOLOGY_OCEAN}}},
    };
    for (const Case& c : cases) {
        World world(c.picture);
        check(world.topology(), world.res, c.name, c.expects);
    }
}

TEST(GenerateTopology, FieldsNearALakeTurnIntoForest) {
    constexpr int32_t kRes = 40;
    // A lake in columns and rows 2..3, away from the corner; beaches at 3 and
    // at 7 cells from it.
    World world(picture_of(kRes, {{2, 2, 'w'}, {3, 2, 'w'}, {2, 3, 'w'}, {3, 3, 'w'}, {6, 3, 'b'}, {10, 2, 'b'}}));
    const std::vector<int32_t> map = world.topology();
    constexpr int32_t kConverted = TOPOLOGY_FOREST | TOPOLOGY_BIT25;
    constexpr int32_t kGone = TOPOLOGY_FIELD | TOPOLOGY_LAKESIDE;
    // Distance counts the larger of the column and row offsets: (35,35) is 32 away from (3,3) on
    // both axes and still converts, whereas one step more, at 36, stays field. A beach within
    // reach is not converted; it gets the lake side bit at 3 cells and no longer at 7.
    check(map, kRes, "lake reach",
          {{35, 3, kConverted, kGone},
           {36, 3, TOPOLOGY_FIELD, TOPOLOGY_FOREST},
           {35, 35, kConverted, kGone},
           {35, 36, TOPOLOGY_FIELD, TOPOLOGY_FOREST},
           {6, 3, TOPOLOGY_BEACH | TOPOLOGY_LAKESIDE, TOPOLOGY_FOREST},
           {10, 2, TOPOLOGY_BEACH, TOPOLOGY_LAKESIDE | TOPOLOGY_FOREST},
           {3, 3, TOPOLOGY_LAKE | TOPOLOGY_LAKESIDE, TOPOLOGY_OCEAN}});
}

TEST(GenerateTopology, ShoreBandsAroundTheOcean) {
    // Ocean on the left, a beach column, fields to the right.
    std::vector<std::string> picture(12, "~~~~sb......");
    World world(picture);
    const std::vector<int32_t> map = world.topology();
    // The rows are alike, so only the distance from the beach in column 5 counts. The ocean side
    // bit reaches four cells, to column 1 and not column 0; the beach side bit reaches two, to
    // column 7 and not column 8.
    check(map, 12, "ocean shore",
          {{5, 6, TOPOLOGY_BEACH | TOPOLOGY_OCEANSIDE | TOPOLOGY_BEACHSIDE, 0},
           {4, 6, TOPOLOGY_OCEAN | TOPOLOGY_OCEANSIDE, 0},
           {1, 6, TOPOLOGY_OCEAN | TOPOLOGY_OCEANSIDE, 0},  // 4 cells from the beach
           {0, 6, TOPOLOGY_OCEAN, TOPOLOGY_OCEANSIDE},
           {7, 6, TOPOLOGY_FIELD | TOPOLOGY_BEACHSIDE, 0},
           {8, 6, TOPOLOGY_FIELD, TOPOLOGY_BEACHSIDE}});
}

TEST(GenerateTopology, ShallowWaterIsStrictlyBetween0495And05) {
    const int16_t at0495 = topology_test::element_at_least(0.495f);
    // Whether 0.495 can be stored exactly decides which element is the first above it: if at0495
    // reads as 0.495, it is the next one up, otherwise it is at0495 itself.
    const bool exact = kiln::height_from_element(at0495) == 0.495f;
    // Deep ocean ring around shallow cells; one shallow pocket is a lake.
    World world(
        {"~~~~~~~~", "~ss~~~~~", "~~~~~~~~", "~~......", "~~.ss...", "~~......", "~~......", "~~......"});
    const std::vector<int32_t> map = world.topology();
    check(map, 8, "shallow water",
          {{1, 1, TOPOLOGY_OCEAN | TOPOLOGY_OCEANSIDE, TOPOLOGY_LAKE},
           {3, 4, TOPOLOGY_LAKE | TOPOLOGY_LAKESIDE, TOPOLOGY_OCEAN},
           {5, 0, TOPOLOGY_OCEAN, TOPOLOGY_OCEANSIDE}});

    // The first element above 0.495 is shallow; 0.495 itself (or the last
    // element below it) is not.
    struct Case {
        const char* name;
        int16_t element;
        bool shallow;
    };
    const Case cases[] = {
        {"first element above 0.495", static_cast<int16_t>(exact ? at0495 + 1 : at0495), true},
        {"0.495 or just below", static_cast<int16_t>(exact ? at0495 : at0495 - 1), false},
        {"last element below 0.5", static_cast<int16_t>(topology_test::element_at_least(0.5f) - 1), true},
    };
    for (const Case& c : cases) {
        World pool({"~~~~", "~ww~", "~ww~", "~~~~"});
        for (int16_t& e : pool.height) {
            if (e == kiln::height_to_element(0.49f)) e = c.element;
        }
        // Element 5 is row 1, column 1 of the 4 x 4 map, inside the pool. With no land or beach in
        // the picture, the ocean side bit can only come from the pool being shallow.
        const int32_t v = pool.topology()[5];
        EXPECT_EQ(has(v, TOPOLOGY_OCEANSIDE), c.shallow) << c.name;
    }
}

TEST(GenerateTopology, MainlandIsTheLandReachableFromTheCentre) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<Expect> expects;
    };
    // The fill starts at res / 2 on both axes, which is (5,5) for ten cells and (4,4) for eight,
    // or at the cell to its right when that one is water. Land closed off by water is not reached.
    // Shallow cells touching the mainland take the bit too, as (2,2) does in the first picture,
    // but deep ocean at (0,5) does not.
    const Case cases[] = {
        {"island in a lake and shore next to the mainland",
         {"~~~~~~~~~~", "~........~", "~.sss....~", "~.s.s....~", "~.sss....~", "~........~", "~........~",
          "~........~", "~........~", "~~~~~~~~~~"},
         {{5, 5, TOPOLOGY_MAINLAND, 0},
          {3, 3, 0, TOPOLOGY_MAINLAND},  // enclosed by shallow lake water
          {2, 2, TOPOLOGY_LAKE | TOPOLOGY_LAKESIDE | TOPOLOGY_MAINLAND, 0},
          {0, 5, TOPOLOGY_OCEAN, TOPOLOGY_MAINLAND}}},
        {"centre and its right neighbour are water: no mainland",
         {"~~~~~~~~", "~......~", "~......~", "~......~", "~...ss.~", "~......~", "~......~", "~~~~~~~~"},
         {{1, 1, 0, TOPOLOGY_MAINLAND}, {4, 4, TOPOLOGY_LAKESIDE, TOPOLOGY_MAINLAND}}},
        {"one-cell world", {"."}, {{0, 0, TOPOLOGY_FIELD | TOPOLOGY_MAINLAND, 0}}},
        {"centre is water: the fill starts to its right",
         {"~~~~~~~~", "~......~", "~......~", "~......~", "~...s..~", "~......~", "~......~", "~~~~~~~~"},
         {{1, 1, TOPOLOGY_MAINLAND, 0}, {4, 4, TOPOLOGY_LAKESIDE | TOPOLOGY_MAINLAND, 0}}},
    };
    for (const Case& c : cases) {
        World world(c.picture);
        check(world.topology(), world.res, c.name, c.expects);
    }
}

}  // namespace
