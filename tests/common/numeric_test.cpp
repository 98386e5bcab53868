/*
 * Compares clamp01 and smoothstep with branching references defined here, then checks that pick
 * returns the chosen operand untouched. Results are compared as integers, because float equality
 * would accept the wrong zero sign and reject matching NaNs.
 */
#include "common/numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

// The shaping functions are selects so that row loops vectorise; they must
// give the bits of their branching definitions, signed zeros and NaN included.
float clamp01_branching(float t) {
    if (t < 0.0f) return 0.0f;
    // NaN fails both comparisons and so becomes 1, while -0.0 is not below zero and passes through
    // with its sign.
    return t < 1.0f ? t : 1.0f;
}

float smoothstep_branching(float t) {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    // NaN reaches this formula and stays NaN, unlike in clamp01.
    return ((-2.0f * t) * t) * t + (3.0f * t) * t;
}

TEST(Numeric, SelectsGiveTheBranchingDefinitionsBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min();
    // The inputs straddle both thresholds by one float step: the smallest denormals around zero,
    // and 0x3F800001 just above 1.
    for (float t : {-inf, -2.0f, -1.0f, -denormal, -0.0f, 0.0f, denormal, 0.25f, 0.5f, 0.999f, 1.0f,
                    std::bit_cast<float>(0x3F800001u), 3.0f, inf, nan}) {
        EXPECT_EQ(std::bit_cast<uint32_t>(kiln::clamp01(t)), std::bit_cast<uint32_t>(clamp01_branching(t))) << t;
        EXPECT_EQ(std::bit_cast<uint32_t>(kiln::smoothstep(t)), std::bit_cast<uint32_t>(smoothstep_branching(t)))
            << t;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(kiln::clamp01(nan)), std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(std::bit_cast<uint32_t>(kiln::clamp01(-0.0f)), 0x80000000u);
}

TEST(Numeric, PickPassesItsOperandsBitsThrough) {
    // A NaN with its own payload shows that the operand's bits survive, not merely its being NaN.
    const float payload = std::bit_cast<float>(0x7FC12345u);
    EXPECT_EQ(std::bit_cast<uint32_t>(kiln::pick(true, -0.0f, 1.0f)), 0x80000000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(kiln::pick(false, 1.0f, payload)), 0x7FC12345u);
}

}  // namespace
