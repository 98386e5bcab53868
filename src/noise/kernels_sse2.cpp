// The batch noise kernels on 4 SSE2 lanes: the x86-64 baseline, so no target
// region is needed.

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "noise/cell_hash.h"
#include "noise/lane_arithmetic.h"
#include "noise/simplex_tables.h"

namespace noise::sse2 {
namespace {

struct M {
    __m128 v;
};

KILN_LANE_ARITHMETIC(_mm, __m128, __m128i)

inline F operator-(F a) { return _mm_xor_ps(a.v, _mm_set1_ps(-0.0f)); }
inline M operator<(F a, F b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline M operator>(F a, F b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline F select(M m, F a, F b) { return _mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v)); }
inline I lanes_of(M m) { return _mm_castps_si128(m.v); }

struct Lanes : LaneBase {
    using M = sse2::M;

    // SSE2 has no variable permute: per lane, the cell hash entry gives each
    // corner's hash, which picks a (gx, gy) pair, loaded as 8 bytes; two
    // shuffles then split four pairs into the gx and gy lanes. (Rebuilding
    // the gradients from the hash bits in the vector unit was 1.5x slower.)
    static void cell_gradients(I i, I j, I upper, F (&gx)[3], F (&gy)[3]) {
        const __m128i low = _mm_set1_epi32(255);
        const __m128i index = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(i.v, low), 8), _mm_and_si128(j.v, low));
        const std::uint64_t k01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(index));
        const std::uint64_t k23 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
        const std::uint16_t* table = kCellHash.data();
        const unsigned entry[4] = {table[k01 & 0xFFFF], table[k01 >> 32], table[k23 & 0xFFFF], table[k23 >> 32]};
        const int upper_bits = _mm_movemask_ps(_mm_castsi128_ps(upper.v));
        unsigned h[3][4];
        for (int lane = 0; lane < 4; ++lane) {
            h[0][lane] = entry[lane] & 7;
            h[1][lane] = entry[lane] >> 12;
            // The middle corner's hash sits at bit 4 where upper is set, else at 8.
            h[2][lane] = (entry[lane] >> (8 - ((upper_bits >> lane & 1) << 2))) & 7;
        }
        for (int c = 0; c < 3; ++c) {
            const __m128 p01 = _mm_movelh_ps(pair(h[c][0]), pair(h[c][1]));  // gx0 gy0 gx1 gy1
            const __m128 p23 = _mm_movelh_ps(pair(h[c][2]), pair(h[c][3]));
            gx[c] = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
            gy[c] = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
        }
    }

    // The gradient of hash h as (gx, gy) in the low two lanes.
    static __m128 pair(unsigned h) {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGradientPairs + 2 * h)));
    }
    alignas(64) static constexpr float kGradientPairs[16] = {
        SimplexTables<float>::kGradientX[0], SimplexTables<float>::kGradientY[0],
        SimplexTables<float>::kGradientX[1], SimplexTables<float>::kGradientY[1],
        SimplexTables<float>::kGradientX[2], SimplexTables<float>::kGradientY[2],
        SimplexTables<float>::kGradientX[3], SimplexTables<float>::kGradientY[3],
        SimplexTables<float>::kGradientX[4], SimplexTables<float>::kGradientY[4],
        SimplexTables<float>::kGradientX[5], SimplexTables<float>::kGradientY[5],
        SimplexTables<float>::kGradientX[6], SimplexTables<float>::kGradientY[6],
        SimplexTables<float>::kGradientX[7], SimplexTables<float>::kGradientY[7],
    };
};

}  // namespace
}  // namespace noise::sse2

#include "noise/batch_loops.h"

namespace noise::sse2 {

extern const BatchKernels kKernels = batch_kernels_of<Lanes>();

}  // namespace noise::sse2
