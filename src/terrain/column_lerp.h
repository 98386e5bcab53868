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
// operations: each height-map row the row reads is converted over the
// columns used and blended along the columns' axes, then the two blends along
// the row's. The blends of the last two height-map rows are kept, so that
// consecutive rows, which share one, blend it once.
class RowHeights {
public:
    explicit RowHeights(int32_t heightRes) : size_(std::max(heightRes, 1)), texels_(static_cast<size_t>(size_)) {}

    void compute(const MapColumns& columns, const MapRow& row, const short* height, int32_t heightRes, float* out) {
        const BilinearAxis& za = row.height_axis;
        const float* top = blended(columns, height, heightRes, za.i0);
        const float* bottom = blended(columns, height, heightRes, za.i1);
        lerp_each(top, bottom, za.t, out, static_cast<int32_t>(columns.axis_t.size()));
    }

private:
    struct Blend {
        const short* height = nullptr;
        int32_t z = -1;
        std::vector<float> values;  // by cell column
    };

    // Height-map row z blended along the columns' axes; rows z and z + 1 keep
    // their blends in different slots.
    const float* blended(const MapColumns& columns, const short* height, int32_t heightRes, int32_t z) {
        Blend& b = blends_[z & 1];
        if (b.height == height && b.z == z) return b.values.data();
        b.height = height;
        b.z = z;
        b.values.resize(columns.axis_t.size());
        for (int32_t i = columns.first_texel; i <= columns.last_texel; ++i) {
            texels_[i] = texel_height(height, heightRes, i, z);
        }
        lerp_along_columns(columns, texels_.data(), size_, b.values.data());
        return b.values.data();
    }

    int32_t size_;
    std::vector<float> texels_;  // by height-map column
    Blend blends_[2];
};

}  // namespace terrain
