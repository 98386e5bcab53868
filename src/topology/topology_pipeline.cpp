#include "topology/topology_pipeline.h"

#include <algorithm>
#include <vector>

#include "common/grid_sampling.h"

#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "topology/dilate.h"
#include "topology/fill_region.h"
#include "topology/topology_classify.h"
#include "threading/parallel_claim.h"

namespace topology {
namespace {

// One dilation of the pipeline: cells within `radius` of a cell holding any
// `window` bit get `bit` if they hold any `qualifies` bit.
struct Dilation {
    int32_t radius;
    int32_t window;
    int32_t qualifies;
    int32_t bit;
};

// Fields and beaches near a lake; a transient mark for the lake-forest conversion.
constexpr Dilation kLakeReach{32, TOPOLOGY_LAKE | TOPOLOGY_LAKESIDE, TOPOLOGY_FIELD | TOPOLOGY_BEACH,
                              TOPOLOGY_LAKESIDE};
constexpr Dilation kLandNearBeach{2, TOPOLOGY_BEACHSIDE | TOPOLOGY_BEACH, TOPOLOGY_FIELD | TOPOLOGY_FOREST,
                                  TOPOLOGY_BEACHSIDE};
constexpr Dilation kBeachNearLand{2, TOPOLOGY_FIELD | TOPOLOGY_BEACHSIDE | TOPOLOGY_FOREST, TOPOLOGY_BEACH,
                                  TOPOLOGY_BEACHSIDE};
constexpr Dilation kBeachNearOcean{4, TOPOLOGY_OCEAN | TOPOLOGY_OCEANSIDE, TOPOLOGY_BEACH, TOPOLOGY_OCEANSIDE};
constexpr Dilation kOceanNearBeach{4, TOPOLOGY_BEACH | TOPOLOGY_OCEANSIDE, TOPOLOGY_OCEAN, TOPOLOGY_OCEANSIDE};
constexpr Dilation kBeachNearLake{4, TOPOLOGY_LAKE | TOPOLOGY_LAKESIDE, TOPOLOGY_BEACH, TOPOLOGY_LAKESIDE};
constexpr Dilation kLakeNearBeach{4, TOPOLOGY_BEACH | TOPOLOGY_LAKESIDE, TOPOLOGY_LAKE, TOPOLOGY_LAKESIDE};
constexpr Dilation kFieldNearForest{4, TOPOLOGY_FOREST | TOPOLOGY_FORESTSIDE, TOPOLOGY_FIELD, TOPOLOGY_FORESTSIDE};
constexpr Dilation kForestSideNearBit25{4, TOPOLOGY_BIT25, TOPOLOGY_FORESTSIDE, TOPOLOGY_BIT25};
constexpr Dilation kShoreNearMainland{4, TOPOLOGY_MAINLAND, TOPOLOGY_LAKESIDE | TOPOLOGY_OCEANSIDE, TOPOLOGY_MAINLAND};

// Shallow water: strictly between these normalised heights.
constexpr float kShallowLow = 0.495f;

// Calls f(value, col, row) for every cell, spread over the rows.
template <typename F>
void for_each_cell(const TopologyJob& job, F f) {
    const int32_t res = job.res;
    threading::parallel_claim(res, [&](int64_t row) {
        int32_t* values = job.topology + row * res;
        for (int32_t col = 0; col < res; ++col) f(values[col], col, static_cast<int32_t>(row));
    });
}

// Rows a worker classifies per claim: neighbouring rows share the height-map
// rows that a worker blends once, and a 4096 map still has 512 claims.
constexpr int32_t kClassifyRowsPerClaim = 8;

void classify(const TopologyJob& job) {
    const int32_t claims = (job.res + kClassifyRowsPerClaim - 1) / kClassifyRowsPerClaim;
    threading::parallel_claim(claims, [&job] { return ClassifyRow(job); }, [&job](ClassifyRow& row, int64_t claim) {
        const int32_t first = static_cast<int32_t>(claim) * kClassifyRowsPerClaim;
        const int32_t end = std::min(first + kClassifyRowsPerClaim, job.res);
        for (int32_t z = first; z < end; ++z) row.classify(job, z);
    });
}

// Water 4-connected to the map corner becomes ocean; the rest stays lake.
void fill_ocean(const TopologyJob& job) {
    image_processing::fill_region(
        job.topology, job.res, 0, 0,
        [](int32_t value) { return (value & TOPOLOGY_LAKE) != 0 && (value & TOPOLOGY_OCEAN) == 0; },
        [](int32_t& value) { value = (value & ~TOPOLOGY_LAKE) | TOPOLOGY_OCEAN; });
}

// Fields near lakes turn into forest; the lake-side mark is cleared everywhere.
void convert_lake_fields(const TopologyJob& job) {
    for_each_cell(job, [](int32_t& value, int32_t, int32_t) {
        if ((value & TOPOLOGY_LAKESIDE) == 0) return;
        if ((value & TOPOLOGY_FIELD) != 0) {
            value = (value & ~(TOPOLOGY_FIELD | TOPOLOGY_LAKESIDE)) | TOPOLOGY_FOREST | TOPOLOGY_BIT25;
        } else {
            value &= ~TOPOLOGY_LAKESIDE;
        }
    });
}

void mark_shallow_water(const TopologyJob& job) {
    // get_height at the cell centres, with the height-map axis of each column
    // located once for all rows.
    std::vector<terrain::BilinearAxis> columns(static_cast<size_t>(job.res));
    for (int32_t col = 0; col < job.res; ++col) {
        columns[col] = terrain::bilinear_axis_at(job.heightRes, kiln::texel_centre(col, job.res));
    }
    threading::parallel_claim(job.res, [&](int64_t r) {
        const int32_t row = static_cast<int32_t>(r);
        const terrain::BilinearAxis za = terrain::bilinear_axis_at(job.heightRes, kiln::texel_centre(row, job.res));
        int32_t* values = job.topology + r * job.res;
        for (int32_t col = 0; col < job.res; ++col) {
            int32_t& value = values[col];
            // Only water cells take a bit here, so only they need their height.
            if ((value & (TOPOLOGY_OCEAN | TOPOLOGY_LAKE)) == 0) continue;
            const float h = terrain::bilinear_height(job.height, job.heightRes, {columns[col], za});
            if (!(kShallowLow < h && h < terrain::kWaterLine)) continue;
            if ((value & TOPOLOGY_OCEAN) != 0) value |= TOPOLOGY_OCEANSIDE;
            if ((value & TOPOLOGY_LAKE) != 0) value |= TOPOLOGY_LAKESIDE;
        }
    });
}

// Land reachable from the map centre without crossing water or a shore band.
void fill_mainland(const TopologyJob& job) {
    image_processing::fill_region(
        job.topology, job.res, job.res / 2, job.res / 2,
        [](int32_t value) { return value != 0 && (value & TOPOLOGY_NOT_MAINLAND_FILLABLE) == 0; },
        [](int32_t& value) { value |= TOPOLOGY_MAINLAND; });
}

template <Dilation D>
void dilation(const TopologyJob& job) {
    image_processing::dilate(job.topology, job.res, D.radius, D.window, [&job](int32_t col, int32_t row) {
        int32_t& value = topology_cell(job, col, row);
        if ((value & D.qualifies) != 0) value |= D.bit;
    });
}

}  // namespace

const std::array<TopologyStage, 15> kTopologyStages = {{
    {"classify", classify},
    {"ocean_fill", fill_ocean},
    {"lake_reach", dilation<kLakeReach>},
    {"lake_forest", convert_lake_fields},
    {"land_near_beach", dilation<kLandNearBeach>},
    {"beach_near_land", dilation<kBeachNearLand>},
    {"beach_near_ocean", dilation<kBeachNearOcean>},
    {"ocean_near_beach", dilation<kOceanNearBeach>},
    {"beach_near_lake", dilation<kBeachNearLake>},
    {"lake_near_beach", dilation<kLakeNearBeach>},
    {"field_near_forest", dilation<kFieldNearForest>},
    {"forestside_near_bit25", dilation<kForestSideNearBit25>},
    {"shallow_water", mark_shallow_water},
    {"mainland_fill", fill_mainland},
    {"shore_near_mainland", dilation<kShoreNearMainland>},
}};

}  // namespace topology
