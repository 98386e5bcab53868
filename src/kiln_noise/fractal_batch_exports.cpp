// Fractal sums over arrays: _32 on the batch kernels, _64 as a loop over the
// per-point export (the kernels are single precision only).
#include "kiln_native.h"
#include "kiln_noise.h"
#include "noise/fractal_batch.h"

// The shapes whose only parameters are the common four.
#define KILN_FRACTAL_BATCH(name, Shape)                                                                          \
    void name##_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,          \
                         float lacunarity, float gain, float* out, size_t count) {                               \
        noise::fractal_batch({noise::Fractal::Shape, octaves, frequency, amplitude, lacunarity, gain}, x, y, out, \
                             count);                                                                             \
    }                                                                                                            \
    void name##_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,      \
                         double lacunarity, double gain, double* out, size_t count) {                            \
        for (size_t k = 0; k < count; ++k)                                                                       \
            out[k] = name##_64(octaves, x[k], y[k], frequency, amplitude, lacunarity, gain);                     \
    }

// The domain-warped shapes, which add `warp`.
#define KILN_WARP_FRACTAL_BATCH(name, Shape)                                                                     \
    void name##_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,          \
                         float lacunarity, float gain, float warp, float* out, size_t count) {                   \
        noise::fractal_batch({noise::Fractal::Shape, octaves, frequency, amplitude, lacunarity, gain, warp}, x, y, \
                             out, count);                                                                        \
    }                                                                                                            \
    void name##_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,      \
                         double lacunarity, double gain, double warp, double* out, size_t count) {               \
        for (size_t k = 0; k < count; ++k)                                                                       \
            out[k] = name##_64(octaves, x[k], y[k], frequency, amplitude, lacunarity, gain, warp);               \
    }

// Defines pairs of array functions that evaluate one fractal shape at count points, reading x[k]
// and y[k] and writing out[k]. The float half hands the whole array to noise::fractal_batch with
// the shape and its parameters in one braced value, while the double half calls the single-point
// function once per element. Each macro line pastes its first argument into the function names and
// its second into the noise::Fractal enumerator, so (turbulence, Turbulence) gives
// turbulence_32_batch, using Fractal::Turbulence, and turbulence_64_batch, calling turbulence_64.
// The two arguments must therefore name the same shape, or the float and double results diverge.
// The functions share no state here and need no call order.
KILN_FRACTAL_BATCH(turbulence, Turbulence)
KILN_FRACTAL_BATCH(billow, Billow)
KILN_FRACTAL_BATCH(ridge, Ridge)
KILN_FRACTAL_BATCH(sharp, Sharp)
KILN_FRACTAL_BATCH(turbulence_iq, TurbulenceIq)
KILN_FRACTAL_BATCH(billow_iq, BillowIq)
KILN_FRACTAL_BATCH(ridge_iq, RidgeIq)
KILN_FRACTAL_BATCH(sharp_iq, SharpIq)
KILN_WARP_FRACTAL_BATCH(turbulence_warp, TurbulenceWarp)
KILN_WARP_FRACTAL_BATCH(billow_warp, BillowWarp)
KILN_WARP_FRACTAL_BATCH(ridge_warp, RidgeWarp)
KILN_WARP_FRACTAL_BATCH(sharp_warp, SharpWarp)

#undef KILN_FRACTAL_BATCH
#undef KILN_WARP_FRACTAL_BATCH

void jordan_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude, float lacunarity,
                     float gain, float warp, float damp, float damp_scale, float* out, size_t count) {
    // The braced values are matched by position, and all those after octaves are floats, so two
    // swapped ones would still compile and silently change the result. warp keeps the place it has
    // in the warped shapes, straight after gain, with damp and damp_scale behind it.
    noise::fractal_batch(
        {noise::Fractal::Jordan, octaves, frequency, amplitude, lacunarity, gain, warp, damp, damp_scale}, x, y, out,
        count);
}

// Written out by hand, as neither macro passes damp and damp_scale. Element k equals a direct
// jordan_64 call at x[k], y[k] with the same parameters.
void jordan_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                     double lacunarity, double gain, double warp, double damp, double damp_scale, double* out,
                     size_t count) {
    // A count of 0 leaves out untouched. Both coordinates of a point are read before its result is
    // stored, so out may be the same array as x or y, but not one starting further along: with out
    // == x + 1, storing out[0] would replace x[1] before it is read.
    for (size_t k = 0; k < count; ++k)
        out[k] = jordan_64(octaves, x[k], y[k], frequency, amplitude, lacunarity, gain, warp, damp, damp_scale);
}
