// lerp_along_columns on AVX-512F, in a target region of its own: the same
// subtraction, product and sum per column as lerp_axis, never fused.
#include "common/avx512_target.h"

#include "terrain/column_lerp.h"

KILN_AVX512_BEGIN

namespace terrain {
namespace {

constexpr int32_t kLanes = MapColumns::kBlockColumns;
static_assert(kLanes == 16);

// The first n lanes, n clamped to 0..16.
__mmask16 first_lanes(int32_t n) {
    if (n <= 0) return 0;
    return n >= kLanes ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << n) - 1u);
}

}  // namespace

void lerp_along_columns_avx512(const MapColumns& columns, const float* values, int32_t values_size, float* out) {
    const size_t res = columns.axis_t.size();
    const size_t blocks = res / kLanes;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t x0 = b * kLanes;
        const int32_t base = columns.block_base[b];
        if (base < 0) {
            for (size_t x = x0; x < x0 + kLanes; ++x) out[x] = lerp_column(columns, values, x);
            continue;
        }
        // Masked loads read nothing past the values.
        const int32_t available = values_size - base;
        const __m512 lo = _mm512_maskz_loadu_ps(first_lanes(available), values + base);
        const __m512 hi = available > kLanes
                              ? _mm512_maskz_loadu_ps(first_lanes(available - kLanes), values + base + kLanes)
                              : _mm512_setzero_ps();
        const __m512i i0 = _mm512_loadu_si512(columns.block_i0.data() + x0);
        const __m512i i1 = _mm512_loadu_si512(columns.block_i1.data() + x0);
        const __m512 a = _mm512_permutex2var_ps(lo, i0, hi);
        const __m512 c = _mm512_permutex2var_ps(lo, i1, hi);
        const __m512 t = _mm512_loadu_ps(columns.axis_t.data() + x0);
        _mm512_storeu_ps(out + x0, _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(c, a), t), a));
    }
    for (size_t x = blocks * kLanes; x < res; ++x) out[x] = lerp_column(columns, values, x);
}

}  // namespace terrain

KILN_AVX512_END
