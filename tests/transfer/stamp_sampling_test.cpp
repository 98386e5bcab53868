/*
 * Checks the two ways a stamp is read: bilinear sampling for colours and heights, and nearest
 * texel for bit masks, which cannot be interpolated. Both must keep to the inner texels 1 to N -
 * 2, whatever the coordinate, NaN and infinity included. The tests give each inner texel its own
 * value, so a result reveals which texel was read, and vary the outer ring to show that it has no
 * say.
 */
#include "transfer/stamp_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/map_values.h"
#include "transfer_world.h"

namespace {

// Inner texels run from 1 to 3, enough for interpolation between neighbours, and the largest
// value, 10 * 4 + 50 * 4 = 240, still fits a byte.
constexpr int kN = 5;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Channel 1 of texel (i, j) holds 10 * i + 50 * j, so every texel differs.
uint8_t value(int i, int j) { return static_cast<uint8_t>(10 * i + 50 * j); }

// Only channel 1 carries data. The ring is filled with the given byte, while the inside is the
// same for each ring value.
std::vector<uint8_t> stamp_with_ring(uint8_t ring) {
    return transfer_test::colour_stamp(kN, [ring](int i, int j) {
        const bool outer = i == 0 || j == 0 || i == kN - 1 || j == kN - 1;
        return std::array<uint8_t, 4>{0, outer ? ring : value(i, j), 0, 0};
    });
}

float sample(const std::vector<uint8_t>& stamp, float u, float v) {
    return transfer::BilinearSample(stamp.data(), kN, {u, v}).channel(1);
}

TEST(BilinearSample, ReadsOnlyTheInnerTexels) {
    const std::vector<uint8_t> stamp = stamp_with_ring(0);
    struct Case {
        const char* name;
        float u, v;
        int i, j;  // the inner texel whose value is expected
    };
    const Case cases[] = {
        {"on a texel", 2, 3, 2, 3},
        {"on the outer ring reads texel 1", 0, 0, 1, 1},
        {"below the frame continues texel 1", -7.5f, 2, 1, 2},
        {"on the high ring reads texel N - 2", 4, 4, 3, 3},
        {"far beyond the frame", 1e30f, -1e30f, 3, 1},
        {"infinite coordinates", std::numeric_limits<float>::infinity(), 2, 3, 2},
    };
    for (const Case& c : cases) {
        // Exact equality is right here, since each case ends on a single texel after clamping and
        // nothing is mixed.
        EXPECT_EQ(sample(stamp, c.u, c.v), kiln::weight_from_byte(value(c.i, c.j))) << c.name;
    }
    // Halfway between two texels of one row.
    const float a = kiln::weight_from_byte(value(1, 2)), b = kiln::weight_from_byte(value(2, 2));
    // The bytes are 110 and 120, so the result stands for 115. The mean may differ in its last
    // bits, hence the float comparison with a small tolerance.
    EXPECT_FLOAT_EQ(sample(stamp, 1.5f, 2.0f), (a + b) / 2) << "interpolates along u";
    // A NaN coordinate still reads an inner texel (and no out-of-range index).
    const float nan = sample(stamp, kNaN, kNaN);
    // The bounds are the smallest and largest inner bytes, 60 and 180. A NaN result would fail as
    // well, because comparisons with NaN are false.
    EXPECT_GE(nan, kiln::weight_from_byte(value(1, 1)));
    EXPECT_LE(nan, kiln::weight_from_byte(value(3, 3)));
}

TEST(BilinearSample, OuterRingHasNoInfluence) {
    const std::vector<uint8_t> zeros = stamp_with_ring(0), full = stamp_with_ring(255);
    // A step of 0.25 is exact in binary, so the loops hit the inner borders at 1 and 3 precisely
    // and run on past the frame on both sides.
    for (float v = -2.0f; v <= kN + 1.0f; v += 0.25f)
        for (float u = -2.0f; u <= kN + 1.0f; u += 0.25f) ASSERT_EQ(sample(zeros, u, v), sample(full, u, v)) << u << ", " << v;
}

TEST(BilinearSample, HeightIsSignedFromBytesZeroAndTwo) {
    // 255 and 256 fill only the low or only the high byte, so swapped bytes would show: 255 would
    // read as -256. The position lies between texels, and mixing four equal heights must return
    // that height unchanged.
    for (const int16_t h : {int16_t{-12345}, int16_t{0}, int16_t{32767}, int16_t{-32768}, int16_t{255}, int16_t{256}}) {
        const std::vector<uint8_t> stamp = transfer_test::height_stamp(kN, [h](int, int) { return h; });
        EXPECT_EQ(transfer::BilinearSample(stamp.data(), kN, {2.3f, 1.7f}).height(), kiln::height_from_element(h)) << h;
    }
}

TEST(NearestStampTexel, RoundsHalfAwayFromZeroWithinTheInnerTexels) {
    struct Case {
        float u;
        int expected;
    };
    // N = 5: inner texels 1 to 3.
    const Case cases[] = {{2.49f, 2}, {2.5f, 3}, {1.5f, 2}, {0.4f, 1}, {-0.5f, 1}, {-3.0f, 1}, {3.5f, 3},
                          {1e30f, 3}, {-1e30f, 1}, {kNaN, 1}};
    for (const Case& c : cases) EXPECT_EQ(transfer::nearest_stamp_texel(c.u, kN), c.expected) << c.u;

    std::vector<int32_t> stamp(kN * kN);
    // Each texel holds its own index, so the returned mask names the texel that was read: (2.6,
    // 1.2) rounds to column 3 of row 1, element 8.
    for (int k = 0; k < kN * kN; ++k) stamp[k] = k;
    EXPECT_EQ(transfer::nearest_stamp_mask(stamp.data(), kN, {2.6f, 1.2f}), 1 * kN + 3);
}

}  // namespace
