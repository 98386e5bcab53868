#include "topology/topology_pipeline.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/grid_sampling.h"

#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "topology/dilate.h"
#include "topology/fill_region.h"
#include "topology/topology_classify.h"
#include "threading/crew.h"

namespace topology {
namespace {

using image_processing::DilationScratch;
using image_processing::RowPassFlags;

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

// What the workers of one run share: the job, the flags the dilations' row
// passes leave for their column passes, and the shallow-water stage's
// height-map axis of each column.
struct Run {
    explicit Run(const TopologyJob& run_job)
        : job(run_job), flags{RowPassFlags(job.res), RowPassFlags(job.res)}, columns(static_cast<size_t>(job.res)) {
        for (int32_t col = 0; col < job.res; ++col) {
            columns[col] = terrain::bilinear_axis_at(job.heightRes, kiln::texel_centre(col, job.res));
        }
    }
    const TopologyJob& job;
    // Consecutive dilations use different planes: one's column pass and the
    // next one's row pass may share a phase.
    std::array<RowPassFlags, 2> flags;
    std::vector<terrain::BilinearAxis> columns;
};

// One worker's scratch.
struct Worker {
    explicit Worker(const TopologyJob& job) : dilation(job.res) {}
    std::optional<ClassifyRow> classify;  // made on the worker's first classified row
    DilationScratch dilation;
};

using RowStep = void (*)(Run&, Worker&, int32_t row);
using MapStep = void (*)(const TopologyJob&);

void classify(Run& run, Worker& worker, int32_t row) {
    if (!worker.classify) worker.classify.emplace(run.job);
    worker.classify->classify(run.job, row);
}

// Water 4-connected to the map corner becomes ocean; the rest stays lake.
void fill_ocean(const TopologyJob& job) {
    image_processing::fill_region(
        job.topology, job.res, 0, 0,
        [](int32_t value) { return (value & TOPOLOGY_LAKE) != 0 && (value & TOPOLOGY_OCEAN) == 0; },
        [](int32_t& value) { value = (value & ~TOPOLOGY_LAKE) | TOPOLOGY_OCEAN; });
}

// Fields near lakes turn into forest; the lake-side mark is cleared everywhere.
void convert_lake_fields(Run& run, Worker&, int32_t row) {
    int32_t* values = &topology_cell(run.job, 0, row);
    for (int32_t col = 0; col < run.job.res; ++col) {
        int32_t& value = values[col];
        if ((value & TOPOLOGY_LAKESIDE) == 0) continue;
        if ((value & TOPOLOGY_FIELD) != 0) {
            value = (value & ~(TOPOLOGY_FIELD | TOPOLOGY_LAKESIDE)) | TOPOLOGY_FOREST | TOPOLOGY_BIT25;
        } else {
            value &= ~TOPOLOGY_LAKESIDE;
        }
    }
}

// get_height at the cell centres, with the height-map axis of each column
// located once for all rows.
void mark_shallow_water(Run& run, Worker&, int32_t row) {
    const TopologyJob& job = run.job;
    const terrain::BilinearAxis za = terrain::bilinear_axis_at(job.heightRes, kiln::texel_centre(row, job.res));
    int32_t* values = &topology_cell(job, 0, row);
    for (int32_t col = 0; col < job.res; ++col) {
        int32_t& value = values[col];
        // Only water cells take a bit here, so only they need their height.
        if ((value & (TOPOLOGY_OCEAN | TOPOLOGY_LAKE)) == 0) continue;
        const float h = terrain::bilinear_height(job.height, job.heightRes, {run.columns[col], za});
        if (!(kShallowLow < h && h < terrain::kWaterLine)) continue;
        if ((value & TOPOLOGY_OCEAN) != 0) value |= TOPOLOGY_OCEANSIDE;
        if ((value & TOPOLOGY_LAKE) != 0) value |= TOPOLOGY_LAKESIDE;
    }
}

// Land reachable from the map centre without crossing water or a shore band.
void fill_mainland(const TopologyJob& job) {
    image_processing::fill_region(
        job.topology, job.res, job.res / 2, job.res / 2,
        [](int32_t value) { return value != 0 && (value & TOPOLOGY_NOT_MAINLAND_FILLABLE) == 0; },
        [](int32_t& value) { value |= TOPOLOGY_MAINLAND; });
}

template <Dilation D>
void mark(const TopologyJob& job, int32_t col, int32_t row) {
    int32_t& value = topology_cell(job, col, row);
    if ((value & D.qualifies) != 0) value |= D.bit;
}

template <Dilation D, size_t Plane>
void dilation_rows(Run& run, Worker& worker, int32_t row) {
    image_processing::dilate_row(
        run.job.topology, run.job.res, {D.radius, D.window}, row,
        [&run](int32_t col, int32_t r) { mark<D>(run.job, col, r); }, run.flags[Plane], worker.dilation);
}

template <Dilation D, size_t Plane>
void dilation_columns(Run& run, Worker& worker, int32_t row) {
    image_processing::dilate_column(
        run.job.res, {D.radius, D.window}, row, [&run](int32_t col, int32_t r) { mark<D>(run.job, col, r); },
        run.flags[Plane], worker.dilation);
}

// What a step reads, which decides where the phases between the workers'
// barriers fall.
enum class Reads {
    OwnRow,  // only its row, as the step before left it: shares that step's phase
    Rows,    // other rows, as the step before left them: starts a phase
    Map,     // the whole map, on one worker: a phase of its own
};

struct Step {
    size_t stage;  // index into kTopologyStageNames
    Reads reads;
    RowStep row;
    MapStep map;
};

template <Dilation D, size_t Plane>
constexpr std::array<Step, 2> dilation_steps(size_t stage) {
    return {{{stage, Reads::OwnRow, dilation_rows<D, Plane>, nullptr},
             {stage, Reads::Rows, dilation_columns<D, Plane>, nullptr}}};
}

template <size_t... N>
constexpr auto join_steps(const std::array<Step, N>&... parts) {
    std::array<Step, (N + ...)> all{};
    size_t k = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(k)), k += N), ...);
    return all;
}

