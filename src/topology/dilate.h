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

// Columns swept together in the column pass: 16 cells, 64 bytes of
// each row per step (measured faster than 8, 32 or 64 on 4096 maps), and 256
// blocks for the workers to claim on a 4096 map.
inline constexpr int32_t kColumnBlock = 16;

// flags holds one line of n cells, each 1 where the cell's masked value was
// non-zero. Calls hit(k) for every cell whose window k - radius .. k + radius,
// clipped to the line, holds a flagged cell. The window count slides one cell
// in and one out per step.
template <typename Hit>
void slide_window(const uint8_t* flags, int32_t n, int32_t radius, Hit hit) {
    int32_t count = 0;
    const int32_t first_end = std::min(radius, n - 1);
    for (int32_t k = 0; k <= first_end; ++k) count += flags[k];
    for (int32_t k = 0; k < n; ++k) {
        if (count != 0) hit(k);
        if (radius < n - 1 - k) count += flags[k + radius + 1];
        if (k >= radius) count -= flags[k - radius];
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
            // Locals, so that the byte stores cannot alias them and the loop vectorises.
            const int32_t n = res;
            const int32_t m = mask;
            uint8_t* f = flags.data();
            uint8_t any = 0;
            for (int32_t col = 0; col < n; ++col) {
                f[col] = (cells[col] & m) != 0;
                any |= f[col];
            }
            if (any == 0) return;  // no window of the line holds a flag
            detail::slide_window(f, n, radius, [&](int32_t col) { mark(col, row); });
        });

    // Column pass: each block of columns is swept down its rows once. The
    // window of row k needs the flags of rows k - radius .. k + radius as the
    // pass found them; rows below k are not marked yet, so their flags come
    // straight from the map, and a ring keeps those of the rows already
    // marked until they leave the window.
    constexpr int32_t W = detail::kColumnBlock;
    const int32_t blocks = (res + W - 1) / W;
    const int32_t ring_rows = static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(radius) + 1, res));
    threading::parallel_claim(
        blocks, [ring_rows] { return std::vector<uint8_t>(static_cast<size_t>(ring_rows) * W); },
        [&](std::vector<uint8_t>& ring, int64_t block) {
            const int32_t col0 = static_cast<int32_t>(block) * W;
            const int32_t width = std::min(W, res - col0);
            std::array<int32_t, W> counts{};
            // Whether any column's window holds a flag: when none does, no
            // cell of the row is hit.
            auto any_flagged = [&] {
                int32_t any = 0;
                for (int32_t c = 0; c < W; ++c) any |= counts[c];
                return any != 0;
            };
            const int32_t m = mask;
            auto enter = [&](int32_t row) {
                const int32_t* cells = map + static_cast<size_t>(row) * line + col0;
                uint8_t* f = ring.data() + static_cast<size_t>(row % ring_rows) * W;
                for (int32_t c = 0; c < width; ++c) f[c] = (cells[c] & m) != 0;
                for (int32_t c = width; c < W; ++c) f[c] = 0;
                for (int32_t c = 0; c < W; ++c) counts[c] += f[c];
            };
            const int32_t first_end = std::min(radius, res - 1);
            for (int32_t row = 0; row <= first_end; ++row) enter(row);
            for (int32_t row = 0; row < res; ++row) {
                if (any_flagged()) {
                    for (int32_t c = 0; c < width; ++c) {
                        if (counts[c] != 0) mark(col0 + c, row);
                    }
                }
                if (row >= radius) {
                    const uint8_t* f = ring.data() + static_cast<size_t>((row - radius) % ring_rows) * W;
                    for (int32_t c = 0; c < W; ++c) counts[c] -= f[c];
                }
                if (radius < res - 1 - row) enter(row + radius + 1);
            }
        });
}

}  // namespace image_processing
