#include "topology/topology_classify.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/grid_sampling.h"
#include "common/numeric.h"
#include "noise/simd_variants.h"
#include "terrain/biome_planes.h"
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
    return !(h < kDeepWater) && !(h < terrain::kWaterLine) && !(h < kVegetationLow) && h < kHighland;
}

// A vegetation cell reads a forest mask only where the plains mask leaves it.
bool reads_forest(float plains) { return !(plains > kMaskThreshold); }

// The plane with the largest byte at biome-map element `texel`; equal bytes go
// to the higher plane.
int dominant_biome(const TopologyJob& job, size_t texel) {
    const size_t res = static_cast<size_t>(job.biomeRes);
    auto weight = [&](int p) { return job.biome[static_cast<size_t>(p) * res * res + texel]; };
    int dominant = kArid;
    for (int p = kTemperate; p <= kArctic; ++p) {
        if (weight(p) >= weight(dominant)) dominant = p;
    }
    return dominant;
}

// What the rules read at a cell besides the masks.
struct Cell {
    float height;  // normalised
    float cx, cz;  // the frame's centred position
    float band;    // the band gradient
    float up_cos;  // up_cosine of the normal
};

// The bits of a cell; for a vegetation cell, plains is its plains mask and
// forest its dominant plane's forest mask (read only where plains allows).
// climate() gives the climate value, which only a temperate forest reads.
template <typename ClimateValue>
int32_t cell_bits(const Cell& c, int32_t value, float plains, float forest, int plane, ClimateValue climate) {
    const float h = c.height;
    int32_t V = value;

    if (h < kDeepWater) {
        V |= TOPOLOGY_LAKE;
        const float cx = c.cx, cz = c.cz;
        const float d = std::max(0.75f * (cx * cx + cz * cz), std::max(std::fabs(cx), std::fabs(cz)));
        if (d > kOffshore) V |= TOPOLOGY_OFFSHORE;
        if (d > kOuterRing) V |= TOPOLOGY_BIT25;
    } else if (h < terrain::kWaterLine) {
        V |= TOPOLOGY_LAKE;
    } else if (h < kVegetationLow) {
        V |= TOPOLOGY_BEACH;
    } else if (h < kHighland) {
        if (!reads_forest(plains)) {
            V |= TOPOLOGY_FIELD | TOPOLOGY_BIT25;
        } else if (forest > kMaskThreshold) {
            V |= TOPOLOGY_FOREST;
            if (plane == kTemperate && (climate() - kWarmLow) / kWarmSpan < kWarmLimit) V |= TOPOLOGY_BIT25;
        } else {
            V |= TOPOLOGY_FIELD;
        }
    }

    if (h >= kHighland) {
        V |= TOPOLOGY_HIGHLAND;
    } else if (h >= kUpland) {
        V |= TOPOLOGY_UPLAND;
    }

    const float e = c.band;
    if (e < kBand1) {
        V |= TOPOLOGY_BAND0;
    } else if (e < kBand2) {
        V |= TOPOLOGY_BAND1;
    } else {
        V |= TOPOLOGY_BAND2;
    }

    const Cliff& cliff = (V & TOPOLOGY_SHORE_OR_WATER) != 0 ? kShoreCliff : kInlandCliff;
    if (steeper_than(c.up_cos, cliff)) V |= TOPOLOGY_CLIFF;
    return V;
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
    const Cell c{terrain::bilinear_height(job.height, job.heightRes, cell), frame.cx, frame.cz, climate.band_gradient,
                 up_cosine(kiln::normal_length(n), n.y)};
    float plains = 0.0f;
    float forest = 0.0f;
    int plane = kArid;
    if (in_vegetation_band(c.height)) {
        plains = terrain::plains_mask(frame.wx, frame.wz, c.height);
        if (reads_forest(plains)) {
            plane = dominant_biome(job, kiln::nearest_element(frame.u, frame.v, job.biomeRes));
            forest = biome_forest_mask(plane, frame.wx, frame.wz, c.height);
        }
    }
    return cell_bits(c, value, plains, forest, plane, [&] { return climate_value(climate.pulled_climate, c.height); });
}

