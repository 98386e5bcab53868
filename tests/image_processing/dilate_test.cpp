/*
 * Compares dilate with a plain reference that scans windows cell by cell. Both runners take the
 * same starting map and return the final map plus the mark calls per cell, so a missed or repeated
 * call shows even where the maps agree. Random maps cover sizes and radii; a second test follows
 * one source with answers written by hand, independent of the reference.
 */
#include "image_processing/dilate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "map_drivers.h"
#include "threading/worker_count.h"

namespace {

constexpr int32_t kWindowBit = 0x1;
constexpr int32_t kQualifyBit = 0x2;
constexpr int32_t kMarkBit = 0x4;  // part of the window, as in every dilation of the pipeline
// 0x5, without kQualifyBit: a cell that only qualifies is no source, but one marked in the row
// pass is a source for the column pass.
constexpr int32_t kMask = kWindowBit | kMarkBit;

struct Result {
    std::vector<int32_t> map;
    std::vector<int> calls;  // mark calls per cell
};

Result run_dilate(std::vector<int32_t> map, int32_t res, int32_t radius) {
    Result r{std::move(map), std::vector<int>(static_cast<size_t>(res) * res, 0)};
    image_processing::dilate(r.map.data(), res, radius, kMask, [&](int32_t col, int32_t row) {
        const size_t i = static_cast<size_t>(row) * res + col;
        ++r.calls[i];  // each cell is visited by one worker per pass
        if (r.map[i] & kQualifyBit) r.map[i] |= kMarkBit;
    });
    return r;
}

// Each pass scans every window in full, against a copy of the map taken when
// the pass begins.
Result reference_dilate(std::vector<int32_t> map, int32_t res, int32_t radius) {
    Result r{std::move(map), std::vector<int>(static_cast<size_t>(res) * res, 0)};
    for (int pass = 0; pass < 2; ++pass) {
        // Without the copy, a mark set at column 3 would be a hit for column 4 in the same pass,
        // and marks would run on along qualifying cells whatever the radius.
        const std::vector<int32_t> before = r.map;
        for (int32_t row = 0; row < res; ++row) {
            for (int32_t col = 0; col < res; ++col) {
                bool hit = false;
                for (int32_t k = -radius; k <= radius && !hit; ++k) {
                    const int32_t c = pass == 0 ? col + k : col;
                    const int32_t w = pass == 0 ? row : row + k;
                    // Cuts the window at the map's edge. In row 1, c = -1 would otherwise index
                    // the last cell of row 0.
                    if (c < 0 || c >= res || w < 0 || w >= res) continue;
                    hit = (before[static_cast<size_t>(w) * res + c] & kMask) != 0;
                }
                if (!hit) continue;
                const size_t i = static_cast<size_t>(row) * res + col;
                // Counted before the qualify test, so a reached cell that does not qualify still
                // adds a call. Over the two passes a count is at most 2.
                ++r.calls[i];
                if (r.map[i] & kQualifyBit) r.map[i] |= kMarkBit;
            }
        }
    }
    return r;
}

TEST(Dilate, MatchesFullWindowScanForAnyRadiusAndWorkerCount) {
    struct Case {
        const char* name;
        int32_t res;
        int32_t radius;
        int sourcePermille;  // share of cells holding a window bit
    };
    // Two cells of a 23-cell line are at most 22 apart, so radii 22, 23 and 1000 all cover the
    // line from any source. Radius 130 is two 64-bit words and 2 bits.
    const Case cases[] = {
        {"single cell", 1, 3, 500},
        {"radius 0 marks sources only", 9, 0, 100},
        {"radius 1", 17, 1, 30},
        {"radius 3 across a partial column block", 40, 3, 10},
        {"several column blocks and a partial one", 150, 5, 20},
        {"radius 32 on a sparse map", 70, 32, 1},
        {"steps of a whole 64-cell word and more", 300, 130, 1},
        {"radius one short of the line", 23, 22, 2},
        {"radius equal to the line", 23, 23, 2},
        {"radius far beyond the line", 23, 1000, 2},
        {"empty map calls mark nowhere", 33, 4, 0},
    };
    for (const Case& c : cases) {
        std::mt19937 random(static_cast<uint32_t>(c.res * 131 + c.radius));
        std::vector<int32_t> map(static_cast<size_t>(c.res) * c.res);
        for (int32_t& v : map) {
            v = static_cast<int32_t>(random() % 1000) < c.sourcePermille ? kWindowBit : 0;
            if (random() % 3 != 0) v |= kQualifyBit;
        }
        const Result expected = reference_dilate(map, c.res, c.radius);
        for (unsigned workers : {1u, 8u}) {
            threading::ScopedWorkerCount guard(workers);
            const Result actual = run_dilate(map, c.res, c.radius);
            EXPECT_EQ(actual.map, expected.map) << c.name << ", workers " << workers;
            EXPECT_EQ(actual.calls, expected.calls) << c.name << ", workers " << workers;
        }
    }
}

// Reach from one source at the centre of an 11 x 11 map of qualifying cells.
TEST(Dilate, ReachOfOneSource) {
    constexpr int32_t kRes = 11;
    constexpr int32_t kCentre = 5;
    struct Case {
        const char* name;
        int32_t radius;
        int32_t col, row;
        std::vector<int> notQualifying;  // cell indices without the qualify bit
        bool marked;
    };
    const auto at = [](int32_t col, int32_t row) { return row * kRes + col; };
    // With radius 2 the source (5, 5) reaches (7, 7) in two steps: the row pass marks (7, 5), then
    // the column pass finds that mark two rows away. Clearing the qualify bit of (7, 5) breaks the
    // path; clearing that of (5, 7) does not, as the path never uses it.
    const Case cases[] = {
        {"along the row at radius", 2, 7, 5, {}, true},
        {"along the row at radius + 1", 2, 8, 5, {}, false},
        {"along the column at radius", 2, 5, 3, {}, true},
        {"along the column at radius + 1", 2, 5, 2, {}, false},
        {"two columns and two rows off", 2, 7, 7, {}, true},
        {"two off, without the cell in its column and the source's row", 2, 7, 7, {at(7, 5)}, false},
        {"two off, without the cell in the source's column and its row", 2, 7, 7, {at(5, 7)}, true},
        {"a bit marked in the row pass does not spread in that pass", 1, 7, 5, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> map(kRes * kRes, kQualifyBit);
        map[at(kCentre, kCentre)] |= kWindowBit;
        for (int i : c.notQualifying) map[i] &= ~kQualifyBit;
        const Result r = run_dilate(map, kRes, c.radius);
        EXPECT_EQ((r.map[at(c.col, c.row)] & kMarkBit) != 0, c.marked) << c.name;
    }
}

}  // namespace
