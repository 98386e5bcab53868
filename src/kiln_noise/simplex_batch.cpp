// Simplex noise over arrays: the 2-D single-precision forms on the batch
// kernels, the others as loops over the per-point code.
#include "kiln_native.h"
#include "kiln_noise.h"
#include "noise/fractal_batch.h"

// Fills the caller's arrays with noise, one result per input index below count, so a count of 0
// touches nothing. The two float 2-D functions hand their whole arrays to the noise namespace,
// which picks the kernels for each call, while the other six call the matching point function once
// per element in index order. Each output array, derivatives included, needs room for count
// elements.
void snoise2_32_batch(const float* x, const float* y, float* out, size_t count) {
    noise::snoise2_batch(x, y, out, count);
}

void sdnoise2_32_batch(const float* x, const float* y, float* out, float* out_dx, float* out_dy, size_t count) {
    // A count of 1 runs on the scalar kernels and any other count on those of simd_level(), with
    // the same bits either way except for the sign and payload of a NaN.
    noise::sdnoise2_batch(x, y, out, out_dx, out_dy, count);
}

void snoise1_32_batch(const float* x, float* out, size_t count) {
    for (size_t k = 0; k < count; ++k) out[k] = snoise1_32(x[k]);
}

void sdnoise1_32_batch(const float* x, float* out, float* out_dx, size_t count) {
    for (size_t k = 0; k < count; ++k) out[k] = sdnoise1_32(x[k], &out_dx[k]);
}

void snoise1_64_batch(const double* x, double* out, size_t count) {
    for (size_t k = 0; k < count; ++k) out[k] = snoise1_64(x[k]);
}

void snoise2_64_batch(const double* x, const double* y, double* out, size_t count) {
    for (size_t k = 0; k < count; ++k) out[k] = snoise2_64(x[k], y[k]);
}

void sdnoise1_64_batch(const double* x, double* out, double* out_dx, size_t count) {
    for (size_t k = 0; k < count; ++k) out[k] = sdnoise1_64(x[k], &out_dx[k]);
}

void sdnoise2_64_batch(const double* x, const double* y, double* out, double* out_dx, double* out_dy,
                       size_t count) {
    for (size_t k = 0; k < count; ++k) out[k] = sdnoise2_64(x[k], y[k], &out_dx[k], &out_dy[k]);
}
