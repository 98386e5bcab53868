// The first topology stage: the basic terrain bits of each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/column_lerp.h"
#include "terrain/height_levels.h"
#include "terrain/height_lookup.h"
#include "terrain/map_columns.h"
#include "terrain/noise_field.h"
#include "terrain/texel_frame.h"
#include "topology/topology_job.h"

namespace topology {

// Returns `value` with the cell's water, shore, vegetation, height-band,
// climate-band and steepness bits added; never clears a bit. Bits already in
// `value` take part in the steepness rule. Evaluates the masks one at a time.
int32_t classify_topology_cell(const TopologyJob& job, int32_t col, int32_t row, int32_t value);

// Water this shallow takes a shore bit in a later stage: strictly between
// 0.495 and the water line.
inline bool shallow_height(float h) { return 0.495f < h && h < terrain::kWaterLine; }

// The shallow_height bits of one row of cells, the cell in column x at bit
// x % 64 of word x / 64.
inline int32_t shallow_row_words(int32_t res) { return (res + 63) / 64; }

// One worker's scratch for classifying whole rows.
class ClassifyRow {
public:
    explicit ClassifyRow(const TopologyJob& job);

    // classify_topology_cell for every cell of the row, in place, with each
    // mask evaluated in one batch over the cells that read it; with `shallow`,
    // also the row's shallow_height bits from the same bilinear heights.
    void classify(const TopologyJob& job, int32_t row, uint64_t* shallow);

private:
    // One height-map row blended along x to the cells' columns: the first
    // step of the bilinear height and normal, shared by the cell rows that
    // read that height-map row.
    struct BlendedRow {
        std::vector<float> h, nx, ny, nz;
    };
    const BlendedRow& blended_row(const TopologyJob& job, int32_t z);
    void blend_row(const TopologyJob& job, int32_t z, BlendedRow& b);
    // classify's work, inlined whole into a copy per instruction set.
    void classify_cells(const TopologyJob& job, int32_t row, uint64_t* shallow);

    // What depends on the cell column only: the frame's u parts, the
    // height-map axis (with the height-map columns the cells read) and the
    // gradients' column terms.
    terrain::MapColumns columns_;
    std::vector<float> cx_;                  // the frame's centred x
    std::vector<float> band_x_, climate_x_;  // sin * cx of the band and climate gradients
    terrain::NearestColumns biome_columns_;  // the biome-map columns the cells read
    std::vector<float> texel_h_, texel_nx_, texel_ny_, texel_nz_;  // of the row being blended, by height-map column
    terrain::LastTwoRows<BlendedRow> blended_;

    // The row's cells, one array per quantity.
    std::vector<float> height_, band_, nx_, ny_, nz_, len_, up_cos_, climate_;
    std::vector<float> plains_;
    std::vector<float> arid_sum_, other_sum_;  // the forest fields' sums where sampled
    std::vector<float> forest_;                // the dominant plane's forest mask
    std::vector<int32_t> plane_;               // dominant biome, set at least where a forest mask is read
    std::vector<uint8_t> flags_;               // a row loop's flags, for list_flagged
    std::vector<int32_t> listed_;              // the columns list_flagged found
    terrain::PointBatch batch_;
};

}  // namespace topology
