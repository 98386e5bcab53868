#include "common/map_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MapValues, ScalesAreTheNearestFloats) {
    EXPECT_EQ(kiln::kHeightScale, static_cast<float>(1.0 / 32766.0));
    EXPECT_EQ(kiln::kByteScale, static_cast<float>(1.0 / 255.0));
}

TEST(MapValues, WritersRoundHalfUpThenTruncateTowardZero) {
    struct Case {
        const char* name;
        float value;
        int16_t height;
        uint8_t byte;
    };
    const Case cases[] = {
        {"water line", 0.5f, 16383, 128},
        {"full", 1.0f, 32766, 255},
        {"zero", 0.0f, 0, 0},
        {"small", 0.0019f, 62, 0},
        // -100 steps: int(-99.5) truncates toward zero.
        {"negative", -100.0f / 32766.0f, -99, 0},
        // Out of int range: the processor's integer-indefinite value, low bits 0.
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {"huge", 1e30f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kiln::height_to_element(c.value), c.height) << c.name;
        if (c.value >= 0.0f || std::isnan(c.value)) {
            EXPECT_EQ(kiln::weight_to_byte(c.value), c.byte) << c.name;
        }
    }
    EXPECT_EQ(kiln::weight_to_byte(1.2f), static_cast<uint8_t>(306)) << "low byte kept";
}

TEST(MapValues, TruncationOutsideIntRangeIsDefined) {
    EXPECT_EQ(kiln::truncate_to_int32(-2147483648.0f), INT32_MIN);
    EXPECT_EQ(kiln::truncate_to_int32(2147483520.0f), 2147483520);
    EXPECT_EQ(kiln::truncate_to_int32(2147483648.0f), INT32_MIN);
    EXPECT_EQ(kiln::truncate_to_int32(-3e9f), INT32_MIN);
    EXPECT_EQ(kiln::truncate_to_int32(-1.75f), -1);
}

}  // namespace
