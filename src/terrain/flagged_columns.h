// A row loop's flags turned into the list of columns they mark, for the work
// that only some cells of a row need (their masks, their exact cliff test).
#pragma once

#include <cstddef>
#include <cstdint>

#include "noise/simd_level.h"

namespace terrain {

// Where AVX-512 runs: sixteen flags at a time, their columns packed by a
// compress.
size_t list_flagged_avx512(const uint8_t* flags, size_t n, int32_t* out);

// Writes the columns x < n with flags[x] != 0 to out, ascending, and returns
// their count; out has room for n.
inline size_t list_flagged(const uint8_t* flags, size_t n, int32_t* out) {
    if (noise::simd_level() == noise::SimdLevel::Avx512) return list_flagged_avx512(flags, n, out);
    size_t count = 0;
    for (size_t x = 0; x < n; ++x) {
        out[count] = static_cast<int32_t>(x);
        count += flags[x] != 0;
    }
    return count;
}

}  // namespace terrain
