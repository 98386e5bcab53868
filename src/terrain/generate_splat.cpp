// The splat map export, one row at a time with the edge noise and the stone
// and arid-grass masks evaluated in batches over the texels that read them.
#include <bit>
#include <cstddef>
#include <vector>

#include "common/grid_sampling.h"
#include "common/map_values.h"
#include "common/numeric.h"
#include "common/separate_arrays.h"
#include "kiln_native.h"
#include "noise/simd_variants.h"
#include "terrain/height_lookup.h"
#include "terrain/column_lerp.h"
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
// where reads_edge_noise(t). Selects, not branches, so that the row loop
// vectorises; n elsewhere is whatever the row holds and is never chosen.
float forest_share(int32_t t, float n) {
    const float m = n - 0.25f;
    const float shaped = m * 0.5f + 0.25f;
    const float edge = m < 0.0f ? 0.25f : m > 1.0f ? 0.75f : shaped;
    const float outside = (t & TOPOLOGY_FORESTSIDE) != 0 ? edge : 0.0f;
    return (t & TOPOLOGY_FOREST) != 0 ? 1.0f : outside;
}

// The arid stage reads the arid-grass mask.
bool reads_aridgrass(float b0) { return b0 > 0.0f; }

struct SplatWeights {
    float w1 = 0.0f, w2 = 0.0f, w4 = 0.0f, w5 = 0.0f, w6 = 0.0f;

    float total() const { return (((w4 + w2) + w5) + w6) + w1; }
};

// b0..b3 are the arid, temperate, tundra and arctic weights, W the sand-stones
// mask and G the arid-grass mask (read only where reads_aridgrass(b0)); each
// stage takes its share of what the earlier ones left. A stage whose weight
// is 0 is computed and not taken, which leaves the same bits as skipping it.
SplatWeights splat_weights(float h, float b0, float b1, float b2, float b3, float P, float W, float G) {
    SplatWeights w;
    w.w1 = b3 > 0.0f ? b3 : 0.0f;

    const float U = kiln::clamp01((h - kLowTop) / kLowSpan);
    const float A = (1.0f - w.w1) * U;
    w.w2 = (1.0f - W) * A;
    w.w6 = A * W;
    float T = w.total();

    const auto stage = [&](float b, SplatWeights taken) {
        const bool take = b > 0.0f;
        w.w2 = take ? taken.w2 : w.w2;
        w.w4 = take ? taken.w4 : w.w4;
        w.w5 = take ? taken.w5 : w.w5;
        T = take ? w.total() : T;
    };
    {
        const float k = (1.0f - T) * b2;
        SplatWeights t = w;
        t.w4 += (1.0f - P) * k;
        t.w5 += k * P;
        stage(b2, t);
    }
    {
        const float k = (1.0f - T) * b1;
        SplatWeights t = w;
        t.w5 += P * k;
        t.w4 += (1.0f - P) * k;
        stage(b1, t);
    }
    {
        const float k = (1.0f - T) * b0;
        SplatWeights t = w;
        t.w5 += P * k;
        const float q = (1.0f - P) * k;
        t.w4 += G * q;
        t.w2 += (1.0f - G) * q;
        stage(b0, t);
    }
    return w;
}

using Row = std::vector<float>;

// One worker's scratch: a row's inputs and masks, one array each.
struct SplatRow {
    Row h, b[4], edge, stones, aridgrass;
    std::vector<int32_t> t;
    std::vector<uint8_t> flags;  // the texels that read a mask
    RowHeights heights;
    PointBatch batch;

    SplatRow(int32_t res, const short* height, int32_t heightRes)
        : h(res), b{Row(res), Row(res), Row(res), Row(res)}, edge(res), stones(res), aridgrass(res), t(res),
          flags(res), heights(height, heightRes), batch(res) {}
};

// What the splat map reads of each column: its noise x, and the nearest
// columns of the topology and biome maps, as nearest_element takes them.
struct SplatColumns {
    Row wx;
    NearestColumns topology, biome;

    SplatColumns(const MapColumns& columns, int32_t topologyRes, int32_t biomeRes)
        : wx(columns.frame.size()), topology(nearest_columns(columns, topologyRes)),
          biome(nearest_columns(columns, biomeRes)) {
        for (size_t x = 0; x < columns.frame.size(); ++x) wx[x] = columns.frame[x].wx;
    }
};

