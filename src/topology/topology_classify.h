// The first topology stage: the basic terrain bits of each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/noise_field.h"
#include "terrain/texel_frame.h"
#include "topology/topology_job.h"

namespace topology {

// Returns `value` with the cell's water, shore, vegetation, height-band,
// climate-band and steepness bits added; never clears a bit. Bits already in
// `value` take part in the steepness rule. Evaluates the masks one at a time.
int32_t classify_topology_cell(const TopologyJob& job, int32_t col, int32_t row, int32_t value);

// One worker's scratch for classifying whole rows.
class ClassifyRow {
public:
    ClassifyRow(int32_t res, int32_t heightRes);

    // classify_topology_cell for every cell of the row, in place, with each
    // mask evaluated in one batch over the cells that read it.
    void classify(const TopologyJob& job, int32_t row);

    // What the rules read at a cell besides the masks: its frame and climate,
    // height h, slope s in degrees and climate value m.
    struct Cell {
        terrain::TexelFrame f;
        terrain::ClimateFrame c;
        float h, s, m;
        int plane;  // dominant biome, read only where a forest mask is
    };

private:
    // Texel normals of the height map, remembered per texel for the two most
    // recent rows of each parity: neighbouring cells share corner texels.
    class TexelNormals {
    public:
        explicit TexelNormals(int32_t heightRes);
        Vector3 at(const TopologyJob& job, int32_t x, int32_t z);

    private:
        std::vector<Vector3> normal_[2];
        std::vector<int32_t> row_[2];
    };

    TexelNormals normals_;
    std::vector<Cell> cells_;
    std::vector<Vector3> normal_;
    std::vector<float> plains_, arid_forest_, forest_;
    terrain::PointBatch batch_;
};

}  // namespace topology
