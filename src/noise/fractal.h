#ifndef KILN_NOISE_FRACTAL_H
#define KILN_NOISE_FRACTAL_H

// Fractal sums of 2-D simplex noise. One frame serves all shapes: a family
// evaluates each octave's term and decides the next octave amplitude; a shape
// turns the octave's noise n and weight into the term. Operation order is part
// of the result, so each family keeps its own order exactly.

#include "noise/simplex.h"

namespace noise {

// |n| clears the sign only when n < 0.
template <typename T>
inline T magnitude(T n) {
    return n < T(0) ? -n : n;
}

struct Turbulence {
    template <typename T>
    static T term(T n, T a) { return n * a; }
};

struct Billow {
    template <typename T>
    static T term(T n, T a) { return magnitude(n) * a; }
};

struct Ridge {
    template <typename T>
    static T term(T n, T a) { return (T(1) - magnitude(n)) * a; }
};

struct Sharp {
    template <typename T>
    static T term(T n, T a) { return (n * n) * a; }
};

// Plain family: the shape of snoise2 at the octave's position.
template <typename T, typename Shape>
struct Plain {
    T term(T px, T py, T f, T a) { return Shape::term(snoise2(px * f, py * f), a); }
    T next_amplitude(T a, T gain, T /*sum*/) { return a * gain; }
};

// Derivative-damped family: the weighted term is divided by the slope
// accumulated up to and including this octave (of n, not of the shaped n).
template <typename T, typename Shape>
struct Damped {
    T sx = T(0);
    T sy = T(0);

    T term(T px, T py, T f, T a) {
        T dx;
        T dy;
        const T n = sdnoise2(px * f, py * f, &dx, &dy);
        sx = sx + dx;
        sy = sy + dy;
        return Shape::term(n, a) / ((sx * sx + sy * sy) + T(1));
    }
    T next_amplitude(T a, T gain, T /*sum*/) { return a * gain; }
};

// Domain-warped family: the position is pushed along the signed noise's
// gradient, and later octaves fade where the running sum is low.
template <typename T, typename Shape>
struct Warped {
    T warp;
    T wx = T(0);
    T wy = T(0);

    T term(T px, T py, T f, T a) {
        T dx;
        T dy;
        const T n = sdnoise2((warp * wx + px) * f, (warp * wy + py) * f, &dx, &dy);
        wx = wx + (dx * a) * -n;
        wy = wy + (dy * a) * -n;
        return Shape::term(n, a);
    }
    T next_amplitude(T a, T gain, T sum) {
        const T c = sum > T(1) ? T(1) : (sum < T(0) ? T(0) : sum);
        return a * (c * gain);
    }
};

// Jordan: a sharp term weighted by w, which starts at gain and is suppressed
// by the accumulated damped slope; the warp is added after scaling by f.
template <typename T>
struct Jordan {
    T warp;
    T damp;
    T damp_scale;
    T w;
    T wx = T(0);
    T wy = T(0);
    T qx = T(0);
    T qy = T(0);

    T term(T px, T py, T f, T /*a*/) {
        T dx;
        T dy;
        const T n = sdnoise2(px * f + wx, py * f + wy, &dx, &dy);
        const T weighted = Sharp::term(n, w);
        wx = wx + warp * (dx * n);
        wy = wy + warp * (dy * n);
        qx = qx + (dx * n) * damp;
        qy = qy + (dy * n) * damp;
        return weighted;
    }
    T next_amplitude(T a, T gain, T /*sum*/) {
        const T next = a * gain;
        w = (T(1) - damp_scale / ((qx * qx + qy * qy) + T(1))) * next;
        return next;
    }
};

template <typename T, typename Family>
inline T fractal(int octaves, T x, T y, T frequency, T amplitude, T lacunarity, T gain, Family family) {
    const T px = x * frequency;
    const T py = frequency * y;
    T sum = T(0);
    T a = T(1);
    T f = T(1);
    for (int octave = 0; octave < octaves; ++octave) {
        sum = sum + family.term(px, py, f, a);
        f = f * lacunarity;
        a = family.next_amplitude(a, gain, sum);
    }
    return amplitude * sum;
}

}  // namespace noise

#endif  // KILN_NOISE_FRACTAL_H
