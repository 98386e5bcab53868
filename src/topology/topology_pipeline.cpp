#include "topology/topology_pipeline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>
#include <vector>

#include "common/grid_sampling.h"
#include "image_processing/bit_planes.h"
#include "image_processing/dilate.h"
#include "image_processing/fill_region.h"
#include "image_processing/line_bits.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "topology/topology_classify.h"
#include "threading/crew.h"

namespace topology {
namespace {

using image_processing::BitPlanes;
using image_processing::DilationScratch;
using image_processing::RegionFill;
using image_processing::RowPassFlags;
namespace line_bits = image_processing::line_bits;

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

// The stages that the classification's shallow-water bits pass between.
constexpr size_t kClassifyStage = 0;
constexpr size_t kShallowWaterStage = 12;

// The bits the stages after the classification read or change; they work on
// these as bit planes, taken from the map's rows once and written back once.
constexpr int32_t kStageBits = TOPOLOGY_FIELD | TOPOLOGY_BEACHSIDE | TOPOLOGY_BEACH | TOPOLOGY_FOREST |
                               TOPOLOGY_FORESTSIDE | TOPOLOGY_OCEAN | TOPOLOGY_OCEANSIDE | TOPOLOGY_LAKE |
                               TOPOLOGY_LAKESIDE | TOPOLOGY_BIT25 | TOPOLOGY_MAINLAND;
static_assert((TOPOLOGY_NOT_MAINLAND_FILLABLE & ~kStageBits) == 0);

// What the workers of one run share: the job, the stages' bit planes, the
// flags the dilations' row passes leave for their column passes, the
// shallow-water stage's height-map axis of each column, the shallow_height
// bits the classification leaves that stage when both run, and the two
// region fills' runs.
struct Run {
    Run(const TopologyJob& run_job, bool keeps_shallow)
        : job(run_job),
          planes(job.res, kStageBits),
          flags{RowPassFlags(job.res), RowPassFlags(job.res)},
          columns(static_cast<size_t>(job.res)),
          shallow_words(shallow_row_words(job.res)),
          shallow(keeps_shallow ? static_cast<size_t>(job.res) * static_cast<size_t>(shallow_words) : 0),
          ocean(job.res, 0, 0),
          mainland(job.res, job.res / 2, job.res / 2) {
        for (int32_t col = 0; col < job.res; ++col) {
            columns[col] = terrain::bilinear_axis_at(job.heightRes, kiln::texel_centre(col, job.res));
        }
    }
    const TopologyJob& job;
    BitPlanes planes;
    // Consecutive dilations use different flags: one's column pass and the
    // next one's row pass may share a phase.
    std::array<RowPassFlags, 2> flags;
    std::vector<terrain::BilinearAxis> columns;
    int32_t shallow_words;
    std::vector<uint64_t> shallow;  // by row, shallow_words each; empty when the classification runs apart
    RegionFill ocean;     // water 4-connected to the map corner
    RegionFill mainland;  // land reachable from the map centre
};

// One worker's scratch.
struct Worker {
    explicit Worker(const TopologyJob& job)
        : dilation(job.res), words(static_cast<size_t>(image_processing::line_bits::words_for(job.res))) {}
    std::optional<ClassifyRow> classify;  // made on the worker's first classified row
    DilationScratch dilation;
    image_processing::fill_detail::BandScratch fill;
    std::vector<uint64_t> words;  // the shallow cells of a row, when the classification ran apart
};

using RowStep = void (*)(Run&, Worker&, int32_t row);
using BandStep = void (*)(Run&, Worker&, int32_t band);
using MapStep = void (*)(Run&);

size_t shallow_row(const Run& run, int32_t row) {
    return static_cast<size_t>(row) * static_cast<size_t>(run.shallow_words);
}

int32_t* map_row(const Run& run, int32_t row) { return &topology_cell(run.job, 0, row); }

// The classification of a row, whose planes are taken as it leaves it.
void classify(Run& run, Worker& worker, int32_t row) {
    if (!worker.classify) worker.classify.emplace(run.job);
    uint64_t* shallow = run.shallow.empty() ? nullptr : &run.shallow[shallow_row(run, row)];
    worker.classify->classify(run.job, row, shallow);
    run.planes.extract(row, map_row(run, row));
}

// The planes of a row, for stages that run without the classification, and
// the row as they leave it.
void extract_planes(Run& run, Worker&, int32_t row) { run.planes.extract(row, map_row(run, row)); }
void write_back_planes(Run& run, Worker&, int32_t row) { run.planes.write_back(row, map_row(run, row)); }

// The words of a row, one operation per word.
template <typename Op>
void for_each_word(const Run& run, Op op) {
    for (int32_t w = 0; w < run.planes.words(); ++w) op(w);
}

// Water 4-connected to the map corner becomes ocean; the rest stays lake.
struct OceanFill {
    static void fillable(const BitPlanes& p, int32_t row, uint64_t* words) {
        const uint64_t* lake = p.row(TOPOLOGY_LAKE, row);
        const uint64_t* ocean = p.row(TOPOLOGY_OCEAN, row);
        for (int32_t w = 0; w < p.words(); ++w) words[w] = lake[w] & ~ocean[w];
    }
    static void fill(BitPlanes& p, int32_t row, int32_t begin, int32_t end) {
        line_bits::clear_range(p.row(TOPOLOGY_LAKE, row), begin, end);
        line_bits::set_range(p.row(TOPOLOGY_OCEAN, row), begin, end);
    }
};

// Land reachable from the map centre without crossing water or a shore band:
// cells holding some bit, none of them a water, shore or mainland bit.
struct MainlandFill {
    static void fillable(const BitPlanes& p, int32_t row, uint64_t* words) {
        std::copy(p.others(row), p.others(row) + p.words(), words);
        for (int32_t k = 0; k < p.plane_count(); ++k) {
            const uint64_t* plane = p.plane_row(k, row);
            for (int32_t w = 0; w < p.words(); ++w) words[w] |= plane[w];
        }
        for (int32_t k = 0; k < p.plane_count(); ++k) {
            if ((p.bit_of(k) & TOPOLOGY_NOT_MAINLAND_FILLABLE) == 0) continue;
            const uint64_t* plane = p.plane_row(k, row);
            for (int32_t w = 0; w < p.words(); ++w) words[w] &= ~plane[w];
        }
    }
    static void fill(BitPlanes& p, int32_t row, int32_t begin, int32_t end) {
        line_bits::set_range(p.row(TOPOLOGY_MAINLAND, row), begin, end);
    }
};

template <RegionFill Run::*Region, typename Rule>
void label_region(Run& run, Worker& worker, int32_t band) {
    auto row_bits = [&run](int32_t y, uint64_t* words) { Rule::fillable(run.planes, y, words); };
    (run.*Region).label(band, row_bits, worker.fill);
}

template <RegionFill Run::*Region>
void select_region(Run& run) {
    (run.*Region).select();
}

template <RegionFill Run::*Region, typename Rule>
void fill_region_row(Run& run, Worker&, int32_t row) {
    auto fill_run = [&run, row](int32_t begin, int32_t end) { Rule::fill(run.planes, row, begin, end); };
    (run.*Region).fill_row(row, fill_run);
}

// Fields near lakes turn into forest; the lake-side mark is cleared everywhere.
void convert_lake_fields(Run& run, Worker&, int32_t row) {
    BitPlanes& p = run.planes;
    uint64_t* lakeside = p.row(TOPOLOGY_LAKESIDE, row);
    uint64_t* field = p.row(TOPOLOGY_FIELD, row);
    uint64_t* forest = p.row(TOPOLOGY_FOREST, row);
    uint64_t* bit25 = p.row(TOPOLOGY_BIT25, row);
    for_each_word(run, [&](int32_t w) {
        const uint64_t converted = field[w] & lakeside[w];
        field[w] &= ~converted;
        forest[w] |= converted;
        bit25[w] |= converted;
        lakeside[w] = 0;
    });
}

// Shallow water cells take the shore bit of their water. The height is the
// classification's where it left its bits, else get_height at the cell
// centre, with the height-map axis of each column located once for all rows.
void mark_shallow_water(Run& run, Worker& worker, int32_t row) {
    const TopologyJob& job = run.job;
    BitPlanes& p = run.planes;
    const uint64_t* ocean = p.row(TOPOLOGY_OCEAN, row);
    const uint64_t* lake = p.row(TOPOLOGY_LAKE, row);
    const uint64_t* shallow = nullptr;
    if (!run.shallow.empty()) {
        shallow = &run.shallow[shallow_row(run, row)];
    } else {
        // Only water cells take a bit here, so only they need their height.
        const terrain::BilinearAxis za = terrain::bilinear_axis_at(job.heightRes, kiln::texel_centre(row, job.res));
        uint64_t* words = worker.words.data();
        for_each_word(run, [&](int32_t w) {
            uint64_t bits = 0;
            for (uint64_t water = ocean[w] | lake[w]; water != 0; water &= water - 1) {
                const int32_t k = std::countr_zero(water);
                const int32_t col = w * line_bits::kCellsPerWord + k;
                const float h = terrain::bilinear_height(job.height, job.heightRes, {run.columns[col], za});
                bits |= static_cast<uint64_t>(shallow_height(h)) << k;
            }
            words[w] = bits;
        });
        shallow = words;
    }
    uint64_t* oceanside = p.row(TOPOLOGY_OCEANSIDE, row);
    uint64_t* lakeside = p.row(TOPOLOGY_LAKESIDE, row);
    for_each_word(run, [&](int32_t w) {
        oceanside[w] |= shallow[w] & ocean[w];
        lakeside[w] |= shallow[w] & lake[w];
    });
}

// Dilation D on the planes: its window and qualifying bits gathered, its
// bit set on the reached cells that qualify.
template <Dilation D>
struct PlaneLines {
    static_assert(((D.window | D.qualifies | D.bit) & ~kStageBits) == 0, "a dilation reads and marks stage bits only");
    BitPlanes& planes;
    bool window(int32_t row, uint64_t* bits) const { return planes.gather(D.window, row, bits); }
    void mark_hits(int32_t row, const uint64_t* hits) const { planes.mark(row, hits, D.qualifies, D.bit); }
};

template <Dilation D, size_t Plane>
void dilation_rows(Run& run, Worker& worker, int32_t row) {
    PlaneLines<D> lines{run.planes};
    image_processing::dilate_row(lines, run.job.res, D.radius, row, run.flags[Plane], worker.dilation);
}

template <Dilation D, size_t Plane>
void dilation_columns(Run& run, Worker& worker, int32_t row) {
    PlaneLines<D> lines{run.planes};
    image_processing::dilate_column(lines, run.job.res, D.radius, row, run.flags[Plane], worker.dilation);
}

// What a step reads, which decides where the phases between the workers'
// barriers fall.
enum class Reads {
    OwnRow,   // only its row, as the step before left it: shares that step's phase
    Rows,     // other rows, as the step before left them: starts a phase
    OwnBand,  // the rows of one claim, once the phase's row steps are done with them: ends the phase
    Map,      // what the steps before left anywhere, on one worker: a phase of its own
};

struct Step {
    size_t stage;  // index into kTopologyStageNames
    Reads reads;
    RowStep row = nullptr;
    BandStep band = nullptr;
    MapStep map = nullptr;
};

template <Dilation D, size_t Plane>
constexpr std::array<Step, 2> dilation_steps(size_t stage) {
    return {{{stage, Reads::OwnRow, dilation_rows<D, Plane>}, {stage, Reads::Rows, dilation_columns<D, Plane>}}};
}

template <size_t... N>
constexpr auto join_steps(const std::array<Step, N>&... parts) {
    std::array<Step, (N + ...)> all{};
    size_t k = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(k)), k += N), ...);
    return all;
}

