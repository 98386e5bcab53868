// dilate() and fill_region(): each operation over a whole map, in the phases
// the topology pipeline runs inside its own (topology_pipeline.cpp), spread
// over the workers the same way. The tests drive the operations through them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "image_processing/dilate.h"
#include "image_processing/fill_region.h"
#include "image_processing/line_bits.h"
#include "threading/parallel_claim.h"

namespace image_processing {

// Rows a worker takes per claim in the column pass.
inline constexpr int32_t kDilationRowsPerClaim = 8;

// Row pass, then column pass: mark(col, row) is called for every cell that has
// a cell with (value & mask) != 0 at most `radius` cells away in its row (row
// pass) or column (column pass). Each pass tests the values its lines held when
// the pass began, so a bit that mark sets counts in the next pass only. mark
// may change only the cell it is given; dilate itself never writes the map.
// Workers claim rows, then blocks of rows, one at a time.
template <typename Mark>
void dilate(int32_t* map, int32_t res, int32_t radius, int32_t mask, Mark mark) {
    if (res <= 0 || radius < 0) return;
    // The map's lines: window bits flagged from the cells, hits marked one
    // cell at a time.
    struct MapLines {
        int32_t* map;
        int32_t res, mask;
        Mark& mark;
        bool window(int32_t row, uint64_t* bits) const {
            return line_bits::flag_cells(map + static_cast<size_t>(row) * res, res, mask, bits);
        }
        void mark_hits(int32_t row, const uint64_t* hits) const {
            line_bits::for_each_set(hits, line_bits::words_for(res), [&](int32_t col) { mark(col, row); });
        }
    } lines{map, res, mask, mark};
    RowPassFlags flags(res);
    auto scratch = [res] { return DilationScratch(res); };
    threading::parallel_claim(res, scratch, [&](DilationScratch& s, int64_t row) {
        dilate_row(lines, res, radius, static_cast<int32_t>(row), flags, s);
    });
    const int32_t claims = (res + kDilationRowsPerClaim - 1) / kDilationRowsPerClaim;
    threading::parallel_claim(claims, scratch, [&](DilationScratch& s, int64_t claim) {
        const int32_t first = static_cast<int32_t>(claim) * kDilationRowsPerClaim;
        const int32_t end = std::min(first + kDilationRowsPerClaim, res);
        for (int32_t row = first; row < end; ++row) dilate_column(lines, res, radius, row, flags, s);
    });
}

// Applies fill to every cell of the 4-connected region of cells for which
// fillable(value) holds that contains (col, row); when the start cell is not
// fillable, to the region of the cell to its right instead (nothing if that
// one is not fillable either or the start is in the last column). fill must
// leave the cell not fillable. Both are called from several workers at once,
// on different cells; fill is called once per cell of the region, in no fixed
// order, and never on another cell. Every cell of the map is read once
// whatever the region's size; the runs kept between the passes, 12 bytes each,
// are at most half a map of one-cell stripes (1.5 times the map's memory).
template <typename Fillable, typename Fill>
void fill_region(int32_t* map, int32_t res, int32_t col, int32_t row, Fillable fillable, Fill fill) {
    if (res <= 0) return;
    const int32_t* start_cells = map + static_cast<size_t>(row) * static_cast<size_t>(res);
    if (!fillable(start_cells[col]) && (col + 1 == res || !fillable(start_cells[col + 1]))) return;

    RegionFill region(res, col, row);
    threading::parallel_claim(
        region.band_count(), [] { return fill_detail::BandScratch{}; },
        [&](fill_detail::BandScratch& scratch, int64_t b) {
            auto row_bits = [&](int32_t y, uint64_t* words) {
                const int32_t* cells = map + static_cast<size_t>(y) * static_cast<size_t>(res);
                std::fill(words, words + line_bits::words_for(res), uint64_t{0});
                for (int32_t c = 0; c < res; ++c) {
                    if (fillable(cells[c])) words[c / 64] |= uint64_t{1} << (c % 64);
                }
            };
            region.label(static_cast<int32_t>(b), row_bits, scratch);
        });
    region.select();
    threading::parallel_claim(region.band_count(), [&](int64_t b) {
        const int32_t first = static_cast<int32_t>(b) * RegionFill::kBandRows;
        const int32_t end = std::min(first + RegionFill::kBandRows, res);
        for (int32_t y = first; y < end; ++y) {
            int32_t* cells = map + static_cast<size_t>(y) * static_cast<size_t>(res);
            auto fill_run = [&](int32_t begin, int32_t run_end) {
                for (int32_t c = begin; c < run_end; ++c) fill(cells[c]);
            };
            region.fill_row(y, fill_run);
        }
    });
}

}  // namespace image_processing
