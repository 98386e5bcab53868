// The biome map export, one row at a time with the roughening noise of the
// whole row evaluated in one batch.
#include <bit>
#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "terrain/biome_zones.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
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

struct BiomeRow {
    std::vector<TexelFrame> frame;
    std::vector<float> n;
    PointBatch batch;

    explicit BiomeRow(int32_t res) : frame(res), n(res), batch(static_cast<size_t>(res)) {}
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

    threading::parallel_claim(
        res, [res] { return BiomeRow(res); },
        [&](BiomeRow& row, int64_t z) {
            for (int32_t x = 0; x < res; ++x) {
                const TexelFrame f = texel_frame(x, static_cast<int32_t>(z), res, size);
                row.frame[x] = f;
                row.batch.add(roughness, x, f.wx, f.wz);
            }
            row.batch.evaluate_into(roughness, row.n.data());
            for (int32_t x = 0; x < res; ++x) {
                const TexelFrame& f = row.frame[x];
                const ClimateFrame c = climate_frame(gradients, f);
                const float h = terrain::height_at(height, heightRes, f.u, f.v);
                const float a = altitude_term((h + row.n[x]) - kAltitudeStart);
                const float m = c.pulled_climate + a;

                const ZoneWeights zone = biome_zone(m);
                const int64_t i = z * res + x;
                biome[zone.first * plane + i] = zone.weight_first;
                biome[(zone.first + 1) * plane + i] = zone.weight_second;
            }
        });
}
