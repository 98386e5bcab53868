// The biome map export, one row at a time with the roughening noise of the
// whole row evaluated in one batch and what depends on the column alone taken
// once per map.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "terrain/biome_zones.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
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
    if (d < 0.0f) return 0.0f;
    return d <= 1.0f ? kAltitudeFactor * d : kAltitudeFactor;
}

// One worker's row: the roughening noise's points and sums.
struct BiomeRow {
    std::vector<float> z, n;

    explicit BiomeRow(int32_t res) : z(res), n(res) {}
};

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
    const int64_t plane = static_cast<int64_t>(res) * res;
    // What depends on the column only: the frame, the height-map axis, the
    // noise point's x and the gradients' sin * cx terms.
    const MapColumns columns(res, size, heightRes);
    std::vector<float> noise_x(res), band_x(res), climate_x(res);
    for (int32_t x = 0; x < res; ++x) {
        noise_x[x] = columns.frame[x].wx + roughness.offset_x;
        band_x[x] = gradients.band.sin * columns.frame[x].cx;
        climate_x[x] = gradients.climate.sin * columns.frame[x].cx;
    }

    threading::parallel_claim(
        res, [res] { return BiomeRow(res); },
        [&](BiomeRow& row, int64_t z) {
            const MapRow map_row(static_cast<int32_t>(z), res, size, heightRes);
            std::fill(row.z.begin(), row.z.end(), map_row.frame.wz + roughness.offset_z);
            noise::fractal_batch(roughness.sum, noise_x.data(), row.z.data(), row.n.data(), static_cast<size_t>(res));
            const float band_z = gradients.band.cos * map_row.frame.cz;
            const float climate_z = gradients.climate.cos * map_row.frame.cz;
            for (int32_t x = 0; x < res; ++x) {
                // climate_frame's pulled climate from the column and row terms.
                const float e = ((band_z + band_x[x]) + 1.0f) * 0.5f;
                const float g = ((climate_z + climate_x[x]) + 1.0f) * 0.5f;
                const float j = (kClimateTarget - g) * band_weight(e) + g;
                const float h = map_row.height_at(columns, height, heightRes, x);
                const float a = altitude_term((h + row.n[x]) - kAltitudeStart);
                const float m = j + a;

                const ZoneWeights zone = biome_zone(m);
                const int64_t i = z * res + x;
                biome[zone.first * plane + i] = zone.weight_first;
                biome[(zone.first + 1) * plane + i] = zone.weight_second;
            }
        });
}
