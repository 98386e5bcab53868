#include <bit>
#include <cstddef>

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "common/numeric.h"
#include "kiln_native.h"
#include "terrain/seed_stream.h"
#include "threading/parallel_for.h"

namespace {

// Low-lying ground: U = clamp01((h - 0.502) / (0.501 - 0.502)), the divisor
// being the single-precision difference -0.0009999871.
constexpr float kLowTop = 0.502f;
constexpr float kLowSpan = std::bit_cast<float>(0xBA831200u);

// Forest-edge noise: turbulence_32 octaves, frequency, amplitude, lacunarity,
// gain; the share is (n - 0.25) * 0.5 + 0.25, limited to 0.25 .. 0.75.
constexpr int kEdgeOctaves = 4;
constexpr float kEdgeFrequency = 0.025f;
constexpr float kEdgeAmplitude = 1.25f;
constexpr float kEdgeLacunarity = 2.0f;
constexpr float kEdgeGain = 0.5f;

enum SplatChannel { kChannel0 = 0, kArctic = 1, kSand = 2, kChannel3 = 3, kGrass = 4, kForest = 5, kStones = 6 };

// Share of the vegetated ground that is forest.
float forest_share(int32_t t, float x, float z, float ox, float oz) {
    if ((t & TOPOLOGY_FOREST) != 0) return 1.0f;
    if ((t & TOPOLOGY_FORESTSIDE) == 0) return 0.0f;
    const float n =
        turbulence_32(kEdgeOctaves, x + ox, z + oz, kEdgeFrequency, kEdgeAmplitude, kEdgeLacunarity, kEdgeGain);
    const float m = n - 0.25f;
    if (m < 0.0f) return 0.25f;
    if (m > 1.0f) return 0.75f;
    return m * 0.5f + 0.25f;
}

struct SplatWeights {
    float w1 = 0.0f, w2 = 0.0f, w4 = 0.0f, w5 = 0.0f, w6 = 0.0f;

    float total() const { return (((w4 + w2) + w5) + w6) + w1; }
};

// b0..b3 are the arid, temperate, tundra and arctic weights; each stage takes
// its share of what the earlier ones left.
SplatWeights splat_weights(float h, const float b[4], float P, float x, float z) {
    SplatWeights w;
    if (b[3] > 0.0f) w.w1 = b[3];

    const float U = kiln::clamp01((h - kLowTop) / kLowSpan);
    const float A = (1.0f - w.w1) * U;
    const float W = get_sandstones(x, z, h);
    w.w2 = (1.0f - W) * A;
    w.w6 = A * W;
    float T = w.total();

    if (b[2] > 0.0f) {
        const float k = (1.0f - T) * b[2];
        w.w4 += (1.0f - P) * k;
        w.w5 += k * P;
        T = w.total();
    }
    if (b[1] > 0.0f) {
        const float k = (1.0f - T) * b[1];
        w.w5 += P * k;
        w.w4 += (1.0f - P) * k;
        T = w.total();
    }
    if (b[0] > 0.0f) {
        const float k = (1.0f - T) * b[0];
        const float G = get_aridgrass(x, z);
        w.w5 += P * k;
        const float q = (1.0f - P) * k;
        w.w4 += G * q;
        w.w2 += (1.0f - G) * q;
    }
    return w;
}

}  // namespace

extern "C" void generate_splat(uint8_t* splat, int res, uint32_t seed, Vector3, Vector3 size, int16_t* height,
                               int heightRes, uint8_t* biome, int biomeRes, int32_t* topology, int topologyRes) {
    if (res <= 0) return;
    terrain::SeedStream stream(seed);
    const float ox = terrain::offset_from_draw(stream.next());
    const float oz = terrain::offset_from_draw(stream.next());

    const int64_t n = static_cast<int64_t>(res) * res;
    const size_t plane = static_cast<size_t>(n);
    const size_t biomePlane = static_cast<size_t>(biomeRes) * static_cast<size_t>(biomeRes);

    threading::parallel_for(int64_t{0}, n, [&](int64_t i) {
        const int32_t row = static_cast<int32_t>(i / res);
        const int32_t col = static_cast<int32_t>(i % res);
        const float u = kiln::texel_centre(col, res);
        const float v = kiln::texel_centre(row, res);
        const float x = size.x * u;
        const float z = size.z * v;

        const float h = get_height(height, heightRes, u, v);
        const int32_t t = topology[kiln::nearest_element(u, v, topologyRes)];
        const size_t biomeTexel = kiln::nearest_element(u, v, biomeRes);
        float b[4];
        for (size_t p = 0; p < 4; ++p) b[p] = kiln::weight_from_byte(biome[p * biomePlane + biomeTexel]);

        const float P = forest_share(t, x, z, ox, oz);
        const SplatWeights w = splat_weights(h, b, P, x, z);

        uint8_t* texel = splat + static_cast<size_t>(i);
        texel[kChannel0 * plane] = 0;
        texel[kArctic * plane] = kiln::weight_to_byte(w.w1);
        texel[kSand * plane] = kiln::weight_to_byte(w.w2);
        texel[kChannel3 * plane] = 0;
        texel[kGrass * plane] = kiln::weight_to_byte(w.w4);
        texel[kForest * plane] = kiln::weight_to_byte(w.w5);
        texel[kStones * plane] = kiln::weight_to_byte(w.w6);
    });
}
