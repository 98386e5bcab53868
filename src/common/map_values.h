// Conversions between map elements and the normalised values they stand for,
// with the rounding every writer of a map uses.
#pragma once

#include <bit>
#include <cstdint>

#include "common/conversions.h"
#include "kiln_native.h"

namespace kiln {

// The single-precision value nearest 1/32766: 32766 stands for height 1.0.
inline constexpr float kHeightScale = KILN_HEIGHT_SCALE;
static_assert(std::bit_cast<uint32_t>(kHeightScale) == 0x38000200u);
// The single-precision value nearest 1/255: 255 stands for weight 1.0.
inline constexpr float kByteScale = KILN_WEIGHT_SCALE;
static_assert(std::bit_cast<uint32_t>(kByteScale) == 0x3B808081u);

inline float height_from_element(int16_t element) { return static_cast<float>(element) * kHeightScale; }

// The low 16 bits of trunc(h * 32766 + 0.5) (a height that does not fit
// int32, from NaN or a degenerate world size, gives INT32_MIN's).
inline int16_t height_to_element(float h) {
    return static_cast<int16_t>(truncate_or_int_min_selected(h * 32766.0f + 0.5f));
}

// trunc(h * 32766 + 0.5) clamped to the int16 range instead of wrapping, for
// the transfers (a wrapped peak would become a pit).
inline int16_t height_to_element_clamped(float h) {
    return static_cast<int16_t>(truncate_clamped(h * 32766.0f + 0.5f, INT16_MIN, INT16_MAX));
}

inline float weight_from_byte(uint8_t byte) { return static_cast<float>(byte) * kByteScale; }

// The low byte of trunc(w * 255 + 0.5).
inline uint8_t weight_to_byte(float w) {
    return static_cast<uint8_t>(truncate_or_int_min_selected(w * 255.0f + 0.5f));
}

}  // namespace kiln