// The maps of one generate_splat call, as the export takes them.
struct SplatMap {
    uint8_t* splat;
    int32_t res;
    const short* height;
    int32_t heightRes;
    const uint8_t* biome;
    int32_t biomeRes;
    const int32_t* topology;
    int32_t topologyRes;
    Vector3 size;
};

// Row z: the heights, topology and biome weights gathered, the three masks
// evaluated where they are read, then every weight in one loop that
// vectorises, stored plane by plane.
void splat_row(const SplatMap& m, const MapColumns& columns, const SplatColumns& near, const NoiseField& edge,
               const NoiseField& stones, const NoiseField& aridgrass, int32_t z, SplatRow& row) {
    const int32_t res = m.res;
    const MapRow map_row(z, res, m.size, m.heightRes);
    const float wz = map_row.frame.wz;
    const int32_t* topology_row =
        m.topology + static_cast<size_t>(kiln::nearest_texel(map_row.frame.v, m.topologyRes)) * m.topologyRes;
    const size_t biome_row = static_cast<size_t>(kiln::nearest_texel(map_row.frame.v, m.biomeRes)) * m.biomeRes;
    const size_t biome_plane = static_cast<size_t>(m.biomeRes) * static_cast<size_t>(m.biomeRes);
    float* h = row.h.data();
    int32_t* t = row.t.data();
    row.heights.compute(columns, map_row, h);
    near.topology.read(topology_row, t, [](int32_t v) { return v; });
    for (size_t p = 0; p < 4; ++p) {
        near.biome.read(m.biome + p * biome_plane + biome_row, row.b[p].data(),
                        [](uint8_t byte) { return kiln::weight_from_byte(byte); });
    }
    const float* wx = near.wx.data();
    uint8_t* flags = row.flags.data();
    const size_t n = static_cast<size_t>(res);
    for (int32_t x = 0; x < res; ++x) flags[x] = reads_edge_noise(t[x]);
    row.batch.add_flagged(edge, flags, wx, wz, n);
    row.batch.evaluate_into(edge, row.edge.data());
    float* W = row.stones.data();
    row.batch.evaluate_row(stones, wx, wz, n, W);
    for (int32_t x = 0; x < res; ++x) W[x] = sandstones_from_sum(W[x], h[x]);
    const float* b0 = row.b[0].data();
    for (int32_t x = 0; x < res; ++x) flags[x] = reads_aridgrass(b0[x]);
    row.batch.add_flagged(aridgrass, flags, wx, wz, n);
    float* G = row.aridgrass.data();
    row.batch.evaluate_into(aridgrass, G);
    for (int32_t x = 0; x < res; ++x) G[x] = aridgrass_from_sum(G[x]);

    const size_t plane = static_cast<size_t>(res) * static_cast<size_t>(res);
    uint8_t* out = m.splat + static_cast<size_t>(z) * static_cast<size_t>(res);
    const float *b1 = row.b[1].data(), *b2 = row.b[2].data(), *b3 = row.b[3].data();
    const float* edge_n = row.edge.data();
    KILN_SEPARATE_ARRAYS
    for (int32_t x = 0; x < res; ++x) {
        const float P = forest_share(t[x], edge_n[x]);
        const SplatWeights w = splat_weights(h[x], b0[x], b1[x], b2[x], b3[x], P, W[x], G[x]);
        out[kChannel0 * plane + x] = 0;
        out[kArctic * plane + x] = kiln::weight_to_byte(w.w1);
        out[kSand * plane + x] = kiln::weight_to_byte(w.w2);
        out[kChannel3 * plane + x] = 0;
        out[kGrass * plane + x] = kiln::weight_to_byte(w.w4);
        out[kForest * plane + x] = kiln::weight_to_byte(w.w5);
        out[kStones * plane + x] = kiln::weight_to_byte(w.w6);
    }
}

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

    const SplatMap map{splat, res, height, heightRes, biome, biomeRes, topology, topologyRes, size};
    const MapColumns columns(res, size, heightRes);
    const SplatColumns near(columns, topologyRes, biomeRes);
    threading::parallel_claim_runs(
        res, RowHeights::kRowsPerClaim, [res, height, heightRes] { return SplatRow(res, height, heightRes); },
        [&](SplatRow& row, int64_t z) {
            noise::run_at_simd_level(
                [&] { splat_row(map, columns, near, edge, stones, aridgrass, static_cast<int32_t>(z), row); });
        });
}
