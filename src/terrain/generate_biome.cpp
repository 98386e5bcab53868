// The biome map export.
#include <bit>
#include <cstdint>

#include "common/grid_sampling.h"
#include "kiln_native.h"
#include "terrain/biome_zones.h"
#include "terrain/climate_gradients.h"
#include "terrain/height_lookup.h"
#include "terrain/seed_stream.h"
#include "threading/parallel_for.h"

namespace {

// Heights above 0.52499998 raise the climate value by 4 per unit, at most 4.
constexpr float kAltitudeStart = std::bit_cast<float>(0x3F066666u);
constexpr float kAltitudeFactor = 4.0f;
// The turbulence that roughens the altitude term.
constexpr int kNoiseOctaves = 6;
constexpr float kNoiseFrequency = 0.01f;
constexpr float kNoiseAmplitude = 0.01f;
constexpr float kLacunarity = 2.0f;
constexpr float kGain = 0.5f;

float altitude_term(float d) {
    if (d < 0.0f) return 0.0f;
    return d <= 1.0f ? kAltitudeFactor * d : kAltitudeFactor;
}

}  // namespace

extern "C" void generate_biome(uint8_t* biome, int res, uint32_t seed, Vector3 /*position*/, Vector3 size,
                               int16_t* height, int heightRes, float bandAngle, float climateAngle) {
    if (res <= 0) return;  // a negative res would square to a map size
    terrain::SeedStream stream(seed);
    const float ox = terrain::offset_from_draw(stream.next());
    const float oz = terrain::offset_from_draw(stream.next());
    const terrain::Direction band = terrain::direction_from_degrees(bandAngle);
    const terrain::Direction climate = terrain::direction_from_degrees(climateAngle);
    const int64_t plane = static_cast<int64_t>(res) * res;

    threading::parallel_for(int64_t{0}, plane, [&](int64_t i) {
        const int32_t z = static_cast<int32_t>(i / res);
        const int32_t x = static_cast<int32_t>(i % res);
        const float u = kiln::texel_centre(x, res);
        const float v = kiln::texel_centre(z, res);
        const float cx = (u + u) - 1.0f;
        const float cz = (v + v) - 1.0f;
        const float wx = size.x * u;
        const float wz = size.z * v;

        const float e = terrain::gradient(band, cx, cz);
        const float g = terrain::gradient(climate, cx, cz);
        const float h = get_height(height, heightRes, u, v);
        const float n = turbulence_32(kNoiseOctaves, wx + ox, wz + oz, kNoiseFrequency, kNoiseAmplitude,
                                      kLacunarity, kGain);
        const float t = terrain::band_weight(e);
        const float j = t * (terrain::kClimateTarget - g) + g;
        const float a = altitude_term((h + n) - kAltitudeStart);
        const float m = j + a;

        const terrain::ZoneWeights zone = terrain::biome_zone(m);
        biome[zone.first * plane + i] = zone.weight_first;
        biome[(zone.first + 1) * plane + i] = zone.weight_second;
    });
}
