// The biome map export, one row at a time with the roughening noise of the
// whole row evaluated in one batch and what depends on the column alone taken
// once per map.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "common/separate_arrays.h"
#include "kiln_native.h"
#include "noise/simd_variants.h"
#include "terrain/biome_zones.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "terrain/column_lerp.h"
#include "terrain/map_columns.h"
#include "terrain/noise_field.h"
#include "terrain/seed_stream.h"
#include "terrain/texel_frame.h"
#include "threading/parallel_claim.h"

namespace terrain {
namespace {

// Heights above 0.525 raise the climate value by 4 per unit, at most 4.
constexpr float kAltitudeFactor = 4.0f;
// The turbulence that roughens the altitude term.
constexpr int kNoiseOctaves = 6;
constexpr float kNoiseFrequency = 0.01f;
constexpr float kNoiseAmplitude = 0.01f;

float altitude_term(float d) {
    const float scaled = kAltitudeFactor * d;
    return d < 0.0f ? 0.0f : d <= 1.0f ? scaled : kAltitudeFactor;
}

// One worker's row: the roughening noise's points and sums, the heights, and
// each texel's zone.
struct BiomeRow {
    std::vector<float> z, n, h;
    std::vector<int32_t> first;
    std::vector<uint8_t> weight_first, weight_second;
    RowHeights heights;

    BiomeRow(int32_t res, const short* height, int32_t heightRes)
        : z(res), n(res), h(res), first(res), weight_first(res), weight_second(res), heights(height, heightRes) {}
};

// What depends on the column only: the frame, the height-map axis, the
// noise point's x and the gradients' sin * cx terms.
struct BiomeColumns {
    MapColumns map;
    std::vector<float> noise_x, band_x, climate_x;

    BiomeColumns(int32_t res, Vector3 size, int32_t heightRes, const NoiseField& roughness, const Gradients& g)
        : map(res, size, heightRes), noise_x(res), band_x(res), climate_x(res) {
        for (int32_t x = 0; x < res; ++x) {
            noise_x[x] = map.frame[x].wx + roughness.offset_x;
            band_x[x] = g.band.sin * map.frame[x].cx;
            climate_x[x] = g.climate.sin * map.frame[x].cx;
        }
    }
};

// Row z: the heights gathered, the zones in a loop of plain arithmetic that
// vectorises, then each texel's two weights stored in their planes (the
// other planes are left as they are).
void biome_row(uint8_t* biome, int32_t res, Vector3 size, int32_t heightRes,
               const NoiseField& roughness, const Gradients& gradients, const BiomeColumns& columns, int32_t z,
               BiomeRow& row) {
    const MapRow map_row(z, res, size, heightRes);
    std::fill(row.z.begin(), row.z.end(), map_row.frame.wz + roughness.offset_z);
    noise::fractal_batch(roughness.sum, columns.noise_x.data(), row.z.data(), row.n.data(), static_cast<size_t>(res));
    float* h = row.h.data();
    row.heights.compute(columns.map, map_row, h);

    const float band_z = gradients.band.cos * map_row.frame.cz;
    const float climate_z = gradients.climate.cos * map_row.frame.cz;
    const float *band_x = columns.band_x.data(), *climate_x = columns.climate_x.data(), *n = row.n.data();
    int32_t* first = row.first.data();
    uint8_t* weight_first = row.weight_first.data();
    uint8_t* weight_second = row.weight_second.data();
    KILN_SEPARATE_ARRAYS
    for (int32_t x = 0; x < res; ++x) {
        // climate_frame's pulled climate from the column and row terms.
        const float e = ((band_z + band_x[x]) + 1.0f) * 0.5f;
        const float g = ((climate_z + climate_x[x]) + 1.0f) * 0.5f;
        const float j = (kClimateTarget - g) * band_weight(e) + g;
        const float a = altitude_term((h[x] + n[x]) - kAltitudeStart);
        const ZoneWeights zone = biome_zone(j + a);
        first[x] = zone.first;
        weight_first[x] = zone.weight_first;
        weight_second[x] = zone.weight_second;
    }
    const size_t plane = static_cast<size_t>(res) * static_cast<size_t>(res);
    uint8_t* out = biome + static_cast<size_t>(z) * static_cast<size_t>(res);
    // Plane by plane, so that the stores are a row loop's (masked where the
    // processor has them) instead of a scatter.
    for (int32_t p = kArid; p <= kArctic; ++p) {
        uint8_t* plane_row = out + static_cast<size_t>(p) * plane;
        for (int32_t x = 0; x < res; ++x) {
            const bool lower = first[x] == p;
            if (lower | (first[x] + 1 == p)) plane_row[x] = lower ? weight_first[x] : weight_second[x];
        }
    }
}

}  // namespace
}  // namespace terrain

extern "C" void generate_biome(uint8_t* biome, int res, uint32_t seed, Vector3 /*position*/, Vector3 size,
                               int16_t* height, int heightRes, float bandAngle, float climateAngle) {
    using namespace terrain;
    if (res <= 0) return;  // a negative res would square to a map size
    SeedStream stream(seed);
    NoiseField roughness{{noise::Fractal::Turbulence, kNoiseOctaves, kNoiseFrequency, kNoiseAmplitude}, 0.0f, 0.0f};
    roughness.offset_x = offset_from_draw(stream.next());
    roughness.offset_z = offset_from_draw(stream.next());
    const Gradients gradients = gradients_from_degrees(bandAngle, climateAngle);
    const BiomeColumns columns(res, size, heightRes, roughness, gradients);
    threading::parallel_claim_runs(
        res, RowHeights::kRowsPerClaim, [res, height, heightRes] { return BiomeRow(res, height, heightRes); },
        [&](BiomeRow& row, int64_t z) {
            noise::run_at_simd_level([&] {
                biome_row(biome, res, size, heightRes, roughness, gradients, columns, static_cast<int32_t>(z),
                          row);
            });
        });
}
