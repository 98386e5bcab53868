#include "terrain/column_lerp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "kiln_native.h"
#include "noise/simd_level.h"

namespace {

// A row's heights through the column blends equal get_height at every
// cell's centre, bit for bit, on every instruction-set level: for maps finer
// and coarser than the height map (whose column blocks take the permutes or,
// when their axes spread too far, the column-by-column path), and for rows
// shorter than a block or ending in a partial one.
TEST(RowHeights, MatchGetHeightAtEveryCellOnEveryLevel) {
    struct Case {
        int32_t res, heightRes;
    };
    const Case cases[] = {{64, 64}, {100, 37}, {40, 129}, {16, 100}, {5, 5}, {33, 1}, {257, 513}};
    const Vector3 size{4000.0f, 1000.0f, 4000.0f};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> element(-32767, 32767);
    for (const Case& c : cases) {
        std::vector<short> height(static_cast<size_t>(c.heightRes) * static_cast<size_t>(c.heightRes));
        for (short& e : height) e = static_cast<short>(element(random));
        const terrain::MapColumns columns(c.res, size, c.heightRes);
        for (noise::SimdLevel level : noise::supported_simd_levels()) {
            const noise::ScopedSimdLevel cap(level);
            terrain::RowHeights heights(height.data(), c.heightRes);
            std::vector<float> out(static_cast<size_t>(c.res));
            for (int32_t z : {0, c.res / 3, c.res - 1}) {
                const terrain::MapRow row(z, c.res, size, c.heightRes);
                heights.compute(columns, row, out.data());
                for (int32_t x = 0; x < c.res; ++x) {
                    const float expected = get_height(height.data(), c.heightRes, columns.frame[x].u, row.frame.v);
                    ASSERT_EQ(std::bit_cast<uint32_t>(out[x]), std::bit_cast<uint32_t>(expected))
                        << "res " << c.res << ", heightRes " << c.heightRes << ", "
                        << noise::simd_level_name(level) << ", cell (" << x << ", " << z << ")";
                }
            }
        }
    }
}

}  // namespace
