// Separable dilation of topology bits: grows the cells that hold any bit of a
// mask into nearby cells that the caller's mark accepts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "threading/parallel_claim.h"

namespace image_processing {

namespace detail {

// Columns handled together in the column pass. Walking a narrow block of
// columns touches a new page at every row; 64 cells (four cache lines) per
// row keep the walk close to streaming, and a 4096 map still has 64 blocks
// for the workers to claim.
inline constexpr int32_t kColumnBlock = 64;

// flags holds Width interleaved lines of n cells (cell k of line c at
// k * Width + c), each 1 where the cell's masked value was non-zero (lines
// past the map are all 0). Calls hit(c, k) for every cell of the first
// `width` lines whose window k - radius .. k + radius, clipped to the line,
// holds a flagged cell. The window count slides one cell in and one out per
// step.
template <int32_t Width, typename Hit>
void slide_windows(const uint8_t* flags, int32_t n, int32_t width, int32_t radius, Hit hit) {
    std::array<int32_t, Width> counts{};
    const int32_t first_end = std::min(radius, n - 1);
    for (int32_t k = 0; k <= first_end; ++k) {
        for (int32_t c = 0; c < Width; ++c) counts[c] += flags[k * Width + c];
    }
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t c = 0; c < width; ++c) {
            if (counts[c] != 0) hit(c, k);
        }
        if (radius < n - 1 - k) {
            const uint8_t* entering = flags + (k + radius + 1) * Width;
            for (int32_t c = 0; c < Width; ++c) counts[c] += entering[c];
        }
        if (k >= radius) {
            const uint8_t* leaving = flags + (k - radius) * Width;
            for (int32_t c = 0; c < Width; ++c) counts[c] -= leaving[c];
        }
    }
}

}  // namespace detail

// Row pass, then column pass: mark(col, row) is called for every cell that has
// a cell with (value & mask) != 0 at most `radius` cells away in its row (row
// pass) or column (column pass). Each pass tests the values its lines held when
// the pass began, so a bit that mark sets counts in the next pass only. mark
// may change only the cell it is given; dilate itself never writes the map.
// Workers claim rows (then blocks of columns) one at a time, each with one
// line buffer of its own.
template <typename Mark>
void dilate(int32_t* map, int32_t res, int32_t radius, int32_t mask, Mark mark) {
    if (res <= 0 || radius < 0) return;
    const size_t line = static_cast<size_t>(res);

    threading::parallel_claim(
        res, [line] { return std::vector<uint8_t>(line); },
        [&](std::vector<uint8_t>& flags, int64_t r) {
            const int32_t row = static_cast<int32_t>(r);
            const int32_t* cells = map + static_cast<size_t>(row) * line;
            for (int32_t col = 0; col < res; ++col) flags[col] = (cells[col] & mask) != 0;
            detail::slide_windows<1>(flags.data(), res, 1, radius, [&](int32_t, int32_t col) { mark(col, row); });
        });

    constexpr int32_t W = detail::kColumnBlock;
    const int32_t blocks = (res + W - 1) / W;
    threading::parallel_claim(
        blocks, [line] { return std::vector<uint8_t>(line * W); },
        [&](std::vector<uint8_t>& flags, int64_t block) {
            const int32_t col0 = static_cast<int32_t>(block) * W;
            const int32_t width = std::min(W, res - col0);
            for (int32_t row = 0; row < res; ++row) {
                const int32_t* cells = map + static_cast<size_t>(row) * line + col0;
                uint8_t* f = flags.data() + static_cast<size_t>(row) * W;
                for (int32_t c = 0; c < width; ++c) f[c] = (cells[c] & mask) != 0;
                for (int32_t c = width; c < W; ++c) f[c] = 0;
            }
            detail::slide_windows<W>(flags.data(), res, width, radius,
                                     [&](int32_t c, int32_t row) { mark(col0 + c, row); });
        });
}

}  // namespace image_processing
