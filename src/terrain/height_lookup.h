// Bilinear height and surface-normal lookups on a height map: inline, for the
// generators' per-texel loops; the exports get_height and get_normal
// (height_lookup.cpp) are shims over height_at, texel_normal and normal_at.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/conversions.h"
#include "common/map_values.h"
#include "common/numeric.h"
#include "kiln_native.h"

namespace terrain {

// A normal shorter than this gives no direction.
inline constexpr float kNormalMinLength = std::bit_cast<float>(0x3727C5ACu);  // 1e-5

// The two texels and the fraction between them along one axis.
struct BilinearAxis {
    int32_t i0, i1;
    float t;
};

// f is the position in texel units on an axis whose last texel is m. Its
// truncation is clamped to -1..m: anything at or below -1 (or NaN) acts as a
// negative index and anything from m on as m, which the clamping below maps
// identically.
inline BilinearAxis bilinear_axis(float f, int32_t m) {
    int32_t i0 = kiln::truncate_clamped(f, -1, m);
    int32_t i1;
    if (i0 < 0) {
        i0 = 0;
        i1 = 1;
    } else {
        i0 = i0 < m ? i0 : m;
        i1 = i0 + 1;
    }
    i1 = i1 < m ? i1 : m;
    return {i0, i1, kiln::clamp01(f - static_cast<float>(i0))};
}

struct BilinearCell {
    BilinearAxis x, z;
};

// The axis at normalised position p on a grid of resolution res; the same for
// columns (u) and rows (v).
inline BilinearAxis bilinear_axis_at(int32_t res, float p) {
    const int32_t m = res - 1;
    return bilinear_axis(p * static_cast<float>(m), m);
}

inline BilinearCell bilinear_cell(int32_t res, float u, float v) {
    return {bilinear_axis_at(res, u), bilinear_axis_at(res, v)};
}

inline float texel_height(const short* height, int32_t res, int32_t x, int32_t z) {
    return kiln::height_from_element(height[static_cast<int64_t>(z) * res + x]);
}

// Clamps i + step into 0..m without overflowing for extreme i.
inline int32_t neighbour_index(int32_t i, int32_t step, int32_t m) {
    const int64_t n = static_cast<int64_t>(i) + step;
    if (n < 0) return 0;
    return n > m ? m : static_cast<int32_t>(n);
}

inline Vector3 normalised_or_zero(Vector3 n) {
    const float len = std::sqrt((n.x * n.x + n.y * n.y) + n.z * n.z);
    if (len > kNormalMinLength) return {n.x / len, n.y / len, n.z / len};
    return {0.0f, 0.0f, 0.0f};
}

// q where keep holds, else +0, by masking the bits: a select the compiler
// vectorises where a conditional expression on floats stays a branch.
inline float kept_or_zero(bool keep, float q) {
    return std::bit_cast<float>(std::bit_cast<uint32_t>(q) & (0u - static_cast<uint32_t>(keep)));
}

// normalised_or_zero of the n vectors (x[i], y[i], z[i]), in place. The
// divisions are taken whatever the length, so that the loop has no branch and
// the compiler turns it into vector code; the results are those of
// normalised_or_zero.
inline void normalise_or_zero_each(float* x, float* y, float* z, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const float len = std::sqrt((x[i] * x[i] + y[i] * y[i]) + z[i] * z[i]);
        const bool has_direction = len > kNormalMinLength;
        const float qx = x[i] / len, qy = y[i] / len, qz = z[i] / len;
        x[i] = kept_or_zero(has_direction, qx);
        y[i] = kept_or_zero(has_direction, qy);
        z[i] = kept_or_zero(has_direction, qz);
    }
}

inline float lerp_axis(float a, float b, float t) { return (b - a) * t + a; }

// out[i] = lerp_axis(a[i], b[i], t) for n elements.
inline void lerp_each(const float* a, const float* b, float t, float* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = lerp_axis(a[i], b[i], t);
}

// The bilinear height of a located cell.
inline float bilinear_height(const short* height, int32_t res, const BilinearCell& c) {
    const float h00 = texel_height(height, res, c.x.i0, c.z.i0);
    const float h10 = texel_height(height, res, c.x.i1, c.z.i0);
    const float h01 = texel_height(height, res, c.x.i0, c.z.i1);
    const float h11 = texel_height(height, res, c.x.i1, c.z.i1);
    const float top = lerp_axis(h00, h10, c.x.t);
    const float bottom = lerp_axis(h01, h11, c.x.t);
    return lerp_axis(top, bottom, c.z.t);
}

