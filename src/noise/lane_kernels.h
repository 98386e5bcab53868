#ifndef KILN_NOISE_LANE_KERNELS_H
#define KILN_NOISE_LANE_KERNELS_H

// Simplex noise and the thirteen fractal shapes over V::kLanes points at once,
// written once over a lane-vector wrapper V. Each lane performs exactly the
// operations of simplex.h and fractal.h, in the same order and precision, so
// every lane's bits equal the scalar export's.
//
// Included by one source per instruction set, inside its target region and
// after its wrapper, which lives in an unnamed namespace: everything here is
// a template over V, so each instruction set gets its own, internal copy and
// no code compiled for a wider target can be shared with the baseline.
//
// V provides the types F (float lanes), I (int32 lanes), M (lane mask) and
//   kLanes, load(const float*), store(float*, F),
//   cell_gradients(i, j, upper, gx, gy): the gradients of the corners (i, j),
//   (i+1, j+1) and the middle one ((i, j+1) where upper is -1, else
//   (i+1, j)) as gx[0..2], gy[0..2], read from kCellHash;
// and, found by argument-dependent lookup: F(float) and I(int) broadcasts,
// + - * / and unary - on F, < and > on F giving M, + and - on I,
// select(m, a, b) (a where m), to_float(I), truncate(F) (cvttps2dq: INT32_MIN
// for NaN and out of range, as the scalar truncate_or_int_min), lanes_of(M)
// (-1 where set, else 0) and positive_part(F) (r > 0 ? r : +0, NaN giving +0:
// maxps(r, +0)).
//
// The headers below must already be included before the target region.

#include <cstddef>

#include "noise/fractal_batch.h"
#include "noise/simplex_tables.h"

// The kernels are small and called once per lane block and octave: inlined,
// their lanes stay in registers instead of crossing calls through memory.
#define KILN_LANE_INLINE [[gnu::always_inline]] inline

