#ifndef KILN_NOISE_SIMPLEX_H
#define KILN_NOISE_SIMPLEX_H

// Simplex noise in one and two dimensions, with and without derivatives,
// written once over a lane type V: V::kLanes points at a time, each lane
// rounded once per operation in the order written, so every lane of every
// instantiation gives the same bits. The exports are the one-lane
// instantiation (scalar_lanes.h) over float and double; the batch kernels
// instantiate it per instruction set (kernels_*.cpp).
//
// Everything here is a template over V and may be included inside a
// per-instruction-set target region: an instruction set's lane type lives in
// an unnamed namespace, so its instantiations are internal to its object and
// none can stand in for baseline code elsewhere (a test checks the objects'
// symbols). So: no non-template function here or in what it includes.
//
// V provides the types Real (float or double), F (lanes of Real), I (int32
// lanes) and M (lane mask), and
//   kLanes, load(const Real*), store(Real*, F),
//   cell_gradients(i, j, upper, gx, gy): the gradients of the corners (i, j),
//   (i+1, j+1) and the middle one ((i, j+1) where upper is -1, else
//   (i+1, j)) as gx[0..2], gy[0..2], by the corner hash
//   P[(P[ci & 255] + cj) & 255] & 7,
//   gradient1(i) (1-D noise only): the 1-D gradient of corner i;
// and, found by argument-dependent lookup: F(Real) and I(int) broadcasts,
// + - * / and unary - on F, < and > on F giving M, + and - on I (wrapping),
// select(m, a, b) (a where m), to_float(I), truncate(F) (cvttps2dq: INT32_MIN
// for NaN and out of range), lanes_of(M) (-1 where set, else 0) and
// positive_part(F) (r > 0 ? r : +0, NaN giving +0: maxps(r, +0)).

#include "noise/lane_inline.h"
#include "noise/simplex_tables.h"

