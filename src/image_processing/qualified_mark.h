// The mark the topology dilations make: `bit` on each reached cell that holds
// a `qualifies` bit. It takes a row's reached cells a word of 64 at a time,
// which on AVX-512 is four masked loads, tests and stores instead of a
// read, test and write per cell.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image_processing/line_bits.h"
#include "noise/simd_level.h"

namespace image_processing {

void mark_qualified_avx512(int32_t* cells, const uint64_t* hits, int32_t words, int32_t qualifies, int32_t bit);

struct QualifiedMark {
    int32_t* map;
    int32_t res;
    int32_t qualifies;
    int32_t bit;

    void operator()(int32_t col, int32_t row) const {
        int32_t& value = map[static_cast<size_t>(row) * static_cast<size_t>(res) + static_cast<size_t>(col)];
        if ((value & qualifies) != 0) value |= bit;
    }

    // operator() on every cell of the row whose bit is set in hits.
    void mark_row(int32_t row, const uint64_t* hits, int32_t words) const {
        if (noise::simd_level() == noise::SimdLevel::Avx512) {
            mark_qualified_avx512(map + static_cast<size_t>(row) * static_cast<size_t>(res), hits, words, qualifies,
                                  bit);
            return;
        }
        line_bits::for_each_set(hits, words, [&](int32_t col) { (*this)(col, row); });
    }
};

}  // namespace image_processing
