#include "image_processing/fill_region.h"

#include <numeric>

namespace image_processing::fill_detail {
namespace {

// Union-find whose links always go to the smaller index, so a parent comes
// before its children and one forward pass flattens the forest.
int32_t find(std::vector<int32_t>& parent, int32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void unite(std::vector<int32_t>& parent, int32_t a, int32_t b) {
    a = find(parent, a);
    b = find(parent, b);
    if (a < b) parent[b] = a;
    if (b < a) parent[a] = b;
}

// Calls touch(i, j) for every run i of above[ia, ia_end) and j of
// below[jb, jb_end) sharing a column; both lists run left to right.
template <typename Touch>
void for_each_touching(const std::vector<Run>& above, int32_t ia, int32_t ia_end, const std::vector<Run>& below,
                       int32_t jb, int32_t jb_end, Touch touch) {
    while (ia < ia_end && jb < jb_end) {
        const Run& a = above[ia];
        const Run& b = below[jb];
        if (a.begin < b.end && b.begin < a.end) touch(ia, jb);
        // The run that ends first can touch nothing further on.
        if (a.end < b.end) {
            ++ia;
        } else {
            ++jb;
        }
    }
}

}  // namespace

int32_t label_band(BandScratch& scratch, int32_t start_run, BandRuns& band) {
    const std::vector<Run>& runs = scratch.runs;
    const std::vector<int32_t>& row_end = scratch.row_end;
    const int32_t count = static_cast<int32_t>(runs.size());
    const int32_t rows = static_cast<int32_t>(row_end.size());
    std::vector<int32_t>& parent = scratch.parent;
    parent.resize(static_cast<size_t>(count));
    std::iota(parent.begin(), parent.end(), 0);

    for (int32_t k = 1; k < rows; ++k) {
        const int32_t above = k >= 2 ? row_end[k - 2] : 0;
        for_each_touching(runs, above, row_end[k - 1], runs, row_end[k - 1], row_end[k],
                          [&](int32_t i, int32_t j) { unite(parent, i, j); });
    }
    for (int32_t i = 0; i < count; ++i) parent[i] = parent[parent[i]];

    // Only these components can join the start's region; interior ones of
    // other bands cannot.
    std::vector<int32_t>& node = scratch.node;  // by root run
    node.assign(static_cast<size_t>(count), -1);
    int32_t nodes = 0;
    auto number = [&](int32_t i) {
        int32_t& n = node[parent[i]];
        if (n < 0) n = nodes++;
    };
    const int32_t last_row_begin = rows >= 2 ? row_end[rows - 2] : 0;
    for (int32_t i = 0; i < (rows > 0 ? row_end[0] : 0); ++i) number(i);
    for (int32_t i = last_row_begin; i < count; ++i) number(i);
    if (start_run >= 0) number(start_run);

    // Room for exactly the kept runs: on a map of one-cell stripes every run is
    // kept, as much memory as the map itself.
    size_t kept = 0;
    for (int32_t i = 0; i < count; ++i) kept += node[parent[i]] >= 0 ? 1 : 0;
    band.runs.clear();
    band.nodes.clear();
    band.runs.reserve(kept);
    band.nodes.reserve(kept);
    band.row_end.resize(static_cast<size_t>(rows));
    int32_t i = 0;
    for (int32_t k = 0; k < rows; ++k) {
        for (; i < row_end[k]; ++i) {
            const int32_t n = node[parent[i]];
            if (n < 0) continue;
            band.runs.push_back(runs[i]);
            band.nodes.push_back(n);
        }
        band.row_end[k] = static_cast<int32_t>(band.runs.size());
    }
    band.node_count = nodes;
    return start_run >= 0 ? node[parent[start_run]] : -1;
}

std::vector<char> select_region(std::vector<BandRuns>& bands, int32_t start_band, int32_t start_node) {
    int32_t total = 0;
    for (BandRuns& band : bands) {
        band.node_base = total;
        total += band.node_count;
    }
    std::vector<int32_t> parent(static_cast<size_t>(total));
    std::iota(parent.begin(), parent.end(), 0);

    for (size_t b = 1; b < bands.size(); ++b) {
        const BandRuns& above = bands[b - 1];
        const BandRuns& below = bands[b];
        const size_t above_rows = above.row_end.size();
        const int32_t last_row_begin = above_rows >= 2 ? above.row_end[above_rows - 2] : 0;
        for_each_touching(above.runs, last_row_begin, above.row_end[above_rows - 1], below.runs, 0, below.row_end[0],
                          [&](int32_t i, int32_t j) {
                              unite(parent, above.node_base + above.nodes[i], below.node_base + below.nodes[j]);
                          });
    }

    std::vector<char> selected(static_cast<size_t>(total), 0);
    const int32_t root = find(parent, bands[static_cast<size_t>(start_band)].node_base + start_node);
    for (int32_t n = 0; n < total; ++n) selected[n] = find(parent, n) == root;
    return selected;
}

}  // namespace image_processing::fill_detail
