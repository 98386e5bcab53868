/*
 * Fixes how unit-range heights and weights become stored integers. The plain writers scale, add
 * one half, truncate and keep the low bits, while the clamped height writer saturates, so the two
 * differ on large values and on NaN.
 */
#include "common/map_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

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
    // For 0.5 the height is int(16383 + 0.5) = 16383 but the byte is int(127.5 + 0.5) = 128.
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
        // The byte column of the negative row is not compared.
        if (c.value >= 0.0f || std::isnan(c.value)) {
            EXPECT_EQ(kiln::weight_to_byte(c.value), c.byte) << c.name;
        }
    }
    // 1.2 * 255 + 0.5 truncates to 306, stored as 306 - 256 = 50.
    EXPECT_EQ(kiln::weight_to_byte(1.2f), static_cast<uint8_t>(306)) << "low byte kept";
}

TEST(MapValues, ClampedHeightsSaturateInsteadOfWrapping) {
    struct Case {
        float h;
        int16_t expected;
    };
    // 1.5 scales to 49149, past the int16 maximum, and NaN lands on the minimum.
    const Case cases[] = {{0.5f, 16383}, {1.0f, 32766}, {1.5f, 32767}, {-1.5f, -32768},
                          {-100.0f / 32766.0f, -99}, {kNaN, -32768}};
    for (const Case& c : cases) EXPECT_EQ(kiln::height_to_element_clamped(c.h), c.expected) << c.h;
}

}  // namespace
