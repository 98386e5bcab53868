#ifndef KILN_TESTS_NOISE_BATCH_CASES_H
#define KILN_TESTS_NOISE_BATCH_CASES_H

// The comparison of a set of batch noise kernels with the scalar exports on
// hard inputs, shared by the test of the dispatched paths (batch_test.cpp)
// and that of the AVX-512 code under emulation (avx512_emulated/). Each
// check_* runs one table of cases against the kernels it is given.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "noise/batch_kernels.h"
#include "noise/fractal_batch.h"

namespace noise_batch_test {

using noise::Fractal;
using noise::FractalParams;

// The bits of a result, with every NaN read as one value: the compiler may
// commute the operands of a product or sum, and which operand's NaN payload
// and sign survive then differs between builds of the same scalar code, so
// only NaN-ness is part of the result.
inline std::uint32_t bits(float v) { return std::isnan(v) ? 0x7FC00000u : std::bit_cast<std::uint32_t>(v); }

// Points by the class of input they stress; the scalar exports define what
// each lane of every path must give.
struct Points {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<const char*> kind;

    void add(const char* name, float px, float py) {
        x.push_back(px);
        y.push_back(py);
        kind.push_back(name);
    }
};

inline Points hard_points() {
    Points p;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0f,
                              -0.0f,
                              nan,
                              -nan,
                              std::bit_cast<float>(0x7FC12345u),  // quiet NaN with a payload
                              std::bit_cast<float>(0x7F800001u),  // signalling NaN
                              inf,
                              -inf,
                              FLT_MAX,
                              -FLT_MAX,
                              2147483648.0f,   // 2^31: first value beyond int32
                              -2147483648.0f,  // -2^31: its cell index wraps
                              2147483520.0f,   // largest float below 2^31
                              -2147483904.0f,  // first float below -2^31
                              3e9f,
                              -3e9f,
                              1e20f,
                              1e-40f,  // subnormal
                              -1e-45f,
                              FLT_MIN,
                              -FLT_MIN,
                              1.0f,
                              -2.0f,
                              0.5f};
    for (float a : specials) {
        for (float b : specials) p.add("special pair", a, b);
    }
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) p.add("lattice point", float(i), float(j));
    }
    // Equal skewed fractions: x - y an integer puts xs - i and ys - j level,
    // so the middle corner is decided by the tie rule.
    for (float t : {0.3f, -0.7f, 12.125f, -1000.5f, 0.0f}) {
        for (float k : {0.0f, 1.0f, -2.0f, 5.0f}) p.add("tie", t, t + k);
    }
    std::uint32_t s = 2024u;
    const auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    for (int k = 0; k < 120; ++k) {
        const float u = float(next() >> 8) * 0x1p-24f;
        const float v = float(next() >> 8) * 0x1p-24f;
        p.add("near origin", (u - 0.5f) * 16.0f, (v - 0.5f) * 16.0f);
        p.add("negative", -u * 300.0f, -v * 70.0f);
        p.add("large", (u - 0.5f) * 4e6f, (v - 0.5f) * 2e9f);
        p.add("any bits", std::bit_cast<float>(next()), std::bit_cast<float>(next()));
    }
    // An odd count, so every path ends on a partial block.
    if (p.x.size() % 2 == 0) p.add("near origin", 0.125f, -0.375f);
    return p;
}

inline std::string lane_name(const Points& p, std::size_t k) {
    return std::string(p.kind[k]) + " #" + std::to_string(k) + " (" + std::to_string(p.x[k]) + ", " +
           std::to_string(p.y[k]) + ")";
}

inline float scalar_fractal(const FractalParams& p, float x, float y) {
    const int o = p.octaves;
    const float f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain, w = p.warp;
    switch (p.shape) {
        case Fractal::Turbulence: return turbulence_32(o, x, y, f, a, l, g);
        case Fractal::Billow: return billow_32(o, x, y, f, a, l, g);
        case Fractal::Ridge: return ridge_32(o, x, y, f, a, l, g);
        case Fractal::Sharp: return sharp_32(o, x, y, f, a, l, g);
        case Fractal::TurbulenceIq: return turbulence_iq_32(o, x, y, f, a, l, g);
        case Fractal::BillowIq: return billow_iq_32(o, x, y, f, a, l, g);
        case Fractal::RidgeIq: return ridge_iq_32(o, x, y, f, a, l, g);
        case Fractal::SharpIq: return sharp_iq_32(o, x, y, f, a, l, g);
        case Fractal::TurbulenceWarp: return turbulence_warp_32(o, x, y, f, a, l, g, w);
        case Fractal::BillowWarp: return billow_warp_32(o, x, y, f, a, l, g, w);
        case Fractal::RidgeWarp: return ridge_warp_32(o, x, y, f, a, l, g, w);
        case Fractal::SharpWarp: return sharp_warp_32(o, x, y, f, a, l, g, w);
        case Fractal::Jordan: return jordan_32(o, x, y, f, a, l, g, w, p.damp, p.damp_scale);
    }
    return 0.0f;
}

struct Shape {
    const char* name;
    Fractal shape;
};

constexpr Shape kShapes[] = {
    {"turbulence", Fractal::Turbulence},
    {"billow", Fractal::Billow},
    {"ridge", Fractal::Ridge},
    {"sharp", Fractal::Sharp},
    {"turbulence_iq", Fractal::TurbulenceIq},
    {"billow_iq", Fractal::BillowIq},
    {"ridge_iq", Fractal::RidgeIq},
    {"sharp_iq", Fractal::SharpIq},
    {"turbulence_warp", Fractal::TurbulenceWarp},
    {"billow_warp", Fractal::BillowWarp},
    {"ridge_warp", Fractal::RidgeWarp},
    {"sharp_warp", Fractal::SharpWarp},
    {"jordan", Fractal::Jordan},
};

