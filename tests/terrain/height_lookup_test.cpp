/*
 * Checks height and normal lookups on small hand-made maps whose results can be worked out on
 * paper. The maps are row-major arrays of shorts, and expected heights are built with
 * height_from_element, so most heights can be compared exactly. The normal tests first pin the
 * texel overload, called with ints, on flat and evenly sloped maps. They then use it as the
 * reference for the interpolating overload, called with floats. The type of the last two arguments
 * picks the overload, so changing a case field's type changes what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/map_values.h"
#include "kiln_native.h"

namespace {

// A 3 x 3 map with a distinct height per texel: element (x, z) = 1000 * (3z + x + 1).
std::vector<short> distinct_map() {
    std::vector<short> map(9);
    for (int i = 0; i < 9; ++i) map[i] = static_cast<short>(1000 * (i + 1));
    return map;
}

// The row stride of 3 is fixed, so this fits distinct_map only: texel(map, 1, 2) reads element 7,
// which holds 8000.
float texel(const std::vector<short>& map, int x, int z) { return kiln::height_from_element(map[z * 3 + x]); }

TEST(GetHeight, TexelsEdgesAndOutsidePositions) {
    std::vector<short> map = distinct_map();
    const float h = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float u, v;
        float expected;
    };
    // Positions scale by res - 1, so u = 0.25 lands at column 0.25 * 2 = 0.5. The comparison is
    // exact, so that case spells out difference times weight plus first height; another order of
    // operations could round differently.
    const Case cases[] = {
        {"origin is texel (0, 0)", 0.0f, 0.0f, texel(map, 0, 0)},
        {"u = v = 1 is the last texel", 1.0f, 1.0f, texel(map, 2, 2)},
        {"u = v = 0.5 is the centre texel", 0.5f, 0.5f, texel(map, 1, 1)},
        {"u = -0.5 is column 0", -0.5f, 0.5f, texel(map, 0, 1)},
        {"u = -3 is column 0", -3.0f, 0.0f, texel(map, 0, 0)},
        {"v = 2 is the last row", 0.0f, 2.0f, texel(map, 0, 2)},
        {"far outside is the corner", 1e30f, -1e30f, texel(map, 2, 0)},
        {"infinity is the corner", h, h, texel(map, 2, 2)},
        {"between columns 0 and 1", 0.25f, 0.0f, (texel(map, 1, 0) - texel(map, 0, 0)) * 0.5f + texel(map, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(get_height(map.data(), 3, c.u, c.v), c.expected) << c.name;
}

TEST(GetHeight, BilinearInsideACell) {
    // Heights rise by 1000 per column and 3000 per row, so the surface is a plane.
    std::vector<short> map = distinct_map();
    // Column 0.75 * 2 = 1.5 and row 0.25 * 2 = 0.5 give 1000 * (3 * 0.5 + 1.5 + 1) = 4000.
    EXPECT_NEAR(get_height(map.data(), 3, 0.75f, 0.25f), 4000.0f * kiln::kHeightScale, 1e-6f);
    // A single-texel map reads that texel everywhere.
    short one = 20000;
    EXPECT_EQ(get_height(&one, 1, 0.7f, -2.0f), kiln::height_from_element(one));
}

void expect_vector(Vector3 actual, Vector3 expected, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << name;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << name;
}

TEST(GetNormal, FlatAndDegenerateMaps) {
    std::vector<short> flat(16, 16383);
    const Vector3 size{1000.0f, 500.0f, 1000.0f};
    const Vector3 no_width{0.0f, 500.0f, 1000.0f};
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 expected;
    };
    // With no width the result must be the zero vector; a NaN component would fail EXPECT_NEAR.
    const Case cases[] = {
        {"flat map points up", size, {0.0f, 1.0f, 0.0f}},
        {"zero width gives no direction", no_width, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The loops cover the border texels too, where a neighbour on one side does not exist.
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) expect_vector(get_normal(flat.data(), 4, c.size, x, z), c.expected, c.name);
        expect_vector(get_normal(flat.data(), 4, c.size, 0.3f, 0.8f), c.expected, c.name);
        expect_vector(get_normal(flat.data(), 4, c.size, -1.0f, 4.0f), c.expected, c.name);
    }
}

// Heights step by 1638 per column (about 0.05). With size.x / size.y = 4 on a
// 4 x 4 map the up component before normalising is 1.
TEST(GetNormal, DifferencesShareTheLowerCorner) {
    std::vector<short> ramp(16);
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) ramp[z * 4 + x] = static_cast<short>(10000 + 1638 * x);
    const Vector3 size{400.0f, 100.0f, 400.0f};
    const float step = 1638.0f * kiln::kHeightScale;
    // Halves the height difference and sets it against an up component of 1. Two steps of about
    // 0.05 give nx = -0.05 before the division by the length.
    auto tilted = [](float dx) {
        const float nx = -(dx * 0.5f);
        const float len = std::sqrt(nx * nx + 1.0f);
        return Vector3{nx / len, 1.0f / len, 0.0f};
    };
    struct Case {
        const char* name;
        int x, z;
        float dx;  // height difference between the texels read
    };
    // An edge texel has a neighbour on one side only, so its difference spans one column instead
    // of two, yet it is still halved.
    const Case cases[] = {
        {"(0, 0) reads columns 0 and 1", 0, 0, step},
        {"(1, 2) reads columns 0 and 2", 1, 2, 2.0f * step},
        {"(3, 3) reads columns 2 and 3", 3, 3, step},
    };
    for (const Case& c : cases) expect_vector(get_normal(ramp.data(), 4, size, c.x, c.z), tilted(c.dx), c.name);

    // Neither the texel itself nor its (x + 1, z + 1) neighbour is read.
    const Vector3 before = get_normal(ramp.data(), 4, size, 1, 1);
    // Large changes of opposite sign, so that a read of either texel would show in the exact
    // comparisons below.
    ramp[1 * 4 + 1] = 30000;
    ramp[2 * 4 + 2] = -30000;
    const Vector3 after = get_normal(ramp.data(), 4, size, 1, 1);
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    EXPECT_EQ(before.z, after.z);
}

TEST(GetNormal, InterpolatedMatchesTexelsAtTheirPositions) {
    std::vector<short> bumpy(25);
    // Scatters the elements over 16000 to 18999 without a random generator: i = 1 gives 17919 and
    // i = 2 gives 16838.
    for (int i = 0; i < 25; ++i) bumpy[i] = static_cast<short>(16000 + (i * 7919) % 3000);
    const Vector3 size{500.0f, 100.0f, 500.0f};
    struct Case {
        const char* name;
        float u, v;
        int x, z;
    };
    // On a 5 x 5 map a position scales by 4, so (0.25, 0.75) is exactly texel (1, 3).
    const Case cases[] = {
        {"origin", 0.0f, 0.0f, 0, 0},
        {"last texel", 1.0f, 1.0f, 4, 4},
        {"inner texel", 0.25f, 0.75f, 1, 3},
        {"outside clamps to the edge", -2.0f, 0.5f, 0, 2},
    };
    for (const Case& c : cases)
        expect_vector(get_normal(bumpy.data(), 5, size, c.u, c.v), get_normal(bumpy.data(), 5, size, c.x, c.z),
                      c.name);

    // Half way between two texel normals: their renormalised average.
    const Vector3 a = get_normal(bumpy.data(), 5, size, 1, 1);
    // u = 0.375 is column 1.5 and v = 0.25 is row 1, so the two normals weigh one half each. Their
    // average is shorter than 1 when they differ, hence the division by its length.
    const Vector3 b = get_normal(bumpy.data(), 5, size, 2, 1);
    const Vector3 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
    const float len = std::sqrt(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z);
    expect_vector(get_normal(bumpy.data(), 5, size, 0.375f, 0.25f), {mid.x / len, mid.y / len, mid.z / len},
                  "half way between (1, 1) and (2, 1)");
}

}  // namespace
