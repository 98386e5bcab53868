#include "image_processing/qualified_mark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image_processing/line_bits.h"
#include "noise/simd_level.h"

namespace {

// Whole rows of hits mark exactly the reached cells that qualify, on every
// instruction-set level, and touch no other cell: rows shorter than a word,
// ending in a partial word or a partial sixteen, with hits sparse and dense.
TEST(QualifiedMark, RowsOfHitsMarkTheReachedQualifyingCellsOnly) {
    constexpr int32_t kQualifies = 0x5, kBit = 0x100;
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> value(0, 0xFF);
    for (int32_t res : {1, 17, 64, 100, 130}) {
        for (int density : {10, 50, 95}) {
            std::bernoulli_distribution reached(density / 100.0);
            const int32_t rows = 3;
            std::vector<int32_t> start(static_cast<size_t>(res) * rows);
            for (int32_t& v : start) v = value(random);
            const int32_t words = image_processing::line_bits::words_for(res);
            std::vector<uint64_t> hits(static_cast<size_t>(words), 0);
            for (int32_t col = 0; col < res; ++col) {
                if (reached(random)) hits[col / 64] |= uint64_t{1} << (col % 64);
            }
            std::vector<int32_t> expected = start;
            for (int32_t col = 0; col < res; ++col) {
                int32_t& v = expected[static_cast<size_t>(res) + col];
                if (((hits[col / 64] >> (col % 64)) & 1u) != 0 && (v & kQualifies) != 0) v |= kBit;
            }
            for (noise::SimdLevel level : noise::supported_simd_levels()) {
                const noise::ScopedSimdLevel cap(level);
                std::vector<int32_t> map = start;
                const image_processing::QualifiedMark mark{map.data(), res, kQualifies, kBit};
                mark.mark_row(1, hits.data(), words);
                EXPECT_EQ(map, expected) << "res " << res << ", density " << density << ", "
                                         << noise::simd_level_name(level);
            }
        }
    }
}

}  // namespace
