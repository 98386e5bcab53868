// list_flagged on AVX-512F, in a target region of its own.
#include "common/avx512_target.h"

#include <bit>

#include "terrain/flagged_columns.h"

KILN_AVX512_BEGIN

namespace terrain {

size_t list_flagged_avx512(const uint8_t* flags, size_t n, int32_t* out) {
    constexpr size_t kLanes = 16;
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    size_t count = 0;
    size_t x = 0;
    // The packed store writes all sixteen lanes; the ones past the count lie
    // below x + 16 <= n, since count <= x.
    for (; x + kLanes <= n; x += kLanes) {
        const __m512i f = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + x)));
        const __mmask16 marked = _mm512_test_epi32_mask(f, f);
        const __m512i columns = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(x)), lane);
        _mm512_storeu_si512(out + count, _mm512_maskz_compress_epi32(marked, columns));
        count += static_cast<size_t>(std::popcount(static_cast<unsigned>(marked)));
    }
    for (; x < n; ++x) {
        out[count] = static_cast<int32_t>(x);
        count += flags[x] != 0;
    }
    return count;
}

}  // namespace terrain

KILN_AVX512_END
