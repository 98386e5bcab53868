// What every row of a generated map reads of its columns: each texel frame
// field and each bilinear axis along x depends on the column alone, so a row
// loop takes them once per map and adds only its row's halves.
#pragma once

#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "terrain/height_lookup.h"
#include "terrain/texel_frame.h"

namespace terrain {

struct MapColumns {
    std::vector<TexelFrame> frame;           // the frame of column x in row 0
    std::vector<BilinearAxis> height_axis;   // column x's axis on the height map

    MapColumns(int32_t res, Vector3 size, int32_t heightRes) : frame(res), height_axis(res) {
        for (int32_t x = 0; x < res; ++x) {
            frame[x] = texel_frame(x, 0, res, size);
            height_axis[x] = bilinear_axis_at(heightRes, frame[x].u);
        }
    }
};

// One row's halves: its frame in column 0 and its axis on the height map.
struct MapRow {
    TexelFrame frame;
    BilinearAxis height_axis;

    MapRow(int32_t z, int32_t res, Vector3 size, int32_t heightRes)
        : frame(texel_frame(0, z, res, size)), height_axis(bilinear_axis_at(heightRes, frame.v)) {}

    // texel_frame(x, z, res, size).
    TexelFrame texel(const MapColumns& columns, int32_t x) const {
        TexelFrame f = columns.frame[x];
        f.v = frame.v;
        f.cz = frame.cz;
        f.wz = frame.wz;
        return f;
    }
    // get_height(height, heightRes, u, v) at texel (x, z).
    float height_at(const MapColumns& columns, const short* height, int32_t heightRes, int32_t x) const {
        return bilinear_height(height, heightRes, {columns.height_axis[x], height_axis});
    }
};

}  // namespace terrain