// Parameter sets for every shape: the generators' kind of use, a single
// octave, none, and values that push the octave positions out of range.
struct Setting {
    const char* name;
    int octaves;
    float frequency, amplitude, lacunarity, gain, warp, damp, damp_scale;
};

constexpr Setting kSettings[] = {
    {"8 octaves, map-like", 8, 0.002f, 1.0f, 2.0f, 0.5f, 0.5f, 0.8f, 0.5f},
    {"1 octave at frequency 1", 1, 1.0f, 1.5f, 2.0f, 0.5f, 0.6f, 0.8f, 0.5f},
    {"no octaves", 0, 1.0f, 1.0f, 2.0f, 0.5f, 0.6f, 0.8f, 0.5f},
    {"3 octaves, strong warp and gain above 1", 3, 0.7f, -2.0f, 2.7f, 1.3f, 4.0f, 3.0f, 2.0f},
    {"5 octaves, frequencies overflowing", 5, 1e30f, 1.0f, 1e20f, 2.0f, 1e10f, 3.0f, 4.0f},
};

inline FractalParams params_of(Fractal shape, const Setting& s) {
    return {shape, s.octaves, s.frequency, s.amplitude, s.lacunarity, s.gain, s.warp, s.damp, s.damp_scale};
}

using noise::BatchKernels;

inline void check_fractal_shapes(const BatchKernels& kernels) {
    const Points p = hard_points();
    const std::size_t n = p.x.size();
    std::vector<float> out(n);
    for (const Shape& shape : kShapes) {
        for (const Setting& setting : kSettings) {
            SCOPED_TRACE(std::string(shape.name) + ", " + setting.name);
            const FractalParams params = params_of(shape.shape, setting);
            kernels.fractal_batch(params, p.x.data(), p.y.data(), out.data(), n);
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_EQ(bits(out[k]), bits(scalar_fractal(params, p.x[k], p.y[k]))) << lane_name(p, k);
            }
        }
    }
}

// Every count from none to past two AVX-512 blocks, so each path sees whole
// blocks, partial ones and counts below its lane width; the points start at
// an odd offset, so no load is aligned.
inline void check_every_count_and_offset(const BatchKernels& kernels) {
    const Points p = hard_points();
    const FractalParams params = params_of(Fractal::Jordan, kSettings[0]);
    for (std::size_t n = 0; n <= 35; ++n) {
        std::vector<float> out(n + 2, 7.0f);
        kernels.fractal_batch(params, p.x.data() + 1, p.y.data() + 1, out.data() + 1, n);
        EXPECT_EQ(out[0], 7.0f) << n;
        EXPECT_EQ(out[n + 1], 7.0f) << n << " points: wrote past the end";
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(bits(out[k + 1]), bits(scalar_fractal(params, p.x[k + 1], p.y[k + 1]))) << n << " points";
        }
    }
}

inline void check_out_may_be_x_or_y(const BatchKernels& kernels) {
    const Points p = hard_points();
    const std::size_t n = p.x.size();
    for (const Shape& shape : {kShapes[2], kShapes[10], kShapes[12]}) {
        SCOPED_TRACE(shape.name);
        const FractalParams params = params_of(shape.shape, kSettings[0]);
        std::vector<float> x = p.x;
        std::vector<float> y = p.y;
        kernels.fractal_batch(params, x.data(), p.y.data(), x.data(), n);
        kernels.fractal_batch(params, p.x.data(), y.data(), y.data(), n);
        for (std::size_t k = 0; k < n; ++k) {
            const float expected = scalar_fractal(params, p.x[k], p.y[k]);
            ASSERT_EQ(bits(x[k]), bits(expected)) << "out == x at " << lane_name(p, k);
            ASSERT_EQ(bits(y[k]), bits(expected)) << "out == y at " << lane_name(p, k);
        }
    }
}

inline void check_simplex(const BatchKernels& kernels) {
    const Points p = hard_points();
    for (const std::size_t n : {p.x.size(), std::size_t(3), std::size_t(1)}) {
        std::vector<float> plain(n), noise(n), dx(n), dy(n);
        kernels.snoise2_batch(p.x.data(), p.y.data(), plain.data(), n);
        kernels.sdnoise2_batch(p.x.data(), p.y.data(), noise.data(), dx.data(), dy.data(), n);
        for (std::size_t k = 0; k < n; ++k) {
            float ex = 0.0f, ey = 0.0f;
            const float expected = sdnoise2_32(p.x[k], p.y[k], &ex, &ey);
            ASSERT_EQ(bits(plain[k]), bits(snoise2_32(p.x[k], p.y[k]))) << "snoise2 at " << lane_name(p, k);
            ASSERT_EQ(bits(noise[k]), bits(expected)) << "sdnoise2 at " << lane_name(p, k);
            ASSERT_EQ(bits(dx[k]), bits(ex)) << "dx at " << lane_name(p, k);
            ASSERT_EQ(bits(dy[k]), bits(ey)) << "dy at " << lane_name(p, k);
        }
    }
}

}  // namespace noise_batch_test

#endif  // KILN_TESTS_NOISE_BATCH_CASES_H
