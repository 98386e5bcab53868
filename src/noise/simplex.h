#ifndef KILN_NOISE_SIMPLEX_H
#define KILN_NOISE_SIMPLEX_H

// Simplex noise in one and two dimensions, with and without derivatives,
// written once over the arithmetic type (float or double). Every operation is
// rounded once, in the order written; the results are defined bit for bit.

#include "noise/lattice.h"
#include "noise/simplex_tables.h"

namespace noise {

// Both hashes mask the low bits of the two's-complement index.
inline int hash1(int i) { return kPermutation[i & 255] & 1; }
inline int hash2(int ci, int cj) { return kPermutation[wrapping_add(kPermutation[ci & 255], cj) & 255] & 7; }

// One 1-D corner c of the cell around x: its offset, falloff and gradient.
template <typename T>
struct Corner1 {
    T xc;
    T t;
    T g;
};

template <typename T>
inline Corner1<T> corner1(T x, int c) {
    const T xc = x - T(c);
    const T t = SimplexTables<T>::kFalloff1 - xc * xc;
    return {xc, t, SimplexTables<T>::kGradient1[hash1(c)]};
}

// One 2-D corner (ci, cj), its offsets taken directly from the input point.
template <typename T>
struct Corner2 {
    T dx;
    T dy;
    T r;
    T gx;
    T gy;
};

template <typename T>
inline Corner2<T> corner2(T x, T y, int ci, int cj) {
    const T tc = T(wrapping_add(ci, cj)) * SimplexConstants<T>::kUnskew;
    const T dx = (x - T(ci)) + tc;
    const T dy = (y - T(cj)) + tc;
    const T r = (SimplexTables<T>::kFalloff2 - dx * dx) - dy * dy;
    const int h = hash2(ci, cj);
    return {dx, dy, r, SimplexTables<T>::kGradientX[h], SimplexTables<T>::kGradientY[h]};
}

// The three corners of the simplex holding (x, y), in visiting order: (i, j),
// (i+1, j+1), then the middle corner, which is (i+1, j) on ties.
template <typename T>
struct Simplex2 {
    Corner2<T> first;
    Corner2<T> last;
    Corner2<T> middle;
};

template <typename T>
inline Simplex2<T> simplex2(T x, T y) {
    const T s = (x + y) * SimplexConstants<T>::kSkew;
    const T xs = x + s;
    const T ys = s + y;
    const int i = fast_floor(xs);
    const int j = fast_floor(ys);
    const int upper = (xs - T(i)) < (ys - T(j)) ? 1 : 0;
    const int mi = wrapping_add(i, 1 - upper);
    const int mj = wrapping_add(j, upper);
    return {corner2(x, y, i, j), corner2(x, y, wrapping_add(i, 1), wrapping_add(j, 1)), corner2(x, y, mi, mj)};
}

// A corner contributes only while its falloff is strictly positive. Clamping
// the falloff at 0 turns a silent corner's terms into +-0; every sum they
// enter starts at +0 and is therefore never -0, so adding +-0 leaves it
// bit-identical to skipping the corner, without a branch.
template <typename T>
inline T falloff_or_zero(T r) {
    return r > T(0) ? r : T(0);
}

template <typename T>
inline T corner1_noise(const Corner1<T>& c) {
    const T t = falloff_or_zero(c.t);
    return (c.xc * c.g) * ((t * t) * t);
}

template <typename T>
inline T corner2_noise(const Corner2<T>& c) {
    const T r = falloff_or_zero(c.r);
    return (c.dx * c.gx + c.dy * c.gy) * ((r * r) * r);
}

// Noise term of a 1-D corner; adds its derivative term to *out_dx.
template <typename T>
inline T corner1_with_derivative(const Corner1<T>& c, T* out_dx) {
    const T t = falloff_or_zero(c.t);
    const T t3 = (t * t) * t;
    const T derivative = c.g * t3 - ((SimplexTables<T>::kDerivativeFactor * (c.g * c.xc)) * (t * t)) * c.xc;
    *out_dx = derivative + *out_dx;
    return t3 * (c.g * c.xc);
}

// Noise term of a 2-D corner; adds its derivative terms to the stored ones.
template <typename T>
inline T corner2_with_derivative(const Corner2<T>& c, T* out_dx, T* out_dy) {
    const T r = falloff_or_zero(c.r);
    const T r2 = r * r;
    const T r3 = r * r2;
    const T dot = c.gx * c.dx + c.gy * c.dy;
    const T k = (SimplexTables<T>::kDerivativeFactor * dot) * r2;
    *out_dx = (c.gx * r3 - c.dx * k) + *out_dx;
    *out_dy = (c.gy * r3 - c.dy * k) + *out_dy;
    return r3 * dot;
}

template <typename T>
inline T snoise1(T x) {
    const int i = fast_floor(x);
    const T a = corner1_noise(corner1(x, i));
    const T b = corner1_noise(corner1(x, wrapping_add(i, 1)));
    return ((T(0) + a) + b) * SimplexConstants<T>::kScale1;
}

// The derivative is that of the unscaled sum.
template <typename T>
inline T sdnoise1(T x, T* out_dx) {
    *out_dx = T(0);
    const int i = fast_floor(x);
    const T a = corner1_with_derivative(corner1(x, i), out_dx);
    const T b = corner1_with_derivative(corner1(x, wrapping_add(i, 1)), out_dx);
    return ((T(0) + a) + b) * SimplexConstants<T>::kScale1;
}

template <typename T>
inline T snoise2(T x, T y) {
    const Simplex2<T> cell = simplex2(x, y);
    const T n0 = corner2_noise(cell.first);
    const T n1 = corner2_noise(cell.last);
    const T n2 = corner2_noise(cell.middle);
    return (((T(0) + n0) + n1) + n2) * SimplexConstants<T>::kScale2;
}

// The derivatives are accumulated behind the pointers and scaled by 4, not by
// the noise scale.
template <typename T>
inline T sdnoise2(T x, T y, T* out_dx, T* out_dy) {
    *out_dx = T(0);
    *out_dy = T(0);
    const Simplex2<T> cell = simplex2(x, y);
    const T n0 = corner2_with_derivative(cell.first, out_dx, out_dy);
    const T n1 = corner2_with_derivative(cell.last, out_dx, out_dy);
    const T n2 = corner2_with_derivative(cell.middle, out_dx, out_dy);
    *out_dx = *out_dx * SimplexTables<T>::kDerivativeScale2;
    *out_dy = *out_dy * SimplexTables<T>::kDerivativeScale2;
    return (((T(0) + n0) + n1) + n2) * SimplexConstants<T>::kScale2;
}

}  // namespace noise

#endif  // KILN_NOISE_SIMPLEX_H
