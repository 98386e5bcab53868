// What every row of a generated map reads of its columns: each texel frame
// field and each bilinear axis along x depends on the column alone, so a row
// loop takes them once per map and adds only its row's halves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/grid_sampling.h"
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

    // The axes in blocks of kBlockColumns columns, for lerp_along_columns:
    // each block's first height-map column, or -1 where its axes reach 2
    // blocks' width or more beyond it, and each column's axis indices from
    // there.
    static constexpr int32_t kBlockColumns = 16;
    std::vector<int32_t> block_base;
    std::vector<int32_t> block_i0, block_i1;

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
        block_columns();
    }

private:
    void block_columns() {
        const size_t res = axis_t.size();
        const size_t blocks = res / kBlockColumns;
        block_base.assign(blocks, -1);
        block_i0.assign(blocks * kBlockColumns, 0);
        block_i1.assign(blocks * kBlockColumns, 0);
        for (size_t b = 0; b < blocks; ++b) {
            const auto first = axis_i0.begin() + static_cast<std::ptrdiff_t>(b * kBlockColumns);
            const auto last = axis_i1.begin() + static_cast<std::ptrdiff_t>(b * kBlockColumns);
            const int32_t base = *std::min_element(first, first + kBlockColumns);
            if (*std::max_element(last, last + kBlockColumns) - base >= 2 * kBlockColumns) continue;
            block_base[b] = base;
            for (size_t x = b * kBlockColumns; x < (b + 1) * kBlockColumns; ++x) {
                block_i0[x] = axis_i0[x] - base;
                block_i1[x] = axis_i1[x] - base;
            }
        }
    }
};

// The columns of another map nearest to each cell column: read as one run
// where they are consecutive (the maps share a resolution), else gathered.
struct NearestColumns {
    std::vector<int32_t> column;
    bool consecutive;

    explicit NearestColumns(std::vector<int32_t> columns) : column(std::move(columns)), consecutive(true) {
        for (size_t x = 1; x < column.size(); ++x) {
            consecutive = consecutive && column[x] == column[0] + static_cast<int32_t>(x);
        }
    }

    // out[x] = convert(row[column[x]]) for every column x.
    template <typename T, typename Out, typename Convert>
    void read(const T* row, Out* out, Convert convert) const {
        if (consecutive && !column.empty()) {
            const T* run = row + column[0];
            for (size_t x = 0; x < column.size(); ++x) out[x] = convert(run[x]);
        } else {
            for (size_t x = 0; x < column.size(); ++x) out[x] = convert(row[column[x]]);
        }
    }
};

// The columns of a map of resolution res nearest to each cell column, as
// nearest_element takes them.
inline NearestColumns nearest_columns(const MapColumns& columns, int32_t res) {
    std::vector<int32_t> column(columns.frame.size());
    for (size_t x = 0; x < column.size(); ++x) column[x] = kiln::nearest_texel(columns.frame[x].u, res);
    return NearestColumns(std::move(column));
}

// One row's halves: its frame in column 0 and its axis on the height map.
struct MapRow {
    TexelFrame frame;
    BilinearAxis height_axis;

    MapRow(int32_t z, int32_t res, Vector3 size, int32_t heightRes)
        : frame(texel_frame(0, z, res, size)), height_axis(bilinear_axis_at(heightRes, frame.v)) {}
};

}  // namespace terrain
