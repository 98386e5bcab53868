// The height map export.
#include <cstdint>

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "kiln_native.h"
#include "terrain/height_params.h"
#include "terrain/height_texel.h"
#include "terrain/interleaved_rows.h"
#include "threading/parallel_for.h"

extern "C" void generate_height(int16_t* height, int res, uint32_t seed, Vector3 position, Vector3 size,
                                float bandAngle, float climateAngle) {
    init_terrain_utils(size, seed);
    if (res <= 0) return;  // a negative res would square to a map size
    const terrain::HeightParams params = terrain::make_height_params(seed, position, size, bandAngle, climateAngle);
    // Sea rows cost a fraction of land rows: interleaving the rows keeps every
    // worker's share of the map equally expensive.
    const terrain::InterleavedRows rows(res);
    const int64_t n = static_cast<int64_t>(res) * res;
    threading::parallel_for(int64_t{0}, n, [&](int64_t i) {
        const int32_t z = rows.row(static_cast<int32_t>(i / res));
        const int32_t x = static_cast<int32_t>(i % res);
        const float u = kiln::texel_centre(x, res);
        const float v = kiln::texel_centre(z, res);
        height[static_cast<int64_t>(z) * res + x] = kiln::height_to_element(terrain::height_at(params, u, v));
    });
}
