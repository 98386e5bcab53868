// A visiting order of map rows that spreads every contiguous run of indices
// over the whole map.
//
// parallel_for hands each worker one contiguous run of indices. Where the cost
// of a row depends on where it lies (sea rows are far cheaper than land rows),
// visiting the rows in this order instead of top to bottom gives every run the
// same mix of rows. The output is the same whatever the order.
#pragma once

#include <cstdint>

namespace terrain {

class InterleavedRows {
public:
    // Rows are taken in groups r = g, g + kStride, g + 2 kStride, ..., for
    // g = 0 .. kStride - 1; the first `long_groups_` groups hold one row more.
    explicit InterleavedRows(int32_t res)
        : short_length_(res / kStride), long_groups_(res % kStride), long_rows_(long_groups_ * (short_length_ + 1)) {}

    // The row visited j-th, 0 <= j < res.
    int32_t row(int32_t j) const {
        if (j < long_rows_) return (j % (short_length_ + 1)) * kStride + j / (short_length_ + 1);
        const int32_t k = j - long_rows_;
        return (k % short_length_) * kStride + long_groups_ + k / short_length_;
    }

private:
    static constexpr int32_t kStride = 32;
    int32_t short_length_;
    int32_t long_groups_;
    int32_t long_rows_;
};

}  // namespace terrain
