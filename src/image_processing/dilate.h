// Separable dilation of topology bits: grows the cells that hold any bit of a
// mask into nearby cells that the caller's mark accepts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image_processing/line_bits.h"

namespace image_processing {

// The window of a dilation: the cells at most `radius` cells away along the
// line, tested for any bit of `mask`.
struct DilationWindow {
    int32_t radius;
    int32_t mask;
};

// One bit per cell: which cells held a mask bit once the row pass had marked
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

// mark(col, row) for every set bit col of hits; a mark that takes whole rows
// of hits (QualifiedMark) gets them so.
template <typename Mark>
void mark_hits(Mark& mark, int32_t row, const uint64_t* hits, int32_t words) {
    if constexpr (requires { mark.mark_row(row, hits, words); }) {
        mark.mark_row(row, hits, words);
    } else {
        line_bits::for_each_set(hits, words, [&](int32_t col) { mark(col, row); });
    }
}

// Row pass of one row: calls mark(col, row) for every cell with a masked bit
// in its row window, as the row held before the call, then records the row's
// flags for the column pass.
template <typename Mark>
void dilate_row(const int32_t* map, int32_t res, DilationWindow window, int32_t row, Mark mark, RowPassFlags& flags,
                DilationScratch& s) {
    const int32_t* cells = map + static_cast<size_t>(row) * static_cast<size_t>(res);
    if (!line_bits::flag_cells(cells, res, window.mask, s.bits.data())) {  // no window holds a bit
        flags.set_flagged(row, false);
        return;
    }
    line_bits::spread(s.bits.data(), res, window.radius, s.hits.data(), s.spare.data());
    mark_hits(mark, row, s.hits.data(), flags.words());
    flags.set_flagged(row, line_bits::flag_cells(cells, res, window.mask, flags.row(row)));
}

// Column pass of one row: calls mark(col, row) for every cell with a flag in
// its column window, rows row - radius .. row + radius; rows without any flag
// are skipped.
template <typename Mark>
void dilate_column(int32_t res, DilationWindow window, int32_t row, Mark mark, const RowPassFlags& flags,
                   DilationScratch& s) {
    const int32_t lo = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(row) - window.radius));
    const int32_t hi = static_cast<int32_t>(std::min<int64_t>(res - 1, static_cast<int64_t>(row) + window.radius));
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
    if (any) mark_hits(mark, row, hits, words);
}

}  // namespace image_processing
