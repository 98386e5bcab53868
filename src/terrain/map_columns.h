// What every row of a generated map reads of its columns: each texel frame
// field and each bilinear axis along x depends on the column alone, so a row
// loop takes them once per map and adds only its row's halves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "terrain/height_lookup.h"
#include "terrain/texel_frame.h"

namespace terrain {

struct MapColumns {
    std::vector<TexelFrame> frame;  // the frame of column x in row 0
    // Column x's axis on the height map, one array per field for the row
    // loops' gathers, and the height-map columns the axes read.
    std::vector<int32_t> axis_i0, axis_i1;
    std::vector<float> axis_t;
    int32_t first_texel = 0, last_texel = 0;

    MapColumns(int32_t res, Vector3 size, int32_t heightRes) : frame(res), axis_i0(res), axis_i1(res), axis_t(res) {
        for (int32_t x = 0; x < res; ++x) {
            frame[x] = texel_frame(x, 0, res, size);
            const BilinearAxis axis = bilinear_axis_at(heightRes, frame[x].u);
            axis_i0[x] = axis.i0;
            axis_i1[x] = axis.i1;
            axis_t[x] = axis.t;
        }
        if (res > 0) {
            first_texel = *std::min_element(axis_i0.begin(), axis_i0.end());
            last_texel = *std::max_element(axis_i1.begin(), axis_i1.end());
        }
    }
};

// One row's halves: its frame in column 0 and its axis on the height map.
struct MapRow {
    TexelFrame frame;
    BilinearAxis height_axis;

    MapRow(int32_t z, int32_t res, Vector3 size, int32_t heightRes)
        : frame(texel_frame(0, z, res, size)), height_axis(bilinear_axis_at(heightRes, frame.v)) {}
};

// get_height(height, heightRes, u, v) at every texel of a row, in its order of
// operations: the two height-map rows it reads are converted once over the
// columns used, then blended through float gathers, which vectorise.
class RowHeights {
public:
    explicit RowHeights(int32_t heightRes)
        : top_(static_cast<size_t>(std::max(heightRes, 1))), bottom_(static_cast<size_t>(std::max(heightRes, 1))) {}

    void compute(const MapColumns& columns, const MapRow& row, const short* height, int32_t heightRes, float* out) {
        const BilinearAxis& za = row.height_axis;
        for (int32_t i = columns.first_texel; i <= columns.last_texel; ++i) {
            top_[i] = texel_height(height, heightRes, i, za.i0);
            bottom_[i] = texel_height(height, heightRes, i, za.i1);
        }
        const int32_t* i0 = columns.axis_i0.data();
        const int32_t* i1 = columns.axis_i1.data();
        const float* t = columns.axis_t.data();
        const float* top = top_.data();
        const float* bottom = bottom_.data();
        const int32_t res = static_cast<int32_t>(columns.axis_t.size());
        for (int32_t x = 0; x < res; ++x) {
            out[x] = lerp_axis(lerp_axis(top[i0[x]], top[i1[x]], t[x]), lerp_axis(bottom[i0[x]], bottom[i1[x]], t[x]),
                               za.t);
        }
    }

private:
    std::vector<float> top_, bottom_;  // by height-map column
};

}  // namespace terrain