namespace noise::lanes {

inline constexpr float kSkew = SimplexConstants<float>::kSkew;
inline constexpr float kUnskew = SimplexConstants<float>::kUnskew;
inline constexpr float kScale2 = SimplexConstants<float>::kScale2;
inline constexpr float kFalloff2 = SimplexTables<float>::kFalloff2;
inline constexpr float kDerivativeFactor = SimplexTables<float>::kDerivativeFactor;
inline constexpr float kDerivativeScale2 = SimplexTables<float>::kDerivativeScale2;

// trunc(v), minus 1 where v < 0 (wrapping), as the scalar fast_floor.
template <class V>
KILN_LANE_INLINE typename V::I fast_floor(typename V::F v) {
    using F = typename V::F;
    return truncate(v) + lanes_of(v < F(0.0f));
}

template <class V>
struct Corner {
    typename V::F dx;
    typename V::F dy;
    typename V::F r;
    typename V::F gx;
    typename V::F gy;
};

template <class V>
KILN_LANE_INLINE Corner<V> corner(typename V::F x, typename V::F y, typename V::I ci, typename V::I cj,
                                  typename V::F gx, typename V::F gy) {
    using F = typename V::F;
    const F tc = to_float(ci + cj) * F(kUnskew);
    const F dx = (x - to_float(ci)) + tc;
    const F dy = (y - to_float(cj)) + tc;
    const F r = (F(kFalloff2) - dx * dx) - dy * dy;
    return {dx, dy, r, gx, gy};
}

template <class V>
struct Simplex {
    Corner<V> first;
    Corner<V> last;
    Corner<V> middle;
};

template <class V>
KILN_LANE_INLINE Simplex<V> simplex2(typename V::F x, typename V::F y) {
    using F = typename V::F;
    using I = typename V::I;
    const F s = (x + y) * F(kSkew);
    const F xs = x + s;
    const F ys = s + y;
    const I i = fast_floor<V>(xs);
    const I j = fast_floor<V>(ys);
    // -1 where the middle corner is (i, j+1); ties go to (i+1, j).
    const I upper = lanes_of((xs - to_float(i)) < (ys - to_float(j)));
    const I i1 = i + I(1);
    const I j1 = j + I(1);
    typename V::F gx[3];
    typename V::F gy[3];
    V::cell_gradients(i, j, upper, gx, gy);
    return {corner<V>(x, y, i, j, gx[0], gy[0]), corner<V>(x, y, i1, j1, gx[1], gy[1]),
            corner<V>(x, y, i1 + upper, j - upper, gx[2], gy[2])};
}

// Silent corners give +-0 terms, which leave the sums (all starting at +0)
// unchanged, exactly as in the scalar code.
template <class V>
KILN_LANE_INLINE typename V::F corner_noise(const Corner<V>& c) {
    using F = typename V::F;
    const F r = positive_part(c.r);
    return (c.dx * c.gx + c.dy * c.gy) * ((r * r) * r);
}

template <class V>
KILN_LANE_INLINE typename V::F corner_with_derivative(const Corner<V>& c, typename V::F& out_dx,
                                                     typename V::F& out_dy) {
    using F = typename V::F;
    const F r = positive_part(c.r);
    const F r2 = r * r;
    const F r3 = r * r2;
    const F dot = c.gx * c.dx + c.gy * c.dy;
    const F k = (F(kDerivativeFactor) * dot) * r2;
    out_dx = (c.gx * r3 - c.dx * k) + out_dx;
    out_dy = (c.gy * r3 - c.dy * k) + out_dy;
    return r3 * dot;
}

template <class V>
KILN_LANE_INLINE typename V::F snoise2(typename V::F x, typename V::F y) {
    using F = typename V::F;
    const Simplex<V> cell = simplex2<V>(x, y);
    const F n0 = corner_noise<V>(cell.first);
    const F n1 = corner_noise<V>(cell.last);
    const F n2 = corner_noise<V>(cell.middle);
    return (((F(0.0f) + n0) + n1) + n2) * F(kScale2);
}

template <class V>
KILN_LANE_INLINE typename V::F sdnoise2(typename V::F x, typename V::F y, typename V::F& out_dx,
                                        typename V::F& out_dy) {
    using F = typename V::F;
    out_dx = F(0.0f);
    out_dy = F(0.0f);
    const Simplex<V> cell = simplex2<V>(x, y);
    const F n0 = corner_with_derivative<V>(cell.first, out_dx, out_dy);
    const F n1 = corner_with_derivative<V>(cell.last, out_dx, out_dy);
    const F n2 = corner_with_derivative<V>(cell.middle, out_dx, out_dy);
    out_dx = out_dx * F(kDerivativeScale2);
    out_dy = out_dy * F(kDerivativeScale2);
    return (((F(0.0f) + n0) + n1) + n2) * F(kScale2);
}

// |n| clears the sign only where n < 0, so -0 and NaN keep theirs.
template <class F>
KILN_LANE_INLINE F magnitude(F n) {
    return select(n < F(0.0f), -n, n);
}

struct Turbulence {
    template <class F>
    KILN_LANE_INLINE static F term(F n, F a) { return n * a; }
};

struct Billow {
    template <class F>
    KILN_LANE_INLINE static F term(F n, F a) { return magnitude(n) * a; }
};

struct Ridge {
    template <class F>
    KILN_LANE_INLINE static F term(F n, F a) { return (F(1.0f) - magnitude(n)) * a; }
};

struct Sharp {
    template <class F>
    KILN_LANE_INLINE static F term(F n, F a) { return (n * n) * a; }
};

template <class V, class Shape>
struct Plain {
    using F = typename V::F;
    static constexpr bool kPaired = false;
    KILN_LANE_INLINE F term(F px, F py, F f, F a) { return Shape::term(snoise2<V>(px * f, py * f), a); }
    KILN_LANE_INLINE F next_amplitude(F a, F gain, F /*sum*/) { return a * gain; }
};

template <class V, class Shape>
struct Damped {
    using F = typename V::F;
    static constexpr bool kPaired = false;
    F sx = F(0.0f);
    F sy = F(0.0f);

    KILN_LANE_INLINE F term(F px, F py, F f, F a) {
        F dx;
        F dy;
        const F n = sdnoise2<V>(px * f, py * f, dx, dy);
        sx = sx + dx;
        sy = sy + dy;
        return Shape::term(n, a) / ((sx * sx + sy * sy) + F(1.0f));
    }
    KILN_LANE_INLINE F next_amplitude(F a, F gain, F /*sum*/) { return a * gain; }
};

template <class V, class Shape>
struct Warped {
    using F = typename V::F;
    static constexpr bool kPaired = true;
    F warp;
    F wx = F(0.0f);
    F wy = F(0.0f);

