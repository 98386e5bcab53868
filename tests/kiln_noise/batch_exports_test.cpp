// Every array function of libKilnNoise.so against the per-point exports of
// libKilnNative.so: hard inputs (lattice points, ties, signed zeros,
// subnormals, huge values, NaN and infinities) and a grid. ctest runs the
// single-precision cases once per KILN_SIMD cap as well.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "kiln_noise.h"
#include "noise/batch_cases.h"
#include "noise/fractal_batch.h"

namespace {

using namespace noise_batch_test;

// The library's fractal sums, addressed by shape like the kernels.
void library_fractal_32(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    const int o = p.octaves;
    const float f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain, w = p.warp;
    // Every export takes octaves, points, frequency, amplitude, lacunarity and gain in that order.
    // The warp shapes add w after gain, and Jordan adds the two damping values after w. With no
    // default, a compiler that warns about unhandled enum values can point at a shape added later.
    switch (p.shape) {
        case Fractal::Turbulence: return turbulence_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::Billow: return billow_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::Ridge: return ridge_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::Sharp: return sharp_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::TurbulenceIq: return turbulence_iq_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::BillowIq: return billow_iq_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::RidgeIq: return ridge_iq_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::SharpIq: return sharp_iq_32_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::TurbulenceWarp: return turbulence_warp_32_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::BillowWarp: return billow_warp_32_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::RidgeWarp: return ridge_warp_32_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::SharpWarp: return sharp_warp_32_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::Jordan: return jordan_32_batch(o, x, y, f, a, l, g, w, p.damp, p.damp_scale, out, n);
    }
}

// Double-precision twin of library_fractal_32, fed from the same FractalParams. It converts the
// parameters just as scalar_fractal_64 does, so both sides of a comparison start from equal
// values.
void library_fractal_64(const FractalParams& p, const double* x, const double* y, double* out, std::size_t n) {
    const int o = p.octaves;
    const double f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain, w = p.warp;
    switch (p.shape) {
        case Fractal::Turbulence: return turbulence_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::Billow: return billow_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::Ridge: return ridge_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::Sharp: return sharp_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::TurbulenceIq: return turbulence_iq_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::BillowIq: return billow_iq_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::RidgeIq: return ridge_iq_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::SharpIq: return sharp_iq_64_batch(o, x, y, f, a, l, g, out, n);
        case Fractal::TurbulenceWarp: return turbulence_warp_64_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::BillowWarp: return billow_warp_64_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::RidgeWarp: return ridge_warp_64_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::SharpWarp: return sharp_warp_64_batch(o, x, y, f, a, l, g, w, out, n);
        case Fractal::Jordan: return jordan_64_batch(o, x, y, f, a, l, g, w, p.damp, p.damp_scale, out, n);
    }
}

// One point through the per-point exports, giving the expected value for library_fractal_64. The
// two switches must pair each shape with the same function and argument order, or the comparison
// sets different noises against each other.
double scalar_fractal_64(const FractalParams& p, double x, double y) {
    const int o = p.octaves;
    const double f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain, w = p.warp;
    switch (p.shape) {
        case Fractal::Turbulence: return turbulence_64(o, x, y, f, a, l, g);
        case Fractal::Billow: return billow_64(o, x, y, f, a, l, g);
        case Fractal::Ridge: return ridge_64(o, x, y, f, a, l, g);
        case Fractal::Sharp: return sharp_64(o, x, y, f, a, l, g);
        case Fractal::TurbulenceIq: return turbulence_iq_64(o, x, y, f, a, l, g);
        case Fractal::BillowIq: return billow_iq_64(o, x, y, f, a, l, g);
        case Fractal::RidgeIq: return ridge_iq_64(o, x, y, f, a, l, g);
        case Fractal::SharpIq: return sharp_iq_64(o, x, y, f, a, l, g);
        case Fractal::TurbulenceWarp: return turbulence_warp_64(o, x, y, f, a, l, g, w);
        case Fractal::BillowWarp: return billow_warp_64(o, x, y, f, a, l, g, w);
        case Fractal::RidgeWarp: return ridge_warp_64(o, x, y, f, a, l, g, w);
        case Fractal::SharpWarp: return sharp_warp_64(o, x, y, f, a, l, g, w);
        case Fractal::Jordan: return jordan_64(o, x, y, f, a, l, g, w, p.damp, p.damp_scale);
    }
    // Reached only when p.shape holds none of the listed values; running off the end of a non-void
    // function would be undefined.
    return 0.0;
}

// Compares doubles by bit pattern, which tells -0.0 from 0.0 where == would not. Every NaN maps to
// one pattern, so two NaNs match whatever their sign or payload. This overload hides
// noise_batch_test::bits inside this namespace: an unqualified call on a float would widen it and
// land here, hence the qualified calls in the single-precision tests.
std::uint64_t bits(double v) { return std::isnan(v) ? 0x7FF8000000000000u : std::bit_cast<std::uint64_t>(v); }

// The table that hands the library's functions to the shared checks: fractal sums, then plain
// simplex, then simplex with derivatives.
constexpr BatchKernels kLibrary = {library_fractal_32, snoise2_32_batch, sdnoise2_32_batch};

// The hard single-precision points, widened, and values only a double holds.
struct Points64 {
    // Parallel arrays: point k is (x[k], y[k]), so both must grow together.
    std::vector<double> x, y;
};

Points64 hard_points_64() {
    const Points p = hard_points();
    Points64 q{{p.x.begin(), p.x.end()}, {p.y.begin(), p.y.end()}};
    // 5e-324 is the smallest subnormal. 0.5 + 2^-52 lies two steps above 0.5 and would round to
    // 0.5 as a float. -2^31 - 0.5 has the floor -2^31 - 1, one below the range of int32_t.
    const double specials[] = {DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, -5e-324, 1e300, 0.5 + 0x1p-52, -0x1p31 - 0.5};
    for (double a : specials) {
        // Four partners for each special x, 32 points in all. Pairing a with itself also makes x +
        // y overflow to infinity for DBL_MAX.
        for (double b : {0.0, -0.0, 1.0, a}) {
            q.x.push_back(a);
            q.y.push_back(b);
        }
    }
    return q;
}

// A 97 x 89 grid across many simplex cells, both signs and the lattice.
template <typename T>
void grid(std::vector<T>& x, std::vector<T>& y) {
    // Appends 8633 points without clearing the vectors. x runs from -24 to 24 and y from -17.25 to
    // 15.75. Both steps are exact in binary, so the float and double grids hold the same values,
    // the origin included (i = 48, j = 46).
    for (int j = 0; j < 89; ++j) {
        for (int i = 0; i < 97; ++i) {
            x.push_back(T(-24) + T(i) * T(0.5));
            y.push_back(T(-17.25) + T(j) * T(0.375));
        }
    }
}

TEST(KilnNoiseBatch32, FractalShapesOnHardInputs) { check_fractal_shapes(kLibrary); }

TEST(KilnNoiseBatch32, EveryCountAndOffset) { check_every_count_and_offset(kLibrary); }

TEST(KilnNoiseBatch32, OutMayBeXOrY) { check_out_may_be_x_or_y(kLibrary); }

TEST(KilnNoiseBatch32, SimplexOnHardInputs) { check_simplex(kLibrary); }

TEST(KilnNoiseBatch32, EveryShapeOnAGrid) {
    std::vector<float> x, y;
    grid(x, y);
    std::vector<float> out(x.size());
    for (const Shape& shape : kShapes) {
        for (const Setting& setting : {kSettings[0], kSettings[1], kSettings[3]}) {
            SCOPED_TRACE(std::string(shape.name) + ", " + setting.name);
            const FractalParams params = params_of(shape.shape, setting);
            library_fractal_32(params, x.data(), y.data(), out.data(), x.size());
            // ASSERT leaves the test at the first mismatch; a broken kernel could otherwise report
            // thousands of points for each shape and setting.
            for (std::size_t k = 0; k < x.size(); ++k)
                ASSERT_EQ(noise_batch_test::bits(out[k]), noise_batch_test::bits(scalar_fractal(params, x[k], y[k])))
                    << "(" << x[k] << ", " << y[k] << ")";
        }
    }
}

// The 1-D forms, on the hard points' x and on the grid's x.
TEST(KilnNoiseBatch32, OneDimensional) {
    // grid needs a second vector to fill. unused starts empty while x already holds the hard
    // points, so the two differ in length and must not be read as pairs.
    std::vector<float> x = hard_points().x, unused;
    grid(x, unused);
    std::vector<float> plain(x.size()), noise(x.size()), dx(x.size());
    snoise1_32_batch(x.data(), plain.data(), x.size());
    sdnoise1_32_batch(x.data(), noise.data(), dx.data(), x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        // The scalar export returns the noise and writes the derivative through the pointer, so
        // one call supplies the expected value for both output arrays.
        float expected_dx = 0.0f;
        const float expected = sdnoise1_32(x[k], &expected_dx);
        ASSERT_EQ(noise_batch_test::bits(plain[k]), noise_batch_test::bits(snoise1_32(x[k]))) << x[k];
        ASSERT_EQ(noise_batch_test::bits(noise[k]), noise_batch_test::bits(expected)) << x[k];
        ASSERT_EQ(noise_batch_test::bits(dx[k]), noise_batch_test::bits(expected_dx)) << x[k];
    }
}

TEST(KilnNoiseBatch64, FractalShapesOnHardInputsAndAGrid) {
    Points64 p = hard_points_64();
    // Hard points and grid go through in one call, so NaN, infinite and huge inputs share a batch
    // with ordinary points, whose results must still match the per-point ones.
    grid(p.x, p.y);
    // Sized after the grid is appended; taken earlier, out would be too short for the batch call.
    std::vector<double> out(p.x.size());
    for (const Shape& shape : kShapes) {
        for (const Setting& setting : kSettings) {
            SCOPED_TRACE(std::string(shape.name) + ", " + setting.name);
            const FractalParams params = params_of(shape.shape, setting);
            library_fractal_64(params, p.x.data(), p.y.data(), out.data(), p.x.size());
            for (std::size_t k = 0; k < p.x.size(); ++k)
                ASSERT_EQ(bits(out[k]), bits(scalar_fractal_64(params, p.x[k], p.y[k])))
                    << "(" << p.x[k] << ", " << p.y[k] << ")";
        }
    }
}

TEST(KilnNoiseBatch64, Simplex) {
    Points64 p = hard_points_64();
    grid(p.x, p.y);
    // Taken after the append, as it sizes all seven outputs and is the count passed to every batch
    // call. The 1-D forms read the same x and ignore y.
    const std::size_t n = p.x.size();
    std::vector<double> plain2(n), noise2(n), dx2(n), dy2(n), plain1(n), noise1(n), dx1(n);
    snoise2_64_batch(p.x.data(), p.y.data(), plain2.data(), n);
    sdnoise2_64_batch(p.x.data(), p.y.data(), noise2.data(), dx2.data(), dy2.data(), n);
    snoise1_64_batch(p.x.data(), plain1.data(), n);
    sdnoise1_64_batch(p.x.data(), noise1.data(), dx1.data(), n);
    for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(::testing::Message() << "(" << p.x[k] << ", " << p.y[k] << ")");
        double ex = 0.0, ey = 0.0, e1 = 0.0;
        // Fills ex and ey, and the next call e1, before the assertions below read them. Plain
        // results are checked against the plain scalar exports, not against the value returned
        // here.
        const double expected2 = sdnoise2_64(p.x[k], p.y[k], &ex, &ey);
        const double expected1 = sdnoise1_64(p.x[k], &e1);
        ASSERT_EQ(bits(plain2[k]), bits(snoise2_64(p.x[k], p.y[k])));
        ASSERT_EQ(bits(noise2[k]), bits(expected2));
        ASSERT_EQ(bits(dx2[k]), bits(ex));
        ASSERT_EQ(bits(dy2[k]), bits(ey));
        ASSERT_EQ(bits(plain1[k]), bits(snoise1_64(p.x[k])));
        ASSERT_EQ(bits(noise1[k]), bits(expected1));
        ASSERT_EQ(bits(dx1[k]), bits(e1));
    }
}

TEST(KilnNoiseBatch, NoPointsTouchesNothing) {
    // Nothing is asserted: with null arrays and a count of 0, the test passes if the calls return,
    // since reading or writing even one element would go through a null pointer. The four calls
    // sample both precisions, 1-D and 2-D simplex, and fractal sums.
    snoise2_32_batch(nullptr, nullptr, nullptr, 0);
    jordan_32_batch(8, nullptr, nullptr, 1.0f, 1.0f, 2.0f, 0.5f, 0.5f, 0.8f, 0.5f, nullptr, 0);
    ridge_64_batch(8, nullptr, nullptr, 1.0, 1.0, 2.0, 0.5, nullptr, 0);
    sdnoise1_64_batch(nullptr, nullptr, nullptr, 0);
}

}  // namespace
