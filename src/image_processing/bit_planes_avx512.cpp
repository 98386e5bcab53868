// BitPlanes' row conversions on AVX-512F, in a target region of its own:
// sixteen cells loaded once and tested against every plane's bit.
#include "common/avx512_target.h"

#include "image_processing/bit_planes.h"

KILN_AVX512_BEGIN

namespace image_processing {
namespace {

constexpr int32_t kLanes = 16;

constexpr int32_t kGroups = line_bits::kCellsPerWord / kLanes;

// The lanes of the sixteen cells from `start` that lie in the row.
__mmask16 inside(int32_t start, int32_t res) {
    const int32_t count = res - start;
    if (count <= 0) return 0;
    return count >= kLanes ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << count) - 1u);
}

// Sixteen cells from `start`: plain loads inside the row, masked at its end,
// nothing past it.
__m512i load_cells(const int32_t* cells, int32_t start, int32_t res) {
    if (start + kLanes <= res) return _mm512_loadu_si512(cells + start);
    return _mm512_maskz_loadu_epi32(inside(start, res), cells + start);
}

}  // namespace

// The planes' sizes, rows and bits are copied into locals first: the map's
// cells are int32_t like the sizes, so every store to them would have the
// sizes reloaded.
struct Layout {
    int32_t res, words, count;
    __m512i bit[32];

    explicit Layout(const BitPlanes& planes) : res(planes.res()), words(planes.words()), count(planes.plane_count()) {
        for (int32_t k = 0; k < count; ++k) bit[k] = _mm512_set1_epi32(planes.bit_of(k));
    }
};

void extract_planes_avx512(BitPlanes& planes, int32_t r, const int32_t* cells) {
    const Layout p(planes);
    uint64_t* rows[33];
    for (int32_t k = 0; k <= p.count; ++k) rows[k] = planes.plane_row(k, r);
    const __m512i others = _mm512_set1_epi32(~planes.tracked());
    for (int32_t w = 0; w < p.words; ++w) {
        // The word's 64 cells loaded once, then tested for each plane.
        __m512i v[kGroups];
        __mmask16 in[kGroups];
        for (int32_t q = 0; q < kGroups; ++q) {
            const int32_t start = w * line_bits::kCellsPerWord + q * kLanes;
            in[q] = inside(start, p.res);
            v[q] = in[q] != 0 ? load_cells(cells, start, p.res) : _mm512_setzero_si512();
        }
        for (int32_t k = 0; k <= p.count; ++k) {
            const __m512i bit = k < p.count ? p.bit[k] : others;
            uint64_t word = 0;
            for (int32_t q = 0; q < kGroups; ++q) {
                word |= static_cast<uint64_t>(_mm512_mask_test_epi32_mask(in[q], v[q], bit)) << (q * kLanes);
            }
            rows[k][w] = word;
        }
    }
}

void write_back_planes_avx512(const BitPlanes& planes, int32_t r, int32_t* cells) {
    const Layout p(planes);
    const uint64_t* rows[32];
    for (int32_t k = 0; k < p.count; ++k) rows[k] = planes.plane_row(k, r);
    const __m512i kept = _mm512_set1_epi32(~planes.tracked());
    for (int32_t w = 0; w < p.words; ++w) {
        uint64_t word[32];
        for (int32_t k = 0; k < p.count; ++k) word[k] = rows[k][w];
        for (int32_t q = 0; q < kGroups; ++q) {
            const int32_t start = w * line_bits::kCellsPerWord + q * kLanes;
            if (start >= p.res) break;
            __m512i v = _mm512_and_si512(load_cells(cells, start, p.res), kept);
            for (int32_t k = 0; k < p.count; ++k) {
                v = _mm512_mask_or_epi32(v, static_cast<__mmask16>(word[k] >> (q * kLanes)), v, p.bit[k]);
            }
            // Plain stores inside the row: masked ones are far slower on some
            // processors.
            if (start + kLanes <= p.res) {
                _mm512_storeu_si512(cells + start, v);
            } else {
                _mm512_mask_storeu_epi32(cells + start, inside(start, p.res), v);
            }
        }
    }
}

}  // namespace image_processing

KILN_AVX512_END
