/*
 * Checks how a stamp placement turns into world texels and back into stamp coordinates. The
 * footprint is found by moving the four corners of a local rectangle into the world, clamping them
 * to texels and walking the quad between them; each visited texel is then mapped back through the
 * inverse transform. The tests collect the walked texels into a set and compare it with a
 * rectangle, or look at single corners and texels. Degenerate, mirrored and non-finite transforms
 * are included because the walk must stay on the map for them too.
 */
#include "transfer/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

#include "transfer_world.h"

namespace {

using transfer_test::identity;
using transfer_test::Transform;

// A 16 x 16 world with its origin at 0 and an 8 x 8 stamp frame whose offset of 4 centres it on
// the given point. At resolution 16 one texel is one unit.
transfer::Placement placement(const Transform& t, Vector3 center) {
    return {{0.0f, 0.0f, 0.0f}, {16.0f, 1.0f, 16.0f}, {8.0f, 1.0f, 8.0f}, {4.0f, 0.0f, 4.0f},
            t.localToWorld,     t.worldToLocal,       center};
}

// Returns the distinct texels the walk reports. The lock lets several workers report at the same
// time.
std::set<std::pair<int, int>> visited(const transfer::Placement& p, float ex, float ez, int res) {
    std::mutex m;
    std::set<std::pair<int, int>> texels;
    transfer::walk_footprint(p, ex, ez, res, [&](const transfer::FootprintTexel& t) {
        std::lock_guard<std::mutex> lock(m);
        // emplace returns false in second for a texel already present. The set alone would hide
        // such a repeat, which in a transfer would blend the same texel twice.
        EXPECT_TRUE(texels.emplace(t.x, t.z).second) << "visited twice: " << t.x << ", " << t.z;
    });
    return texels;
}

// Both ends are inclusive, so rectangle(5, 11, 6, 10) holds 7 * 5 = 35 texels.
std::set<std::pair<int, int>> rectangle(int x0, int x1, int z0, int z1) {
    std::set<std::pair<int, int>> texels;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) texels.emplace(x, z);
    return texels;
}

// On a 16 x 16 world of one unit per texel.
TEST(Footprint, VisitsTheClampedCornerQuad) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Scales x and z by infinity. Corners at plus and minus 3 then become infinities of either
    // sign and must land on opposite borders.
    Matrix4 stretched = identity();
    stretched.m00 = stretched.m22 = inf;
    Matrix4 huge = identity();
    // A corner at 3 turns into 3e30. Converting such a float to int is undefined in C++, so
    // clamping has to come before the conversion.
    huge.m00 = huge.m22 = 1e30f;
    struct Case {
        const char* name;
        Transform transform;
        Vector3 center;
        float ex, ez;
        std::set<std::pair<int, int>> expected;
    };
    // In the first row 8 - 3 = 5 and 8 + 3 = 11 give the columns. Near the low edge -2 to 4
    // becomes 0 to 4. Mirroring reverses the order of the corners, and a quad that runs backwards
    // has no inside. When the mirror sends 40 to -24, all corners are pressed onto column 0; the
    // quad then has no area and no direction, so it is walked as a line.
    const Case cases[] = {
        {"axis-aligned rectangle, borders included", {identity(), identity()}, {8, 0, 8}, 3, 2,
         rectangle(5, 11, 6, 10)},
        {"overhanging the low edge is pressed onto it", {identity(), identity()}, {1, 0, 8}, 3, 2,
         rectangle(0, 4, 6, 10)},
        {"wholly beyond the high edge collapses onto the border column", {identity(), identity()}, {40, 0, 8}, 3, 2,
         rectangle(15, 15, 6, 10)},
        {"half-extent 0 is one texel", {identity(), identity()}, {8.5f, 0, 8.5f}, 0, 0, rectangle(8, 8, 8, 8)},
        {"mirrored x visits nothing", transfer_test::mirror_x_about(8), {8, 0, 8}, 3, 2, {}},
        {"mirrored x pressed onto one column is degenerate and visits it", transfer_test::mirror_x_about(8),
         {40, 0, 8}, 3, 2, rectangle(0, 0, 6, 10)},
        {"NaN corners end on texel (0, 0)", {transfer_test::filled(nan), transfer_test::filled(nan)}, {8, 0, 8}, 3, 2,
         rectangle(0, 0, 0, 0)},
        {"infinite corners end on the borders", {stretched, identity()}, {0, 0, 0}, 3, 3, rectangle(0, 15, 0, 15)},
        {"corners beyond int range end on the borders", {huge, identity()}, {0, 0, 0}, 3, 3, rectangle(0, 15, 0, 15)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visited(placement(c.transform, c.center), c.ex, c.ez, 16), c.expected) << c.name;
    }
}

