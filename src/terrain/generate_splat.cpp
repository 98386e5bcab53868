// The splat map export, one row at a time with the edge noise and the stone
// and arid-grass masks evaluated in batches over the texels that read them.
#include <bit>
#include <cstddef>
#include <vector>

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "common/numeric.h"
#include "kiln_native.h"
#include "terrain/height_lookup.h"
#include "terrain/map_columns.h"
#include "terrain/noise_field.h"
#include "terrain/seed_stream.h"
#include "terrain/terrain_masks.h"
#include "terrain/texel_frame.h"
#include "threading/parallel_claim.h"

namespace terrain {
namespace {

// Low-lying ground: U = clamp01((h - 0.502) / (0.501 - 0.502)), the divisor
// being the single-precision difference -0.0009999871.
constexpr float kLowTop = 0.502f;
constexpr float kLowSpan = std::bit_cast<float>(0xBA831200u);

// Forest-edge noise: turbulence octaves, frequency and amplitude; the share
// is (n - 0.25) * 0.5 + 0.25, limited to 0.25 .. 0.75.
constexpr int kEdgeOctaves = 4;
constexpr float kEdgeFrequency = 0.025f;
constexpr float kEdgeAmplitude = 1.25f;

enum SplatChannel { kChannel0 = 0, kArctic = 1, kSand = 2, kChannel3 = 3, kGrass = 4, kForest = 5, kStones = 6 };

// Forest-side texels outside the forest share it by the edge noise.
bool reads_edge_noise(int32_t t) { return (t & TOPOLOGY_FOREST) == 0 && (t & TOPOLOGY_FORESTSIDE) != 0; }

// Share of the vegetated ground that is forest; n is the edge noise, read only
// where reads_edge_noise(t).
float forest_share(int32_t t, float n) {
    if ((t & TOPOLOGY_FOREST) != 0) return 1.0f;
    if ((t & TOPOLOGY_FORESTSIDE) == 0) return 0.0f;
    const float m = n - 0.25f;
    if (m < 0.0f) return 0.25f;
    if (m > 1.0f) return 0.75f;
    return m * 0.5f + 0.25f;
}

// The arid stage reads the arid-grass mask.
bool reads_aridgrass(float b0) { return b0 > 0.0f; }

struct SplatWeights {
    float w1 = 0.0f, w2 = 0.0f, w4 = 0.0f, w5 = 0.0f, w6 = 0.0f;

    float total() const { return (((w4 + w2) + w5) + w6) + w1; }
};

// b0..b3 are the arid, temperate, tundra and arctic weights, W the sand-stones
// mask and G the arid-grass mask (read only where reads_aridgrass(b0)); each
// stage takes its share of what the earlier ones left.
SplatWeights splat_weights(float h, const float b[4], float P, float W, float G) {
    SplatWeights w;
    if (b[3] > 0.0f) w.w1 = b[3];

    const float U = kiln::clamp01((h - kLowTop) / kLowSpan);
    const float A = (1.0f - w.w1) * U;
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
    if (reads_aridgrass(b[0])) {
        const float k = (1.0f - T) * b[0];
        w.w5 += P * k;
        const float q = (1.0f - P) * k;
        w.w4 += G * q;
        w.w2 += (1.0f - G) * q;
    }
    return w;
}

// The inputs of one texel.
struct SplatTexel {
    TexelFrame f;
    float h;
    int32_t t;
    float b[4];
};

struct SplatRow {
    std::vector<SplatTexel> texel;
    std::vector<float> edge, stones, aridgrass;
    PointBatch batch;

    explicit SplatRow(int32_t res) : texel(res), edge(res), stones(res), aridgrass(res), batch(res) {}
};

// The nearest columns of the topology and biome maps, as nearest_element
// takes them, for every column of the splat map.
struct NearestColumns {
    std::vector<int32_t> topology, biome;

