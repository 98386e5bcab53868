#include "topology/topology_classify.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/grid_sampling.h"
#include "common/numeric.h"
#include "common/slope.h"
#include "terrain/biome_planes.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "terrain/terrain.h"
#include "terrain/terrain_masks.h"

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

// Cliff slopes in degrees, near water or shore and elsewhere.
constexpr float kShoreCliff = 35.0f;
constexpr float kInlandCliff = 40.0f;

using Cell = ClassifyRow::Cell;

// The pulled climate with the altitude term, which grows by 4 per unit of
// normalised height above the altitude start.
float climate_value(const terrain::ClimateFrame& climate, float height) {
    return kiln::clamp01(climate.pulled_climate + 4.0f * kiln::clamp01(height - terrain::kAltitudeStart));
}

// Everything but the slope; `cell` receives the height-map cell under the
// cell centre, which the slope reads too.
Cell sample_position(const TopologyJob& job, int32_t col, int32_t row, terrain::BilinearCell& cell) {
    Cell c;
    c.frame = terrain::texel_frame(col, row, job.res, job.size);
    c.climate = terrain::climate_frame(job.gradients, c.frame);
    cell = terrain::bilinear_cell(job.heightRes, c.frame.u, c.frame.v);
    c.height = terrain::bilinear_height(job.height, job.heightRes, cell);
    c.slope = 0.0f;
    c.climate_value = climate_value(c.climate, c.height);
    c.plane = kArid;
    return c;
}

// Field or forest is decided by the masks only in this band (0.502 <= h < 0.6).
bool in_vegetation_band(float h) {
    return !(h < kDeepWater) && !(h < terrain::kWaterLine) && !(h < kVegetationLow) && h < kHighland;
}

// A vegetation cell reads a forest mask only where the plains mask leaves it.
bool reads_forest(float plains) { return !(plains > kMaskThreshold); }

// The plane with the largest byte at (u, v); equal bytes go to the higher plane.
int dominant_biome(const TopologyJob& job, float u, float v) {
    const size_t res = static_cast<size_t>(job.biomeRes);
    const size_t texel = kiln::nearest_element(u, v, job.biomeRes);
    auto weight = [&](int p) { return job.biome[static_cast<size_t>(p) * res * res + texel]; };
    int dominant = kArid;
    for (int p = kTemperate; p <= kArctic; ++p) {
        if (weight(p) >= weight(dominant)) dominant = p;
    }
    return dominant;
}

// The bits of a cell; for a vegetation cell, plains is its plains mask and
// forest its dominant plane's forest mask (read only where plains allows).
int32_t cell_bits(const Cell& c, int32_t value, float plains, float forest) {
    const float h = c.height;
    int32_t V = value;

    if (h < kDeepWater) {
        V |= TOPOLOGY_LAKE;
        const float cx = c.frame.cx, cz = c.frame.cz;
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
            if (c.plane == kTemperate && (c.climate_value - kWarmLow) / kWarmSpan < kWarmLimit) V |= TOPOLOGY_BIT25;
        } else {
            V |= TOPOLOGY_FIELD;
        }
    }

    if (h >= kHighland) {
        V |= TOPOLOGY_HIGHLAND;
    } else if (h >= kUpland) {
        V |= TOPOLOGY_UPLAND;
    }

    const float e = c.climate.band_gradient;
    if (e < kBand1) {
        V |= TOPOLOGY_BAND0;
    } else if (e < kBand2) {
        V |= TOPOLOGY_BAND1;
    } else {
        V |= TOPOLOGY_BAND2;
    }

    const float cliff = (V & TOPOLOGY_SHORE_OR_WATER) != 0 ? kShoreCliff : kInlandCliff;
    if (c.slope > cliff) V |= TOPOLOGY_CLIFF;
    return V;
}

// The arid forest has a field of its own; the other biomes share one.
float biome_forest_mask(int plane, float x, float z, float h) {
    return plane == kArid ? terrain::aridforest_mask(x, z, h) : terrain::forest_mask(x, z, h);
}

}  // namespace

