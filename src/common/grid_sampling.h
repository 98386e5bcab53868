// Addressing one grid by the texel centres of another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiln {

// Normalised position of the centre of texel i on a grid of resolution res.
inline float texel_centre(int32_t i, int32_t res) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(res); }

// The texel of a grid of resolution res nearest below the normalised position
// u: clamp(int(u * res), 0, res - 1).
inline int32_t nearest_texel(float u, int32_t res) {
    const int32_t i = static_cast<int32_t>(u * static_cast<float>(res));
    if (i < 0) return 0;
    return i > res - 1 ? res - 1 : i;
}

// Index within one plane of the element of a res x res grid nearest below the
// normalised position (u, v).
inline size_t nearest_element(float u, float v, int32_t res) {
    return static_cast<size_t>(nearest_texel(v, res)) * static_cast<size_t>(res) +
           static_cast<size_t>(nearest_texel(u, res));
}

}  // namespace kiln