    NearestColumns(const MapColumns& columns, int32_t topologyRes, int32_t biomeRes)
        : topology(columns.frame.size()), biome(columns.frame.size()) {
        for (size_t x = 0; x < columns.frame.size(); ++x) {
            topology[x] = kiln::nearest_texel(columns.frame[x].u, topologyRes);
            biome[x] = kiln::nearest_texel(columns.frame[x].u, biomeRes);
        }
    }
};

}  // namespace
}  // namespace terrain

extern "C" void generate_splat(uint8_t* splat, int res, uint32_t seed, Vector3, Vector3 size, int16_t* height,
                               int heightRes, uint8_t* biome, int biomeRes, int32_t* topology, int topologyRes) {
    using namespace terrain;
    if (res <= 0) return;
    SeedStream stream(seed);
    NoiseField edge{{noise::Fractal::Turbulence, kEdgeOctaves, kEdgeFrequency, kEdgeAmplitude}, 0.0f, 0.0f};
    edge.offset_x = offset_from_draw(stream.next());
    edge.offset_z = offset_from_draw(stream.next());
    const NoiseField stones = sandstones_field();
    const NoiseField aridgrass = aridgrass_field();

    const size_t plane = static_cast<size_t>(res) * static_cast<size_t>(res);
    const size_t biomePlane = static_cast<size_t>(biomeRes) * static_cast<size_t>(biomeRes);

    const MapColumns columns(res, size, heightRes);
    const NearestColumns nearest(columns, topologyRes, biomeRes);

    threading::parallel_claim(
        res, [res] { return SplatRow(res); },
        [&](SplatRow& row, int64_t z) {
            const MapRow map_row(static_cast<int32_t>(z), res, size, heightRes);
            const int32_t* topology_row =
                topology + static_cast<size_t>(kiln::nearest_texel(map_row.frame.v, topologyRes)) * topologyRes;
            const size_t biome_row = static_cast<size_t>(kiln::nearest_texel(map_row.frame.v, biomeRes)) * biomeRes;
            for (int32_t x = 0; x < res; ++x) {
                SplatTexel& s = row.texel[x];
                s.f = map_row.texel(columns, x);
                s.h = map_row.height_at(columns, height, heightRes, x);
                s.t = topology_row[nearest.topology[x]];
                const size_t biomeTexel = biome_row + static_cast<size_t>(nearest.biome[x]);
                for (size_t p = 0; p < 4; ++p) s.b[p] = kiln::weight_from_byte(biome[p * biomePlane + biomeTexel]);
            }
            for (int32_t x = 0; x < res; ++x) {
                if (reads_edge_noise(row.texel[x].t)) row.batch.add(edge, x, row.texel[x].f.wx, row.texel[x].f.wz);
            }
            row.batch.evaluate_into(edge, row.edge.data());
            for (int32_t x = 0; x < res; ++x) row.batch.add(stones, x, row.texel[x].f.wx, row.texel[x].f.wz);
            row.batch.evaluate(stones,
                               [&](int32_t x, float n) { row.stones[x] = sandstones_from_sum(n, row.texel[x].h); });
            for (int32_t x = 0; x < res; ++x) {
                if (reads_aridgrass(row.texel[x].b[0]))
                    row.batch.add(aridgrass, x, row.texel[x].f.wx, row.texel[x].f.wz);
            }
            row.batch.evaluate(aridgrass, [&](int32_t x, float n) { row.aridgrass[x] = aridgrass_from_sum(n); });

            for (int32_t x = 0; x < res; ++x) {
                const SplatTexel& s = row.texel[x];
                const float P = forest_share(s.t, row.edge[x]);
                const SplatWeights w = splat_weights(s.h, s.b, P, row.stones[x], row.aridgrass[x]);

                uint8_t* texel = splat + static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x);
                texel[kChannel0 * plane] = 0;
                texel[kArctic * plane] = kiln::weight_to_byte(w.w1);
                texel[kSand * plane] = kiln::weight_to_byte(w.w2);
                texel[kChannel3 * plane] = 0;
                texel[kGrass * plane] = kiln::weight_to_byte(w.w4);
                texel[kForest * plane] = kiln::weight_to_byte(w.w5);
                texel[kStones * plane] = kiln::weight_to_byte(w.w6);
            }
        });
}
