#include "noise/fractal_batch.h"

#include "noise/batch_kernels.h"
#include "noise/fractal.h"
#include "noise/simd_level.h"

namespace noise {
namespace {

// The scalar path: the exports' own code, one point at a time.
template <typename Family>
void scalar_fractal(const FractalParams& p, Family start, const float* x, const float* y, float* out,
                    std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = fractal(p.octaves, x[k], y[k], p.frequency, p.amplitude, p.lacunarity, p.gain, start);
    }
}

void scalar_fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    const float w = p.warp;
    switch (p.shape) {
        case Fractal::Turbulence: return scalar_fractal(p, Plain<float, Turbulence>{}, x, y, out, n);
        case Fractal::Billow: return scalar_fractal(p, Plain<float, Billow>{}, x, y, out, n);
        case Fractal::Ridge: return scalar_fractal(p, Plain<float, Ridge>{}, x, y, out, n);
        case Fractal::Sharp: return scalar_fractal(p, Plain<float, Sharp>{}, x, y, out, n);
        case Fractal::TurbulenceIq: return scalar_fractal(p, Damped<float, Turbulence>{}, x, y, out, n);
        case Fractal::BillowIq: return scalar_fractal(p, Damped<float, Billow>{}, x, y, out, n);
        case Fractal::RidgeIq: return scalar_fractal(p, Damped<float, Ridge>{}, x, y, out, n);
        case Fractal::SharpIq: return scalar_fractal(p, Damped<float, Sharp>{}, x, y, out, n);
        case Fractal::TurbulenceWarp: return scalar_fractal(p, Warped<float, Turbulence>{w}, x, y, out, n);
        case Fractal::BillowWarp: return scalar_fractal(p, Warped<float, Billow>{w}, x, y, out, n);
        case Fractal::RidgeWarp: return scalar_fractal(p, Warped<float, Ridge>{w}, x, y, out, n);
        case Fractal::SharpWarp: return scalar_fractal(p, Warped<float, Sharp>{w}, x, y, out, n);
        case Fractal::Jordan:
            return scalar_fractal(p, Jordan<float>{w, p.damp, p.damp_scale, p.gain}, x, y, out, n);
    }
}

// A lone point would cost a whole vector of lanes; the scalar code is quicker
// for it and gives the same bits.
SimdLevel level_for(std::size_t n) { return n == 1 ? SimdLevel::Scalar : simd_level(); }

}  // namespace

void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    switch (level_for(n)) {
        case SimdLevel::Avx512: return avx512::fractal_batch(p, x, y, out, n);
        case SimdLevel::Avx2: return avx2::fractal_batch(p, x, y, out, n);
        case SimdLevel::Sse2: return sse2::fractal_batch(p, x, y, out, n);
        case SimdLevel::Scalar: return scalar_fractal_batch(p, x, y, out, n);
    }
}

void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    switch (level_for(n)) {
        case SimdLevel::Avx512: return avx512::snoise2_batch(x, y, out, n);
        case SimdLevel::Avx2: return avx2::snoise2_batch(x, y, out, n);
        case SimdLevel::Sse2: return sse2::snoise2_batch(x, y, out, n);
        case SimdLevel::Scalar:
            for (std::size_t k = 0; k < n; ++k) out[k] = snoise2(x[k], y[k]);
            return;
    }
}

void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    switch (level_for(n)) {
        case SimdLevel::Avx512: return avx512::sdnoise2_batch(x, y, out, dx, dy, n);
        case SimdLevel::Avx2: return avx2::sdnoise2_batch(x, y, out, dx, dy, n);
        case SimdLevel::Sse2: return sse2::sdnoise2_batch(x, y, out, dx, dy, n);
        case SimdLevel::Scalar:
            for (std::size_t k = 0; k < n; ++k) out[k] = sdnoise2(x[k], y[k], &dx[k], &dy[k]);
            return;
    }
}

}  // namespace noise
