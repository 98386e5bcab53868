// The height map export: one row at a time, each noise layer evaluated in
// one batch over the texels of the row that use it.
#include <cstdint>
#include <vector>

#include "common/map_values.h"
#include "kiln_native.h"
#include "terrain/height_params.h"
#include "terrain/height_texel.h"
#include "terrain/noise_field.h"
#include "terrain/terrain.h"
#include "terrain/texel_frame.h"
#include "threading/parallel_claim.h"

namespace terrain {
namespace {

// One worker's scratch: the per-texel quantities of a row that later steps
// read back.
struct HeightRow {
    std::vector<TexelFrame> frame;
    std::vector<float> band_weight;     // t
    std::vector<float> climate;         // q: the pulled climate, clamped
    std::vector<float> coast_distance;  // D
    std::vector<float> base_height;     // H
    std::vector<LandShape> shape;
    std::vector<float> layer[kHeightLayerCount];
    PointBatch batch;

    explicit HeightRow(int32_t res)
        : frame(res),
          band_weight(res),
          climate(res),
          coast_distance(res),
          base_height(res),
          shape(res),
          batch(static_cast<size_t>(res)) {
        for (std::vector<float>& l : layer) l.assign(static_cast<size_t>(res), 0.0f);
    }
};

void height_row(const HeightParams& p, int32_t res, int32_t z, HeightRow& row, int16_t* out) {
    for (int32_t x = 0; x < res; ++x) {
        const TexelFrame f = texel_frame(x, z, res, p.size);
        const ClimateFrame c = climate_frame(p.gradients, f);
        row.frame[x] = f;
        row.band_weight[x] = c.band_weight;
        row.climate[x] = kiln::clamp01(c.pulled_climate);
        row.coast_distance[x] = coast_distance(f);
    }
    // The coast, relief and ridge layers at every texel.
    for (int L : {kCoastLayer, kReliefLayer, kRidgeLayer}) {
        const HeightLayer& layer = p.layer[L];
        for (int32_t x = 0; x < res; ++x) row.batch.add(layer.field, x, row.frame[x].wx, row.frame[x].wz);
        float* values = row.layer[L].data();
        row.batch.evaluate(layer.field, [&](int32_t x, float sum) { values[x] = sum + layer.bias; });
    }
    for (int32_t x = 0; x < res; ++x) {
        const float H = base_height(p, row.coast_distance[x], row.layer[kCoastLayer][x], row.layer[kReliefLayer][x],
                                    row.layer[kRidgeLayer][x]);
        row.base_height[x] = H;
        if (is_land(H)) row.shape[x] = land_shape(H, row.band_weight[x], row.climate[x]);
    }
    // The hills and mountain layers where a land texel uses them.
    for (int L = kRidgeLayer + 1; L < kHeightLayerCount; ++L) {
        const HeightLayer& layer = p.layer[L];
        for (int32_t x = 0; x < res; ++x) {
            if (is_land(row.base_height[x]) && uses_layer(row.shape[x], L))
                row.batch.add(layer.field, x, row.frame[x].wx, row.frame[x].wz);
        }
        float* values = row.layer[L].data();
        row.batch.evaluate(layer.field, [&](int32_t x, float sum) { values[x] = sum + layer.bias; });
    }
    for (int32_t x = 0; x < res; ++x) {
        LayerValues r;
        for (int L = 0; L < kHeightLayerCount; ++L) r[L] = row.layer[L][x];
        const float h = height_from_base(p, row.base_height[x], row.band_weight[x], row.climate[x], r);
        out[x] = kiln::height_to_element(h);
    }
}

}  // namespace
}  // namespace terrain

extern "C" void generate_height(int16_t* height, int res, uint32_t seed, Vector3 position, Vector3 size,
                                float bandAngle, float climateAngle) {
    terrain::seed_masks(size, seed);
    if (res <= 0) return;  // a negative res would square to a map size
    const terrain::HeightParams params = terrain::make_height_params(seed, position, size, bandAngle, climateAngle);
    threading::parallel_claim(
        res, [res] { return terrain::HeightRow(res); },
        [&](terrain::HeightRow& row, int64_t z) {
            terrain::height_row(params, res, static_cast<int32_t>(z), row, height + z * res);
        });
}
