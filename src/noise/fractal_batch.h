// Fractal sums and simplex noise over arrays of points: the generators' hot
// path. Every element equals the matching scalar export bit for bit, on every
// instruction set (simd_level.h), signed zeros included; a NaN result is a NaN
// there too, but which sign and payload it carries is not defined (the
// compiler may swap the operands of a sum or product, even in the scalar
// code). The arrays only let the work run several points at a time.
#pragma once

#include <cstddef>

namespace noise {

// The thirteen single-precision fractal shapes, named after their exports.
enum class Fractal {
    Turbulence,
    Billow,
    Ridge,
    Sharp,
    TurbulenceIq,
    BillowIq,
    RidgeIq,
    SharpIq,
    TurbulenceWarp,
    BillowWarp,
    RidgeWarp,
    SharpWarp,
    Jordan,
};

// The arguments of one shape's export besides the point. `warp` is read by the
// _warp forms and jordan, `damp` and `damp_scale` by jordan only.
struct FractalParams {
    Fractal shape;
    int octaves;
    float frequency;
    float amplitude;
    float lacunarity = 2.0f;
    float gain = 0.5f;
    float warp = 0.0f;
    float damp = 0.0f;
    float damp_scale = 0.0f;
};

// out[k] = <shape>_32(octaves, x[k], y[k], ...) for every k < n. out may be x
// or y; otherwise the arrays must not overlap.
void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n);

// out[k] = snoise2_32(x[k], y[k]).
void snoise2_batch(const float* x, const float* y, float* out, std::size_t n);

// out[k] = sdnoise2_32(x[k], y[k], &dx[k], &dy[k]).
void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n);

}  // namespace noise
