/*
 * Pins the 1-D and 2-D simplex noise exports, in float and double, down to the bit. The
 * permutation table is checked on its own, then fixed cases compare noise and derivative with
 * hand-traced bit patterns. A sweep over the shared sample points ties each derivative variant to
 * its plain counterpart, and central differences settle how the derivatives are scaled. The last
 * test holds the float results against the double ones, the only sweep here that works with a
 * tolerance on both noise and derivatives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "kiln_native.h"
#include "noise/simplex_tables.h"
#include "noise_test_support.h"

namespace {

using noise_test::bits;

TEST(SimplexTables, PermutationIsTheReferencePermutation) {
    // Sorting must work on a copy, since the table is bound by const reference. Equality with
    // 0..255 after the sort rules out duplicates and gaps at once: with 256 entries, one repeated
    // value means another is absent.
    const auto& p = noise::kPermutation;
    std::array<std::int32_t, 256> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    std::array<std::int32_t, 256> identity{};
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity) << "not a permutation of 0..255";

    // The sorted comparison accepts 0..255 in any order, so the first eight and last six entries
    // are compared in place as well. The 6 in p.end() - 6 has to match the length of tail.
    const std::int32_t head[] = {151, 160, 137, 91, 90, 15, 131, 13};
    const std::int32_t tail[] = {78, 66, 215, 61, 156, 180};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), p.begin()));
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), p.end() - 6));
}

// Bit patterns traced step by step from the algorithm's definition, in both
// precisions; the derivative is that of the unscaled sum.
TEST(Simplex1, MatchesTracedValues) {
    struct Case {
        const char* name;
        // One float input feeds both precisions. The 64-bit calls receive it widened, so the n64
        // and d64 of the -0.3f row belong to the float nearest -0.3, not to the double -0.3.
        float x;
        std::uint32_t n32, d32;
        std::uint64_t n64, d64;
    };
    const Case cases[] = {
        // Both corners give -0.2109375; 65/64 is the extreme of the 1-D noise.
        {"half: 0.5 * 0.75^3 per corner", 0.5f, 0xBF820000u, 0x00000000u, 0xBFF0400000000000ull,
         0x0000000000000000ull},
        {"lattice point is zero", 3.0f, 0x00000000u, 0xBF800000u, 0x0000000000000000ull, 0xBFF0000000000000ull},
        // Cell -3 with offset 1: corner -3 has t = 0, corner -2 offset 0.
        {"negative integer takes the cell below", -2.0f, 0x00000000u, 0x3F800000u, 0x0000000000000000ull,
         0x3FF0000000000000ull},
        {"negative fraction", -0.3f, 0x3F448DB4u, 0xBF703D98u, 0x3FE891B690ACE1A8ull, 0xBFEE07B33FB4F606ull},
        {"negative, masked hash", -777.25f, 0x3EB07E39u, 0x3D8B0000u, 0x3FD60FC71C71C71Dull,
         0x3FB1600000000000ull},
        {"far positive", 1000000.5f, 0x3F820000u, 0x00000000u, 0x3FF0400000000000ull, 0x0000000000000000ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float d32 = 0.0f;
        double d64 = 0.0;
        // Comparing bits is stricter than comparing values: -0.0f equals 0.0f, but its pattern
        // 0x80000000 would fail against the 0x00000000 expected at lattice points.
        EXPECT_EQ(bits(snoise1_32(c.x)), c.n32);
        EXPECT_EQ(bits(sdnoise1_32(c.x, &d32)), c.n32);
        EXPECT_EQ(bits(d32), c.d32);
        EXPECT_EQ(bits(snoise1_64(c.x)), c.n64);
        EXPECT_EQ(bits(sdnoise1_64(c.x, &d64)), c.n64);
        EXPECT_EQ(bits(d64), c.d64);
    }
    // Shows the scaling in plain numbers: two corners of -0.2109375 sum to -27/64, and times 65/27
    // that is -65/64 = -1.015625, the value behind 0xBF820000.
    EXPECT_EQ(snoise1_32(0.5f), -1.015625f);
}

// Bit patterns traced from the definition; derivatives are multiplied by 4.
TEST(Simplex2, MatchesTracedValues) {
    struct Case {
        const char* name;
        // As in the 1-D table, the coordinates are floats that get widened for the 64-bit calls.
        // The derivative columns already contain the factor 4: at the origin dx32 is 0xBF000000,
        // or -0.5, so the unscaled sum has slope -0.125 there.
        float x, y;
        std::uint32_t n32, dx32, dy32;
        std::uint64_t n64, dx64, dy64;
    };
    const Case cases[] = {
        {"origin lattice point", 0.0f, 0.0f, 0x00000000u, 0xBF000000u, 0x00000000u, 0x0000000000000000ull,
         0xBFE0000000000000ull, 0x0000000000000000ull},
        {"negative lattice point (skewed cell below)", -2.0f, 2.0f, 0x00000000u, 0x00000000u, 0x3F000000u,
         0x0000000000000000ull, 0x0000000000000000ull, 0x3FE0000000000000ull},
        {"far lattice point", 1e6f, -1e6f, 0x00000000u, 0x3F000000u, 0x00000000u, 0x0000000000000000ull,
         0x3FE0000000000000ull, 0x0000000000000000ull},
        {"inside the first cell", 0.5f, 0.25f, 0xBE94C8C4u, 0x3EABCF24u, 0x3D3F6726u, 0xBFD299186D422E7Cull,
         0x3FD579E4531A30E8ull, 0x3FA7ECE499505426ull},
        {"negative integers", -3.0f, 2.0f, 0x3F083458u, 0x3E3B4835u, 0x3E6E7690u, 0x3FE1068B6412E9C0ull,
         0x3FC769067E9B0F43ull, 0x3FCDCED1AA387EFEull},
        {"both negative integers", -2.0f, -3.0f, 0xBEB8D999u, 0xBECEBC08u, 0x3D26B563u, 0xBFD71B3441986AA7ull,
         0xBFD9D77FAA5BA7DFull, 0x3FA4D6B039C07C44ull},
        {"diagonal tie takes (i+1, j)", 0.3f, 0.3f, 0xBF342DFBu, 0x3D0E93F4u, 0xB7E06000u, 0xBFE685BF460288D2ull,
         0x3FA1D27DD3E67CB0ull, 0xBEFC12A44C468000ull},
        {"negative x, masked hash", -123.456f, 78.9f, 0xBF47651Bu, 0x3D4969E8u, 0xBB6E7880u,
         0xBFE8ECA45BFDE8AAull, 0x3FA92D2EF8015000ull, 0xBF6DCF45DE1CAA80ull},
        {"far from the origin", 1000000.5f, -999999.25f, 0xBE85236Au, 0x3EBD2256u, 0x3D458CECu,
         0xBFD0A46D556764B3ull, 0x3FD7A44A987AD33Dull, 0x3FA8B19DDBA2B7B2ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float dx32 = 0.0f, dy32 = 0.0f;
        double dx64 = 0.0, dy64 = 0.0;
        EXPECT_EQ(bits(snoise2_32(c.x, c.y)), c.n32);
        // The derivative variant is held to the same n32 as the plain call, so one column covers
        // both functions.
        EXPECT_EQ(bits(sdnoise2_32(c.x, c.y, &dx32, &dy32)), c.n32);
        EXPECT_EQ(bits(dx32), c.dx32);
        EXPECT_EQ(bits(dy32), c.dy32);
        EXPECT_EQ(bits(snoise2_64(c.x, c.y)), c.n64);
        EXPECT_EQ(bits(sdnoise2_64(c.x, c.y, &dx64, &dy64)), c.n64);
        EXPECT_EQ(bits(dx64), c.dx64);
        EXPECT_EQ(bits(dy64), c.dy64);
    }
}

// The derivative variants return the same noise bits as the plain ones and
// overwrite whatever the outputs held before.
TEST(SimplexDerivatives, SameNoiseAndOutputsOverwritten) {
    // NaN serves as the stale content. An output that is left untouched or added to stays NaN and
    // cannot match the second run below, which starts from zero.
    const float nan32 = std::numeric_limits<float>::quiet_NaN();
    const double nan64 = std::numeric_limits<double>::quiet_NaN();
    // The points are 65 * 65 = 4225 grid points and 2000 scattered ones. ASSERT stops at the first
    // mismatch, so one fault does not print thousands of failures.
    for (const auto& [x, y] : noise_test::sample_points()) {
        float d1 = nan32, dx = nan32, dy = nan32;
        double d1_64 = nan64, dx64 = nan64, dy64 = nan64;
        ASSERT_EQ(bits(sdnoise1_32(x, &d1)), bits(snoise1_32(x))) << x;
        ASSERT_EQ(bits(sdnoise2_32(x, y, &dx, &dy)), bits(snoise2_32(x, y))) << x << ", " << y;
        ASSERT_EQ(bits(sdnoise1_64(x, &d1_64)), bits(snoise1_64(x))) << x;
        ASSERT_EQ(bits(sdnoise2_64(x, y, &dx64, &dy64)), bits(snoise2_64(x, y))) << x << ", " << y;

        float fresh1 = 0.0f, fresh_dx = 0.0f, fresh_dy = 0.0f;
        sdnoise1_32(x, &fresh1);
        sdnoise2_32(x, y, &fresh_dx, &fresh_dy);
        ASSERT_EQ(bits(d1), bits(fresh1)) << x;
        ASSERT_EQ(bits(dx), bits(fresh_dx)) << x << ", " << y;
        ASSERT_EQ(bits(dy), bits(fresh_dy)) << x << ", " << y;

        double fresh1_64 = 0.0, fresh_dx64 = 0.0, fresh_dy64 = 0.0;
        sdnoise1_64(x, &fresh1_64);
        sdnoise2_64(x, y, &fresh_dx64, &fresh_dy64);
        ASSERT_EQ(bits(d1_64), bits(fresh1_64)) << x;
        ASSERT_EQ(bits(dx64), bits(fresh_dx64)) << x << ", " << y;
        ASSERT_EQ(bits(dy64), bits(fresh_dy64)) << x << ", " << y;
    }
}

// sdnoise1 returns the derivative of the unscaled sum, sdnoise2 four times the
// derivative of its unscaled sum: neither is the slope of the returned noise.
TEST(SimplexDerivatives, ScaleAgainstCentralDifferences) {
    // Factors from the unscaled sums to the returned noise, about 2.407 in 1-D and 32.99 in 2-D.
    // Dividing a measured slope by them gives back the slope of the sum.
    const double scale1 = 65.0 / 27.0;
    const double scale2 = std::bit_cast<double>(0x40407ED1AE8F70F8ull);
    // In double, the truncation error of order h * h and the rounding error of about 1e-16 / h
    // both stay far below the tolerance. In float, a rounding step of 1e-7 over 2e-5 would already
    // be off by 0.005, hence only the 64-bit exports are measured.
    const double h = 1e-5;
    const double tolerance = 1e-6;
    for (int k = -40; k <= 40; ++k) {
        // x runs from -6.87 to 6.97 while y falls from 11.75 to -11.53, so both signs of each
        // coordinate are covered.
        const double x = 0.173 * k + 0.05;
        const double y = -0.291 * k + 0.11;
        SCOPED_TRACE(k);

        double d1 = 0.0;
        sdnoise1_64(x, &d1);
        const double slope1 = (snoise1_64(x + h) - snoise1_64(x - h)) / (2.0 * h);
        EXPECT_NEAR(d1, slope1 / scale1, tolerance);

        double dx = 0.0, dy = 0.0;
        sdnoise2_64(x, y, &dx, &dy);
        const double slope_x = (snoise2_64(x + h, y) - snoise2_64(x - h, y)) / (2.0 * h);
        const double slope_y = (snoise2_64(x, y + h) - snoise2_64(x, y - h)) / (2.0 * h);
        EXPECT_NEAR(dx, 4.0 * slope_x / scale2, tolerance);
        EXPECT_NEAR(dy, 4.0 * slope_y / scale2, tolerance);
    }
}

// The two precisions are one algorithm: they agree to single precision where
// the float coordinates still resolve the lattice finely.
TEST(SimplexPrecisions, AgreeToSinglePrecision) {
    const float tolerance = 2e-5f;
    for (const auto& [x, y] : noise_test::sample_points()) {
        // Just below 64, floats are about 4e-6 apart; near 1e6 the gap is 0.0625, too coarse
        // within a cell. The whole grid, which ends at +-4, passes this filter.
        if (std::fabs(x) > 64.0f || std::fabs(y) > 64.0f) continue;
        float dx = 0.0f, dy = 0.0f, d1 = 0.0f;
        double dx64 = 0.0, dy64 = 0.0, d1_64 = 0.0;
        const float n2 = sdnoise2_32(x, y, &dx, &dy);
        const double n2_64 = sdnoise2_64(x, y, &dx64, &dy64);
        const float n1 = sdnoise1_32(x, &d1);
        const double n1_64 = sdnoise1_64(x, &d1_64);
        ASSERT_NEAR(n2, n2_64, tolerance) << x << ", " << y;
        // The 2-D derivatives carry a factor 4, which multiplies their rounding error too, so
        // their tolerance grows with it. The 1-D derivative is unscaled and keeps the plain one.
        ASSERT_NEAR(dx, dx64, 4 * tolerance) << x << ", " << y;
        ASSERT_NEAR(dy, dy64, 4 * tolerance) << x << ", " << y;
        ASSERT_NEAR(n1, n1_64, tolerance) << x;
        ASSERT_NEAR(d1, d1_64, tolerance) << x;
    }
}

}  // namespace
