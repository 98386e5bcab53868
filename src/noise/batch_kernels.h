#ifndef KILN_NOISE_BATCH_KERNELS_H
#define KILN_NOISE_BATCH_KERNELS_H

// The batch noise entry points of each instruction set, one table per
// object, all with the semantics of fractal_batch.h. fractal_batch.cpp picks
// one table per call by simd_level(); a table may only be used on a processor
// that has its instruction set.

#include <cstddef>

#include "noise/fractal_batch.h"

namespace noise {

struct BatchKernels {
    void (*fractal_batch)(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n);
    void (*snoise2_batch)(const float* x, const float* y, float* out, std::size_t n);
    void (*sdnoise2_batch)(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n);
};

// Each is the only symbol its object defines (checked by a test).
namespace scalar {
extern const BatchKernels kKernels;  // kernels_scalar.cpp
}
namespace sse2 {
extern const BatchKernels kKernels;  // kernels_sse2.cpp
}
namespace avx2 {
extern const BatchKernels kKernels;  // kernels_avx2.cpp
}
namespace avx512 {
extern const BatchKernels kKernels;  // kernels_avx512.cpp
}

}  // namespace noise

#endif  // KILN_NOISE_BATCH_KERNELS_H
