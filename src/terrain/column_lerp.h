// The first step of a bilinear lookup over a whole row: each cell column's
// blend of the two height-map columns its axis reads. Row loops run it on
// every height-map row they read, so it is their largest gather.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "noise/simd_level.h"
#include "terrain/height_lookup.h"
#include "terrain/map_columns.h"

namespace terrain {

inline float lerp_column(const MapColumns& columns, const float* values, size_t x) {
    return lerp_axis(values[columns.axis_i0[x]], values[columns.axis_i1[x]], columns.axis_t[x]);
}

// Where AVX-512 runs: each block of columns whose axes fit in a window of
// two vectors is taken with two loads and two permutes instead of gathers.
void lerp_along_columns_avx512(const MapColumns& columns, const float* values, int32_t values_size, float* out);

// out[x] = lerp_axis(values[i0], values[i1], t) along column x's axis, for
// every column; values holds values_size floats, indexed by height-map column.
inline void lerp_along_columns(const MapColumns& columns, const float* values, int32_t values_size, float* out) {
    if (noise::simd_level() == noise::SimdLevel::Avx512) {
        lerp_along_columns_avx512(columns, values, values_size, out);
        return;
    }
    for (size_t x = 0; x < columns.axis_t.size(); ++x) out[x] = lerp_column(columns, values, x);
}

// The blends of the last two height-map rows a row loop read, one slot per
// parity (rows z and z + 1 never share one), so that consecutive map rows,
// which read one height-map row in common, blend it once.
template <typename Blend>
class LastTwoRows {
public:
    // The blend of height-map row z, made by make(z, blend) unless kept.
    template <typename Make>
    const Blend& of(int32_t z, Make make) {
        Slot& s = slots_[z & 1];
        if (s.z != z) {
            make(z, s.blend);
            s.z = z;
        }
        return s.blend;
    }

private:
    struct Slot {
        int32_t z = -1;
        Blend blend;
    };
    Slot slots_[2];
};

// get_height(height, heightRes, u, v) at every texel of a row of one height
// map, in its order of operations: each height-map row the row reads is
// converted over the columns used and blended along the columns' axes, then
// the two blends along the row's.
class RowHeights {
public:
    // Rows a parallel loop hands a worker at a time, so that neighbours share
    // the kept blends.
    static constexpr int64_t kRowsPerClaim = 8;

    RowHeights(const short* height, int32_t heightRes)
        : height_(height), height_res_(heightRes), texels_(static_cast<size_t>(std::max(heightRes, 1))) {}

    void compute(const MapColumns& columns, const MapRow& row, float* out) {
        const BilinearAxis& za = row.height_axis;
        auto blend = [&](int32_t z, std::vector<float>& values) {
            for (int32_t i = columns.first_texel; i <= columns.last_texel; ++i) {
                texels_[i] = texel_height(height_, height_res_, i, z);
            }
            values.resize(columns.axis_t.size());
            lerp_along_columns(columns, texels_.data(), static_cast<int32_t>(texels_.size()), values.data());
        };
        const float* top = blends_.of(za.i0, blend).data();
        const float* bottom = blends_.of(za.i1, blend).data();
        lerp_each(top, bottom, za.t, out, static_cast<int32_t>(columns.axis_t.size()));
    }

private:
    const short* height_;
    int32_t height_res_;
    std::vector<float> texels_;  // by height-map column
    LastTwoRows<std::vector<float>> blends_;  // by cell column
};

}  // namespace terrain
