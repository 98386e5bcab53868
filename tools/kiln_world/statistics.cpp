/*
 * Condenses a built world into a few figures by scanning its raw maps. One threshold in height
 * elements, found from the library's height scale, decides which cells are land, and both the land
 * share and the climate mix rest on it. Lakes come from the topology flags instead: a flood fill
 * counts the regions, and the cell count times the texel's area gives their size.
 */
#include "statistics.h"

#include <algorithm>

#include "legends.h"

namespace {

constexpr float kHeightScale = KILN_HEIGHT_SCALE;  // the library's reading of one height element

// Number of 4-connected regions of cells for which `in(i)` holds.
template <typename In>
int count_regions(int res, In in) {
    const size_t cells = static_cast<size_t>(res) * res;
    std::vector<bool> seen(cells);
    std::vector<size_t> stack;
    int regions = 0;
    for (size_t start = 0; start < cells; ++start) {
        if (seen[start] || !in(start)) continue;
        ++regions;
        // Marked when pushed, not when popped, so a cell reachable from several neighbours enters
        // the stack once.
        seen[start] = true;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const size_t x = i % res, z = i / res;
            // At a map edge the missing neighbour is replaced by i itself, which is already seen
            // and so skipped. Without this, i - 1 at x = 0 would join the end of the previous row.
            const size_t next[4] = {x > 0 ? i - 1 : i, x + 1 < static_cast<size_t>(res) ? i + 1 : i,
                                    z > 0 ? i - res : i, z + 1 < static_cast<size_t>(res) ? i + res : i};
            for (size_t n : next)
                if (!seen[n] && in(n)) {
                    seen[n] = true;
                    stack.push_back(n);
                }
        }
    }
    return regions;
}

}  // namespace

int16_t land_threshold() {
    int v = 0;
    while (static_cast<float>(v) * kHeightScale < 0.5f) ++v;
    return static_cast<int16_t>(v);
}

float height_metres(const World& w, int16_t element) {
    return w.position.y + static_cast<float>(element) * kHeightScale * w.size.y;
}

Statistics world_statistics(const World& w) {
    const size_t cells = static_cast<size_t>(w.res) * w.res;
    const int16_t land = land_threshold();
    Statistics s{};
    s.lowest = *std::min_element(w.height.begin(), w.height.end());
    s.highest = *std::max_element(w.height.begin(), w.height.end());
    s.lowest_m = height_metres(w, s.lowest);
    s.highest_m = height_metres(w, s.highest);

    size_t land_cells = 0;
    std::array<double, 4> weight{};
    for (size_t i = 0; i < cells; ++i) {
        if (w.height[i] < land) continue;
        ++land_cells;
        for (int k = 0; k < 4; ++k) weight[k] += w.biome[k * cells + i];
    }
    s.land_share = static_cast<double>(land_cells) / cells;
    const double total = weight[0] + weight[1] + weight[2] + weight[3];
    // An all-sea world has a total of 0; its shares stay 0 instead of becoming NaN.
    for (int k = 0; k < 4; ++k) s.biome_on_land[k] = total > 0 ? weight[k] / total : 0.0;

    size_t lake_cells = 0;
    for (const TopologyClass& c : kTopologyClasses) {
        size_t n = 0;
        for (size_t i = 0; i < cells; ++i) n += (w.topology[i] & c.bit) != 0;
        s.class_share.push_back(static_cast<double>(n) / cells);
        if (c.bit == TOPOLOGY_LAKE) lake_cells = n;
    }
    s.lakes = count_regions(w.res, [&](size_t i) { return (w.topology[i] & TOPOLOGY_LAKE) != 0; });
    // A 4000 m world at res 2000 has 2 m texels, so each lake cell adds 4 square metres.
    const double texel = static_cast<double>(w.size.x) / w.res;
    s.lake_area_m2 = static_cast<double>(lake_cells) * texel * texel;
    return s;
}
