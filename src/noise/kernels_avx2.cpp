// The batch noise kernels on 8 AVX2 lanes. Only the code between the target
// push and pop is compiled for AVX2 (never FMA: every product is rounded on
// its own); all of it has internal linkage, so none of it can stand in for a
// baseline function elsewhere in the library.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "noise/batch_kernels.h"
#include "noise/cell_hash.h"
#include "noise/lane_arithmetic.h"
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

KILN_LANE_ARITHMETIC(_mm256, __m256, __m256i)

inline F operator-(F a) { return _mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f)); }
inline M operator<(F a, F b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OS)}; }
inline M operator>(F a, F b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OS)}; }
inline F select(M m, F a, F b) { return _mm256_blendv_ps(b.v, a.v, m.v); }
inline I lanes_of(M m) { return _mm256_castps_si256(m.v); }

struct Lanes : LaneBase {
    using M = avx2::M;

    // Eight scalar loads of the cell hash table (one per lane: measured on an
    // AVX2 EPYC, as fast as a vpgatherdd within noise), then each corner's
    // gradients by a permute of the 8-entry tables, which reads only the low
    // 3 bits of each lane: the corner's hash after shifting it down.
    static void cell_gradients(I i, I j, I upper, F (&gx)[3], F (&gy)[3]) {
        const __m256i low = _mm256_set1_epi32(255);
        const __m256i index =
            _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(i.v, low), 8), _mm256_and_si256(j.v, low));
        alignas(32) std::int32_t k[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(k), index);
        const std::uint16_t* table = kCellHash.data();
        const __m256i hashes = _mm256_setr_epi32(table[k[0]], table[k[1]], table[k[2]], table[k[3]], table[k[4]],
                                                 table[k[5]], table[k[6]], table[k[7]]);
        // The middle corner's hash sits at bit 4 where upper is -1, else at 8.
        const __m256i middle_shift = _mm256_add_epi32(_mm256_set1_epi32(8), _mm256_slli_epi32(upper.v, 2));
        const __m256i h[3] = {hashes, _mm256_srli_epi32(hashes, 12), _mm256_srlv_epi32(hashes, middle_shift)};
        const __m256 tx = _mm256_loadu_ps(SimplexTables<float>::kGradientX.data());
        const __m256 ty = _mm256_loadu_ps(SimplexTables<float>::kGradientY.data());
        for (int c = 0; c < 3; ++c) {
            gx[c] = _mm256_permutevar8x32_ps(tx, h[c]);
            gy[c] = _mm256_permutevar8x32_ps(ty, h[c]);
        }
    }
};

}  // namespace
}  // namespace noise::avx2

#include "noise/batch_loops.h"

namespace noise::avx2 {

extern const BatchKernels kKernels = batch_kernels_of<Lanes>();

}  // namespace noise::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
