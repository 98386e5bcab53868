/*
 * Pins the float-to-int conversions at inputs where a plain C++ cast has undefined behaviour:
 * values past the int range, infinities and NaN. Literal results fix truncate_or_int_min first,
 * and the selected form is then compared with it input by input. The clamped form has its own
 * table because it sends NaN to the low bound, not to INT32_MIN.
 */
#include "common/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(Conversions, TruncationOutsideIntRangeIsDefined) {
    EXPECT_EQ(kiln::truncate_or_int_min(-2147483648.0f), INT32_MIN);
    // The largest float below 2^31, where neighbours lie 128 apart; the next float up, 2147483648,
    // already gives INT32_MIN.
    EXPECT_EQ(kiln::truncate_or_int_min(2147483520.0f), 2147483520);
    EXPECT_EQ(kiln::truncate_or_int_min(2147483648.0f), INT32_MIN);
    EXPECT_EQ(kiln::truncate_or_int_min(-3e9f), INT32_MIN);
    EXPECT_EQ(kiln::truncate_or_int_min(-1.75f), -1);
}

TEST(Conversions, SelectedTruncationMatchesTheInstructionEverywhere) {
    const float cases[] = {0.0f,         -0.0f,         0.5f,          -0.5f,       -1.75f,       255.5f,
                           2147483520.0f, 2147483648.0f, -2147483648.0f, -2147483904.0f, 3e9f,    -3e9f,
                           1e30f,        kInf,          -kInf,         kNaN,        -kNaN,        1e-45f};
    for (const float v : cases) EXPECT_EQ(kiln::truncate_or_int_min_selected(v), kiln::truncate_or_int_min(v)) << v;
}

TEST(Conversions, ClampedTruncatesTowardZeroWithinBounds) {
    struct Case {
        float v;
        int32_t lo, hi, expected;
    };
    // The row with bounds 1 and 7 shows that NaN yields lo itself, not zero.
    const Case cases[] = {
        {3.9f, 0, 15, 3},      {-0.9f, 0, 15, 0},   {-1.0f, 0, 15, 0},   {15.0f, 0, 15, 15},
        {1e30f, 0, 15, 15},    {-kInf, 0, 15, 0},   {kNaN, 0, 15, 0},    {-99.5f, -32768, 32767, -99},
        {40000.0f, -32768, 32767, 32767}, {-40000.0f, -32768, 32767, -32768}, {kNaN, 1, 7, 1},
        {3e9f, INT32_MIN, INT32_MAX, INT32_MAX}, {-3e9f, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(kiln::truncate_clamped(c.v, c.lo, c.hi), c.expected) << c.v;
}

}  // namespace
