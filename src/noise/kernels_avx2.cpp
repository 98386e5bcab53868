// The batch noise kernels on 8 AVX2 lanes. Only the code between the target
// push and pop is compiled for AVX2 (never FMA: every product is rounded on
// its own); all of it has internal linkage, so none of it can stand in for a
// baseline function elsewhere in the library.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "noise/batch_kernels.h"
#include "noise/corner_hash.h"
#include "noise/fractal_batch.h"
#include "noise/simplex_tables.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace noise::avx2 {
namespace {

struct M {
    __m256 v;
};

struct I {
    __m256i v;
    I() = default;
    I(__m256i value) : v(value) {}
    explicit I(int c) : v(_mm256_set1_epi32(c)) {}
};

struct F {
    __m256 v;
    F() = default;
    F(__m256 value) : v(value) {}
    explicit F(float c) : v(_mm256_set1_ps(c)) {}
};

inline F operator+(F a, F b) { return _mm256_add_ps(a.v, b.v); }
inline F operator-(F a, F b) { return _mm256_sub_ps(a.v, b.v); }
inline F operator*(F a, F b) { return _mm256_mul_ps(a.v, b.v); }
inline F operator/(F a, F b) { return _mm256_div_ps(a.v, b.v); }
inline F operator-(F a) { return _mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f)); }
inline M operator<(F a, F b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OS)}; }
inline M operator>(F a, F b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OS)}; }
inline I operator+(I a, I b) { return _mm256_add_epi32(a.v, b.v); }
inline I operator-(I a, I b) { return _mm256_sub_epi32(a.v, b.v); }
inline F select(M m, F a, F b) { return _mm256_blendv_ps(b.v, a.v, m.v); }
inline F to_float(I a) { return _mm256_cvtepi32_ps(a.v); }
inline I truncate(F a) { return _mm256_cvttps_epi32(a.v); }
inline I lanes_of(M m) { return _mm256_castps_si256(m.v); }
inline F positive_part(F r) { return _mm256_max_ps(r.v, _mm256_setzero_ps()); }

struct Lanes {
    using F = avx2::F;
    using I = avx2::I;
    using M = avx2::M;
    static constexpr std::size_t kLanes = 8;

    static F load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, F v) { _mm256_storeu_ps(p, v.v); }

    // Eight scalar loads of the folded hash table, then the gradients by a
    // permute of the 8-entry tables. Measured on an AVX2 EPYC: as fast as one
    // vpgatherdd within noise (gather 5% ahead on the derivative shapes, as
    // far behind on the plain ones and snoise2), and as fast as loading the
    // (gx, gy) pairs per lane.
    static void corner_gradient(I ci, I cj, F& gx, F& gy) {
        const __m256i low = _mm256_set1_epi32(255);
        const __m256i index =
            _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(ci.v, low), 8), _mm256_and_si256(cj.v, low));
        alignas(32) std::int32_t k[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(k), index);
        const std::uint8_t* table = kCornerHash.data();
        const __m256i h = _mm256_setr_epi32(table[k[0]], table[k[1]], table[k[2]], table[k[3]], table[k[4]],
                                            table[k[5]], table[k[6]], table[k[7]]);
        const auto& tx = SimplexTables<float>::kGradientX;
        const auto& ty = SimplexTables<float>::kGradientY;
        gx = _mm256_permutevar8x32_ps(_mm256_loadu_ps(tx.data()), h);
        gy = _mm256_permutevar8x32_ps(_mm256_loadu_ps(ty.data()), h);
    }
};

}  // namespace
}  // namespace noise::avx2

#include "noise/lane_kernels.h"

namespace noise::avx2 {

void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    lanes::fractal_batch<Lanes>(p, x, y, out, n);
}

void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    lanes::snoise2_batch<Lanes>(x, y, out, n);
}

void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    lanes::sdnoise2_batch<Lanes>(x, y, out, dx, dy, n);
}

}  // namespace noise::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