    KILN_LANE_INLINE F term(F px, F py, F f, F a) {
        F dx;
        F dy;
        const F n = sdnoise2<V>((warp * wx + px) * f, (warp * wy + py) * f, dx, dy);
        wx = wx + (dx * a) * -n;
        wy = wy + (dy * a) * -n;
        return Shape::term(n, a);
    }
    KILN_LANE_INLINE F next_amplitude(F a, F gain, F sum) {
        const F c = select(sum > F(1.0f), F(1.0f), select(sum < F(0.0f), F(0.0f), sum));
        return a * (c * gain);
    }
};

template <class V>
struct Jordan {
    using F = typename V::F;
    static constexpr bool kPaired = true;
    F warp;
    F damp;
    F damp_scale;
    F w;
    F wx = F(0.0f);
    F wy = F(0.0f);
    F qx = F(0.0f);
    F qy = F(0.0f);

    KILN_LANE_INLINE F term(F px, F py, F f, F /*a*/) {
        F dx;
        F dy;
        const F n = sdnoise2<V>(px * f + wx, py * f + wy, dx, dy);
        const F weighted = Sharp::term(n, w);
        wx = wx + warp * (dx * n);
        wy = wy + warp * (dy * n);
        qx = qx + (dx * n) * damp;
        qy = qy + (dy * n) * damp;
        return weighted;
    }
    KILN_LANE_INLINE F next_amplitude(F a, F gain, F /*sum*/) {
        const F next = a * gain;
        w = (F(1.0f) - damp_scale / ((qx * qx + qy * qy) + F(1.0f))) * next;
        return next;
    }
};

// The frame of fractal.h. The octave frequency factor is the same in every
// lane, so it stays a scalar float: the same single rounding per octave.
template <class V, class Family>
KILN_LANE_INLINE typename V::F fractal(const FractalParams& p, typename V::F x, typename V::F y, Family family) {
    using F = typename V::F;
    const F px = x * F(p.frequency);
    const F py = F(p.frequency) * y;
    const F gain(p.gain);
    F sum(0.0f);
    F a(1.0f);
    float f = 1.0f;
    for (int octave = 0; octave < p.octaves; ++octave) {
        sum = sum + family.term(px, py, F(f), a);
        f = f * p.lacunarity;
        a = family.next_amplitude(a, gain, sum);
    }
    return F(p.amplitude) * sum;
}

// The same frame over two independent blocks of lanes, octave by octave.
template <class V, class Family>
KILN_LANE_INLINE void fractal_pair(const FractalParams& p, typename V::F x0, typename V::F y0, typename V::F x1,
                                   typename V::F y1, Family family0, Family family1, typename V::F& out0,
                                   typename V::F& out1) {
    using F = typename V::F;
    const F px0 = x0 * F(p.frequency);
    const F py0 = F(p.frequency) * y0;
    const F px1 = x1 * F(p.frequency);
    const F py1 = F(p.frequency) * y1;
    const F gain(p.gain);
    F sum0(0.0f);
    F sum1(0.0f);
    F a0(1.0f);
    F a1(1.0f);
    float f = 1.0f;
    for (int octave = 0; octave < p.octaves; ++octave) {
        sum0 = sum0 + family0.term(px0, py0, F(f), a0);
        sum1 = sum1 + family1.term(px1, py1, F(f), a1);
        f = f * p.lacunarity;
        a0 = family0.next_amplitude(a0, gain, sum0);
        a1 = family1.next_amplitude(a1, gain, sum1);
    }
    out0 = F(p.amplitude) * sum0;
    out1 = F(p.amplitude) * sum1;
}

// Runs kernel(x, y) -> F over whole blocks of lanes, then once over a padded
// copy of the remaining points. Each block reads its points before writing
// out, so out may be x or y.
template <class V, class Kernel>
KILN_LANE_INLINE void for_each_block(const float* x, const float* y, float* out, std::size_t n, Kernel& kernel) {
    constexpr std::size_t kLanes = V::kLanes;
    std::size_t k = 0;
    for (; k + kLanes <= n; k += kLanes) V::store(out + k, kernel(V::load(x + k), V::load(y + k), k));
    if (k == n) return;
    alignas(64) float bx[kLanes] = {};
    alignas(64) float by[kLanes] = {};
    alignas(64) float bo[kLanes];
    const std::size_t rest = n - k;
    for (std::size_t m = 0; m < rest; ++m) {
        bx[m] = x[k + m];
        by[m] = y[k + m];
    }
    V::store(bo, kernel(V::load(bx), V::load(by), k));
    for (std::size_t m = 0; m < rest; ++m) out[k + m] = bo[m];
}

template <class V, class Family>
struct FractalKernel {
    const FractalParams& p;
    Family start;
    KILN_LANE_INLINE typename V::F operator()(typename V::F x, typename V::F y, std::size_t /*k*/) {
        return fractal<V>(p, x, y, start);
    }
};

// Families whose octave position depends on the octave before (kPaired) run
// two blocks side by side: one block alone leaves the core waiting on that
// chain, and the second fills the wait (8 octaves of ridge_warp ran 26% and
// jordan 11% faster on AVX2, 22% and 17% on SSE2; the other families gained
// nothing). The last block and the padded rest run alone.
template <class V, class Family>
inline void run_fractal(const FractalParams& p, Family start, const float* x, const float* y, float* out,
                        std::size_t n) {
    using F = typename V::F;
    constexpr std::size_t kLanes = V::kLanes;
    std::size_t k = 0;
    if constexpr (Family::kPaired) {
        for (; k + 2 * kLanes <= n; k += 2 * kLanes) {
            F sum0;
            F sum1;
            fractal_pair<V>(p, V::load(x + k), V::load(y + k), V::load(x + k + kLanes), V::load(y + k + kLanes),
                            start, start, sum0, sum1);
            V::store(out + k, sum0);
            V::store(out + k + kLanes, sum1);
        }
    }
    FractalKernel<V, Family> kernel{p, start};
    for_each_block<V>(x + k, y + k, out + k, n - k, kernel);
}

template <class V>
inline void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    using F = typename V::F;
    const F warp(p.warp);
    switch (p.shape) {
        case Fractal::Turbulence: return run_fractal<V>(p, Plain<V, Turbulence>{}, x, y, out, n);
        case Fractal::Billow: return run_fractal<V>(p, Plain<V, Billow>{}, x, y, out, n);
        case Fractal::Ridge: return run_fractal<V>(p, Plain<V, Ridge>{}, x, y, out, n);
        case Fractal::Sharp: return run_fractal<V>(p, Plain<V, Sharp>{}, x, y, out, n);
        case Fractal::TurbulenceIq: return run_fractal<V>(p, Damped<V, Turbulence>{}, x, y, out, n);
        case Fractal::BillowIq: return run_fractal<V>(p, Damped<V, Billow>{}, x, y, out, n);
        case Fractal::RidgeIq: return run_fractal<V>(p, Damped<V, Ridge>{}, x, y, out, n);
        case Fractal::SharpIq: return run_fractal<V>(p, Damped<V, Sharp>{}, x, y, out, n);
        case Fractal::TurbulenceWarp: return run_fractal<V>(p, Warped<V, Turbulence>{warp}, x, y, out, n);
        case Fractal::BillowWarp: return run_fractal<V>(p, Warped<V, Billow>{warp}, x, y, out, n);
        case Fractal::RidgeWarp: return run_fractal<V>(p, Warped<V, Ridge>{warp}, x, y, out, n);
        case Fractal::SharpWarp: return run_fractal<V>(p, Warped<V, Sharp>{warp}, x, y, out, n);
        case Fractal::Jordan:
            return run_fractal<V>(p, Jordan<V>{warp, F(p.damp), F(p.damp_scale), F(p.gain)}, x, y, out, n);
    }
}

