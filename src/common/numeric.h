// Small shaping functions shared by the generators and transfers.
#pragma once

#include <bit>
#include <cstdint>

namespace kiln {

// c ? a : b on the bits, without a branch. Row loops build every
// alternative and pick one: with a branch (even a ?: the compiler turns into
// one) an alternative's operations move inside it, and the vectoriser will
// not execute operations that might raise a floating-point exception their
// branch avoided.
inline float pick(bool c, float a, float b) {
    const uint32_t mask = 0u - static_cast<uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

// 0 below 0, 1 above 1, t in between; NaN gives 1.
inline float clamp01(float t) { return pick(t < 0.0f, 0.0f, pick(t < 1.0f, t, 1.0f)); }

// The cubic ease ((-2t)t)t + (3t)t, 0 below 0 and 1 above 1. Callers that
// pass a value already limited to 0..1 get the plain polynomial.
inline float smoothstep(float t) {
    const float poly = ((-2.0f * t) * t) * t + (3.0f * t) * t;
    return pick(t < 0.0f, 0.0f, pick(t > 1.0f, 1.0f, poly));
}

}  // namespace kiln
