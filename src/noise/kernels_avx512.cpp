// The batch noise kernels on 16 AVX-512F lanes, compiled as the AVX2 ones are
// (see kernels_avx2.cpp): a target region, never FMA, internal linkage.
//
// KILN_AVX512_EMULATED is defined only by the test build of this file in
// tests/noise/avx512_emulated/, where <immintrin.h> is simde's portable code:
// there no target region is opened (real AVX-512 instructions would fault on
// a processor without them) and the table is named
// noise::avx512_emulated::kKernels, so it links beside the library's own.
#ifdef KILN_AVX512_EMULATED
#define KILN_AVX512 avx512_emulated
#else
#define KILN_AVX512 avx512
#endif

#include "common/avx512_target.h"

#include <cstddef>
#include <cstdint>

#include "noise/batch_kernels.h"
#include "noise/cell_hash.h"
#include "noise/lane_arithmetic.h"
#include "noise/simplex_tables.h"

#ifndef KILN_AVX512_EMULATED
KILN_AVX512_BEGIN
#endif

namespace noise::KILN_AVX512 {
namespace {

struct M {
    __mmask16 v;
};

KILN_LANE_ARITHMETIC(_mm512, __m512, __m512i)

inline F operator-(F a) {
    return _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(a.v), _mm512_set1_epi32(INT32_MIN)));
}
inline M operator<(F a, F b) { return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_LT_OS)}; }
inline M operator>(F a, F b) { return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_GT_OS)}; }
inline F select(M m, F a, F b) { return _mm512_mask_blend_ps(m.v, b.v, a.v); }
inline I lanes_of(M m) { return _mm512_maskz_set1_epi32(m.v, -1); }

struct Lanes : LaneBase {
    using M = KILN_AVX512::M;

    // One gather of the cell hash table (4 bytes at each entry, of which the
    // low 2 are the entry; the table is padded for the last one; on AVX2 a
    // gather measured level with scalar loads, and at 16 lanes it takes far
    // fewer instructions), then each corner's gradients by a permute of the
    // 8-entry tables, which reads only the low 4 bits of each lane: the
    // corner's hash (below 8) after shifting it down.
    static void cell_gradients(I i, I j, I upper, F (&gx)[3], F (&gy)[3]) {
        const __m512i low = _mm512_set1_epi32(255);
        const __m512i index =
            _mm512_or_si512(_mm512_slli_epi32(_mm512_and_si512(i.v, low), 8), _mm512_and_si512(j.v, low));
        const __m512i hashes = _mm512_i32gather_epi32(index, kCellHash.data(), 2);
        // The middle corner's hash sits at bit 4 where upper is -1, else at 8.
        const __m512i middle_shift = _mm512_add_epi32(_mm512_set1_epi32(8), _mm512_slli_epi32(upper.v, 2));
        const __m512i h[3] = {hashes, _mm512_srli_epi32(hashes, 12), _mm512_srlv_epi32(hashes, middle_shift)};
        const __m512 tx = _mm512_castps256_ps512(_mm256_loadu_ps(SimplexTables<float>::kGradientX.data()));
        const __m512 ty = _mm512_castps256_ps512(_mm256_loadu_ps(SimplexTables<float>::kGradientY.data()));
        for (int c = 0; c < 3; ++c) {
            gx[c] = _mm512_permutexvar_ps(h[c], tx);
            gy[c] = _mm512_permutexvar_ps(h[c], ty);
        }
    }
};

}  // namespace
}  // namespace noise::KILN_AVX512

#include "noise/batch_loops.h"

namespace noise::KILN_AVX512 {

extern const BatchKernels kKernels = batch_kernels_of<Lanes>();

}  // namespace noise::KILN_AVX512

#ifndef KILN_AVX512_EMULATED
KILN_AVX512_END
#endif