template <class V>
struct SnoiseKernel {
    KILN_LANE_INLINE typename V::F operator()(typename V::F x, typename V::F y, std::size_t /*k*/) {
        return snoise2<V>(x, y);
    }
};

template <class V>
inline void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    SnoiseKernel<V> kernel;
    for_each_block<V>(x, y, out, n, kernel);
}

// The derivatives of block k go straight to dx and dy, except for the padded
// last block, whose lanes are copied out one by one.
template <class V>
struct SdnoiseKernel {
    float* dx;
    float* dy;
    std::size_t n;
    KILN_LANE_INLINE typename V::F operator()(typename V::F x, typename V::F y, std::size_t k) {
        typename V::F gx;
        typename V::F gy;
        const typename V::F noise = sdnoise2<V>(x, y, gx, gy);
        if (k + V::kLanes <= n) {
            V::store(dx + k, gx);
            V::store(dy + k, gy);
        } else {
            alignas(64) float bx[V::kLanes];
            alignas(64) float by[V::kLanes];
            V::store(bx, gx);
            V::store(by, gy);
            for (std::size_t m = 0; k + m < n; ++m) {
                dx[k + m] = bx[m];
                dy[k + m] = by[m];
            }
        }
        return noise;
    }
};

template <class V>
inline void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    SdnoiseKernel<V> kernel{dx, dy, n};
    for_each_block<V>(x, y, out, n, kernel);
}

}  // namespace noise::lanes

#undef KILN_LANE_INLINE

#endif  // KILN_NOISE_LANE_KERNELS_H
