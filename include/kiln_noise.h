// libKilnNoise: the noise of libKilnNative over whole arrays of points.
//
// Each function here evaluates one noise export of kiln_native.h at every
// point of an array, in one call: element k of every output is exactly what
// the per-point export returns (or writes) for x[k] (and y[k]) and the same
// scalar arguments, bit for bit, signed zeros included. A NaN result is a NaN
// there too, but its sign and payload are not defined. The single-precision
// 2-D functions run several points at a time on the widest instruction set
// the processor offers (KILN_SIMD=scalar|sse2|avx2|avx512 caps the choice, as
// for libKilnNative); the others evaluate the per-point code in a loop.
//
// Arguments: `count` points are read from each input and written to each
// output; every pointer must be valid for `count` elements (any pointer may be
// null when `count` is 0). The outputs must not overlap each other or an
// input, except that a fractal sum's `out` may be the very array `x` or `y`
// (the sum then replaces the coordinates it was made from). Nothing is
// checked and nothing is reported. Coordinates, as for the per-point exports,
// should fit in int32; beyond that the results are still defined but no
// longer noise. The functions keep no state and are safe from any thread;
// each runs on the calling thread.
//
// The fractal parameters have the meaning of kiln_native.h: the position is
// multiplied by `frequency`, `octaves` layers (none for octaves <= 0) are
// summed with the octave frequency growing by `lacunarity` and the octave
// amplitude by `gain`, and the sum is multiplied by `amplitude`.
#ifndef KILN_NOISE_H
#define KILN_NOISE_H

#ifdef __cplusplus
#include <cstddef>
#else
#include <stdbool.h>
#include <stddef.h>
#endif

// The interface version that KilnNoise_VersionCheck accepts; it changes only
// when a function's arguments or meaning change.
#define KILN_NOISE_INTERFACE_VERSION 1

// The library's release, MAJOR * 10000 + MINOR * 100 + PATCH.
#define KILN_NOISE_VERSION_MAJOR 1
#define KILN_NOISE_VERSION_MINOR 0
#define KILN_NOISE_VERSION_PATCH 0
#define KILN_NOISE_VERSION \
    (KILN_NOISE_VERSION_MAJOR * 10000 + KILN_NOISE_VERSION_MINOR * 100 + KILN_NOISE_VERSION_PATCH)

#ifdef __cplusplus
extern "C" {
#endif

// True exactly when `version` is this library's interface version, 1.
bool KilnNoise_VersionCheck(int version);
// The instruction set the single-precision 2-D functions run on now:
// "scalar", "sse2", "avx2" or "avx512". A static string.
const char* KilnNoise_InstructionSet(void);

// Simplex noise: out[k] = snoise1_32(x[k]) and so on. The derivative forms
// write out_dx[k] (and out_dy[k]) as the per-point exports do.
void snoise1_32_batch(const float* x, float* out, size_t count);
void snoise2_32_batch(const float* x, const float* y, float* out, size_t count);
void sdnoise1_32_batch(const float* x, float* out, float* out_dx, size_t count);
void sdnoise2_32_batch(const float* x, const float* y, float* out, float* out_dx, float* out_dy, size_t count);
void snoise1_64_batch(const double* x, double* out, size_t count);
void snoise2_64_batch(const double* x, const double* y, double* out, size_t count);
void sdnoise1_64_batch(const double* x, double* out, double* out_dx, size_t count);
void sdnoise2_64_batch(const double* x, const double* y, double* out, double* out_dx, double* out_dy,
                       size_t count);

// Fractal sums: out[k] = SHAPE_32(octaves, x[k], y[k], frequency, amplitude,
// lacunarity, gain[, warp[, damp, damp_scale]]) for the per-point export of
// each SHAPE, and the same for _64.
void turbulence_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                         float lacunarity, float gain, float* out, size_t count);
void billow_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                     float lacunarity, float gain, float* out, size_t count);
void ridge_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                    float lacunarity, float gain, float* out, size_t count);
void sharp_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                    float lacunarity, float gain, float* out, size_t count);
void turbulence_iq_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                            float lacunarity, float gain, float* out, size_t count);
void billow_iq_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                        float lacunarity, float gain, float* out, size_t count);
void ridge_iq_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                       float lacunarity, float gain, float* out, size_t count);
void sharp_iq_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                       float lacunarity, float gain, float* out, size_t count);
void turbulence_warp_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                              float lacunarity, float gain, float warp, float* out, size_t count);
void billow_warp_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                          float lacunarity, float gain, float warp, float* out, size_t count);
void ridge_warp_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                         float lacunarity, float gain, float warp, float* out, size_t count);
void sharp_warp_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                         float lacunarity, float gain, float warp, float* out, size_t count);
void jordan_32_batch(int octaves, const float* x, const float* y, float frequency, float amplitude,
                     float lacunarity, float gain, float warp, float damp, float damp_scale, float* out,
                     size_t count);
void turbulence_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                         double lacunarity, double gain, double* out, size_t count);
void billow_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                     double lacunarity, double gain, double* out, size_t count);
void ridge_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                    double lacunarity, double gain, double* out, size_t count);
void sharp_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                    double lacunarity, double gain, double* out, size_t count);
void turbulence_iq_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                            double lacunarity, double gain, double* out, size_t count);
void billow_iq_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                        double lacunarity, double gain, double* out, size_t count);
void ridge_iq_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                       double lacunarity, double gain, double* out, size_t count);
void sharp_iq_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                       double lacunarity, double gain, double* out, size_t count);
void turbulence_warp_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                              double lacunarity, double gain, double warp, double* out, size_t count);
void billow_warp_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                          double lacunarity, double gain, double warp, double* out, size_t count);
void ridge_warp_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                         double lacunarity, double gain, double warp, double* out, size_t count);
void sharp_warp_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                         double lacunarity, double gain, double warp, double* out, size_t count);
void jordan_64_batch(int octaves, const double* x, const double* y, double frequency, double amplitude,
                     double lacunarity, double gain, double warp, double damp, double damp_scale, double* out,
                     size_t count);

#ifdef __cplusplus
}
#endif

#endif  // KILN_NOISE_H
