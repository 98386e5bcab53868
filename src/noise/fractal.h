#ifndef KILN_NOISE_FRACTAL_H
#define KILN_NOISE_FRACTAL_H

// Fractal sums of 2-D simplex noise, written once over a lane type V (see
// simplex.h for what V provides and why everything here stays a template).
// One frame serves all shapes: a family evaluates each octave's term and
// decides the next octave amplitude; a shape turns the octave's noise n and
// weight into the term. Operation order is part of the result, so each family
// keeps its own order exactly.

#include "noise/lane_inline.h"
#include "noise/simplex.h"

namespace noise {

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

// Plain family: the shape of snoise2 at the octave's position.
template <class V, class Shape>
struct Plain {
    using F = typename V::F;
    static constexpr bool kChained = false;
    KILN_LANE_INLINE F term(F px, F py, F f, F a) { return Shape::term(snoise2<V>(px * f, py * f), a); }
    KILN_LANE_INLINE F next_amplitude(F a, F gain, F /*sum*/) { return a * gain; }
};

// Derivative-damped family: the weighted term is divided by the slope
// accumulated up to and including this octave (of n, not of the shaped n).
template <class V, class Shape>
struct Damped {
    using F = typename V::F;
    static constexpr bool kChained = false;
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

// Domain-warped family: the position is pushed along the signed noise's
// gradient, and later octaves fade where the running sum is low. Each
// octave's position depends on the octave before (kChained).
template <class V, class Shape>
struct Warped {
    using F = typename V::F;
    static constexpr bool kChained = true;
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

// Jordan: a sharp term weighted by w, which starts at gain and is suppressed
// by the accumulated damped slope; the warp is added after scaling by f.
template <class V>
struct Jordan {
    using F = typename V::F;
    static constexpr bool kChained = true;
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

// The arguments every shape shares besides the point (an aggregate, so that
// it generates no code of its own).
template <typename T>
struct Octaves {
    int count;
    T frequency;
    T amplitude;
    T lacunarity;
    T gain;
};

// The running state of one block of lanes through the octaves. The octave
// frequency factor is the same in every lane, so it stays one Real, rounded
// once per octave.
template <class V, class Family>
struct FractalSum {
    using F = typename V::F;
    F px;
    F py;
    F sum;
    F a;
    Family family;

    KILN_LANE_INLINE static FractalSum start(const Octaves<typename V::Real>& o, F x, F y, Family family) {
        return {x * F(o.frequency), F(o.frequency) * y, F(0.0f), F(1.0f), family};
    }
    KILN_LANE_INLINE void add_term(typename V::Real f) { sum = sum + family.term(px, py, F(f), a); }
    KILN_LANE_INLINE void next_amplitude(F gain) { a = family.next_amplitude(a, gain, sum); }
    KILN_LANE_INLINE F result(const Octaves<typename V::Real>& o) const { return F(o.amplitude) * sum; }
};

template <class V, class Family>
KILN_LANE_INLINE typename V::F fractal(const Octaves<typename V::Real>& o, typename V::F x, typename V::F y,
                                       Family family) {
    using Real = typename V::Real;
    const typename V::F gain(o.gain);
    FractalSum<V, Family> s = FractalSum<V, Family>::start(o, x, y, family);
    Real f = Real(1);
    for (int octave = 0; octave < o.count; ++octave) {
        s.add_term(f);
        f = f * o.lacunarity;
        s.next_amplitude(gain);
    }
    return s.result(o);
}

}  // namespace noise

#endif  // KILN_NOISE_FRACTAL_H
