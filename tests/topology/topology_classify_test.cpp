/*
 * Checks how one topology cell is classified from height, slope, place on the map and biome,
 * without running the stages that look at neighbours. A Cell holds small height and biome maps and
 * the world size; classify() wraps them in a job, passes the cell's earlier bits in and returns
 * the new value. Each test calls init_terrain_utils before classifying, because the forest and
 * plains masks depend on that setup. With no ocean fill run, water comes out as lake.
 */
#include "topology/topology_classify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "topology/topology_world.h"

namespace {

using topology_test::element_at_least;

// Worlds narrower than this have no plains.
constexpr Vector3 kNoPlainsSize{4000.0f, 1000.0f, 4000.0f};

// height must hold heightRes * heightRes elements. The biome map is a single texel of four bytes,
// so the whole map shares the same climates; left at zero they tie.
struct Cell {
    std::vector<int16_t> height;
    int heightRes;
    std::vector<uint8_t> biome = std::vector<uint8_t>(4, 0);
    Vector3 size = kNoPlainsSize;

    // The job's map is one int even when res is 48, so this relies on the classifier leaving the
    // map alone: the earlier bits arrive in value and the result is returned. The climate angle is
    // fixed at 0, which makes that gradient follow the rows.
    int32_t classify(int32_t res, int32_t col, int32_t row, int32_t value = 0, float bandAngle = 0.0f) {
        int32_t unused = 0;
        const topology::TopologyJob job = topology::make_topology_job(&unused, res, size, height.data(), heightRes,
                                                                    biome.data(), 1, bandAngle, 0.0f);
        return topology::classify_topology_cell(job, col, row, value);
    }
};

// A flat map of one height.
Cell flat(int16_t element) { return Cell{{element}, 1}; }

// These bits follow from the forest and plains masks, which vary with seed and position, so the
// height test strips them before comparing.
constexpr int32_t kVegetation = TOPOLOGY_FIELD | TOPOLOGY_FOREST | TOPOLOGY_BIT25;

TEST(TopologyClassify, HeightBandsOfAFlatCell) {
    init_terrain_utils(kNoPlainsSize, 7u);
    struct Case {
        const char* name;
        int16_t element;
        int32_t expected;  // apart from the vegetation bits when vegetated is set
        bool vegetated;
    };
    const Case cases[] = {
        {"deep water at the map centre is not offshore", element_at_least(0.3f), TOPOLOGY_LAKE, false},
        {"just below the water line", static_cast<int16_t>(element_at_least(0.5f) - 1), TOPOLOGY_LAKE, false},
        {"at the water line: beach", element_at_least(0.5f), TOPOLOGY_BEACH, false},
        {"just below 0.502: beach", static_cast<int16_t>(element_at_least(0.502f) - 1), TOPOLOGY_BEACH, false},
        // Below the masks' land threshold 0.506 no forest can grow.
        {"at 0.502: field", element_at_least(0.502f), TOPOLOGY_FIELD, false},
        {"just below 0.56: lowland", static_cast<int16_t>(element_at_least(0.56f) - 1), 0, true},
        {"at 0.56: upland", element_at_least(0.56f), TOPOLOGY_UPLAND, true},
        {"just below 0.6: upland", static_cast<int16_t>(element_at_least(0.6f) - 1), TOPOLOGY_UPLAND, true},
        {"at 0.6: highland without vegetation", element_at_least(0.6f), TOPOLOGY_HIGHLAND, false},
    };
    for (const Case& c : cases) {
        const int32_t v = flat(c.element).classify(1, 0, 0);
        const int32_t band = TOPOLOGY_BAND1;  // the single cell lies at the band gradient's middle
        // For vegetated cells, comparing the two bools for inequality demands exactly one of field
        // and forest. The other cases compare the whole value, so a stray bit fails.
        if (c.vegetated) {
            EXPECT_EQ(v & ~kVegetation, c.expected | band) << c.name;
            EXPECT_NE((v & TOPOLOGY_FIELD) != 0, (v & TOPOLOGY_FOREST) != 0) << c.name;
        } else {
            EXPECT_EQ(v, c.expected | band) << c.name;
        }
    }
}

TEST(TopologyClassify, OffshoreRingOnlyInDeepWater) {
    init_terrain_utils(kNoPlainsSize, 7u);
    struct Case {
        const char* name;
        float height;
        int32_t col, row;  // on a 10 x 10 map
        int32_t expected;
    };
    // Cell centres lie at 0.05, 0.15 and so on, so the three positions are about 0.07, 0.45 and
    // 0.64 map widths from the middle. Of these only the corner is far enough out for the second
    // bit, and the last case shows that distance alone is not enough.
    const Case cases[] = {
        {"centre", 0.3f, 4, 5, 0},
        {"middle of an edge: offshore", 0.3f, 0, 4, TOPOLOGY_OFFSHORE},
        {"corner: offshore and outer ring", 0.3f, 0, 0, TOPOLOGY_OFFSHORE | TOPOLOGY_BIT25},
        {"corner in water above 0.475", 0.49f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t v = flat(element_at_least(c.height)).classify(10, c.col, c.row);
        EXPECT_EQ(v & (TOPOLOGY_OFFSHORE | TOPOLOGY_BIT25), c.expected) << c.name;
        EXPECT_NE(v & TOPOLOGY_LAKE, 0) << c.name;
    }
}

TEST(TopologyClassify, ClimateBandFollowsTheBandAngle) {
    init_terrain_utils(kNoPlainsSize, 7u);
    struct Case {
        const char* name;
        float bandAngle;
        int32_t col, row;  // on a 10 x 10 map: cell centres at 0.05, 0.15, ...
        int32_t band;
    };
    // Two rows close in each border between bands: 0.25 and 0.35 for the first, 0.55 and 0.65 for
    // the second. At 180 degrees row 9, centred at 0.95, counts from the far end as 0.05 and lands
    // in the first band.
    const Case cases[] = {
        {"0 degrees, row at 0.25", 0.0f, 9, 2, TOPOLOGY_BAND0},
        {"0 degrees, row at 0.35", 0.0f, 0, 3, TOPOLOGY_BAND1},
        {"0 degrees, row at 0.55", 0.0f, 0, 5, TOPOLOGY_BAND1},
        {"0 degrees, row at 0.65", 0.0f, 0, 6, TOPOLOGY_BAND2},
        {"90 degrees follows the column", 90.0f, 2, 9, TOPOLOGY_BAND0},
        {"90 degrees, column at 0.65", 90.0f, 6, 0, TOPOLOGY_BAND2},
        {"180 degrees runs against the row", 180.0f, 0, 9, TOPOLOGY_BAND0},
    };
    constexpr int32_t kBands = TOPOLOGY_BAND0 | TOPOLOGY_BAND1 | TOPOLOGY_BAND2;
    for (const Case& c : cases) {
        const int32_t v = flat(element_at_least(0.3f)).classify(10, c.col, c.row, 0, c.bandAngle);
        EXPECT_EQ(v & kBands, c.band) << c.name;
    }
}

// A 2 x 2 height map rising along x by `rise`; size.y chosen so that the
// surface tilts by `degrees`.
Cell tilted(float centre, float rise, float degrees) {
    const int16_t low = element_at_least(centre - rise * 0.5f);
    const int16_t high = element_at_least(centre + rise * 0.5f);
    // The heights are rounded to elements, so the slope uses the difference read back; with a rise
    // as small as 0.0005 the rounding could otherwise shift the angle.
    const float delta = kiln::height_from_element(high) - kiln::height_from_element(low);
    // The texel normal is (-delta / 2, (size.x / size.y) / 2, 0) before normalising.
    const float ratio = delta / std::tan(degrees * 3.14159265f / 180.0f);
    // size.x / size.y equals ratio, so the normal leans by atan(delta / ratio), the requested
    // angle. A delta of 0.002 at 38 degrees gives a ratio of about 0.00256 and a size.y of about
    // 390,000.
    return Cell{{low, high, low, high}, 2, std::vector<uint8_t>(4, 0), Vector3{1000.0f, 1000.0f / ratio, 1000.0f}};
}

TEST(TopologyClassify, CliffNeedsMoreThan35DegreesNearWaterAnd40Elsewhere) {
    init_terrain_utils(kNoPlainsSize, 7u);
    struct Case {
        const char* name;
        Cell cell;
        int32_t before;  // the caller's bits
        bool cliff;
    };
    // The beach case rises by only 0.0005 to keep both columns, about 0.50075 and 0.50125, inside
    // the beach range from 0.5 to 0.502. Where bits are already held the cell is ordinary land: an
    // ocean or beach side bit in the incoming value is enough to apply the 35 degree limit, a
    // highland bit is not.
    Case cases[] = {
        {"water at 38 degrees", tilted(0.49f, 0.002f, 38.0f), 0, true},
        {"beach at 38 degrees", tilted(0.501f, 0.0005f, 38.0f), 0, true},
        {"water at 33 degrees", tilted(0.49f, 0.002f, 33.0f), 0, false},
        {"land at 38 degrees", tilted(0.55f, 0.002f, 38.0f), 0, false},
        {"land at 42 degrees", tilted(0.55f, 0.002f, 42.0f), 0, true},
        {"land at 38 degrees with a beach side bit already held", tilted(0.55f, 0.002f, 38.0f),
         TOPOLOGY_BEACHSIDE, true},
        {"land at 38 degrees with an ocean bit already held", tilted(0.55f, 0.002f, 38.0f), TOPOLOGY_OCEAN, true},
        {"land at 38 degrees with an unrelated bit already held", tilted(0.55f, 0.002f, 38.0f), TOPOLOGY_HIGHLAND,
         false},
        {"flat land", flat(element_at_least(0.55f)), 0, false},
        {"no surface direction (size.x 0) counts as 90 degrees",
         Cell{{element_at_least(0.55f)}, 1, std::vector<uint8_t>(4, 0), Vector3{0.0f, 1000.0f, 0.0f}}, 0, true},
    };
    for (Case& c : cases) {
        const int32_t v = c.cell.classify(1, 0, 0, c.before);
        EXPECT_EQ((v & TOPOLOGY_CLIFF) != 0, c.cliff) << c.name;
        EXPECT_EQ(v & c.before, c.before) << c.name << ": the caller's bits stay";
    }
}

// On a 32 x 32 map at one height, with both gradients along the rows (so the
// climate value follows the row), which biome's forest mask decides, and
// which forest cells are warm temperate forest. Rows: 'w' warm, 'c' not, '?'
// not checked.
TEST(TopologyClassify, DominantBiomeDecidesTheForest) {
    constexpr int32_t kRes = 32;
    const Vector3 size{4000.0f, 1000.0f, 4000.0f};
    init_terrain_utils(size, 11u);
    // The order matches the four biome bytes and the masks array in the loop below, so dominant
    // can index the masks directly.
    enum Plane { kArid, kTemperate, kTundra, kArctic };
    struct Case {
        const char* name;
        uint8_t bytes[4];
        float height;
        Plane dominant;
        const char* warmRows;
    };
    const char* kCold = "cccccccccccccccccccccccccccccccc";
    // A tie goes to the later plane, so 100 each for temperate and tundra picks tundra, while 201
    // against 200 is enough for arid. In the third case the warm half ends at the middle: row 15
    // is centred at 15.5 / 32 = 0.484 and row 16 at 0.516.
    const Case cases[] = {
        {"all equal: arctic", {100, 100, 100, 100}, 0.52f, kArctic, kCold},
        {"temperate and tundra equal: tundra", {0, 100, 100, 0}, 0.52f, kTundra, kCold},
        {"arid and temperate equal: temperate", {200, 200, 0, 0}, 0.52f, kTemperate,
         "wwwwwwwwwwwwwwwwcccccccccccccccc"},
        {"temperate higher up: warm only where the climate value stays low", {0, 9, 8, 8}, 0.55f, kTemperate,
         "cccccccc????cccccccccccccccccccc"},
        {"arid one higher: arid", {201, 200, 0, 0}, 0.52f, kArid, kCold},
        {"tundra", {0, 0, 1, 0}, 0.52f, kTundra, kCold},
    };
    for (const Case& c : cases) {
        Cell cell = flat(element_at_least(c.height));
        cell.size = size;
        cell.biome.assign(c.bytes, c.bytes + 4);
        const float h = kiln::height_from_element(cell.height[0]);
        int differing = 0;  // cells where the arid and the other forest masks disagree
        for (int32_t row = 0; row < kRes; ++row) {
            for (int32_t col = 0; col < kRes; ++col) {
                const float x = size.x * kiln::texel_centre(col, kRes);
                const float z = size.z * kiln::texel_centre(row, kRes);
                const float masks[4] = {get_aridforest(x, z, h), get_tempforest(x, z, h), get_tundraforest(x, z, h),
                                        get_arcticforest(x, z, h)};
                // If the arid and temperate masks agreed on the whole map, using one for the other
                // would go unnoticed; the count is checked after the loops.
                differing += (masks[kArid] > 0.5f) != (masks[kTemperate] > 0.5f);
                const bool forest = masks[c.dominant] > 0.5f;
                const int32_t v = cell.classify(kRes, col, row);
                ASSERT_EQ((v & TOPOLOGY_FOREST) != 0, forest) << c.name << " at " << col << ", " << row;
                ASSERT_EQ((v & TOPOLOGY_FIELD) != 0, !forest) << c.name << " at " << col << ", " << row;
                if (forest && c.warmRows[row] != '?') {
                    ASSERT_EQ((v & TOPOLOGY_BIT25) != 0, c.warmRows[row] == 'w')
                        << c.name << " at " << col << ", " << row;
                }
            }
        }
        EXPECT_GT(differing, 0) << "the map must tell the arid mask from the others";
    }
}

TEST(TopologyClassify, PlainsWinOverForest) {
    constexpr int32_t kRes = 48;
    // Wider than kNoPlainsSize, since the test needs cells where get_plains exceeds 0.5.
    const Vector3 size{6000.0f, 1000.0f, 6000.0f};
    init_terrain_utils(size, 3u);
    Cell cell = flat(element_at_least(0.53f));
    cell.size = size;
    const float h = kiln::height_from_element(cell.height[0]);
    int plains = 0;
    for (int32_t row = 0; row < kRes; ++row) {
        for (int32_t col = 0; col < kRes; ++col) {
            const float x = size.x * kiln::texel_centre(col, kRes);
            const float z = size.z * kiln::texel_centre(row, kRes);
            if (!(get_plains(x, z, h) > 0.5f)) continue;
            ++plains;
            EXPECT_EQ(cell.classify(kRes, col, row) & kVegetation, TOPOLOGY_FIELD | TOPOLOGY_BIT25)
                << col << ", " << row;
        }
    }
    // Without this the test would pass on a map where the loop skipped each cell.
    EXPECT_GT(plains, 0);
}

}  // namespace
