/*
 * Runs the shared batch cases through the library's dispatching entry points, once for each SIMD
 * level reported as supported, with the fixture capping the level while a test body runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch_cases.h"
#include "noise/fractal_batch.h"
#include "noise/simd_level.h"

namespace {

using noise::SimdLevel;
using namespace noise_batch_test;

// The library's entry points, on the path the cap of each instance selects.
constexpr BatchKernels kDispatched = {noise::fractal_batch, noise::snoise2_batch, noise::sdnoise2_batch};

class EveryPath : public ::testing::TestWithParam<SimdLevel> {
protected:
    // Built with the fixture, before the test body, and destroyed after it, so the kernels' calls
    // all fall within the cap's lifetime.
    noise::ScopedSimdLevel cap_{GetParam()};
};

TEST_P(EveryPath, FractalShapesMatchTheScalarExports) { check_fractal_shapes(kDispatched); }

TEST_P(EveryPath, EveryCountAndOffset) { check_every_count_and_offset(kDispatched); }

TEST_P(EveryPath, OutMayBeXOrY) { check_out_may_be_x_or_y(kDispatched); }

TEST_P(EveryPath, SimplexMatchesTheScalarExports) { check_simplex(kDispatched); }

INSTANTIATE_TEST_SUITE_P(Batch, EveryPath, ::testing::ValuesIn(noise::supported_simd_levels()),
                         [](const ::testing::TestParamInfo<SimdLevel>& level) {
                             // Becomes part of the test's name, so it must be unique per level and
                             // hold only characters GoogleTest accepts.
                             return std::string(noise::simd_level_name(level.param));
                         });

}  // namespace
