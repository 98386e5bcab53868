#ifndef KILN_NOISE_LATTICE_H
#define KILN_NOISE_LATTICE_H

// Lattice index arithmetic of the simplex noise, defined for every input.
// Only the low 8 bits of an index reach the tables, so indices wrap modulo
// 2^32 and a coordinate out of the int32 range takes the x86 truncating
// conversion's answer: the lanes of the vector kernels compute the same.

#include <emmintrin.h>

#include <cstdint>

namespace noise {

// trunc(v) where it fits int32; INT32_MIN (cvttss2si's "integer indefinite")
// for NaN, infinities and everything else out of range.
inline std::int32_t truncate_or_int_min(float v) { return _mm_cvttss_si32(_mm_set_ss(v)); }
inline std::int32_t truncate_or_int_min(double v) { return _mm_cvttsd_si32(_mm_set_sd(v)); }

// a + b modulo 2^32.
inline std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Cell index: trunc(v), minus 1 when v < 0, so a negative integer v lands in
// the cell below it (-2 gives -3, offset 1). -inf and values below -2^31
// therefore give INT32_MIN - 1, which wraps to INT32_MAX.
template <typename T>
inline std::int32_t fast_floor(T v) {
    return wrapping_add(truncate_or_int_min(v), v < T(0) ? -1 : 0);
}

}  // namespace noise

#endif  // KILN_NOISE_LATTICE_H
