// The AVX-512 kernels, which no processor of ours can run, executed under
// emulation (see CMakeLists.txt beside this file) against the scalar exports
// on the same tables as every dispatched path.

#include <gtest/gtest.h>

#include "../batch_cases.h"
#include "noise/batch_kernels.h"

// The table of the emulated build of kernels_avx512.cpp.
namespace noise::avx512_emulated {
extern const BatchKernels kKernels;
}

namespace {

using namespace noise_batch_test;

const BatchKernels& kEmulated = noise::avx512_emulated::kKernels;

TEST(Avx512Emulated, FractalShapesMatchTheScalarExports) { check_fractal_shapes(kEmulated); }

TEST(Avx512Emulated, EveryCountAndOffset) { check_every_count_and_offset(kEmulated); }

TEST(Avx512Emulated, OutMayBeXOrY) { check_out_may_be_x_or_y(kEmulated); }

TEST(Avx512Emulated, SimplexMatchesTheScalarExports) { check_simplex(kEmulated); }

}  // namespace
