#ifndef KILN_TESTS_AVX512_EMULATED_IMMINTRIN_H
#define KILN_TESTS_AVX512_EMULATED_IMMINTRIN_H

// <immintrin.h> for the emulated build of src/noise/kernels_avx512.cpp: the
// intrinsics' names mapped to simde's portable implementations, which run on
// any x86-64. SIMDE_NO_NATIVE keeps simde from using (or including) the
// compiler's own intrinsics, so nothing here depends on the host's
// instruction sets and this header is never re-entered for the real one.
#define SIMDE_NO_NATIVE
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include <cstdint>
#include <cstring>

// simde aliases the vector types but not the mask type.
using __mmask16 = simde__mmask16;

// The AVX-512F intrinsics the kernels use that simde 0.7.4 lacks, and those
// whose simde version computes on signed lanes (undefined where the
// instruction wraps), written from the instructions' definitions, one lane at
// a time.
namespace kiln_emulated {

// vpaddd, vpsubd: modulo 2^32.
inline simde__m512i mm512_add_epi32(simde__m512i a, simde__m512i b) {
    std::uint32_t l[16], r[16];
    simde_mm512_storeu_si512(l, a);
    simde_mm512_storeu_si512(r, b);
    for (int k = 0; k < 16; ++k) l[k] += r[k];
    return simde_mm512_loadu_si512(l);
}

inline simde__m512i mm512_sub_epi32(simde__m512i a, simde__m512i b) {
    std::uint32_t l[16], r[16];
    simde_mm512_storeu_si512(l, a);
    simde_mm512_storeu_si512(r, b);
    for (int k = 0; k < 16; ++k) l[k] -= r[k];
    return simde_mm512_loadu_si512(l);
}

// cvttps2dq: truncation toward zero; NaN and every value outside int32 give
// the "integer indefinite" INT32_MIN.
inline simde__m512i mm512_cvttps_epi32(simde__m512 a) {
    float in[16];
    std::int32_t out[16];
    simde_mm512_storeu_ps(in, a);
    for (int k = 0; k < 16; ++k) {
        const float v = in[k];
        out[k] = (v >= -2147483648.0f && v < 2147483648.0f) ? std::int32_t(v) : INT32_MIN;
    }
    return simde_mm512_loadu_si512(out);
}

// cvtdq2ps: rounded to nearest, ties to even (the default MXCSR mode).
inline simde__m512 mm512_cvtepi32_ps(simde__m512i a) {
    std::int32_t in[16];
    float out[16];
    simde_mm512_storeu_si512(in, a);
    for (int k = 0; k < 16; ++k) out[k] = float(in[k]);
    return simde_mm512_loadu_ps(out);
}

// vpgatherdd: lane k reads the 4 bytes at base + index[k] * scale, the
// index sign-extended.
inline simde__m512i mm512_i32gather_epi32(simde__m512i index, const void* base, int scale) {
    std::int32_t at[16];
    std::int32_t out[16];
    simde_mm512_storeu_si512(at, index);
    for (int k = 0; k < 16; ++k) {
        std::memcpy(&out[k], static_cast<const char*>(base) + std::int64_t(at[k]) * scale, sizeof out[k]);
    }
    return simde_mm512_loadu_si512(out);
}

}  // namespace kiln_emulated

#undef _mm512_add_epi32
#undef _mm512_sub_epi32
#define _mm512_add_epi32(a, b) kiln_emulated::mm512_add_epi32(a, b)
#define _mm512_sub_epi32(a, b) kiln_emulated::mm512_sub_epi32(a, b)
#define _mm512_cvttps_epi32(a) kiln_emulated::mm512_cvttps_epi32(a)
#define _mm512_cvtepi32_ps(a) kiln_emulated::mm512_cvtepi32_ps(a)
#define _mm512_i32gather_epi32(index, base, scale) kiln_emulated::mm512_i32gather_epi32(index, base, scale)

#endif  // KILN_TESTS_AVX512_EMULATED_IMMINTRIN_H