TEST(Footprint, CornersAreClampedEachOnItsOwn) {
    // Rotated 45 degrees about a centre on the low x edge: corner a leaves the
    // world and is pressed onto column 0 keeping its own row; clipping would
    // have cut the quad at the edge instead.
    const transfer::Placement p = placement(transfer_test::rotation_about(45.0, 0.0f, 8.5f), {0, 0, 8.5f});
    const transfer::Footprint f = transfer::footprint(p, 4.0f, 4.0f, 16);
    const Vector2i corners[] = {f.a, f.b, f.c, f.d};
    // The corners lie 4 * sqrt(2) = 5.66 from the centre (0, 8.5). Corner a is at (-5.66, 8.5) and
    // becomes (0, 8); b and c stay on column 0 at rows 2.84 and 14.16, thus 2 and 14; d reaches
    // column 5.66, thus 5.
    const int expected[4][2] = {{0, 8}, {0, 2}, {0, 14}, {5, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, expected[i][0]) << "corner " << i;
        // The y of a corner is its texel row, which runs along world z.
        EXPECT_EQ(corners[i].y, expected[i][1]) << "corner " << i;
    }
}

TEST(FootprintTexel, MapsWorldTexelsIntoTheStampFrame) {
    // A quarter turn with exact matrix entries: local z = world x and local
    // x = 16 - world z, so both offsets trade places.
    Transform quarter{identity(), identity()};
    // World x = local z and world z = 16 - local x.
    quarter.localToWorld.m00 = quarter.localToWorld.m22 = 0.0f;
    quarter.localToWorld.m02 = 1.0f, quarter.localToWorld.m20 = -1.0f;
    quarter.localToWorld.m03 = 0.0f, quarter.localToWorld.m23 = 16.0f;
    // The exact inverse of the matrix above. Both must be set as a pair: the footprint uses one
    // direction and the texel mapping the other.
    quarter.worldToLocal.m00 = quarter.worldToLocal.m22 = 0.0f;
    quarter.worldToLocal.m02 = -1.0f, quarter.worldToLocal.m20 = 1.0f;
    quarter.worldToLocal.m03 = 16.0f, quarter.worldToLocal.m23 = 0.0f;
    const transfer::Placement p = placement(quarter, {8, 5, 8});

    // Texel (11, 9) has its centre at (11.5, 9.5). In local space that is (16 - 9.5, 11.5) = (6.5,
    // 11.5), and subtracting the centre of 8 leaves the offsets -1.5 and 3.5. All these numbers
    // are exact in float, so plain equality works.
    const transfer::FootprintTexel t = transfer::footprint_texel(p, 16, 11, 9);
    EXPECT_EQ(t.index, 9u * 16 + 11);
    EXPECT_EQ(t.wx, 11.5f);
    EXPECT_EQ(t.wz, 9.5f);
    EXPECT_EQ(t.lx, -1.5f);
    EXPECT_EQ(t.lz, 3.5f);
    // (offset + 4) / 8 across the 8-unit frame, times N - 1 = 8 stamp texels.
    EXPECT_EQ(t.stamp(9).u, 2.5f);
    // u was (-1.5 + 4) / 8 * 8 = 2.5; v is (3.5 + 4) / 8 * 8 = 7.5.
    EXPECT_EQ(t.stamp(9).v, 7.5f);
}

}  // namespace
