#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "kiln_native.h"
#include "noise/scalar_lanes.h"
#include "noise/simplex.h"

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The cell index of one point, as the exports compute it.
template <typename T>
std::int32_t fast_floor(T v) {
    using Lanes = noise::scalar::Lanes<T>;
    return noise::fast_floor<Lanes>(typename Lanes::F(v)).v;
}

// Out of the int32 range the cell index is what cvttss2si/cvttsd2si give
// (INT32_MIN), minus 1 for negative inputs, wrapping to INT32_MAX: the vector
// kernels' cvttps2dq gives the same, and so did the scalar code before it was
// defined.
TEST(FastFloor, DefinedForEveryInput) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double v;
        std::int32_t cell;
        bool float_exact;  // v is a float, so the float path sees the same input
    };
    const Case cases[] = {
        {"zero", 0.0, 0, true},
        {"negative zero is not below zero", -0.0, 0, true},
        {"negative fraction", -0.5, -1, true},
        {"negative integer takes the cell below", -2.0, -3, true},
        {"negative subnormal", -1e-40, -1, false},
        {"largest float below 2^31", 2147483520.0, 2147483520, true},
        {"2^31 is out of range", 2147483648.0, kMin, true},
        {"-2^31 fits, its decrement wraps", -2147483648.0, kMax, true},
        {"below -2^31 wraps too", -3e9, kMax, true},
        {"huge", 1e20, kMin, true},
        {"+inf", inf, kMin, true},
        {"-inf", -inf, kMax, true},
        {"NaN", nan, kMin, true},
        {"double just below 2^31 truncates", 2147483647.5, kMax, false},
        {"double just below -2^31 truncates into range", -2147483648.5, kMax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fast_floor(c.v), c.cell);
        if (c.float_exact) {
            EXPECT_EQ(fast_floor(float(c.v)), c.cell);
        }
    }
}

// A finite point beyond the int32 range lies far from the corners it is
// given, so every corner is silent and the noise is 0; NaN and infinities
// give NaN. Under the sanitizer build this also shows every export is free of
// undefined behaviour there.
TEST(BeyondInt32, EveryExportIsDefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float x, y;
        bool silent;  // else NaN
    };
    const Case cases[] = {
        {"3e9", 3e9f, 3e9f, true},
        {"-3e9", -3e9f, 2e10f, true},
        {"1e20", 1e20f, -1e20f, true},
        {"NaN", nan, 0.5f, false},
        {"+inf", inf, 0.5f, false},
        {"-inf", -inf, 0.5f, false},
    };
    const auto check = [](double value, bool silent, double silent_value) {
        if (silent) {
            EXPECT_EQ(value, silent_value);
        } else {
            EXPECT_TRUE(std::isnan(value)) << value;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float f1 = 0.0f, f2 = 0.0f;
        double d1 = 0.0, d2 = 0.0;
        const double x = c.x, y = c.y;
        check(snoise1_32(c.x), c.silent, 0.0);
        check(sdnoise1_32(c.x, &f1), c.silent, 0.0);
        check(snoise1_64(x), c.silent, 0.0);
        check(sdnoise1_64(x, &d1), c.silent, 0.0);
        check(snoise2_32(c.x, c.y), c.silent, 0.0);
        check(sdnoise2_32(c.x, c.y, &f1, &f2), c.silent, 0.0);
        check(snoise2_64(x, y), c.silent, 0.0);
        check(sdnoise2_64(x, y, &d1, &d2), c.silent, 0.0);

        // Three octaves from frequency 1 stay beyond int32: each shape sums
        // its term of n = 0, so only the ridges (1 + 0.5 + 0.25) are not 0.
        const float l = 2.0f, g = 0.5f, w = 0.5f;
        check(turbulence_32(3, c.x, c.y, 1, 1, l, g), c.silent, 0.0);
        check(billow_32(3, c.x, c.y, 1, 1, l, g), c.silent, 0.0);
        check(ridge_32(3, c.x, c.y, 1, 1, l, g), c.silent, 1.75);
        check(sharp_32(3, c.x, c.y, 1, 1, l, g), c.silent, 0.0);
        check(turbulence_iq_32(3, c.x, c.y, 1, 1, l, g), c.silent, 0.0);
        check(billow_iq_32(3, c.x, c.y, 1, 1, l, g), c.silent, 0.0);
        check(ridge_iq_32(3, c.x, c.y, 1, 1, l, g), c.silent, 1.75);
        check(sharp_iq_32(3, c.x, c.y, 1, 1, l, g), c.silent, 0.0);
        check(turbulence_warp_32(3, c.x, c.y, 1, 1, l, g, w), c.silent, 0.0);
        check(billow_warp_32(3, c.x, c.y, 1, 1, l, g, w), c.silent, 0.0);
        check(ridge_warp_32(3, c.x, c.y, 1, 1, l, g, w), c.silent, 1.75);
        check(sharp_warp_32(3, c.x, c.y, 1, 1, l, g, w), c.silent, 0.0);
        check(jordan_32(3, c.x, c.y, 1, 1, l, g, w, 0.8f, 0.5f), c.silent, 0.0);
        check(turbulence_64(3, x, y, 1, 1, l, g), c.silent, 0.0);
        check(billow_64(3, x, y, 1, 1, l, g), c.silent, 0.0);
        check(ridge_64(3, x, y, 1, 1, l, g), c.silent, 1.75);
        check(sharp_64(3, x, y, 1, 1, l, g), c.silent, 0.0);
        check(turbulence_iq_64(3, x, y, 1, 1, l, g), c.silent, 0.0);
        check(billow_iq_64(3, x, y, 1, 1, l, g), c.silent, 0.0);
        check(ridge_iq_64(3, x, y, 1, 1, l, g), c.silent, 1.75);
        check(sharp_iq_64(3, x, y, 1, 1, l, g), c.silent, 0.0);
        check(turbulence_warp_64(3, x, y, 1, 1, l, g, w), c.silent, 0.0);
        check(billow_warp_64(3, x, y, 1, 1, l, g, w), c.silent, 0.0);
        check(ridge_warp_64(3, x, y, 1, 1, l, g, w), c.silent, 1.75);
        check(sharp_warp_64(3, x, y, 1, 1, l, g, w), c.silent, 0.0);
        check(jordan_64(3, x, y, 1, 1, l, g, w, 0.8, 0.5), c.silent, 0.0);
    }
}

}  // namespace