int32_t classify_topology_cell(const TopologyJob& job, int32_t col, int32_t row, int32_t value) {
    terrain::BilinearCell cell;
    Cell c = sample_position(job, col, row, cell);
    const auto texel_normal = [&job](int32_t x, int32_t z) {
        return terrain::texel_normal(job.height, job.heightRes, job.size, x, z);
    };
    c.slope = kiln::slope_degrees(terrain::bilinear_normal(cell, texel_normal));
    float plains = 0.0f;
    float forest = 0.0f;
    if (in_vegetation_band(c.height)) {
        plains = terrain::plains_mask(c.frame.wx, c.frame.wz, c.height);
        if (reads_forest(plains)) {
            c.plane = dominant_biome(job, c.frame.u, c.frame.v);
            forest = biome_forest_mask(c.plane, c.frame.wx, c.frame.wz, c.height);
        }
    }
    return cell_bits(c, value, plains, forest);
}

ClassifyRow::ClassifyRow(const TopologyJob& job)
    : column_frames_(job.res), columns_(job.res), texel_nx_(job.heightRes), texel_ny_(job.heightRes),
      texel_nz_(job.heightRes), cells_(job.res), nx_(job.res),
      ny_(job.res), nz_(job.res), len_(job.res), plains_(job.res), arid_forest_(job.res), forest_(job.res),
      batch_(static_cast<size_t>(job.res)) {
    for (int32_t x = 0; x < job.res; ++x) {
        column_frames_[x] = terrain::texel_frame(x, 0, job.res, job.size);
        columns_[x] = terrain::bilinear_axis_at(job.heightRes, column_frames_[x].u);
    }
    // The axes ascend with the column.
    first_texel_ = columns_.front().i0;
    last_texel_ = columns_.back().i1;
    for (BlendedRow& b : blended_) {
        for (std::vector<float>* v : {&b.h, &b.nx, &b.ny, &b.nz}) v->resize(static_cast<size_t>(job.res));
    }
}

const ClassifyRow::BlendedRow& ClassifyRow::blended_row(const TopologyJob& job, int32_t z) {
    BlendedRow& b = blended_[z & 1];
    if (b.z == z) return b;
    b.z = z;
    // texel_normal of the texels the cells read, normalised in one loop.
    const int32_t first = first_texel_;
    const int32_t count = last_texel_ - first + 1;
    terrain::texel_gradient_normal_row(job.height, job.heightRes, job.size, z, first, count, &texel_nx_[first],
                                       &texel_ny_[first], &texel_nz_[first]);
    terrain::normalise_or_zero_each(&texel_nx_[first], &texel_ny_[first], &texel_nz_[first], count);
    for (int32_t x = 0; x < job.res; ++x) {
        const terrain::BilinearAxis& a = columns_[x];
        b.h[x] = terrain::lerp_axis(terrain::texel_height(job.height, job.heightRes, a.i0, z),
                                    terrain::texel_height(job.height, job.heightRes, a.i1, z), a.t);
        b.nx[x] = terrain::lerp_axis(texel_nx_[a.i0], texel_nx_[a.i1], a.t);
        b.ny[x] = terrain::lerp_axis(texel_ny_[a.i0], texel_ny_[a.i1], a.t);
        b.nz[x] = terrain::lerp_axis(texel_nz_[a.i0], texel_nz_[a.i1], a.t);
    }
    return b;
}

