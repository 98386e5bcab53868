#include "image_processing/fill_region.h"

#include <gtest/gtest.h>

#include "map_drivers.h"
#include "threading/worker_count.h"

#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kFillable = 0x1;
constexpr int32_t kFilled = 0x2;

// The fill splits the rows over the workers; each test runs under these.
constexpr unsigned kWorkerCounts[] = {1, 2, 5};

struct Filled {
    std::vector<int32_t> map;
    std::vector<int> fills;  // fill calls per cell
};

Filled run_fill(std::vector<int32_t> map, int32_t res, int32_t col, int32_t row) {
    Filled f{std::move(map), std::vector<int>(static_cast<size_t>(res) * res, 0)};
    int32_t* base = f.map.data();
    image_processing::fill_region(
        base, res, col, row, [](int32_t v) { return (v & kFillable) != 0; },
        [&](int32_t& v) {
            ++f.fills[static_cast<size_t>(&v - base)];
            v = (v & ~kFillable) | kFilled;
        });
    return f;
}

// Pictures: 'F' fillable and expected filled, '#' fillable and expected left
// alone, '.' not fillable.
TEST(FillRegion, FillsTheFourConnectedRegionOfTheStart) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int32_t col, row;
    };
    const Case cases[] = {
        {"whole map", {"FFF", "FFF", "FFF"}, 1, 1},
        {"corner-only contact is not filled", {"FF..", "FF..", "..##", "..##"}, 0, 0},
        {"region reached back upward", {"F.F.", "F.F.", "FFF.", "...#"}, 0, 0},
        {"runs to the left of the start", {"FFF", ".F.", "FFF"}, 2, 2},
        {"start not fillable: the region of the cell to its right", {".FF", "..F", "#.F"}, 0, 0},
        {"start and its right neighbour not fillable: nothing", {"..#", "###", "###"}, 0, 0},
        {"start in the last column not fillable: nothing", {"##.", "###", "###"}, 2, 0},
        {"one fillable cell", {"F"}, 0, 0},
        {"one cell not fillable: nothing", {"."}, 0, 0},
        {"two by two, all fillable", {"FF", "FF"}, 1, 1},
        {"two by two, start not fillable: the single cell to its right", {".F", "#."}, 0, 0},
        {"two by two, start in the last column not fillable: nothing", {"#.", "##"}, 1, 0},
    };
    for (const Case& c : cases) {
        const int32_t res = static_cast<int32_t>(c.picture.size());
        std::vector<int32_t> map;
        for (const std::string& line : c.picture) {
            ASSERT_EQ(line.size(), c.picture.size()) << c.name;
            for (char cell : line) map.push_back(cell == '.' ? 0 : kFillable);
        }
        for (unsigned workers : kWorkerCounts) {
            const threading::ScopedWorkerCount scoped(workers);
            const Filled f = run_fill(map, res, c.col, c.row);
            for (size_t i = 0; i < map.size(); ++i) {
                const bool expected = c.picture[i / res][i % res] == 'F';
                EXPECT_EQ(f.fills[i], expected ? 1 : 0) << c.name << ", cell " << i << ", " << workers << " workers";
            }
        }
    }
}

// Breadth-first flood of the start's 4-connected region, with the same start
// rule.
std::vector<int> reference_fill(const std::vector<int32_t>& map, int32_t res, int32_t col, int32_t row) {
    std::vector<int> filled(map.size(), 0);
    auto fillable = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < res && y < res && (map[static_cast<size_t>(y) * res + x] & kFillable) &&
               !filled[static_cast<size_t>(y) * res + x];
    };
    if (!fillable(col, row)) ++col;
    if (!fillable(col, row)) return filled;
    std::deque<std::pair<int32_t, int32_t>> queue{{col, row}};
    filled[static_cast<size_t>(row) * res + col] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const std::pair<int32_t, int32_t> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : next) {
            if (!fillable(nx, ny)) continue;
            filled[static_cast<size_t>(ny) * res + nx] = 1;
            queue.push_back({nx, ny});
        }
    }
    return filled;
}

// Random maps around the connection threshold: smaller than two bands of
// rows, several whole bands with rows a whole number of 64-cell blocks, and
// several bands with a partial last one.
TEST(FillRegion, MatchesFloodFillOnRandomMaps) {
    constexpr int32_t kBands = image_processing::fill_detail::kBandRows;
    static_assert(12 < 2 * kBands && 128 % kBands == 0 && 150 > 4 * kBands && 150 % kBands != 0);
    for (const int32_t res : {12, 128, 150}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            std::mt19937 random(seed);
            const int32_t permille = 450 + static_cast<int32_t>(seed % 4) * 100;
            std::vector<int32_t> map(static_cast<size_t>(res) * res);
            for (int32_t& v : map) v = static_cast<int32_t>(random() % 1000) < permille ? kFillable : 0;
            const int32_t col = static_cast<int32_t>(random() % res);
            const int32_t row = static_cast<int32_t>(random() % res);
            const std::vector<int> expected = reference_fill(map, res, col, row);
            for (unsigned workers : kWorkerCounts) {
                const threading::ScopedWorkerCount scoped(workers);
                EXPECT_EQ(run_fill(map, res, col, row).fills, expected)
                    << "res " << res << ", seed " << seed << ", " << workers << " workers";
            }
        }
    }
}

