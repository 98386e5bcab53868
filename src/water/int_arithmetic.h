// Defined 32-bit results for the rasterizer's integer and float-to-int steps,
// whose values may leave the int32 range for far or degenerate geometry.
#pragma once

#include <cstdint>

namespace water {

// Two's-complement wrap-around, as the 32-bit arithmetic of the rasterizer
// intends, without signed overflow.
inline int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapping_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Product of two 8-bit fixed-point quantities, formed in 64 bits, shifted
// back arithmetically by 8 bits and kept as its low 32 bits.
inline int32_t fixed_product(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 8); }

// int(v) truncating toward zero; values beyond the int32 range saturate to
// its ends, so far-away geometry stays on its own side of the target, and
// NaN gives INT32_MIN, which lies off every target.
inline int32_t truncate_to_int(float v) {
    constexpr float kTwoTo31 = 2147483648.0f;
    if (v >= kTwoTo31) return INT32_MAX;
    if (v >= -kTwoTo31) return static_cast<int32_t>(v);
    return INT32_MIN;
}

}  // namespace water
