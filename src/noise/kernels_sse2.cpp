// The batch noise kernels on 4 SSE2 lanes: the x86-64 baseline, so no target
// region is needed.

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "noise/batch_kernels.h"
#include "noise/corner_hash.h"
#include "noise/fractal_batch.h"
#include "noise/simplex_tables.h"

namespace noise::sse2 {
namespace {

struct M {
    __m128 v;
};

struct I {
    __m128i v;
    I() = default;
    I(__m128i value) : v(value) {}
    explicit I(int c) : v(_mm_set1_epi32(c)) {}
};

struct F {
    __m128 v;
    F() = default;
    F(__m128 value) : v(value) {}
    explicit F(float c) : v(_mm_set1_ps(c)) {}
};

inline F operator+(F a, F b) { return _mm_add_ps(a.v, b.v); }
inline F operator-(F a, F b) { return _mm_sub_ps(a.v, b.v); }
inline F operator*(F a, F b) { return _mm_mul_ps(a.v, b.v); }
inline F operator/(F a, F b) { return _mm_div_ps(a.v, b.v); }
inline F operator-(F a) { return _mm_xor_ps(a.v, _mm_set1_ps(-0.0f)); }
inline M operator<(F a, F b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline M operator>(F a, F b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline I operator+(I a, I b) { return _mm_add_epi32(a.v, b.v); }
inline I operator-(I a, I b) { return _mm_sub_epi32(a.v, b.v); }
inline F select(M m, F a, F b) { return _mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v)); }
inline F to_float(I a) { return _mm_cvtepi32_ps(a.v); }
inline I truncate(F a) { return _mm_cvttps_epi32(a.v); }
inline I lanes_of(M m) { return _mm_castps_si128(m.v); }
inline F positive_part(F r) { return _mm_max_ps(r.v, _mm_setzero_ps()); }

// -1 in every lane whose hash has bit b set.
template <int b>
inline __m128i bit_lanes(__m128i h) {
    return _mm_srai_epi32(_mm_slli_epi32(h, 31 - b), 31);
}

struct Lanes {
    using F = sse2::F;
    using I = sse2::I;
    using M = sse2::M;
    static constexpr std::size_t kLanes = 4;

    static F load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, F v) { _mm_storeu_ps(p, v.v); }

    // Without a variable permute, the gradient table is rebuilt from the
    // hash bits: bit 2 picks the diagonals (+-s, +-s), else bit 1 picks the
    // y axis; bit 0 (and bit 1 for a diagonal's y) is the sign, which the
    // +0 entries of the axis table never get.
    static void corner_gradient(I ci, I cj, F& gx, F& gy) {
        const __m128i low = _mm_set1_epi32(255);
        const __m128i index = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(ci.v, low), 8), _mm_and_si128(cj.v, low));
        alignas(16) std::int32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), index);
        const std::uint8_t* table = kCornerHash.data();
        const __m128i h = _mm_setr_epi32(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);

        const __m128i b0 = bit_lanes<0>(h);
        const __m128i b1 = bit_lanes<1>(h);
        const __m128i b2 = bit_lanes<2>(h);
        const __m128i one = _mm_castps_si128(_mm_set1_ps(1.0f));
        const __m128i s = _mm_castps_si128(_mm_set1_ps(SimplexConstants<float>::kDiagonal));
        const __m128i sign = _mm_set1_epi32(INT32_MIN);
        const __m128i diagonal = _mm_and_si128(b2, s);
        const __m128i y_axis = _mm_andnot_si128(b2, b1);
        const __m128i x_magnitude = _mm_or_si128(diagonal, _mm_andnot_si128(_mm_or_si128(b2, b1), one));
        const __m128i x_sign = _mm_andnot_si128(y_axis, _mm_and_si128(b0, sign));
        const __m128i y_magnitude = _mm_or_si128(diagonal, _mm_and_si128(y_axis, one));
        const __m128i y_sign = _mm_and_si128(_mm_and_si128(b1, _mm_or_si128(b2, b0)), sign);
        gx = _mm_castsi128_ps(_mm_or_si128(x_magnitude, x_sign));
        gy = _mm_castsi128_ps(_mm_or_si128(y_magnitude, y_sign));
    }
};

}  // namespace
}  // namespace noise::sse2

#include "noise/lane_kernels.h"

namespace noise::sse2 {

void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    lanes::fractal_batch<Lanes>(p, x, y, out, n);
}

void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    lanes::snoise2_batch<Lanes>(x, y, out, n);
}

void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    lanes::sdnoise2_batch<Lanes>(x, y, out, dx, dy, n);
}

}  // namespace noise::sse2
