// Reading a stamp at stamp coordinates: bilinear for colour and height stamps,
// nearest for topology stamps. Only texels 1 .. N - 2 are read, so the outer
// ring never counts and the values at texels 1 and N - 2 continue outside the
// frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/conversions.h"
#include "common/map_values.h"
#include "common/numeric.h"
#include "transfer/placement.h"

namespace transfer {

// Bytes per texel of colour and height stamps.
inline constexpr size_t kStampTexelBytes = 4;

// The two texels and the fraction of one axis of a bilinear sample.
struct BilinearAxis {
    int32_t i0, i1;
    float f;
};

inline BilinearAxis bilinear_axis(float u, int32_t N) {
    const int32_t i0 = kiln::truncate_clamped(u, 1, N - 2);
    const int32_t i1 = std::min(i0 + 1, N - 2);
    return {i0, i1, kiln::clamp01(u - static_cast<float>(i0))};
}

// The four texels around a stamp position, read channel by channel.
class BilinearSample {
public:
    BilinearSample(const uint8_t* stamp, int32_t N, StampCoords at) {
        const BilinearAxis x = bilinear_axis(at.u, N);
        const BilinearAxis y = bilinear_axis(at.v, N);
        auto texel = [stamp, N](int32_t i, int32_t j) {
            return stamp + (static_cast<size_t>(j) * static_cast<size_t>(N) + static_cast<size_t>(i)) *
                               kStampTexelBytes;
        };
        t00_ = texel(x.i0, y.i0);
        t10_ = texel(x.i1, y.i0);
        t01_ = texel(x.i0, y.i1);
        t11_ = texel(x.i1, y.i1);
        fx_ = x.f;
        fy_ = y.f;
    }

    // Colour channel k (byte k of each texel) as a weight.
    float channel(int k) const {
        return interpolate(kiln::weight_from_byte(t00_[k]), kiln::weight_from_byte(t10_[k]),
                           kiln::weight_from_byte(t01_[k]), kiln::weight_from_byte(t11_[k]));
    }

    // The signed 16-bit height of bytes 0 (low) and 2 (high), normalised.
    float height() const {
        return interpolate(height_of(t00_), height_of(t10_), height_of(t01_), height_of(t11_));
    }

private:
    static float height_of(const uint8_t* texel) {
        const uint16_t bits = static_cast<uint16_t>(texel[0] | (texel[2] << 8));
        return kiln::height_from_element(static_cast<int16_t>(bits));
    }

    float interpolate(float q00, float q10, float q01, float q11) const {
        const float bottom = q00 + (q10 - q00) * fx_;
        const float top = q01 + (q11 - q01) * fx_;
        return bottom + (top - bottom) * fy_;
    }

    const uint8_t* t00_;
    const uint8_t* t10_;
    const uint8_t* t01_;
    const uint8_t* t11_;
    float fx_, fy_;
};

// Texel index of a nearest sample along one axis: u rounded half away from
// zero, then kept within 1 .. N - 2.
inline int32_t nearest_stamp_texel(float u, int32_t N) {
    return kiln::truncate_clamped(u >= 0.0f ? u + 0.5f : u - 0.5f, 1, N - 2);
}

inline int32_t nearest_stamp_mask(const int32_t* stamp, int32_t N, StampCoords at) {
    const size_t i = static_cast<size_t>(nearest_stamp_texel(at.u, N));
    const size_t j = static_cast<size_t>(nearest_stamp_texel(at.v, N));
    return stamp[j * static_cast<size_t>(N) + i];
}

}  // namespace transfer
