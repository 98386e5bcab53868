#include "noise/fractal_batch.h"

#include "noise/batch_kernels.h"
#include "noise/noise.h"
#include "noise/simd_level.h"

namespace noise {
namespace {

// By SimdLevel, lowest first.
const BatchKernels* const kKernelsByLevel[] = {&scalar::kKernels, &sse2::kKernels, &avx2::kKernels,
                                               &avx512::kKernels};

// A lone point would cost a whole vector of lanes; the scalar code is quicker
// for it and gives the same bits.
const BatchKernels& kernels_for(std::size_t n) {
    return *kKernelsByLevel[static_cast<int>(n == 1 ? SimdLevel::Scalar : simd_level())];
}

}  // namespace

void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    kernels_for(n).fractal_batch(p, x, y, out, n);
}

void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    kernels_for(n).snoise2_batch(x, y, out, n);
}

void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    kernels_for(n).sdnoise2_batch(x, y, out, dx, dy, n);
}

float fractal_point(const FractalParams& p, float x, float y) {
    float out;
    scalar::kKernels.fractal_batch(p, &x, &y, &out, 1);
    return out;
}

}  // namespace noise
