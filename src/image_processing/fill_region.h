// Fill of a 4-connected region of a topology map, spread over the workers by
// labelling runs of fillable cells.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace image_processing {

namespace fill_detail {

// The fillable cells [begin, end) of one row.
struct Run {
    int32_t begin;
    int32_t end;
};

// Rows one worker labels together; the bands' components are joined at the
// seams between them afterwards. A 4096 map has 512 bands to claim, and the
// topology pipeline labels a band in the same claim that finished its rows.
inline constexpr int32_t kBandRows = 8;

// The runs of a band that can belong to the start's region: those of the
// components that reach the band's first or last row or hold the start. Each
// run has the number of its component among the band's nodes.
struct BandRuns {
    std::vector<Run> runs;
    std::vector<int32_t> nodes;
    std::vector<int32_t> row_end;  // the runs of the band's row k end at row_end[k]
    int32_t node_count = 0;
    int32_t node_base = 0;  // the band's first node in the whole map's numbering
};

// One worker's runs of the band it is labelling, row by row, and the
// labelling's scratch.
struct BandScratch {
    std::vector<Run> runs;
    std::vector<int32_t> row_end;
    std::vector<uint64_t> words;  // one row's fillable cells
    std::vector<int32_t> parent;
    std::vector<int32_t> node;
};

// Connects the runs of scratch that touch across neighbouring rows, numbers
// the components that reach the band's first or last row or hold run
// start_run (-1 for none) and keeps their runs in band. Returns the node of
// start_run's component, -1 without one.
int32_t label_band(BandScratch& scratch, int32_t start_run, BandRuns& band);

// Joins the bands' nodes whose runs touch across the seams and sets each
// band's node_base. Returns, per node of the whole map, whether it belongs to
// the region of node start_node of band start_band.
std::vector<char> select_region(std::vector<BandRuns>& bands, int32_t start_band, int32_t start_node);

// Appends the runs of one row of n cells from its fillable cells, bit k of
// word k / 64 (the bits past n clear), read 64 cells at a time by their edges.
inline void append_runs(const uint64_t* words, int32_t n, std::vector<Run>& runs) {
    bool inside = false;
    int32_t begin = 0;
    for (int32_t base = 0; base < n; base += 64) {
        const uint64_t cells64 = words[base / 64];
        // A set bit where a cell differs from the one to its left.
        uint64_t edges = cells64 ^ ((cells64 << 1) | (inside ? 1u : 0u));
        while (edges != 0) {
            const int32_t c = base + std::countr_zero(edges);
            edges &= edges - 1;
            if (!inside) {
                begin = c;
            } else {
                runs.push_back({begin, c});
            }
            inside = !inside;
        }
    }
    if (inside) runs.push_back({begin, n});
}

}  // namespace fill_detail

// The fill in three parts, for callers that run them inside phases of their
// own: label(band) for every band once its rows hold the values to fill,
// then select() once, then fill_row(row) for every row. label and fill_row
// may run on several workers at once for different bands and rows.
class RegionFill {
public:
    static constexpr int32_t kBandRows = fill_detail::kBandRows;

    // The region of (col, row), or of (col + 1, row) when that cell is not
    // fillable; nothing when neither is (or the start is in the last column).
    RegionFill(int32_t res, int32_t col, int32_t row)
        : res_(res), col_(col), row_(row), bands_(static_cast<size_t>(band_count())) {}

    int32_t band_count() const { return (res_ + kBandRows - 1) / kBandRows; }

    // row_bits(y, words) sets the bits of row y's fillable cells, bit k of
    // word k / 64, and clears the rest of its words_for(res) words.
    template <typename RowBits>
    void label(int32_t band, RowBits& row_bits, fill_detail::BandScratch& scratch) {
        using namespace fill_detail;
        const int32_t first = band * kBandRows;
        const int32_t end = std::min(first + kBandRows, res_);
        scratch.runs.clear();
        scratch.row_end.clear();
        scratch.words.resize(static_cast<size_t>((res_ + 63) / 64));
        int32_t start_run = -1;
        for (int32_t y = first; y < end; ++y) {
            const size_t row_begin = scratch.runs.size();
            row_bits(y, scratch.words.data());
            append_runs(scratch.words.data(), res_, scratch.runs);
            scratch.row_end.push_back(static_cast<int32_t>(scratch.runs.size()));
            if (y == row_) start_run = start_run_of(scratch.runs, row_begin);
        }
        const int32_t node = label_band(scratch, start_run, bands_[static_cast<size_t>(band)]);
        if (first <= row_ && row_ < end) start_node_ = node;
    }

    // Joins the bands at their seams; every band must have been labelled.
    void select() {
        if (start_node_ >= 0) selected_ = fill_detail::select_region(bands_, row_ / kBandRows, start_node_);
    }

    // fill_run(begin, end) for each run [begin, end) of the region in row
    // `row`.
    template <typename FillRun>
    void fill_row(int32_t row, FillRun& fill_run) const {
        if (selected_.empty()) return;
        const fill_detail::BandRuns& band = bands_[static_cast<size_t>(row / kBandRows)];
        const int32_t k = row % kBandRows;
        for (int32_t i = k > 0 ? band.row_end[k - 1] : 0; i < band.row_end[k]; ++i) {
            if (!selected_[static_cast<size_t>(band.node_base + band.nodes[i])]) continue;
            fill_run(band.runs[i].begin, band.runs[i].end);
        }
    }

private:
    // The run of the start row holding the start cell, else the one holding
    // the cell to its right (the start cell itself is then not fillable);
    // -1 for neither.
    int32_t start_run_of(const std::vector<fill_detail::Run>& runs, size_t row_begin) const {
        for (int32_t col : {col_, col_ + 1}) {
            for (size_t i = row_begin; i < runs.size(); ++i) {
                if (runs[i].begin <= col && col < runs[i].end) return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    int32_t res_, col_, row_;
    std::vector<fill_detail::BandRuns> bands_;
    int32_t start_node_ = -1;  // set by the label of the start's band
    std::vector<char> selected_;  // by node; empty when nothing is filled
};

}  // namespace image_processing