ClassifyRow::ClassifyRow(const TopologyJob& job)
    : columns_(job.res, job.size, job.heightRes), band_x_(job.res), climate_x_(job.res), biome_column_(job.res),
      texel_h_(job.heightRes), texel_nx_(job.heightRes), texel_ny_(job.heightRes), texel_nz_(job.heightRes),
      height_(job.res),
      band_(job.res), nx_(job.res), ny_(job.res), nz_(job.res), len_(job.res), up_cos_(job.res),
      plains_(job.res), forest_(job.res), plane_(job.res), forest_cells_(job.res),
      batch_(static_cast<size_t>(job.res)) {
    for (int32_t x = 0; x < job.res; ++x) {
        biome_column_[x] = static_cast<size_t>(kiln::nearest_texel(columns_.frame[x].u, job.biomeRes));
        const float cx = columns_.frame[x].cx;
        band_x_[x] = job.gradients.band.sin * cx;
        climate_x_[x] = job.gradients.climate.sin * cx;
    }
    for (BlendedRow& b : blended_) {
        for (std::vector<float>* v : {&b.h, &b.nx, &b.ny, &b.nz}) v->resize(static_cast<size_t>(job.res));
    }
}

const ClassifyRow::BlendedRow& ClassifyRow::blended_row(const TopologyJob& job, int32_t z) {
    BlendedRow& b = blended_[z & 1];
    if (b.z == z) return b;
    b.z = z;
    // texel_normal of the texels the cells read, normalised in one loop.
    const int32_t first = columns_.first_texel;
    const int32_t last = columns_.last_texel;
    const int32_t count = last - first + 1;
    terrain::texel_gradient_normal_row(job.height, job.heightRes, job.size, z, first, count, &texel_nx_[first],
                                       &texel_ny_[first], &texel_nz_[first]);
    terrain::normalise_or_zero_each(&texel_nx_[first], &texel_ny_[first], &texel_nz_[first], count);
    for (int32_t i = first; i <= last; ++i) texel_h_[i] = terrain::texel_height(job.height, job.heightRes, i, z);
    const int32_t* i0 = columns_.axis_i0.data();
    const int32_t* i1 = columns_.axis_i1.data();
    const float* t = columns_.axis_t.data();
    for (int32_t x = 0; x < job.res; ++x) {
        b.h[x] = terrain::lerp_axis(texel_h_[i0[x]], texel_h_[i1[x]], t[x]);
        b.nx[x] = terrain::lerp_axis(texel_nx_[i0[x]], texel_nx_[i1[x]], t[x]);
        b.ny[x] = terrain::lerp_axis(texel_ny_[i0[x]], texel_ny_[i1[x]], t[x]);
        b.nz[x] = terrain::lerp_axis(texel_nz_[i0[x]], texel_nz_[i1[x]], t[x]);
    }
    return b;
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
    if (terrain::has_plains()) {
        for (int32_t x = 0; x < res; ++x) {
            if (in_vegetation_band(height[x])) batch_.add(plains, x, columns_.frame[x].wx, wz);
        }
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
    forest_cells_.clear();
    for (int32_t x = 0; x < res; ++x) {
        if (in_vegetation_band(height[x]) && reads_forest(plains_[x])) forest_cells_.push_back(x);
    }
    for (const int32_t x : forest_cells_) {
        plane_[x] = dominant_biome(job, biome_row + biome_column_[x]);
        if (plane_[x] == kArid) batch_.add(arid, x, columns_.frame[x].wx, wz);
    }
    batch_.evaluate(arid, [&](int32_t x, float n) { forest_[x] = terrain::aridforest_from_sum(n, height[x]); });
    for (const int32_t x : forest_cells_) {
        if (plane_[x] != kArid) batch_.add(other, x, columns_.frame[x].wx, wz);
    }
    batch_.evaluate(other, [&](int32_t x, float n) { forest_[x] = terrain::forest_from_sum(n, height[x]); });

    const float climate_z = job.gradients.climate.cos * row_frame.cz;
    int32_t* values = job.topology + static_cast<size_t>(row) * static_cast<size_t>(res);
    for (int32_t x = 0; x < res; ++x) {
        const Cell c{height[x], columns_.frame[x].cx, row_frame.cz, band[x], up_cos[x]};
        const bool vegetation = in_vegetation_band(c.height);
        const float p = vegetation ? plains_[x] : 0.0f;
        const bool forest = vegetation && reads_forest(p);
        const float f = forest ? forest_[x] : 0.0f;
        auto climate = [&] {
            const float g = ((climate_z + climate_x_[x]) + 1.0f) * 0.5f;
            return climate_value(pulled_climate(band[x], g), c.height);
        };
        values[x] = cell_bits(c, values[x], p, f, forest ? plane_[x] : kArid, climate);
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