namespace noise {

// Cell index: trunc(v), minus 1 where v < 0, so a negative integer v lands in
// the cell below it (-2 gives -3, offset 1). -inf and values below -2^31
// therefore give INT32_MIN - 1, which wraps to INT32_MAX.
template <class V>
KILN_LANE_INLINE typename V::I fast_floor(typename V::F v) {
    using F = typename V::F;
    return truncate(v) + lanes_of(v < F(0.0f));
}

// One 1-D corner c of the cell around x: its offset, falloff and gradient.
template <class V>
struct Corner1 {
    typename V::F xc;
    typename V::F t;
    typename V::F g;
};

template <class V>
KILN_LANE_INLINE Corner1<V> corner1(typename V::F x, typename V::I c) {
    using F = typename V::F;
    const F xc = x - to_float(c);
    const F t = F(SimplexTables<typename V::Real>::kFalloff1) - xc * xc;
    return {xc, t, V::gradient1(c)};
}

// One 2-D corner (ci, cj), its offsets taken directly from the input point.
template <class V>
struct Corner2 {
    typename V::F dx;
    typename V::F dy;
    typename V::F r;
    typename V::F gx;
    typename V::F gy;
};

template <class V>
KILN_LANE_INLINE Corner2<V> corner2(typename V::F x, typename V::F y, typename V::I ci, typename V::I cj,
                                    typename V::F gx, typename V::F gy) {
    using F = typename V::F;
    using Real = typename V::Real;
    const F tc = to_float(ci + cj) * F(SimplexConstants<Real>::kUnskew);
    const F dx = (x - to_float(ci)) + tc;
    const F dy = (y - to_float(cj)) + tc;
    const F r = (F(SimplexTables<Real>::kFalloff2) - dx * dx) - dy * dy;
    return {dx, dy, r, gx, gy};
}

// The three corners of the simplex holding (x, y), in visiting order: (i, j),
// (i+1, j+1), then the middle corner, which is (i+1, j) on ties.
template <class V>
struct Simplex2 {
    Corner2<V> first;
    Corner2<V> last;
    Corner2<V> middle;
};

template <class V>
KILN_LANE_INLINE Simplex2<V> simplex2(typename V::F x, typename V::F y) {
    using F = typename V::F;
    using I = typename V::I;
    const F s = (x + y) * F(SimplexConstants<typename V::Real>::kSkew);
    const F xs = x + s;
    const F ys = s + y;
    const I i = fast_floor<V>(xs);
    const I j = fast_floor<V>(ys);
    // -1 where the middle corner is (i, j+1); ties go to (i+1, j).
    const I upper = lanes_of((xs - to_float(i)) < (ys - to_float(j)));
    const I i1 = i + I(1);
    const I j1 = j + I(1);
    F gx[3];
    F gy[3];
    V::cell_gradients(i, j, upper, gx, gy);
    return {corner2<V>(x, y, i, j, gx[0], gy[0]), corner2<V>(x, y, i1, j1, gx[1], gy[1]),
            corner2<V>(x, y, i1 + upper, j - upper, gx[2], gy[2])};
}

// A corner contributes only while its falloff is strictly positive. Clamping
// the falloff at 0 (positive_part) turns a silent corner's terms into +-0;
// every sum they enter starts at +0 and is therefore never -0, so adding +-0
// leaves it bit-identical to skipping the corner, without a branch.
template <class V>
KILN_LANE_INLINE typename V::F corner1_noise(const Corner1<V>& c) {
    const typename V::F t = positive_part(c.t);
    return (c.xc * c.g) * ((t * t) * t);
}

template <class V>
KILN_LANE_INLINE typename V::F corner2_noise(const Corner2<V>& c) {
    const typename V::F r = positive_part(c.r);
    return (c.dx * c.gx + c.dy * c.gy) * ((r * r) * r);
}

// Noise term of a 1-D corner; adds its derivative term to out_dx.
template <class V>
KILN_LANE_INLINE typename V::F corner1_with_derivative(const Corner1<V>& c, typename V::F& out_dx) {
    using F = typename V::F;
    const F t = positive_part(c.t);
    const F t3 = (t * t) * t;
    const F factor(SimplexTables<typename V::Real>::kDerivativeFactor);
    const F derivative = c.g * t3 - ((factor * (c.g * c.xc)) * (t * t)) * c.xc;
    out_dx = derivative + out_dx;
    return t3 * (c.g * c.xc);
}

// Noise term of a 2-D corner; adds its derivative terms to out_dx, out_dy.
template <class V>
KILN_LANE_INLINE typename V::F corner2_with_derivative(const Corner2<V>& c, typename V::F& out_dx,
                                                      typename V::F& out_dy) {
    using F = typename V::F;
    const F r = positive_part(c.r);
    const F r2 = r * r;
    const F r3 = r * r2;
    const F dot = c.gx * c.dx + c.gy * c.dy;
    const F k = (F(SimplexTables<typename V::Real>::kDerivativeFactor) * dot) * r2;
    out_dx = (c.gx * r3 - c.dx * k) + out_dx;
    out_dy = (c.gy * r3 - c.dy * k) + out_dy;
    return r3 * dot;
}

template <class V>
KILN_LANE_INLINE typename V::F snoise1(typename V::F x) {
    using F = typename V::F;
    using I = typename V::I;
    const I i = fast_floor<V>(x);
    const F a = corner1_noise<V>(corner1<V>(x, i));
    const F b = corner1_noise<V>(corner1<V>(x, i + I(1)));
    return ((F(0.0f) + a) + b) * F(SimplexConstants<typename V::Real>::kScale1);
}

// The derivative is that of the unscaled sum.
template <class V>
KILN_LANE_INLINE typename V::F sdnoise1(typename V::F x, typename V::F& out_dx) {
    using F = typename V::F;
    using I = typename V::I;
    out_dx = F(0.0f);
    const I i = fast_floor<V>(x);
    const F a = corner1_with_derivative<V>(corner1<V>(x, i), out_dx);
    const F b = corner1_with_derivative<V>(corner1<V>(x, i + I(1)), out_dx);
    return ((F(0.0f) + a) + b) * F(SimplexConstants<typename V::Real>::kScale1);
}

template <class V>
KILN_LANE_INLINE typename V::F snoise2(typename V::F x, typename V::F y) {
    using F = typename V::F;
    const Simplex2<V> cell = simplex2<V>(x, y);
    const F n0 = corner2_noise<V>(cell.first);
    const F n1 = corner2_noise<V>(cell.last);
    const F n2 = corner2_noise<V>(cell.middle);
    return (((F(0.0f) + n0) + n1) + n2) * F(SimplexConstants<typename V::Real>::kScale2);
}

// The derivatives are accumulated in out_dx, out_dy and scaled by 4, not by
// the noise scale.
template <class V>
KILN_LANE_INLINE typename V::F sdnoise2(typename V::F x, typename V::F y, typename V::F& out_dx,
                                        typename V::F& out_dy) {
    using F = typename V::F;
    out_dx = F(0.0f);
    out_dy = F(0.0f);
    const Simplex2<V> cell = simplex2<V>(x, y);
    const F n0 = corner2_with_derivative<V>(cell.first, out_dx, out_dy);
    const F n1 = corner2_with_derivative<V>(cell.last, out_dx, out_dy);
    const F n2 = corner2_with_derivative<V>(cell.middle, out_dx, out_dy);
    const F scale(SimplexTables<typename V::Real>::kDerivativeScale2);
    out_dx = out_dx * scale;
    out_dy = out_dy * scale;
    return (((F(0.0f) + n0) + n1) + n2) * F(SimplexConstants<typename V::Real>::kScale2);
}

}  // namespace noise

#endif  // KILN_NOISE_SIMPLEX_H
