#include "terrain/flagged_columns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "noise/simd_level.h"

namespace {

// The flagged columns, in order, on every instruction-set level: rows of no
// flag, of every flag, of random flags (any nonzero byte counts), and lengths
// around the sixteen-column blocks.
TEST(ListFlagged, ListsTheFlaggedColumnsInOrderOnEveryLevel) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u, 4096u}) {
        for (int fill : {0, 1, 2}) {
            std::vector<uint8_t> flags(n);
            for (uint8_t& f : flags) f = fill == 2 ? static_cast<uint8_t>(byte(random) < 96 ? byte(random) : 0) : fill;
            std::vector<int32_t> expected;
            for (size_t x = 0; x < n; ++x) {
                if (flags[x] != 0) expected.push_back(static_cast<int32_t>(x));
            }
            for (noise::SimdLevel level : noise::supported_simd_levels()) {
                const noise::ScopedSimdLevel cap(level);
                std::vector<int32_t> out(n);
                out.resize(terrain::list_flagged(flags.data(), n, out.data()));
                EXPECT_EQ(out, expected) << n << " columns, fill " << fill << ", " << noise::simd_level_name(level);
            }
        }
    }
}

}  // namespace
