#include "texture_data/for_each_parallel.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "threading/worker_recorder.h"

namespace {

constexpr int kSide = 24;

// Visit counts over a kSide x kSide grid, and the rows each worker took.
struct Visits {
    explicit Visits() : recorder(kSide * kSide) {}
    WorkerRecorder recorder;

    void walk(Vector2i a, Vector2i b, Vector2i c, Vector2i d) {
        texture_data::for_each_parallel(a, b, c, d, [this](int x, int z) { recorder.record(z * kSide + x); });
    }
    int count(int x, int z) const { return recorder.calls(z * kSide + x); }
};

// The region by its definition: texels of the corners' bounding box inside or
// on either counter-clockwise triangle.
bool in_box(const Vector2i (&corners)[4], int x, int z) {
    int min_x = kSide, max_x = -1, min_z = kSide, max_z = -1;
    for (const Vector2i& p : corners) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_z = std::min(min_z, p.y), max_z = std::max(max_z, p.y);
    }
    return x >= min_x && x <= max_x && z >= min_z && z <= max_z;
}

bool in_triangle(Vector2i p, Vector2i q, Vector2i r, int x, int z) {
    auto edge = [x, z](Vector2i from, Vector2i to) {
        return (to.x - from.x) * (z - from.y) - (to.y - from.y) * (x - from.x);
    };
    return edge(p, q) >= 0 && edge(q, r) >= 0 && edge(r, p) >= 0;
}

TEST(ForEachParallel, VisitsEveryCoveredTexelOnceForAnyWorkerCount) {
    struct Case {
        const char* name;
        Vector2i a, b, c, d;
    };
    const Case cases[] = {
        {"axis-aligned rectangle", {3, 4}, {10, 4}, {3, 9}, {10, 9}},
        {"rotated quad", {8, 1}, {20, 6}, {3, 13}, {15, 18}},
        {"thin sliver", {2, 2}, {21, 3}, {2, 3}, {21, 4}},
        {"one row, fewer rows than workers", {5, 7}, {12, 7}, {5, 7}, {12, 7}},
        {"four equal corners", {6, 6}, {6, 6}, {6, 6}, {6, 6}},
    };
    for (const Case& c : cases) {
        for (unsigned workers : {1u, 3u, 8u}) {
            threading::ScopedWorkerCount count(workers);
            Visits visits;
            visits.walk(c.a, c.b, c.c, c.d);
            for (int z = 0; z < kSide; ++z) {
                for (int x = 0; x < kSide; ++x) {
                    const bool covered =
                        in_box({c.a, c.b, c.c, c.d}, x, z) &&
                        (in_triangle(c.a, c.b, c.c, x, z) || in_triangle(c.c, c.b, c.d, x, z));
                    ASSERT_EQ(visits.count(x, z), covered ? 1 : 0)
                        << c.name << ", " << workers << " workers, texel (" << x << ", " << z << ")";
                }
            }
        }
    }
}

TEST(ForEachParallel, AxisAlignedRectangleIncludesItsBordersAndDiagonalOnce) {
    Visits visits;
    visits.walk({2, 3}, {9, 3}, {2, 8}, {9, 8});
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            const bool inside = x >= 2 && x <= 9 && z >= 3 && z <= 8;
            ASSERT_EQ(visits.count(x, z), inside ? 1 : 0) << "texel (" << x << ", " << z << ")";
        }
    }
}

TEST(ForEachParallel, MirroredQuadVisitsNothing) {
    // Clockwise triangles: the three edge values of a texel sum to minus twice
    // the area, so no texel has all three non-negative, not even on an edge.
    Visits visits;
    visits.walk({9, 3}, {2, 3}, {9, 8}, {2, 8});
    for (int i = 0; i < kSide * kSide; ++i) ASSERT_EQ(visits.recorder.calls(i), 0) << "item " << i;
}

