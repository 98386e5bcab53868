// The float-to-int32 conversions of the library, each named for what it does
// with a value out of range, and the int32 arithmetic that wraps modulo 2^32.
// Each is defined for every input: a float that does not fit never reaches a
// C++ conversion, whose result would be undefined.
#pragma once

#include <cstdint>

namespace kiln {

// trunc(v) where it fits int32; INT32_MIN, the processor's own "integer
// indefinite", for NaN, infinities and everything else out of range: the
// instruction itself (cvttss2si, cvttsd2si; cvttps2dq in the vector lanes).
// Written in assembly because the compiler folds the intrinsic on a constant
// out of range to a saturated value instead, and comparisons would cost the
// noise a branch per lattice index.
inline int32_t truncate_or_int_min(float v) {
    int32_t r;
    asm("cvttss2si %1, %0" : "=r"(r) : "x"(v));
    return r;
}
inline int32_t truncate_or_int_min(double v) {
    int32_t r;
    asm("cvttsd2si %1, %0" : "=r"(r) : "x"(v));
    return r;
}

// truncate_or_int_min in plain C++, for the map writers' row loops, which the
// compiler vectorises: a select on the float keeps every value the conversion
// meets within int32, so the same result comes without the instruction.
inline int32_t truncate_or_int_min_selected(float v) {
    const float fits = v >= -0x1p31f && v < 0x1p31f ? v : -0x1p31f;
    return static_cast<int32_t>(fits);
}

// trunc(v) clamped into lo..hi, deciding on the float before converting; NaN
// gives lo. Comparing in double keeps the bounds exact for any int32.
inline int32_t truncate_clamped(float v, int32_t lo, int32_t hi) {
    const double d = v;
    if (!(d >= lo)) return lo;
    if (d >= hi) return hi;
    return static_cast<int32_t>(v);
}

// trunc(v), saturating at the ends of the int32 range; NaN gives INT32_MIN.
inline int32_t truncate_saturating(float v) { return truncate_clamped(v, INT32_MIN, INT32_MAX); }

// a + b and a - b modulo 2^32, as two's-complement hardware computes them.
inline int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapping_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace kiln
