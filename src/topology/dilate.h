// Separable dilation of topology bits: grows the cells that hold any bit of a
// mask into nearby cells that the caller's mark accepts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "threading/parallel_for.h"

namespace image_processing {

namespace detail {

// Columns handled together by one worker in the column pass. Walking a single
// column of a large map touches a new page at every row; a block of 16 cells
// (one cache line of cells) reads and writes whole lines instead.
inline constexpr int32_t kColumnBlock = 16;

// Scratch for one worker's line copies, kept for the worker's lifetime so that
// no line allocates after the first.
inline uint8_t* line_scratch(size_t size) {
    thread_local std::vector<uint8_t> scratch;
    if (scratch.size() < size) scratch.resize(size);
    return scratch.data();
}

// flags holds `width` interleaved lines of n cells (cell k of line c at
// k * width + c), each 1 where the cell's masked value was non-zero. Calls
// hit(c, k) for every cell whose window k - radius .. k + radius, clipped to
// the line, holds a flagged cell. The window count slides one cell in and one
// out per step.
template <typename Hit>
void slide_windows(const uint8_t* flags, int32_t n, int32_t width, int32_t radius, Hit hit) {
    std::array<int32_t, kColumnBlock> counts{};
    const int32_t first_end = std::min(radius, n - 1);
    for (int32_t k = 0; k <= first_end; ++k) {
        for (int32_t c = 0; c < width; ++c) counts[c] += flags[k * width + c];
    }
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t c = 0; c < width; ++c) {
            if (counts[c] != 0) hit(c, k);
        }
        if (radius < n - 1 - k) {
            const uint8_t* entering = flags + (k + radius + 1) * width;
            for (int32_t c = 0; c < width; ++c) counts[c] += entering[c];
        }
        if (k >= radius) {
            const uint8_t* leaving = flags + (k - radius) * width;
            for (int32_t c = 0; c < width; ++c) counts[c] -= leaving[c];
        }
    }
}

}  // namespace detail

// Row pass, then column pass: mark(col, row) is called for every cell that has
// a cell with (value & mask) != 0 at most `radius` cells away in its row (row
// pass) or column (column pass). Each pass tests the values its lines held when
// the pass began, so a bit that mark sets counts in the next pass only. mark
// may change only the cell it is given; dilate itself never writes the map.
template <typename Mark>
void dilate(int32_t* map, int32_t res, int32_t radius, int32_t mask, Mark mark) {
    if (res <= 0 || radius < 0) return;
    const size_t line = static_cast<size_t>(res);

    threading::parallel_for(0, res, [&](int32_t row) {
        int32_t* cells = map + static_cast<size_t>(row) * line;
        uint8_t* flags = detail::line_scratch(line);
        for (int32_t col = 0; col < res; ++col) flags[col] = (cells[col] & mask) != 0;
        detail::slide_windows(flags, res, 1, radius, [&](int32_t, int32_t col) { mark(col, row); });
    });

    const int32_t blocks = (res + detail::kColumnBlock - 1) / detail::kColumnBlock;
    threading::parallel_for(0, blocks, [&](int32_t block) {
        const int32_t col0 = block * detail::kColumnBlock;
        const int32_t width = std::min(detail::kColumnBlock, res - col0);
        uint8_t* flags = detail::line_scratch(line * detail::kColumnBlock);
        for (int32_t row = 0; row < res; ++row) {
            const int32_t* cells = map + static_cast<size_t>(row) * line + col0;
            for (int32_t c = 0; c < width; ++c) flags[row * width + c] = (cells[c] & mask) != 0;
        }
        detail::slide_windows(flags, res, width, radius, [&](int32_t c, int32_t row) { mark(col0 + c, row); });
    });
}

}  // namespace image_processing