TEST(ForEachParallel, WorkersTakeBandsByIntegerDivision) {
    threading::ScopedWorkerCount count(3);
    Visits visits;
    visits.walk({0, 0}, {5, 0}, {0, 9}, {5, 9});  // H = 10
    // Worker k takes rows k*10/3 .. (k*10 + 10)/3 - 1: 0-2, 3-5, 6-9.
    std::set<std::set<int>> bands;
    std::vector<std::set<int>> rows_of(8);
    for (int z = 0; z <= 9; ++z) {
        for (int x = 0; x <= 5; ++x) rows_of[visits.recorder.owner(z * kSide + x)].insert(z);
    }
    for (const auto& rows : rows_of) {
        if (!rows.empty()) bands.insert(rows);
    }
    const std::set<std::set<int>> expected = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8, 9}};
    EXPECT_EQ(bands, expected);
}

// Huge maps: a footprint over a whole map of side 46342 or more has edge
// products beyond int32. Whole rows of such regions are walked (not the whole
// map) and checked against the definition in 64-bit arithmetic.
bool in_triangle_64(Vector2i p, Vector2i q, Vector2i r, int64_t x, int64_t z) {
    auto edge = [x, z](Vector2i from, Vector2i to) {
        return (int64_t{to.x} - from.x) * (z - from.y) - (int64_t{to.y} - from.y) * (x - from.x);
    };
    return edge(p, q) >= 0 && edge(q, r) >= 0 && edge(r, p) >= 0;
}

TEST(ForEachParallel, HugeRegionsVisitEveryCoveredTexelOfARowOnce) {
    constexpr int32_t M = 46341;  // last texel of a 46342 x 46342 map
    constexpr int32_t G = 1 << 20;
    struct Case {
        const char* name;
        Vector2i a, b, c, d;
        std::vector<int32_t> rows;
    };
    const Case cases[] = {
        // With 32-bit edge values the four corner texels fell out.
        {"whole 46342 map", {0, 0}, {M, 0}, {0, M}, {M, M}, {0, 1, M / 2, M - 1, M}},
        {"diamond in a 2^20 map", {G / 2, 0}, {G, G / 2}, {0, G / 2}, {G / 2, G}, {0, 7, G / 2, G - 3, G}},
        {"rotated quad in a 2^20 map", {G / 3, 5}, {G, G / 4}, {0, G - G / 4}, {G - G / 3, G}, {5, G / 4, G / 2, G}},
    };
    for (const Case& c : cases) {
        const texture_data::Region region(c.a, c.b, c.c, c.d);
        std::vector<uint8_t> visits(static_cast<size_t>(region.maxX) + 1);
        for (const int32_t z : c.rows) {
            std::fill(visits.begin(), visits.end(), 0);
            int32_t wrong_row = -1;
            auto count = [&](int32_t x, int32_t row) {
                if (row != z) wrong_row = row;
                ++visits[static_cast<size_t>(x)];
            };
            region.walk_rows(z, z, count);
            ASSERT_EQ(wrong_row, -1) << c.name;
            for (int64_t x = region.minX; x <= region.maxX; ++x) {
                const bool covered =
                    in_triangle_64(c.a, c.b, c.c, x, z) || in_triangle_64(c.c, c.b, c.d, x, z);
                ASSERT_EQ(visits[static_cast<size_t>(x)], covered ? 1 : 0)
                    << c.name << ", texel (" << x << ", " << z << ")";
            }
        }
    }
}

TEST(ForEachParallel, BandsOfHugeRegionsStillTileTheRows) {
    // k * H in 32 bits wraps once k * H passes 2^31: bands would overlap or
    // leave rows out.
    const texture_data::Region region({0, 0}, {3, 0}, {0, INT32_MAX - 1}, {3, INT32_MAX - 1});
    for (const uint32_t T : {2u, 7u, 64u, 1000u}) {
        EXPECT_EQ(region.band_first(0, T), 0) << T;
        EXPECT_EQ(region.band_last(T - 1, T), INT32_MAX - 1) << T;
        for (uint32_t k = 0; k + 1 < T; ++k) {
            ASSERT_LE(region.band_first(k, T), region.band_last(k, T)) << T << " workers, band " << k;
            ASSERT_EQ(region.band_last(k, T) + 1, region.band_first(k + 1, T)) << T << " workers, band " << k;
        }
    }
}

}  // namespace
