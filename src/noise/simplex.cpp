/*
 * Exports simplex noise as plain float and double functions by running the lane templates with a
 * single lane. Each export calls a file-local template that deduces T from the arguments, wraps
 * them as Lanes<T>::F and unwraps the result through .v, so both precisions share one text.
 */
#include "kiln_native.h"
#include "noise/scalar_lanes.h"
#include "noise/simplex.h"

namespace {

using noise::scalar::Lanes;

template <typename T>
T snoise1_of(T x) {
    return noise::snoise1<Lanes<T>>(typename Lanes<T>::F(x)).v;
}

template <typename T>
T sdnoise1_of(T x, T* out_dx) {
    // Needs no starting value, since sdnoise1 zeroes it before the corners add their terms. The
    // result is stored unconditionally, so out_dx must not be null.
    typename Lanes<T>::F dx;
    const T n = noise::sdnoise1<Lanes<T>>(typename Lanes<T>::F(x), dx).v;
    *out_dx = dx.v;
    return n;
}

template <typename T>
T snoise2_of(T x, T y) {
    using F = typename Lanes<T>::F;
    return noise::snoise2<Lanes<T>>(F(x), F(y)).v;
}

template <typename T>
T sdnoise2_of(T x, T y, T* out_dx, T* out_dy) {
    using F = typename Lanes<T>::F;
    F dx;
    F dy;
    const T n = noise::sdnoise2<Lanes<T>>(F(x), F(y), dx, dy).v;
    *out_dx = dx.v;
    *out_dy = dy.v;
    return n;
}

}  // namespace

float snoise1_32(float x) { return snoise1_of(x); }
float snoise2_32(float x, float y) { return snoise2_of(x, y); }
float sdnoise1_32(float x, float* out_dx) { return sdnoise1_of(x, out_dx); }
float sdnoise2_32(float x, float y, float* out_dx, float* out_dy) { return sdnoise2_of(x, y, out_dx, out_dy); }

double snoise1_64(double x) { return snoise1_of(x); }
double snoise2_64(double x, double y) { return snoise2_of(x, y); }
double sdnoise1_64(double x, double* out_dx) { return sdnoise1_of(x, out_dx); }
double sdnoise2_64(double x, double y, double* out_dx, double* out_dy) { return sdnoise2_of(x, y, out_dx, out_dy); }
