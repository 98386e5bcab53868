// The first step of a bilinear lookup over a whole row: each cell column's
// blend of the two height-map columns its axis reads. Row loops run it on
// every height-map row they read, so it is their largest gather.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "terrain/height_lookup.h"
#include "noise/simd_level.h"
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

// get_height(height, heightRes, u, v) at every texel of a row, in its order of
// operations: the two height-map rows it reads are converted once over the
// columns used, each blended along the columns' axes, then the two blends
// along the row's.
class RowHeights {
public:
    explicit RowHeights(int32_t heightRes)
        : size_(std::max(heightRes, 1)), top_(static_cast<size_t>(size_)), bottom_(top_.size()) {}

    void compute(const MapColumns& columns, const MapRow& row, const short* height, int32_t heightRes, float* out) {
        const BilinearAxis& za = row.height_axis;
        for (int32_t i = columns.first_texel; i <= columns.last_texel; ++i) {
            top_[i] = texel_height(height, heightRes, i, za.i0);
            bottom_[i] = texel_height(height, heightRes, i, za.i1);
        }
        const size_t res = columns.axis_t.size();
        if (top_blend_.size() < res) {
            top_blend_.resize(res);
            bottom_blend_.resize(res);
        }
        lerp_along_columns(columns, top_.data(), size_, top_blend_.data());
        lerp_along_columns(columns, bottom_.data(), size_, bottom_blend_.data());
        lerp_each(top_blend_.data(), bottom_blend_.data(), za.t, out, static_cast<int32_t>(res));
    }

private:
    int32_t size_;
    std::vector<float> top_, bottom_;              // by height-map column
    std::vector<float> top_blend_, bottom_blend_;  // by cell column
};

}  // namespace terrain
