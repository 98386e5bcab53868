/*
 * Checks that clearing a tile zeroes exactly the requested bytes, by comparing a whole 64-byte
 * buffer with a simple model of the rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kiln_native.h"

namespace {

TEST(WaterClearTile, ZeroesLengthBytesOfEachRow) {
    struct Case {
        const char* name;
        int offset, stride, length, rows;
    };
    const Case cases[] = {
        {"three rows of four", 9, 8, 4, 3},
        {"rows may be wider than the stride step", 0, 2, 5, 3},
        {"rows 0 writes nothing", 9, 8, 4, 0},
        {"negative rows write nothing", 9, 8, 4, -2},
        {"length 0 writes nothing", 9, 8, 0, 3},
    };
    constexpr uint8_t kFill = 0xAB;
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(64, kFill);
        Water_RasterClearTile(buffer.data(), c.offset, c.stride, c.length, c.rows);
        for (int i = 0; i < 64; ++i) {
            bool cleared = false;
            for (int row = 0; row < c.rows; ++row) {
                const int start = c.offset + row * c.stride;
                // Rows may overlap, so one hit is enough: stride 2 and length 5 give rows 0..4,
                // 2..6 and 4..8, which together clear bytes 0 to 8.
                cleared = cleared || (i >= start && i < start + c.length);
            }
            EXPECT_EQ(buffer[i], cleared ? 0 : kFill) << c.name << " at byte " << i;
        }
    }
}

}  // namespace