constexpr std::array<Step, 1> row_step(size_t stage, RowStep row) { return {{{stage, Reads::OwnRow, row}}}; }

// A region fill: each band labelled by the claim that leaves its rows as the
// fill reads them, the bands joined on one worker, then the rows filled.
template <RegionFill Run::*Region, typename Rule>
constexpr std::array<Step, 3> fill_steps(size_t stage) {
    return {{{stage, Reads::OwnBand, nullptr, label_region<Region, Rule>},
             {stage, Reads::Map, nullptr, nullptr, select_region<Region>},
             {stage, Reads::OwnRow, fill_region_row<Region, Rule>}}};
}

// The pipeline; the dilations alternate between the two flag planes.
constexpr auto kSteps = join_steps(
    row_step(kClassifyStage, classify), fill_steps<&Run::ocean, OceanFill>(1), dilation_steps<kLakeReach, 0>(2),
    row_step(3, convert_lake_fields), dilation_steps<kLandNearBeach, 1>(4), dilation_steps<kBeachNearLand, 0>(5),
    dilation_steps<kBeachNearOcean, 1>(6), dilation_steps<kOceanNearBeach, 0>(7),
    dilation_steps<kBeachNearLake, 1>(8), dilation_steps<kLakeNearBeach, 0>(9),
    dilation_steps<kFieldNearForest, 1>(10), dilation_steps<kForestSideNearBit25, 0>(11),
    row_step(kShallowWaterStage, mark_shallow_water), fill_steps<&Run::mainland, MainlandFill>(13),
    dilation_steps<kShoreNearMainland, 1>(14));