void ClassifyRow::classify(const TopologyJob& job, int32_t row) {
    const int32_t res = job.res;
    // The bilinear height and normal of each cell, finished along z from the
    // two height-map rows around the cell row.
    const terrain::TexelFrame row_frame = terrain::texel_frame(0, row, res, job.size);
    const terrain::BilinearAxis za = terrain::bilinear_axis_at(job.heightRes, row_frame.v);
    const BlendedRow& top = blended_row(job, za.i0);
    const BlendedRow& bottom = blended_row(job, za.i1);
    for (int32_t x = 0; x < res; ++x) {
        Cell& c = cells_[x];
        c.frame = column_frames_[x];
        c.frame.v = row_frame.v;
        c.frame.cz = row_frame.cz;
        c.frame.wz = row_frame.wz;
        c.climate = terrain::climate_frame(job.gradients, c.frame);
        c.height = terrain::lerp_axis(top.h[x], bottom.h[x], za.t);
        c.climate_value = climate_value(c.climate, c.height);
        c.plane = kArid;
    }
    // The normals in loops of plain arithmetic over the row, which the
    // compiler turns into vector code; only the slope's acos stays per cell.
    float* nx = nx_.data();
    float* ny = ny_.data();
    float* nz = nz_.data();
    float* len = len_.data();
    terrain::lerp_each(top.nx.data(), bottom.nx.data(), za.t, nx, res);
    terrain::lerp_each(top.ny.data(), bottom.ny.data(), za.t, ny, res);
    terrain::lerp_each(top.nz.data(), bottom.nz.data(), za.t, nz, res);
    terrain::normalise_or_zero_each(nx, ny, nz, res);
    for (int32_t x = 0; x < res; ++x) len[x] = kiln::normal_length({nx[x], ny[x], nz[x]});
    for (int32_t x = 0; x < res; ++x) cells_[x].slope = kiln::slope_degrees(len[x], ny[x]);

    // Plains in the vegetation band; a world too small for plains evaluates
    // no noise for them.
    const bool plains_noise = terrain::has_plains();
    const terrain::NoiseField plains = terrain::plains_field();
    for (int32_t x = 0; x < res; ++x) {
        const Cell& c = cells_[x];
        if (!in_vegetation_band(c.height)) continue;
        if (plains_noise) {
            batch_.add(plains, x, c.frame.wx, c.frame.wz);
        } else {
            plains_[x] = terrain::plains_mask(c.frame.wx, c.frame.wz, c.height);
        }
    }
    batch_.evaluate(plains, [&](int32_t x, float n) { plains_[x] = terrain::plains_from_sum(n, cells_[x].height); });

    // The dominant biome's forest mask where the plains leave the cell; the
    // arid forest has a field of its own, the other three share one.
    const terrain::NoiseField arid = terrain::aridforest_field();
    const terrain::NoiseField other = terrain::forest_field();
    auto reads = [&](int32_t x) { return in_vegetation_band(cells_[x].height) && reads_forest(plains_[x]); };
    for (int32_t x = 0; x < res; ++x) {
        if (!reads(x)) continue;
        Cell& c = cells_[x];
        c.plane = dominant_biome(job, c.frame.u, c.frame.v);
        if (c.plane == kArid) batch_.add(arid, x, c.frame.wx, c.frame.wz);
    }
    batch_.evaluate(arid,
                    [&](int32_t x, float n) { arid_forest_[x] = terrain::aridforest_from_sum(n, cells_[x].height); });
    for (int32_t x = 0; x < res; ++x) {
        if (reads(x) && cells_[x].plane != kArid) batch_.add(other, x, cells_[x].frame.wx, cells_[x].frame.wz);
    }
    batch_.evaluate(other, [&](int32_t x, float n) { forest_[x] = terrain::forest_from_sum(n, cells_[x].height); });

    int32_t* values = job.topology + static_cast<size_t>(row) * static_cast<size_t>(res);
    for (int32_t x = 0; x < res; ++x) {
        const Cell& c = cells_[x];
        const bool vegetation = in_vegetation_band(c.height);
        const float p = vegetation ? plains_[x] : 0.0f;
        float f = 0.0f;
        if (vegetation && reads_forest(p)) f = c.plane == kArid ? arid_forest_[x] : forest_[x];
        values[x] = cell_bits(c, values[x], p, f);
    }
}

}  // namespace topology
