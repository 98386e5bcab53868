// QualifiedMark::mark_row on AVX-512F, in a target region of its own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "image_processing/qualified_mark.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

namespace image_processing {

// Only the cells under set bits are loaded and stored, so the bits past the
// row's end (always clear) keep every access inside the row.
void mark_qualified_avx512(int32_t* cells, const uint64_t* hits, int32_t words, int32_t qualifies, int32_t bit) {
    const __m512i qualifying = _mm512_set1_epi32(qualifies);
    const __m512i marked = _mm512_set1_epi32(bit);
    for (int32_t w = 0; w < words; ++w) {
        const uint64_t word = hits[w];
        if (word == 0) continue;
        for (int32_t quarter = 0; quarter < 4; ++quarter) {
            const __mmask16 reached = static_cast<__mmask16>(word >> (16 * quarter));
            if (reached == 0) continue;
            int32_t* p = cells + static_cast<ptrdiff_t>(w) * line_bits::kCellsPerWord + 16 * quarter;
            const __m512i v = _mm512_maskz_loadu_epi32(reached, p);
            const __mmask16 qualified = _mm512_mask_test_epi32_mask(reached, v, qualifying);
            _mm512_mask_storeu_epi32(p, qualified, _mm512_or_epi32(v, marked));
        }
    }
}

}  // namespace image_processing

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
