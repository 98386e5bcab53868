// The batch noise kernels on one lane: the exports' own code, a point at a
// time, for KILN_SIMD=scalar and for lone points.

#include "noise/batch_loops.h"
#include "noise/scalar_lanes.h"

namespace noise::scalar {

extern const BatchKernels kKernels = batch_kernels_of<Lanes32>();

}  // namespace noise::scalar
