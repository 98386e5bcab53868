// The height map export: one row at a time, as loops over the row's texels
// with every quantity in its own array, so that the per-texel steps inline
// and vectorise; each noise layer is evaluated in one batch over the texels
// of the row that use it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "common/separate_arrays.h"
#include "kiln_native.h"
#include "noise/fractal_batch.h"
#include "noise/simd_variants.h"
#include "terrain/flagged_columns.h"
#include "terrain/height_params.h"
#include "terrain/height_texel.h"
#include "terrain/terrain.h"
#include "threading/parallel_claim.h"

namespace terrain {
namespace {

using Row = std::vector<float>;

// What depends on the column alone, taken once per map: the centred position
// cx and each layer's noise x, u * size.x + offset_x.
struct HeightColumns {
    Row cx;
    Row layer_x[kHeightLayerCount];

    HeightColumns(const HeightParams& p, int32_t res) : cx(res) {
        for (Row& l : layer_x) l.resize(static_cast<size_t>(res));
        for (int32_t x = 0; x < res; ++x) {
            const float u = kiln::texel_centre(x, res);
            cx[x] = (u + u) - 1.0f;
            const float wx = u * p.size.x;
            for (int L = 0; L < kHeightLayerCount; ++L) layer_x[L][x] = wx + p.layer[L].field.offset_x;
        }
    }
};

// One worker's scratch: a row's per-texel quantities, one array each.
struct HeightRow {
    Row band_weight;     // t
    Row climate;         // q: the pulled climate, clamped
    Row coast_distance;  // D
    Row base_height;     // H
    std::vector<uint32_t> layers_used;
    std::vector<uint8_t> flags;  // the texels that use one layer
    Row layer[kHeightLayerCount];
    Row height;
    // A batch: the noise points and their sums; and for each hills and
    // mountain layer, the texels that use it.
    Row batch_x, batch_z, batch_sum;
    std::vector<int32_t> texels[kHeightLayerCount];
    size_t texel_count[kHeightLayerCount] = {};

    explicit HeightRow(int32_t res) {
        const size_t n = static_cast<size_t>(res);
        for (Row* r : {&band_weight, &climate, &coast_distance, &base_height, &height, &batch_x, &batch_z, &batch_sum})
            r->assign(n, 0.0f);
        for (Row& l : layer) l.assign(n, 0.0f);
        layers_used.assign(n, 0u);
        flags.assign(n, 0);
        for (int L = kRidgeLayer + 1; L < kHeightLayerCount; ++L) texels[L].assign(n, 0);
    }
};

void height_row(const HeightParams& p, const HeightColumns& columns, int32_t res, int32_t z, HeightRow& row,
                int16_t* out) {
    const float v = kiln::texel_centre(z, res);
    const float cz = (v + v) - 1.0f;
    const float wz = v * p.size.z;
    const float* cx = columns.cx.data();
    float* t = row.band_weight.data();
    float* q = row.climate.data();
    float* D = row.coast_distance.data();
    float* H = row.base_height.data();
    uint32_t* used = row.layers_used.data();
    float* values[kHeightLayerCount];
    for (int L = 0; L < kHeightLayerCount; ++L) values[L] = row.layer[L].data();

    KILN_SEPARATE_ARRAYS
    for (int32_t x = 0; x < res; ++x) {
        const float e = gradient(p.gradients.band, cx[x], cz);
        const float g = gradient(p.gradients.climate, cx[x], cz);
        t[x] = band_weight(e);
        q[x] = kiln::clamp01((kClimateTarget - g) * t[x] + g);
        D[x] = coast_distance(cx[x], cz);
    }
    // The coast, relief and ridge layers at every texel.
    for (int L : {kCoastLayer, kReliefLayer, kRidgeLayer}) {
        const HeightLayer& l = p.layer[L];
        const float lz = wz + l.field.offset_z;
        for (int32_t x = 0; x < res; ++x) row.batch_z[x] = lz;
        noise::fractal_batch(l.field.sum, columns.layer_x[L].data(), row.batch_z.data(), values[L],
                             static_cast<size_t>(res));
        for (int32_t x = 0; x < res; ++x) values[L][x] = values[L][x] + l.bias;
    }
    const float* coast = values[kCoastLayer];
    const float* relief = values[kReliefLayer];
    const float* ridge = values[kRidgeLayer];
    KILN_SEPARATE_ARRAYS
    for (int32_t x = 0; x < res; ++x) {
        H[x] = base_height(p, D[x], coast[x], relief[x], ridge[x]);
        used[x] = layers_used(H[x], land_shape(H[x], t[x], q[x]));
    }
    // The hills and mountain layers where a land texel uses them, each
    // layer's texels listed from a row of flags.
    size_t* count = row.texel_count;
    uint8_t* flags = row.flags.data();
    for (int L = kRidgeLayer + 1; L < kHeightLayerCount; ++L) {
        for (int32_t x = 0; x < res; ++x) flags[x] = static_cast<uint8_t>((used[x] >> L) & 1u);
        count[L] = list_flagged(flags, static_cast<size_t>(res), row.texels[L].data());
    }
    for (int L = kRidgeLayer + 1; L < kHeightLayerCount; ++L) {
        const size_t n = count[L];
        if (n == 0) continue;
        const HeightLayer& l = p.layer[L];
        const float* lx = columns.layer_x[L].data();
        const int32_t* texel = row.texels[L].data();
        const float lz = wz + l.field.offset_z;
        for (size_t k = 0; k < n; ++k) {
            row.batch_x[k] = lx[texel[k]];
            row.batch_z[k] = lz;
        }
        noise::fractal_batch(l.field.sum, row.batch_x.data(), row.batch_z.data(), row.batch_sum.data(), n);
        for (size_t k = 0; k < n; ++k) values[L][texel[k]] = row.batch_sum[k] + l.bias;
    }
    float* h = row.height.data();
    KILN_SEPARATE_ARRAYS
    for (int32_t x = 0; x < res; ++x) {
        LayerValues r;
        for (int L = 0; L < kHeightLayerCount; ++L) r[L] = values[L][x];
        h[x] = height_from_base(p, H[x], t[x], q[x], r);
    }
    for (int32_t x = 0; x < res; ++x) out[x] = kiln::height_to_element(h[x]);
}

}  // namespace
}  // namespace terrain

extern "C" void generate_height(int16_t* height, int res, uint32_t seed, Vector3 position, Vector3 size,
                                float bandAngle, float climateAngle) {
    terrain::seed_masks(size, seed);
    if (res <= 0) return;  // a negative res would square to a map size
    const terrain::HeightParams params = terrain::make_height_params(seed, position, size, bandAngle, climateAngle);
    const terrain::HeightColumns columns(params, res);
    threading::parallel_claim(
        res, [res] { return terrain::HeightRow(res); },
        [&](terrain::HeightRow& row, int64_t z) {
            noise::run_at_simd_level(
                [&] { terrain::height_row(params, columns, res, static_cast<int32_t>(z), row, height + z * res); });
        });
}