// Rows a worker takes per claim: neighbouring rows share the height-map rows
// that classification blends once, and a 4096 map still has 512 claims. A
// claim is one band of the region fills.
constexpr int32_t kRowsPerClaim = 8;
static_assert(kRowsPerClaim == RegionFill::kBandRows);

}  // namespace

const std::array<const char*, kTopologyStageCount> kTopologyStageNames = {
    "classify",          "ocean_fill",            "lake_reach",       "lake_forest",     "land_near_beach",
    "beach_near_land",   "beach_near_ocean",      "ocean_near_beach", "beach_near_lake", "lake_near_beach",
    "field_near_forest", "forestside_near_bit25", "shallow_water",    "mainland_fill",   "shore_near_mainland",
};

void run_topology_stages(const TopologyJob& job, size_t first, size_t end) {
    // The steps of the stages asked for, cut into phases.
    struct Phase {
        const Step* begin;
        const Step* end;
    };
    // The planes are taken from the rows by the classification, or by a step
    // of their own when it runs apart, and written back after the last stage.
    std::vector<Step> steps;
    for (const Step& step : kSteps) {
        if (step.stage < first || step.stage >= end) continue;
        if (steps.empty() && step.stage != kClassifyStage) steps.push_back({step.stage, Reads::OwnRow, extract_planes});
        steps.push_back(step);
    }
    if (steps.empty()) return;
    steps.push_back({end - 1, Reads::OwnRow, write_back_planes});
    std::vector<Phase> phases;
    for (const Step& step : steps) {
        const bool joins = !phases.empty() && (step.reads == Reads::OwnRow || step.reads == Reads::OwnBand) &&
                           (phases.back().end - 1)->reads != Reads::Map &&
                           (phases.back().end - 1)->reads != Reads::OwnBand;
        if (joins) {
            phases.back().end = &step + 1;
        } else {
            phases.push_back({&step, &step + 1});
        }
    }

    Run run(job, first <= kClassifyStage && kShallowWaterStage < end);
    const int32_t claims = (job.res + kRowsPerClaim - 1) / kRowsPerClaim;
    threading::run_crew(
        claims, [&job] { return Worker(job); },
        [&](threading::Crew& crew, Worker& worker) {
            for (const Phase& phase : phases) {
                if (phase.begin->reads == Reads::Map) {
                    crew.claim(1, [&](int64_t) { phase.begin->map(run); });
                    continue;
                }
                crew.claim(claims, [&](int64_t claim) {
                    const int32_t row0 = static_cast<int32_t>(claim) * kRowsPerClaim;
                    const int32_t row_end = std::min(row0 + kRowsPerClaim, job.res);
                    for (int32_t row = row0; row < row_end; ++row) {
                        for (const Step* step = phase.begin; step != phase.end && step->row; ++step) {
                            step->row(run, worker, row);
                        }
                    }
                    const Step* last = phase.end - 1;
                    if (last->band) last->band(run, worker, static_cast<int32_t>(claim));
                });
            }
        });
}

}  // namespace topology
