#include "image_processing/bit_planes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image_processing/line_bits.h"
#include "noise/simd_level.h"

namespace {

using image_processing::BitPlanes;
namespace line_bits = image_processing::line_bits;

constexpr int32_t kTracked = 0x1 | 0x10 | 0x100 | 0x20000;

std::vector<int32_t> random_cells(int32_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<int32_t> cells(static_cast<size_t>(n));
    for (int32_t& c : cells) c = static_cast<int32_t>(random()) & 0x7FF30131;  // some cells hold no other bit
    return cells;
}

// On every instruction-set level, for rows shorter than a word and ending in
// a partial word or sixteen: each plane flags its bit, the last plane the
// cells with any other bit, and the row comes back unchanged, or with the
// tracked bits as changed planes hold them and every other bit kept.
TEST(BitPlanes, RowsRoundTripThroughThePlanes) {
    for (int32_t res : {1, 17, 64, 100, 130}) {
        const std::vector<int32_t> cells = random_cells(res, static_cast<uint32_t>(res));
        for (noise::SimdLevel level : noise::supported_simd_levels()) {
            const noise::ScopedSimdLevel cap(level);
            BitPlanes planes(res, kTracked);
            planes.extract(0, cells.data());
            for (int32_t k = 0; k <= planes.plane_count(); ++k) {
                const int32_t mask = k < planes.plane_count() ? planes.bit_of(k) : ~kTracked;
                for (int32_t c = 0; c < res; ++c) {
                    const bool set = ((planes.plane_row(k, 0)[c / 64] >> (c % 64)) & 1u) != 0;
                    ASSERT_EQ(set, (cells[c] & mask) != 0) << "res " << res << ", plane " << k << ", cell " << c;
                }
                if (res % 64 != 0) {
                    EXPECT_EQ(planes.plane_row(k, 0)[res / 64] >> (res % 64), 0u) << "bits past the row";
                }
            }
            // Every tracked bit set in the row: the planes decide them.
            std::vector<int32_t> back(cells.size());
            for (size_t c = 0; c < cells.size(); ++c) back[c] = cells[c] | kTracked;
            std::vector<int32_t> expected = cells;
            planes.write_back(0, back.data());
            EXPECT_EQ(back, cells) << "res " << res << ", " << noise::simd_level_name(level);

            line_bits::set_range(planes.row(0x10, 0), res / 3, res);
            line_bits::clear_range(planes.row(0x1, 0), 0, res / 2 + 1);
            for (int32_t c = 0; c < res; ++c) {
                if (c >= res / 3) expected[c] |= 0x10;
                if (c < res / 2 + 1) expected[c] &= ~0x1;
            }
            planes.write_back(0, back.data());
            EXPECT_EQ(back, expected) << "res " << res << ", " << noise::simd_level_name(level);
        }
    }
}

// gather ORs the planes of a mask's bits; mark sets a bit on the hit cells
// that hold a qualifying bit, and only there.
TEST(BitPlanes, GatherAndMarkWorkAWordAtATime) {
    constexpr int32_t kRes = 100;
    const std::vector<int32_t> cells = random_cells(kRes, 9);
    BitPlanes planes(kRes, kTracked);
    planes.extract(0, cells.data());
    std::vector<uint64_t> gathered(static_cast<size_t>(line_bits::words_for(kRes)));
    bool any_expected = false;
    for (int32_t c = 0; c < kRes; ++c) any_expected = any_expected || (cells[c] & (0x1 | 0x100)) != 0;
    EXPECT_EQ(planes.gather(0x1 | 0x100, 0, gathered.data()), any_expected);
    std::vector<uint64_t> hits(gathered.size(), 0);
    for (int32_t c = 0; c < kRes; c += 3) hits[c / 64] |= uint64_t{1} << (c % 64);
    planes.mark(0, hits.data(), 0x10 | 0x20000, 0x100);
    std::vector<int32_t> back = cells;
    planes.write_back(0, back.data());
    for (int32_t c = 0; c < kRes; ++c) {
        const bool set = ((gathered[c / 64] >> (c % 64)) & 1u) != 0;
        EXPECT_EQ(set, (cells[c] & (0x1 | 0x100)) != 0) << "cell " << c;
        const bool marked = c % 3 == 0 && (cells[c] & (0x10 | 0x20000)) != 0;
        EXPECT_EQ(back[c], marked ? cells[c] | 0x100 : cells[c]) << "cell " << c;
    }
}

}  // namespace
