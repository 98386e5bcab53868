// Fixed-point arithmetic of the rasterizer, defined for values that leave the
// int32 range for far or degenerate geometry (its wrapping sums and
// float-to-int conversions are those of common/conversions.h).
#pragma once

#include <cstdint>

namespace water {

// Product of two 8-bit fixed-point quantities, formed in 64 bits, shifted
// back arithmetically by 8 bits and kept as its low 32 bits.
inline int32_t fixed_product(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 8); }

}  // namespace water