// The texel normals normal(x, z) of a located cell's four corners, blended;
// bilinear_normal renormalises the blend. Callers that visit many cells may
// hand in remembered texel normals (each is a pure function of its texel) and
// renormalise a whole row of blends at once.
template <typename TexelNormal>
inline Vector3 blended_normal(const BilinearCell& c, TexelNormal normal) {
    const Vector3 n00 = normal(c.x.i0, c.z.i0);
    const Vector3 n10 = normal(c.x.i1, c.z.i0);
    const Vector3 n01 = normal(c.x.i0, c.z.i1);
    const Vector3 n11 = normal(c.x.i1, c.z.i1);
    auto blend = [&c](float a00, float a10, float a01, float a11) {
        const float a = lerp_axis(a00, a10, c.x.t);
        const float b = lerp_axis(a01, a11, c.x.t);
        return lerp_axis(a, b, c.z.t);
    };
    return {blend(n00.x, n10.x, n01.x, n11.x), blend(n00.y, n10.y, n01.y, n11.y), blend(n00.z, n10.z, n01.z, n11.z)};
}

template <typename TexelNormal>
inline Vector3 bilinear_normal(const BilinearCell& c, TexelNormal normal) {
    return normalised_or_zero(blended_normal(c, normal));
}

// The texel normal of get_normal before it is normalised, from the height
// h0 at the corner (x - 1, z - 1) and hx, hz at (x + 1, z - 1), (x - 1, z + 1)
// (clamped to the map): the differences are not centred on the texel. up is
// gradient_normal_up of the map.
inline Vector3 gradient_normal(float h0, float hx, float hz, float up) {
    return {-((hx - h0) * 0.5f), up, -((hz - h0) * 0.5f)};
}

inline float gradient_normal_up(Vector3 size, int32_t res) { return (size.x / size.y) / static_cast<float>(res); }

inline Vector3 texel_gradient_normal(const short* height, int32_t res, Vector3 size, int32_t x, int32_t z) {
    const int32_t m = res - 1;
    const int32_t xl = neighbour_index(x, -1, m);
    const int32_t xr = neighbour_index(x, 1, m);
    const int32_t zl = neighbour_index(z, -1, m);
    const int32_t zr = neighbour_index(z, 1, m);
    return gradient_normal(texel_height(height, res, xl, zl), texel_height(height, res, xr, zl),
                           texel_height(height, res, xl, zr), gradient_normal_up(size, res));
}

// texel_gradient_normal of the texels x0 .. x0 + n - 1 of row z, into the
// component arrays nx, ny, nz; a loop the compiler turns into vector code.
inline void texel_gradient_normal_row(const short* height, int32_t res, Vector3 size, int32_t z, int32_t x0,
                                      int32_t n, float* nx, float* ny, float* nz) {
    const int32_t m = res - 1;
    const short* above = height + static_cast<int64_t>(neighbour_index(z, -1, m)) * res;
    const short* below = height + static_cast<int64_t>(neighbour_index(z, 1, m)) * res;
    const float up = gradient_normal_up(size, res);
    auto put = [&](int32_t x, int32_t xl, int32_t xr) {
        const Vector3 g = gradient_normal(kiln::height_from_element(above[xl]), kiln::height_from_element(above[xr]),
                                          kiln::height_from_element(below[xl]), up);
        nx[x - x0] = g.x;
        ny[x - x0] = g.y;
        nz[x - x0] = g.z;
    };
    // 0 <= x <= m: only the map's edge columns clamp their neighbours, and
    // the interior loop without a clamp vectorises.
    const int32_t end = x0 + n;
    int32_t x = x0;
    if (x == 0 && x < end) {
        put(0, 0, m > 0 ? 1 : 0);
        x = 1;
    }
    for (const int32_t interior_end = std::min(end, m); x < interior_end; ++x) put(x, x - 1, x + 1);
    if (x < end) put(x, x - 1, m);  // x == m > 0
}

// Bilinear normalised height at (u, v) (get_height).
inline float height_at(const short* height, int32_t res, float u, float v) {
    return bilinear_height(height, res, bilinear_cell(res, u, v));
}

// Unit normal at texel (x, z) (get_normal of a texel).
inline Vector3 texel_normal(const short* height, int32_t res, Vector3 size, int32_t x, int32_t z) {
    return normalised_or_zero(texel_gradient_normal(height, res, size, x, z));
}

// The surrounding texel normals interpolated at (u, v) and renormalised
// (get_normal of a position).
inline Vector3 normal_at(const short* height, int32_t res, Vector3 size, float u, float v) {
    return bilinear_normal(bilinear_cell(res, u, v),
                           [&](int32_t x, int32_t z) { return texel_normal(height, res, size, x, z); });
}

}  // namespace terrain
