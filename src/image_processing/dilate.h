// Separable dilation of topology bits: grows the cells that hold any bit of a
// window into nearby cells that the caller's mark accepts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image_processing/line_bits.h"

namespace image_processing {

// One bit per cell: which cells held a window bit once the row pass had marked
// their row. The column pass reads only these bits, so it can take whole rows
// instead of striding down columns, and the rows of its windows cannot change
// under it.
class RowPassFlags {
public:
    explicit RowPassFlags(int32_t res)
        : words_(line_bits::words_for(res)),
          bits_(std::make_unique_for_overwrite<uint64_t[]>(static_cast<size_t>(res) * static_cast<size_t>(words_))),
          flagged_(static_cast<size_t>(res)) {}

    int32_t words() const { return words_; }
    uint64_t* row(int32_t r) { return bits_.get() + static_cast<size_t>(r) * static_cast<size_t>(words_); }
    const uint64_t* row(int32_t r) const {
        return bits_.get() + static_cast<size_t>(r) * static_cast<size_t>(words_);
    }
    bool flagged(int32_t r) const { return flagged_[static_cast<size_t>(r)] != 0; }
    void set_flagged(int32_t r, bool any) { flagged_[static_cast<size_t>(r)] = any ? 1 : 0; }

private:
    int32_t words_;
    std::unique_ptr<uint64_t[]> bits_;  // a row is read only while flagged
    std::vector<uint8_t> flagged_;
};

// A worker's line buffers, for maps of up to `res` cells a side.
struct DilationScratch {
    explicit DilationScratch(int32_t res)
        : bits(static_cast<size_t>(line_bits::words_for(res))),
          hits(bits.size()),
          spare(bits.size()) {}
    std::vector<uint64_t> bits, hits, spare;
};

// A dilation reads and marks its map through `lines`, a row at a time as
// 64-cell words:
//   bool window(int32_t row, uint64_t* bits): sets bits on the row's cells
//     that hold a window bit, returns whether any does;
//   void mark_hits(int32_t row, const uint64_t* hits): marks the row's cells
//     under the set bits of hits, as the mark accepts them.

// Row pass of one row: marks every cell with a window bit within `radius`
// cells in its row, as the row held before the call, then records the row's
// flags for the column pass.
template <typename Lines>
void dilate_row(Lines& lines, int32_t res, int32_t radius, int32_t row, RowPassFlags& flags, DilationScratch& s) {
    if (!lines.window(row, s.bits.data())) {  // no window holds a bit
        flags.set_flagged(row, false);
        return;
    }
    line_bits::spread(s.bits.data(), res, radius, s.hits.data(), s.spare.data());
    lines.mark_hits(row, s.hits.data());
    flags.set_flagged(row, lines.window(row, flags.row(row)));
}

// Column pass of one row: marks every cell with a flag in its column window,
// rows row - radius .. row + radius; rows without any flag are skipped.
template <typename Lines>
void dilate_column(Lines& lines, int32_t res, int32_t radius, int32_t row, const RowPassFlags& flags,
                   DilationScratch& s) {
    const int32_t lo = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(row) - radius));
    const int32_t hi = static_cast<int32_t>(std::min<int64_t>(res - 1, static_cast<int64_t>(row) + radius));
    const int32_t words = flags.words();
    uint64_t* hits = s.hits.data();
    bool any = false;
    for (int32_t w = lo; w <= hi; ++w) {
        if (!flags.flagged(w)) continue;
        const uint64_t* window_row = flags.row(w);
        if (!any) {
            std::copy(window_row, window_row + words, hits);
        } else {
            for (int32_t k = 0; k < words; ++k) hits[k] |= window_row[k];
        }
        any = true;
    }
    if (any) lines.mark_hits(row, hits);
}

}  // namespace image_processing
