#ifndef KILN_NOISE_SCALAR_LANES_H
#define KILN_NOISE_SCALAR_LANES_H

// The one-lane instantiation of the noise (simplex.h, fractal.h): the lane
// type over float or double that the exports and the scalar batch path use.
// Its operations are the plain C++ ones, except where the lane code needs a
// definition for every input: int lanes wrap modulo 2^32, and truncate() is
// the x86 truncating conversion, so a coordinate out of the int32 range gets
// the answer the vector lanes get.
//
// Baseline code only: never include it into a per-instruction-set object.

#include <cstddef>
#include <cstdint>

#include "common/conversions.h"
#include "noise/simplex_tables.h"

namespace noise::scalar {

template <typename T>
struct M {
    bool v;
};

template <typename T>
struct I {
    std::int32_t v;
    I() = default;
    explicit I(std::int32_t c) : v(c) {}
};

template <typename T>
struct F {
    T v;
    F() = default;
    explicit F(T c) : v(c) {}
};

template <typename T>
F<T> operator+(F<T> a, F<T> b) { return F<T>(a.v + b.v); }
template <typename T>
F<T> operator-(F<T> a, F<T> b) { return F<T>(a.v - b.v); }
template <typename T>
F<T> operator*(F<T> a, F<T> b) { return F<T>(a.v * b.v); }
template <typename T>
F<T> operator/(F<T> a, F<T> b) { return F<T>(a.v / b.v); }
template <typename T>
F<T> operator-(F<T> a) { return F<T>(-a.v); }
template <typename T>
M<T> operator<(F<T> a, F<T> b) { return {a.v < b.v}; }
template <typename T>
M<T> operator>(F<T> a, F<T> b) { return {a.v > b.v}; }

template <typename T>
I<T> operator+(I<T> a, I<T> b) { return I<T>(kiln::wrapping_add(a.v, b.v)); }
template <typename T>
I<T> operator-(I<T> a, I<T> b) { return I<T>(kiln::wrapping_sub(a.v, b.v)); }

template <typename T>
F<T> select(M<T> m, F<T> a, F<T> b) { return m.v ? a : b; }
template <typename T>
F<T> to_float(I<T> a) { return F<T>(T(a.v)); }
template <typename T>
I<T> lanes_of(M<T> m) { return I<T>(m.v ? -1 : 0); }
// r where r > 0, else +0 (NaN included).
template <typename T>
F<T> positive_part(F<T> r) { return r.v > T(0) ? r : F<T>(T(0)); }

// As cvttps2dq in every vector lane.
template <typename T>
I<T> truncate(F<T> a) { return I<T>(kiln::truncate_or_int_min(a.v)); }

template <typename T>
struct Lanes {
    using Real = T;
    using F = scalar::F<T>;
    using I = scalar::I<T>;
    using M = scalar::M<T>;
    static constexpr std::size_t kLanes = 1;

    static F load(const T* p) { return F(*p); }
    static void store(T* p, F v) { *p = v.v; }

    // The two chained lookups of the definition, P[(P[ci & 255] + cj) & 255]
    // & 7, for each corner (the vector lanes read the same from kCellHash),
    // and the corner's gradient.
    static void corner_gradient(std::uint32_t ci, std::uint32_t cj, F& gx, F& gy) {
        const int h = kPermutation[(std::uint32_t(kPermutation[ci & 255]) + cj) & 255] & 7;
        gx = F(SimplexTables<T>::kGradientX[h]);
        gy = F(SimplexTables<T>::kGradientY[h]);
    }
    static void cell_gradients(I i, I j, I upper, F (&gx)[3], F (&gy)[3]) {
        const std::uint32_t ui = std::uint32_t(i.v);
        const std::uint32_t uj = std::uint32_t(j.v);
        const std::uint32_t up = std::uint32_t(upper.v);
        corner_gradient(ui, uj, gx[0], gy[0]);
        corner_gradient(ui + 1, uj + 1, gx[1], gy[1]);
        corner_gradient(ui + 1 + up, uj - up, gx[2], gy[2]);
    }

    // The 1-D gradient of corner i, by the low bit of P[i & 255].
    static F gradient1(I i) { return F(SimplexTables<T>::kGradient1[kPermutation[i.v & 255] & 1]); }
};

using Lanes32 = Lanes<float>;
using Lanes64 = Lanes<double>;

}  // namespace noise::scalar

#endif  // KILN_NOISE_SCALAR_LANES_H
