#include "topology/topology_classify.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "common/grid_sampling.h"
#include "common/numeric.h"
#include "noise/simd_variants.h"
#include "terrain/biome_planes.h"
#include "terrain/column_lerp.h"
#include "terrain/flagged_columns.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "terrain/terrain.h"
#include "terrain/terrain_masks.h"
#include "topology/cliff_slope.h"

namespace topology {
namespace {

using terrain::kArctic;
using terrain::kArid;
using terrain::kTemperate;

// Height thresholds of the water, shore, vegetation and height bands.
constexpr float kDeepWater = 0.475f;
constexpr float kVegetationLow = 0.502f;
constexpr float kUpland = 0.56f;
constexpr float kHighland = 0.6f;

// Edge distances of the offshore zone and of its outer ring.
constexpr float kOffshore = 0.8f;
constexpr float kOuterRing = 0.95f;

constexpr float kMaskThreshold = 0.5f;

// Warm temperate forest: (m - 0.35) / (0.6 - 0.35) below 0.55, the divisor
// being the single-precision difference 0.25000003.
constexpr float kWarmLow = 0.35f;
constexpr float kWarmSpan = std::bit_cast<float>(0x3E800001u);
constexpr float kWarmLimit = 0.55f;

constexpr float kBand1 = 0.3f;
constexpr float kBand2 = 0.6f;

// The pulled climate j with the altitude term, which grows by 4 per unit of
// normalised height above the altitude start.
float climate_value(float j, float height) {
    return kiln::clamp01(j + 4.0f * kiln::clamp01(height - terrain::kAltitudeStart));
}

// climate_frame's pulled climate from its band gradient e and climate gradient g.
float pulled_climate(float e, float g) { return (terrain::kClimateTarget - g) * terrain::band_weight(e) + g; }

// Field or forest is decided by the masks only in this band (0.502 <= h < 0.6).
bool in_vegetation_band(float h) {
    return !(h < kDeepWater) & !(h < terrain::kWaterLine) & !(h < kVegetationLow) & (h < kHighland);
}

// A vegetation cell reads a forest mask only where the plains mask leaves it.
bool reads_forest(float plains) { return !(plains > kMaskThreshold); }

// The plane with the largest of the four bytes; equal bytes go to the higher
// plane. Selects, so that a row loop over it vectorises.
int32_t dominant_of(uint8_t arid, uint8_t temperate, uint8_t tundra, uint8_t arctic) {
    const uint8_t weights[] = {arid, temperate, tundra, arctic};
    int32_t dominant = kArid;
    uint8_t largest = arid;
    for (int32_t p = kTemperate; p <= kArctic; ++p) {
        const bool higher = weights[p] >= largest;
        dominant = higher ? p : dominant;
        largest = higher ? weights[p] : largest;
    }
    return dominant;
}

// The dominant plane at biome-map element `texel`.
int32_t dominant_biome(const TopologyJob& job, size_t texel) {
    const size_t plane = static_cast<size_t>(job.biomeRes) * static_cast<size_t>(job.biomeRes);
    const uint8_t* b = job.biome + texel;
    return dominant_of(b[0], b[plane], b[2 * plane], b[3 * plane]);
}

// `bits` where c holds, else 0.
int32_t bits_if(bool c, int32_t bits) { return static_cast<int32_t>(0u - static_cast<uint32_t>(c)) & bits; }

// The rules come in three parts, each evaluated whole and combined as masks
// so that the row loops over them vectorise. The height thresholds rise
// (0.475 < 0.5 < 0.502 < 0.6), so each band of the rules' else-if chain is a
// pair of comparisons; NaN fails every comparison, as it did the chain.

// The water, shore, height-band and climate-band bits of a cell of
// normalised height h, centred frame position (cx, cz) and band gradient e.
int32_t ground_bits(float h, float cx, float cz, float e) {
    const bool deep = h < kDeepWater;
    const bool wet = h < terrain::kWaterLine;
    const bool low = h < kVegetationLow;
    const bool highland = h >= kHighland;
    const float d = std::max(0.75f * (cx * cx + cz * cz), std::max(std::fabs(cx), std::fabs(cz)));
    return bits_if(wet, TOPOLOGY_LAKE) | bits_if(deep & (d > kOffshore), TOPOLOGY_OFFSHORE) |
           bits_if(deep & (d > kOuterRing), TOPOLOGY_BIT25) | bits_if(!wet & low, TOPOLOGY_BEACH) |
           bits_if(highland, TOPOLOGY_HIGHLAND) | bits_if(!highland & (h >= kUpland), TOPOLOGY_UPLAND) |
           bits_if(e < kBand1, TOPOLOGY_BAND0) | bits_if(!(e < kBand1) & (e < kBand2), TOPOLOGY_BAND1) |
           bits_if(!(e < kBand2), TOPOLOGY_BAND2);
}

// The field and forest bits of a cell in the vegetation band: plains is its
// plains mask, forest its dominant plane's forest mask (read only where the
// plains allow), climate its climate value (read only by a temperate forest).
int32_t vegetation_bits(float plains, float forest, int plane, float climate) {
    const bool plains_field = !reads_forest(plains);
    const bool forest_cell = reads_forest(plains) & (forest > kMaskThreshold);
    const bool warm = (plane == kTemperate) & ((climate - kWarmLow) / kWarmSpan < kWarmLimit);
    return bits_if(plains_field, TOPOLOGY_FIELD | TOPOLOGY_BIT25) | bits_if(forest_cell, TOPOLOGY_FOREST) |
           bits_if(forest_cell & warm, TOPOLOGY_BIT25) | bits_if(!plains_field & !forest_cell, TOPOLOGY_FIELD);
}

// Whether bits V make the steepness rule read the shore cliff.
bool near_water(int32_t V) { return (V & TOPOLOGY_SHORE_OR_WATER) != 0; }

// The cliff the steepness rule reads for bits V: its cosine, then the slope
// of the few cells the cosine leaves undecided.
float cliff_cosine(int32_t V) { return kiln::pick(near_water(V), kShoreCliff.cosine, kInlandCliff.cosine); }
int32_t cliff_by_slope(int32_t V, float c) {
    return bits_if(steeper_by_slope(c, near_water(V) ? kShoreCliff.degrees : kInlandCliff.degrees), TOPOLOGY_CLIFF);
}

// The arid forest has a field of its own; the other biomes share one.
float biome_forest_mask(int plane, float x, float z, float h) {
    return plane == kArid ? terrain::aridforest_mask(x, z, h) : terrain::forest_mask(x, z, h);
}

}  // namespace

int32_t classify_topology_cell(const TopologyJob& job, int32_t col, int32_t row, int32_t value) {
    const terrain::TexelFrame frame = terrain::texel_frame(col, row, job.res, job.size);
    const terrain::ClimateFrame climate = terrain::climate_frame(job.gradients, frame);
    const terrain::BilinearCell cell = terrain::bilinear_cell(job.heightRes, frame.u, frame.v);
    const auto texel_normal = [&job](int32_t x, int32_t z) {
        return terrain::texel_normal(job.height, job.heightRes, job.size, x, z);
    };
    const Vector3 n = terrain::bilinear_normal(cell, texel_normal);
    const float h = terrain::bilinear_height(job.height, job.heightRes, cell);
    int32_t V = value | ground_bits(h, frame.cx, frame.cz, climate.band_gradient);
    if (in_vegetation_band(h)) {
        const float plains = terrain::plains_mask(frame.wx, frame.wz, h);
        float forest = 0.0f;
        int plane = kArid;
        if (reads_forest(plains)) {
            plane = dominant_biome(job, kiln::nearest_element(frame.u, frame.v, job.biomeRes));
            forest = biome_forest_mask(plane, frame.wx, frame.wz, h);
        }
        V |= vegetation_bits(plains, forest, plane, climate_value(climate.pulled_climate, h));
    }
    const float c = up_cosine(kiln::normal_length(n), n.y);
    const float cosine = cliff_cosine(V);
    const int32_t cliff =
        cosine_undecided(c, cosine) ? cliff_by_slope(V, c) : bits_if(steeper_by_cosine(c, cosine), TOPOLOGY_CLIFF);
    return V | cliff;
}

ClassifyRow::ClassifyRow(const TopologyJob& job)
    : columns_(job.res, job.size, job.heightRes), cx_(job.res), band_x_(job.res), climate_x_(job.res),
      biome_columns_(terrain::nearest_columns(columns_, job.biomeRes)),
      texel_h_(job.heightRes), texel_nx_(job.heightRes), texel_ny_(job.heightRes), texel_nz_(job.heightRes),
      height_(job.res),
      band_(job.res), nx_(job.res), ny_(job.res), nz_(job.res), len_(job.res), up_cos_(job.res),
      climate_(job.res), plains_(job.res), arid_sum_(job.res), other_sum_(job.res), forest_(job.res),
      plane_(job.res), flags_(job.res), listed_(job.res),
      batch_(static_cast<size_t>(job.res)) {
    for (int32_t x = 0; x < job.res; ++x) {
        cx_[x] = columns_.frame[x].cx;
        band_x_[x] = job.gradients.band.sin * cx_[x];
        climate_x_[x] = job.gradients.climate.sin * cx_[x];
    }
}

const ClassifyRow::BlendedRow& ClassifyRow::blended_row(const TopologyJob& job, int32_t z) {
    return blended_.of(z, [&](int32_t, BlendedRow& b) { blend_row(job, z, b); });
}

void ClassifyRow::blend_row(const TopologyJob& job, int32_t z, BlendedRow& b) {
    // texel_normal of the texels the cells read, normalised in one loop.
    const int32_t first = columns_.first_texel;
    const int32_t last = columns_.last_texel;
    const int32_t count = last - first + 1;
    terrain::texel_gradient_normal_row(job.height, job.heightRes, job.size, z, first, count, &texel_nx_[first],
                                       &texel_ny_[first], &texel_nz_[first]);
    terrain::normalise_or_zero_each(&texel_nx_[first], &texel_ny_[first], &texel_nz_[first], count);
    for (int32_t i = first; i <= last; ++i) texel_h_[i] = terrain::texel_height(job.height, job.heightRes, i, z);
    for (auto [texel, blend] :
         {std::pair{&texel_h_, &b.h}, {&texel_nx_, &b.nx}, {&texel_ny_, &b.ny}, {&texel_nz_, &b.nz}}) {
        blend->resize(static_cast<size_t>(job.res));
        terrain::lerp_along_columns(columns_, texel->data(), job.heightRes, blend->data());
    }
}

void ClassifyRow::classify(const TopologyJob& job, int32_t row, uint64_t* shallow) {
    noise::run_at_simd_level([&] { classify_cells(job, row, shallow); });
}

void ClassifyRow::classify_cells(const TopologyJob& job, int32_t row, uint64_t* shallow) {
    const int32_t res = job.res;
    // The bilinear height and normal of each cell, finished along z from the
    // two height-map rows around the cell row, and the band gradient, in
    // loops of plain arithmetic over the row that the compiler turns into
    // vector code.
    const terrain::MapRow map_row(row, res, job.size, job.heightRes);
    const terrain::TexelFrame& row_frame = map_row.frame;
    const terrain::BilinearAxis& za = map_row.height_axis;
    const BlendedRow& top = blended_row(job, za.i0);
    const BlendedRow& bottom = blended_row(job, za.i1);
    float* height = height_.data();
    float* band = band_.data();
    float* nx = nx_.data();
    float* ny = ny_.data();
    float* nz = nz_.data();
    float* len = len_.data();
    float* up_cos = up_cos_.data();
    terrain::lerp_each(top.h.data(), bottom.h.data(), za.t, height, res);
    const float band_z = job.gradients.band.cos * row_frame.cz;
    for (int32_t x = 0; x < res; ++x) band[x] = ((band_z + band_x_[x]) + 1.0f) * 0.5f;
    terrain::lerp_each(top.nx.data(), bottom.nx.data(), za.t, nx, res);
    terrain::lerp_each(top.ny.data(), bottom.ny.data(), za.t, ny, res);
    terrain::lerp_each(top.nz.data(), bottom.nz.data(), za.t, nz, res);
    terrain::normalise_or_zero_each(nx, ny, nz, res);
    for (int32_t x = 0; x < res; ++x) len[x] = kiln::normal_length({nx[x], ny[x], nz[x]});
    for (int32_t x = 0; x < res; ++x) up_cos[x] = up_cosine(len[x], ny[x]);

    // Plains in the vegetation band; a world too small for plains has a
    // plains mask of 0 (a zero of either sign, which the rules read alike).
    const terrain::NoiseField plains = terrain::plains_field();
    const float wz = row_frame.wz;
    const terrain::TexelFrame* frame = columns_.frame.data();
    if (terrain::has_plains()) {
        for (int32_t x = 0; x < res; ++x) batch_.add_if(in_vegetation_band(height[x]), plains, x, frame[x].wx, wz);
        batch_.evaluate(plains, [&](int32_t x, float n) { plains_[x] = terrain::plains_from_sum(n, height[x]); });
    } else {
        std::fill(plains_.begin(), plains_.end(), 0.0f);
    }

    // The dominant biome's forest mask where the plains leave the cell; the
    // arid forest has a field of its own, the other three share one.
    const terrain::NoiseField arid = terrain::aridforest_field();
    const terrain::NoiseField other = terrain::forest_field();
    const size_t biome_row =
        static_cast<size_t>(kiln::nearest_texel(row_frame.v, job.biomeRes)) * static_cast<size_t>(job.biomeRes);
    uint8_t* flags = flags_.data();
    int32_t* listed = listed_.data();
    const float* plains_mask = plains_.data();
    for (int32_t x = 0; x < res; ++x) flags[x] = in_vegetation_band(height[x]) & reads_forest(plains_mask[x]);
    const size_t forest_cells = terrain::list_flagged(flags, static_cast<size_t>(res), listed);
    // The dominant planes: over the whole row where its biome texels are
    // consecutive, which vectorises, else at each forest cell.
    int32_t* plane = plane_.data();
    if (biome_columns_.consecutive) {
        const uint8_t* b = job.biome + biome_row + static_cast<size_t>(biome_columns_.column[0]);
        const size_t biome_plane = static_cast<size_t>(job.biomeRes) * static_cast<size_t>(job.biomeRes);
        for (int32_t x = 0; x < res; ++x) {
            plane[x] = dominant_of(b[x], b[biome_plane + x], b[2 * biome_plane + x], b[3 * biome_plane + x]);
        }
    } else {
        for (size_t k = 0; k < forest_cells; ++k) {
            plane[listed[k]] = dominant_biome(job, biome_row + static_cast<size_t>(biome_columns_.column[listed[k]]));
        }
    }
    for (size_t k = 0; k < forest_cells; ++k) {
        const int32_t x = listed[k];
        batch_.add_if(plane[x] == kArid, arid, x, frame[x].wx, wz);
    }
    batch_.evaluate_into(arid, arid_sum_.data());
    for (size_t k = 0; k < forest_cells; ++k) {
        const int32_t x = listed[k];
        batch_.add_if(plane[x] != kArid, other, x, frame[x].wx, wz);
    }
    batch_.evaluate_into(other, other_sum_.data());
    // Shaped over the whole row, so that the loop vectorises; a cell's mask
    // is read only where it was sampled.
    const float* arid_sum = arid_sum_.data();
    const float* other_sum = other_sum_.data();
    float* forest_mask = forest_.data();
    for (int32_t x = 0; x < res; ++x) {
        forest_mask[x] = kiln::pick(plane[x] == kArid, terrain::aridforest_from_sum(arid_sum[x], height[x]),
                                    terrain::forest_from_sum(other_sum[x], height[x]));
    }

    // The rules over the row in loops without branches; the few cells whose
    // cliff needs the slope itself are finished after.
    int32_t* values = job.topology + static_cast<size_t>(row) * static_cast<size_t>(res);
    const float* cx = cx_.data();
    for (int32_t x = 0; x < res; ++x) values[x] |= ground_bits(height[x], cx[x], row_frame.cz, band[x]);
    const float climate_z = job.gradients.climate.cos * row_frame.cz;
    float* climate = climate_.data();
    for (int32_t x = 0; x < res; ++x) {
        const float g = ((climate_z + climate_x_[x]) + 1.0f) * 0.5f;
        climate[x] = climate_value(pulled_climate(band[x], g), height[x]);
    }
    for (int32_t x = 0; x < res; ++x) {
        const bool vegetation = in_vegetation_band(height[x]);
        const bool forest = vegetation & reads_forest(plains_mask[x]);
        // plane is the dominant one where the forest mask was read, and
        // read only there.
        const int32_t bits =
            vegetation_bits(plains_mask[x], kiln::pick(forest, forest_mask[x], 0.0f), plane[x], climate[x]);
        values[x] |= bits_if(vegetation, bits);
    }
    for (int32_t x = 0; x < res; ++x) {
        const float cosine = cliff_cosine(values[x]);
        flags[x] = cosine_undecided(up_cos[x], cosine);
        values[x] |= bits_if(steeper_by_cosine(up_cos[x], cosine), TOPOLOGY_CLIFF);
    }
    const size_t undecided = terrain::list_flagged(flags, static_cast<size_t>(res), listed);
    for (size_t k = 0; k < undecided; ++k) {
        const int32_t x = listed[k];
        values[x] |= cliff_by_slope(values[x], up_cos[x]);
    }
    if (shallow == nullptr) return;
    for (int32_t w = 0; w < shallow_row_words(res); ++w) {
        uint64_t bits = 0;
        const int32_t end = std::min(res - w * 64, 64);
        for (int32_t k = 0; k < end; ++k) bits |= static_cast<uint64_t>(shallow_height(height[w * 64 + k])) << k;
        shallow[w] = bits;
    }
}

}  // namespace topology
