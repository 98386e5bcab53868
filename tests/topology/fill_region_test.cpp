/*
 * Checks fill_region, which spreads from a start cell through two callbacks, one that tests a cell
 * and one that changes it. run_fill supplies both and counts the changes per cell, so a cell
 * filled twice shows as well as one missed. Drawn maps settle the shapes and the start rule, then
 * random maps are compared with the plain flood of reference_fill.
 */
#include "topology/fill_region.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFillable = 0x1;
constexpr int32_t kFilled = 0x2;

struct Filled {
    std::vector<int32_t> map;
    std::vector<int> fills;  // fill calls per cell
};

Filled run_fill(std::vector<int32_t> map, int32_t res, int32_t col, int32_t row) {
    Filled f{std::move(map), std::vector<int>(static_cast<size_t>(res) * res, 0)};
    // Taken after the map has moved into `f`. The fill callback gets only a reference to a cell
    // and finds its index by distance from this pointer, so the vector must not grow meanwhile.
    int32_t* base = f.map.data();
    image_processing::fill_region(
        base, res, col, row, [](int32_t v) { return (v & kFillable) != 0; },
        [&](int32_t& v) {
            ++f.fills[static_cast<size_t>(&v - base)];
            // Clearing the fillable bit makes the test callback refuse the cell from now on.
            v = (v & ~kFillable) | kFilled;
        });
    return f;
}

// Pictures: 'F' fillable and expected filled, '#' fillable and expected left
// alone, '.' not fillable.
TEST(FillRegion, FillsTheFourConnectedRegionOfTheStart) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int32_t col, row;
    };
    // In the last case the start is index 2 of a 3 x 3 map. One step right is index 3, the
    // fillable first cell of the next row, so a fill that did not stop at the row's end would
    // show.
    const Case cases[] = {
        {"whole map", {"FFF", "FFF", "FFF"}, 1, 1},
        {"corner-only contact is not filled", {"FF..", "FF..", "..##", "..##"}, 0, 0},
        {"region reached back upward", {"F.F.", "F.F.", "FFF.", "...#"}, 0, 0},
        {"runs to the left of the start", {"FFF", ".F.", "FFF"}, 2, 2},
        {"start not fillable: the region of the cell to its right", {".FF", "..F", "#.F"}, 0, 0},
        {"start and its right neighbour not fillable: nothing", {"..#", "###", "###"}, 0, 0},
        {"start in the last column not fillable: nothing", {"##.", "###", "###"}, 2, 0},
    };
    for (const Case& c : cases) {
        const int32_t res = static_cast<int32_t>(c.picture.size());
        std::vector<int32_t> map;
        for (const std::string& line : c.picture) {
            // res comes from the number of lines, so each line must be as long for the map to be
            // square.
            ASSERT_EQ(line.size(), c.picture.size()) << c.name;
            for (char cell : line) map.push_back(cell == '.' ? 0 : kFillable);
        }
        const Filled f = run_fill(map, res, c.col, c.row);
        for (size_t i = 0; i < map.size(); ++i) {
            const bool expected = c.picture[i / res][i % res] == 'F';
            EXPECT_EQ(f.fills[i], expected ? 1 : 0) << c.name << ", cell " << i;
        }
    }
}

// Breadth-first flood of the start's 4-connected region, with the same start
// rule.
std::vector<int> reference_fill(const std::vector<int32_t>& map, int32_t res, int32_t col, int32_t row) {
    std::vector<int> filled(map.size(), 0);
    // The bounds are tested before the map is read, so callers may pass neighbours outside it.
    // Cells already filled are refused too.
    auto fillable = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < res && y < res && (map[static_cast<size_t>(y) * res + x] & kFillable) &&
               !filled[static_cast<size_t>(y) * res + x];
    };
    // The start moves right at most once; from the last column it lands on col == res, which is
    // refused, and nothing is filled.
    if (!fillable(col, row)) ++col;
    if (!fillable(col, row)) return filled;
    std::deque<std::pair<int32_t, int32_t>> queue{{col, row}};
    filled[static_cast<size_t>(row) * res + col] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const std::pair<int32_t, int32_t> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : next) {
            if (!fillable(nx, ny)) continue;
            // Marked when queued, not when taken out, so a cell reached from two sides enters the
            // queue once.
            filled[static_cast<size_t>(ny) * res + nx] = 1;
            queue.push_back({nx, ny});
        }
    }
    return filled;
}

TEST(FillRegion, MatchesFloodFillOnRandomMaps) {
    constexpr int32_t kRes = 48;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        // The remainders 0 to 3 give 450, 550, 650 and 750 fillable cells in a thousand, ten seeds
        // each.
        const int32_t permille = 450 + static_cast<int32_t>(seed % 4) * 100;  // around the connection threshold
        std::vector<int32_t> map(kRes * kRes);
        for (int32_t& v : map) v = static_cast<int32_t>(random() % 1000) < permille ? kFillable : 0;
        // The start is drawn without regard to the map, so it may not be fillable and the start
        // rule is compared as well.
        const int32_t col = static_cast<int32_t>(random() % kRes);
        const int32_t row = static_cast<int32_t>(random() % kRes);
        // The reference holds only 0 and 1, so equality also demands a single fill call per cell.
        EXPECT_EQ(run_fill(map, kRes, col, row).fills, reference_fill(map, kRes, col, row)) << "seed " << seed;
    }
}

}  // namespace
