/*
 * Checks the scalar fractal functions in single and double precision. A traits type maps each
 * precision to its exports, and small adapters give functions with different parameter lists one
 * signature, so a single table can drive loops over the shapes. The tests go from properties that
 * hold by construction (no octaves, one octave, a vanishing warp amplitude) to fixed bit patterns
 * and then to agreement between the precisions. Table order is shared state: the traced results
 * are matched to shapes by index alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "kiln_native.h"
#include "noise_test_support.h"

namespace {

using noise_test::bits;

// The exports of one precision, so each property is written once for both.
template <typename T>
struct Exports;

// The members are constant function pointers, which lets them serve as template arguments of the
// call_ adapters. A new export needs an entry in both specializations, or the typed tests fail to
// compile for one precision.
template <>
struct Exports<float> {
    using Bits = std::uint32_t;
    static constexpr auto snoise2 = snoise2_32;
    static constexpr auto sdnoise2 = sdnoise2_32;
    static constexpr auto turbulence = turbulence_32;
    static constexpr auto billow = billow_32;
    static constexpr auto ridge = ridge_32;
    static constexpr auto sharp = sharp_32;
    static constexpr auto turbulence_iq = turbulence_iq_32;
    static constexpr auto billow_iq = billow_iq_32;
    static constexpr auto ridge_iq = ridge_iq_32;
    static constexpr auto sharp_iq = sharp_iq_32;
    static constexpr auto turbulence_warp = turbulence_warp_32;
    static constexpr auto billow_warp = billow_warp_32;
    static constexpr auto ridge_warp = ridge_warp_32;
    static constexpr auto sharp_warp = sharp_warp_32;
    static constexpr auto jordan = jordan_32;
};

template <>
struct Exports<double> {
    using Bits = std::uint64_t;
    static constexpr auto snoise2 = snoise2_64;
    static constexpr auto sdnoise2 = sdnoise2_64;
    static constexpr auto turbulence = turbulence_64;
    static constexpr auto billow = billow_64;
    static constexpr auto ridge = ridge_64;
    static constexpr auto sharp = sharp_64;
    static constexpr auto turbulence_iq = turbulence_iq_64;
    static constexpr auto billow_iq = billow_iq_64;
    static constexpr auto ridge_iq = ridge_iq_64;
    static constexpr auto sharp_iq = sharp_iq_64;
    static constexpr auto turbulence_warp = turbulence_warp_64;
    static constexpr auto billow_warp = billow_warp_64;
    static constexpr auto ridge_warp = ridge_warp_64;
    static constexpr auto sharp_warp = sharp_warp_64;
    static constexpr auto jordan = jordan_64;
};

// Shared parameters of the tables below.
struct Params {
    // Held as double whatever the precision under test; the adapters convert each value to T at
    // the call. A float widened to double and narrowed again is unchanged, so the single-precision
    // exports get exactly the number written.
    double frequency;
    double amplitude;
    double lacunarity;
    double gain;
    double warp;
    double damp;
    double damp_scale;
};

// Every shape called with one parameter set, in the order of the exports.
template <typename T>
struct Shape {
    const char* name;
    // A plain function pointer, so an adapter must carry its export as a template argument rather
    // than capture it.
    T (*call)(int octaves, T x, T y, const Params& p);
};

// F is fixed at compile time, so every instantiation for one T has the type of Shape<T>::call. The
// warp and damping values in p are ignored here.
template <typename T, auto F>
T call_plain(int octaves, T x, T y, const Params& p) {
    return F(octaves, x, y, T(p.frequency), T(p.amplitude), T(p.lacunarity), T(p.gain));
}

template <typename T, auto F>
T call_warped(int octaves, T x, T y, const Params& p) {
    return F(octaves, x, y, T(p.frequency), T(p.amplitude), T(p.lacunarity), T(p.gain), T(p.warp));
}

// The only adapter that passes on all seven parameters, in the order in which Params declares
// them.
template <typename T, auto F>
T call_jordan(int octaves, T x, T y, const Params& p) {
    return F(octaves, x, y, T(p.frequency), T(p.amplitude), T(p.lacunarity), T(p.gain), T(p.warp), T(p.damp),
             T(p.damp_scale));
}

// Returns a pointer to a function-local static, so the table outlives the call but its length is
// lost; callers bound their loops with kShapeCount. Each T has its own table in the same order,
// which lets one index name the same shape in both precisions.
template <typename T>
const Shape<T>* all_shapes() {
    using E = Exports<T>;
    static const Shape<T> shapes[] = {
        {"turbulence", call_plain<T, E::turbulence>},
        {"billow", call_plain<T, E::billow>},
        {"ridge", call_plain<T, E::ridge>},
        {"sharp", call_plain<T, E::sharp>},
        {"turbulence_iq", call_plain<T, E::turbulence_iq>},
        {"billow_iq", call_plain<T, E::billow_iq>},
        {"ridge_iq", call_plain<T, E::ridge_iq>},
        {"sharp_iq", call_plain<T, E::sharp_iq>},
        {"turbulence_warp", call_warped<T, E::turbulence_warp>},
        {"billow_warp", call_warped<T, E::billow_warp>},
        {"ridge_warp", call_warped<T, E::ridge_warp>},
        {"sharp_warp", call_warped<T, E::sharp_warp>},
        {"jordan", call_jordan<T, E::jordan>},
    };
    return shapes;
}
// Not computed from the table, so it must change together with it: too large reads past the end,
// too small silently leaves the last shapes untested.
constexpr int kShapeCount = 13;

// Parameters written as single-precision values, so both precisions see the
// same numbers.
constexpr Params kTypical = {0.01f, 1.25f, 2.0f, 0.5f, 0.6f, 0.8f, 0.5f};

template <typename T>
class Fractal : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Fractal, Precisions);

TYPED_TEST(Fractal, NoOctavesSumNothing) {
    using T = TypeParam;
    for (int s = 0; s < kShapeCount; ++s) {
        const Shape<T>& shape = all_shapes<T>()[s];
        // Negative counts must act like zero. INT_MIN is the extreme case, where even octaves - 1
        // would overflow.
        for (const int octaves : {0, -1, INT_MIN}) {
            // Compares by value, so a result of -0 would pass as well.
            EXPECT_EQ(shape.call(octaves, T(12.5), T(-7.25), kTypical), T(0)) << shape.name << " " << octaves;
        }
    }
}

// With one octave at frequency 1 each shape is its term of the primitive's n;
// jordan's first octave is weighted by gain, and the _iq term is divided by
// the slope of that octave.
TYPED_TEST(Fractal, OneOctaveIsTheShapedPrimitive) {
    using T = TypeParam;
    using E = Exports<T>;
    const T l = T(2.0), g = T(0.5), warp = T(0.6), damp = T(0.8), damp_scale = T(0.5);
    const T amplitude = T(1.5);
    for (const auto& [fx, fy] : noise_test::sample_points()) {
        const T x = T(fx), y = T(fy);
        const T n = E::snoise2(x, y);
        T dx, dy;
        E::sdnoise2(x, y, &dx, &dy);
        // Negates only below zero, so a -0 would keep its sign, which matters as the results are
        // compared by bits.
        const T abs_n = n < T(0) ? -n : n;
        // The grouping is part of the expectation: floating-point addition is not associative, and
        // another order could change the last bit.
        const T slope = (dx * dx + dy * dy) + T(1);
        SCOPED_TRACE(::testing::Message() << x << ", " << y);

        // Frequency and amplitude of 1 leave the position and the term unscaled, so exact equality
        // can be asked for.
        ASSERT_EQ(bits(E::turbulence(1, x, y, T(1), T(1), l, g)), bits(n));
        ASSERT_EQ(bits(E::billow(1, x, y, T(1), T(1), l, g)), bits(abs_n));
        ASSERT_EQ(bits(E::ridge(1, x, y, T(1), T(1), l, g)), bits(T(1) - abs_n));
        ASSERT_EQ(bits(E::sharp(1, x, y, T(1), T(1), l, g)), bits(n * n));
        ASSERT_EQ(bits(E::turbulence_iq(1, x, y, T(1), T(1), l, g)), bits(n / slope));
        ASSERT_EQ(bits(E::ridge_iq(1, x, y, T(1), T(1), l, g)), bits((T(1) - abs_n) / slope));
        // The warp strength is nonzero, yet a first octave has no earlier slopes to be displaced
        // by, so the plain billow term is expected.
        ASSERT_EQ(bits(E::billow_warp(1, x, y, T(1), T(1), l, g, warp)), bits(abs_n));
        // An amplitude other than 1 shows that it scales the finished sum; the product order is
        // kept for the same rounding.
        ASSERT_EQ(bits(E::jordan(1, x, y, T(1), amplitude, l, g, warp, damp, damp_scale)),
                  bits(amplitude * ((n * n) * g)));
    }
}

// Once the running sum of a _warp shape is 0 or below, every later octave has
// amplitude 0; while it is positive the later octaves still count.
TYPED_TEST(Fractal, WarpAmplitudeVanishesWithTheSum) {
    using T = TypeParam;
    using E = Exports<T>;
    struct Case {
        const char* name;
        T x, y;
        bool first_octave_negative;
    };
    const Case cases[] = {
        {"negative first octave", T(0.5), T(0.25), true},
        {"positive first octave", T(-3.0), T(2.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Confirms that the chosen point really has the sign its case relies on; otherwise the
        // loop below would test the wrong branch.
        ASSERT_EQ(E::snoise2(c.x, c.y) < T(0), c.first_octave_negative);
        const T one = E::turbulence_warp(1, c.x, c.y, T(1), T(1), T(2), T(0.5), T(0.6));
        for (int octaves = 2; octaves <= 6; ++octaves) {
            const T more = E::turbulence_warp(octaves, c.x, c.y, T(1), T(1), T(2), T(0.5), T(0.6));
            // Checks both directions: after a negative first octave, 2 to 6 octaves must reproduce
            // the one-octave bits, and after a positive one they must differ.
            EXPECT_EQ(bits(more) == bits(one), c.first_octave_negative) << octaves << " octaves";
        }
    }
}

// Five octaves at two points, bit patterns traced from the definition. The far
// point has octaves with n < 0 (the _iq shapes damp with the signed slope) and
// ridge_warp's running sum passes 1 (clamped for the amplitude only).
TEST(FractalTraced, FiveOctaves) {
    struct Point {
        float x, y, frequency;
    };
    // At the first octave this point lies near (1.24, -0.46), while the far one lies near (-250,
    // 731).
    const Point near = {123.75f, -45.5f, 0.01f};
    const Point far = {-250000.5f, 731000.25f, 0.001f};
    struct Case {
        // Each precision has its own pattern, since rounding differs and neither result can be
        // derived from the other.
        std::uint32_t near32;
        std::uint64_t near64;
        std::uint32_t far32;
        std::uint64_t far64;
    };
    // In the order of all_shapes().
    const Case cases[kShapeCount] = {
        {0x3F27F1A8u, 0x3FE4FE35427923DEull, 0x3E812492u, 0x3FD023D5944C1973ull},
        {0x3F27F1A8u, 0x3FE4FE35427923DEull, 0x3E9B2912u, 0x3FD35FDFC8489632ull},
        {0x3FE2072Bu, 0x3FFC40E55EC36E12ull, 0x40079ADEu, 0x4000F40406F6ED3Aull},
        {0x3EC46716u, 0x3FD88CE38DF50EBAull, 0x3DFC7FEBu, 0x3FBF8CD55871C2B8ull},
        {0x3EF1E7CFu, 0x3FDE3CFACE6A73B6ull, 0x3E2AA172u, 0x3FC5538F8239C58Bull},
        {0x3EF1E7CFu, 0x3FDE3CFACE6A73B6ull, 0x3E53109Eu, 0x3FCA5A38C475DC00ull},
        {0x3FBE03ECu, 0x3FF7C07DA9C0681Aull, 0x3FCC3E85u, 0x3FF988AE55F498CEull},
        {0x3E895A92u, 0x3FD12B530B10FEACull, 0x3DB94922u, 0x3FB727542F965884ull},
        {0x3CD5BF14u, 0x3F9AB7E6AF1E89BAull, 0x3B5B8A8Au, 0x3F6A87A7818C79D5ull},
        {0x3CD5BF14u, 0x3F9AB7E6AF1E89BAull, 0x3B5B8C12u, 0x3F6A87D4D9F802A4ull},
        {0x3FFA7F77u, 0x3FFF4FEE4BE66796ull, 0x4000D42Bu, 0x40001AE20F679C57ull},
        {0x39D4193Bu, 0x3F3A832FBFA818F6ull, 0x36F3B850u, 0x3EDC794C5B9BE523ull},
        {0x3E4277B8u, 0x3FC84EF7707F0CBFull, 0x3D99ECAFu, 0x3FB335FCBC0C66AAull},
    };
    for (int s = 0; s < kShapeCount; ++s) {
        const Shape<float>& shape32 = all_shapes<float>()[s];
        const Shape<double>& shape64 = all_shapes<double>()[s];
        SCOPED_TRACE(shape32.name);
        // Only the frequency differs between the points; copies keep the shared constant intact.
        Params near_params = kTypical;
        near_params.frequency = near.frequency;
        Params far_params = kTypical;
        far_params.frequency = far.frequency;
        EXPECT_EQ(bits(shape32.call(5, near.x, near.y, near_params)), cases[s].near32);
        // The coordinates are floats widened exactly, so both precisions start from the same
        // position.
        EXPECT_EQ(bits(shape64.call(5, near.x, near.y, near_params)), cases[s].near64);
        EXPECT_EQ(bits(shape32.call(5, far.x, far.y, far_params)), cases[s].far32);
        EXPECT_EQ(bits(shape64.call(5, far.x, far.y, far_params)), cases[s].far64);
    }
}

// The two precisions run one algorithm: 8 octaves agree to single precision
// at moderate coordinates.
TEST(FractalPrecisions, AgreeToSinglePrecision) {
    const float tolerance = 2e-4f;
    for (int s = 0; s < kShapeCount; ++s) {
        const Shape<float>& shape32 = all_shapes<float>()[s];
        const Shape<double>& shape64 = all_shapes<double>()[s];
        for (const auto& [x, y] : noise_test::sample_points()) {
            // With frequency 0.75 and lacunarity 2, the eighth octave runs at 0.75 * 128 = 96, so
            // a coordinate of 8 reaches 768 before warping. Floats there are about 6e-5 apart, and
            // larger coordinates would make the position error outgrow the tolerance.
            if (std::fabs(x) > 8.0f || std::fabs(y) > 8.0f) continue;
            const Params p = {0.75f, 1.25f, 2.0f, 0.5f, 0.6f, 0.8f, 0.5f};
            // The float result is widened to double for the comparison, and the tolerance is
            // absolute, not relative to the shape's size.
            ASSERT_NEAR(shape32.call(8, x, y, p), shape64.call(8, x, y, p), tolerance)
                << shape32.name << " at " << x << ", " << y;
        }
    }
}

}  // namespace
