#ifndef KILN_NOISE_BATCH_KERNELS_H
#define KILN_NOISE_BATCH_KERNELS_H

// The batch noise entry points of each instruction set, all with the
// semantics of fractal_batch.h. fractal_batch.cpp picks one per call; a path
// may only be called on a processor that has its instruction set.

#include <cstddef>

#include "noise/fractal_batch.h"

#define KILN_DECLARE_BATCH_KERNELS(isa)                                                                      \
    namespace noise::isa {                                                                                   \
    void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n);   \
    void snoise2_batch(const float* x, const float* y, float* out, std::size_t n);                           \
    void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n);    \
    }

KILN_DECLARE_BATCH_KERNELS(sse2)
KILN_DECLARE_BATCH_KERNELS(avx2)
KILN_DECLARE_BATCH_KERNELS(avx512)
// The AVX-512 code run under emulation, on any x86-64: defined only in the
// test build of kernels_avx512.cpp (tests/noise/avx512_emulated/).
KILN_DECLARE_BATCH_KERNELS(avx512_emulated)

#undef KILN_DECLARE_BATCH_KERNELS

#endif  // KILN_NOISE_BATCH_KERNELS_H