constexpr std::array<Step, 1> row_step(size_t stage, RowStep row) { return {{{stage, Reads::OwnRow, row, nullptr}}}; }
constexpr std::array<Step, 1> map_step(size_t stage, MapStep map) { return {{{stage, Reads::Map, nullptr, map}}}; }

// The pipeline; the dilations alternate between the two flag planes.
constexpr auto kSteps = join_steps(
    row_step(0, classify), map_step(1, fill_ocean), dilation_steps<kLakeReach, 0>(2),
    row_step(3, convert_lake_fields), dilation_steps<kLandNearBeach, 1>(4), dilation_steps<kBeachNearLand, 0>(5),
    dilation_steps<kBeachNearOcean, 1>(6), dilation_steps<kOceanNearBeach, 0>(7),
    dilation_steps<kBeachNearLake, 1>(8), dilation_steps<kLakeNearBeach, 0>(9),
    dilation_steps<kFieldNearForest, 1>(10), dilation_steps<kForestSideNearBit25, 0>(11),
    row_step(12, mark_shallow_water), map_step(13, fill_mainland), dilation_steps<kShoreNearMainland, 1>(14));

// Rows a worker takes per claim: neighbouring rows share the height-map rows
// that classification blends once, and a 4096 map still has 512 claims.
constexpr int32_t kRowsPerClaim = 8;
static_assert(kRowsPerClaim == image_processing::kDilationRowsPerClaim);

}  // namespace

const std::array<const char*, kTopologyStageCount> kTopologyStageNames = {
    "classify",         "ocean_fill",        "lake_reach",           "lake_forest",      "land_near_beach",
    "beach_near_land",  "beach_near_ocean",  "ocean_near_beach",     "beach_near_lake",  "lake_near_beach",
    "field_near_forest", "forestside_near_bit25", "shallow_water", "mainland_fill",    "shore_near_mainland",
};

void run_topology_stages(const TopologyJob& job, size_t first, size_t end) {
    // The steps of the stages asked for, cut into phases.
    struct Phase {
        const Step* begin;
        const Step* end;
    };
    std::vector<Phase> phases;
    for (const Step& step : kSteps) {
        if (step.stage < first || step.stage >= end) continue;
        const bool joins = !phases.empty() && step.reads == Reads::OwnRow && phases.back().begin->reads != Reads::Map;
        if (joins) {
            phases.back().end = &step + 1;
        } else {
            phases.push_back({&step, &step + 1});
        }
    }
    if (phases.empty()) return;

    Run run(job);
    const int32_t claims = (job.res + kRowsPerClaim - 1) / kRowsPerClaim;
    threading::run_crew(
        claims, [&job] { return Worker(job); },
        [&](threading::Crew& crew, Worker& worker) {
            for (const Phase& phase : phases) {
                if (phase.begin->reads == Reads::Map) {
                    crew.claim(1, [&](int64_t) { phase.begin->map(job); });
                    continue;
                }
                crew.claim(claims, [&](int64_t claim) {
                    const int32_t row0 = static_cast<int32_t>(claim) * kRowsPerClaim;
                    const int32_t row_end = std::min(row0 + kRowsPerClaim, job.res);
                    for (int32_t row = row0; row < row_end; ++row) {
                        for (const Step* step = phase.begin; step != phase.end; ++step) step->row(run, worker, row);
                    }
                });
            }
        });
}

}  // namespace topology
