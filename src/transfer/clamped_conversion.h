// Float-to-integer conversions that stay defined for every float.
#pragma once

#include <cstdint>

#include "common/map_values.h"

namespace transfer {

// trunc(v) clamped into lo..hi, deciding on the float before converting so
// that no conversion is out of range; NaN gives lo. Comparing in double keeps
// the bounds exact for any int32.
inline int32_t truncate_into(float v, int32_t lo, int32_t hi) {
    const double d = v;
    if (!(d >= lo)) return lo;
    if (d >= hi) return hi;
    return static_cast<int32_t>(v);
}

// A normalised height as a height element: trunc(h * 32766 + 0.5), clamped
// to the int16 range instead of wrapping (a wrapped peak would become a pit).
inline int16_t height_to_element_clamped(float h) {
    return static_cast<int16_t>(truncate_into(h * 32766.0f + 0.5f, INT16_MIN, INT16_MAX));
}

}  // namespace transfer
