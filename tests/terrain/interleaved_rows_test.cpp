#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "terrain/interleaved_rows.h"

namespace {

// Every row is visited exactly once, whether res is below, at or off a
// multiple of the interleaving stride.
TEST(InterleavedRows, VisitsEveryRowOnce) {
    for (int res : {1, 2, 31, 32, 33, 64, 95, 1000, 4096}) {
        const terrain::InterleavedRows rows(res);
        std::vector<int> visits(res, 0);
        for (int j = 0; j < res; ++j) {
            const int r = rows.row(j);
            ASSERT_GE(r, 0) << "res " << res << " j " << j;
            ASSERT_LT(r, res) << "res " << res << " j " << j;
            ++visits[r];
        }
        for (int r = 0; r < res; ++r) ASSERT_EQ(visits[r], 1) << "res " << res << " row " << r;
    }
}

// A contiguous run of a tenth of the order reaches both ends of the map.
TEST(InterleavedRows, ShortRunsSpanTheMap) {
    const int res = 1024;
    const terrain::InterleavedRows rows(res);
    int lowest = res, highest = -1;
    for (int j = 300; j < 300 + res / 10; ++j) {
        lowest = std::min(lowest, rows.row(j));
        highest = std::max(highest, rows.row(j));
    }
    EXPECT_LT(lowest, res / 10);
    EXPECT_GT(highest, res - res / 10);
}

}  // namespace