// A map of res * res cells, all not fillable until drawn.
struct Canvas {
    int32_t res;
    std::vector<int32_t> map = std::vector<int32_t>(static_cast<size_t>(res) * res, 0);
    void set(int32_t x, int32_t y, int32_t v = kFillable) { map[static_cast<size_t>(y) * res + x] = v; }
    void row(int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x <= x1; ++x) set(x, y);
    }
    void column(int32_t x, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y) set(x, y);
    }
};

// Drawn maps whose regions cross many bands of rows and join only far from
// the start; each returns the start cell.
using Draw = std::pair<int32_t, int32_t> (*)(Canvas&);

// Two bars joined only by the last row.
std::pair<int32_t, int32_t> u_shape(Canvas& c) {
    c.column(3, 0, c.res - 1);
    c.column(c.res - 4, 0, c.res - 1);
    c.row(c.res - 1, 3, c.res - 4);
    return {3, 0};
}

// Two bars joined only by the first row, filled from the bottom of one.
std::pair<int32_t, int32_t> arch(Canvas& c) {
    c.column(0, 0, c.res - 1);
    c.column(c.res - 1, 0, c.res - 1);
    c.row(0, 0, c.res - 1);
    return {c.res - 1, c.res - 1};
}

// Teeth on every other column joined by the last row; every fourth tooth
// stops one row short and stays apart.
std::pair<int32_t, int32_t> comb(Canvas& c) {
    for (int32_t x = 0; x < c.res; x += 2) c.column(x, 0, x % 8 == 6 ? c.res - 3 : c.res - 2);
    c.row(c.res - 1, 0, c.res - 1);
    return {0, 0};
}

// A one-cell corridor spiralling inward from the top-left corner, filled
// from its inner end.
std::pair<int32_t, int32_t> spiral(Canvas& c) {
    int32_t x = 0, y = 0, dx = 1, dy = 0;
    c.set(x, y);
    for (int32_t turn = 0, length = c.res - 1; length > 0; ++turn) {
        for (int32_t k = 0; k < length; ++k) c.set(x += dx, y += dy);
        std::tie(dx, dy) = std::pair{-dy, dx};
        if (turn >= 2 && turn % 2 == 0) length -= 2;
    }
    return {x, y};
}

// The cells between the turns of the spiral, which wind the other way.
std::pair<int32_t, int32_t> between_spiral_turns(Canvas& c) {
    spiral(c);
    for (int32_t& v : c.map) v ^= kFillable;
    return {c.res / 2, c.res / 2};
}

// Runs meeting across the first seam between bands, filled from the last
// row: one pair by a shared column (joined), one by a corner only (apart).
std::pair<int32_t, int32_t> contact_at_a_seam(Canvas& c) {
    constexpr int32_t kBands = image_processing::fill_detail::kBandRows;
    c.column(10, kBands, c.res - 1);
    c.row(kBands, 10, 20);
    c.row(kBands - 1, 20, 30);
    c.row(kBands - 1, 0, 9);
    return {10, c.res - 1};
}

// One-cell vertical stripes, the most runs a map can hold, joined by the
// last row; the odd columns hold a second region.
std::pair<int32_t, int32_t> stripes(Canvas& c) {
    for (int32_t x = 0; x < c.res; x += 2) c.column(x, 0, c.res - 1);
    c.row(c.res - 1, 0, c.res - 1);
    return {c.res - 1, 0};
}

// Every other cell: no two fillable cells share an edge.
std::pair<int32_t, int32_t> checkerboard(Canvas& c) {
    for (int32_t y = 0; y < c.res; ++y) {
        for (int32_t x = (y % 2); x < c.res; x += 2) c.set(x, y);
    }
    return {c.res / 2, c.res / 2};
}

TEST(FillRegion, MatchesFloodFillOnRegionsAcrossManyBands) {
    struct Case {
        const char* name;
        Draw draw;
    };
    const Case cases[] = {
        {"U joined by the last row", u_shape},
        {"arch filled from the bottom", arch},
        {"comb with loose teeth", comb},
        {"spiral corridor", spiral},
        {"between the spiral's turns", between_spiral_turns},
        {"contact at a seam: shared column joined, corner apart", contact_at_a_seam},
        {"one-cell stripes", stripes},
        {"checkerboard", checkerboard},
    };
    constexpr int32_t kRes = 131;  // several bands and a partial last one
    static_assert(kRes > 3 * image_processing::fill_detail::kBandRows);
    for (const Case& c : cases) {
        Canvas canvas{kRes};
        const auto [col, row] = c.draw(canvas);
        const std::vector<int> expected = reference_fill(canvas.map, kRes, col, row);
        for (unsigned workers : kWorkerCounts) {
            const threading::ScopedWorkerCount scoped(workers);
            EXPECT_EQ(run_fill(canvas.map, kRes, col, row).fills, expected) << c.name << ", " << workers << " workers";
        }
    }
}

}  // namespace
