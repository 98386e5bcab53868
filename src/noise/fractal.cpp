/*
 * Computes fractal noise at a single point for thirteen shapes, each in float and double. An
 * export builds a family object from its own parameters and passes it with the shared octave
 * arguments to fractal_of, which runs the octave loop on one lane and unwraps the number. Macros
 * generate the twelve plain, damped and warped shapes, and the jordan pair is written out. The
 * family is a fresh value in each call, so no state carries over from one point to the next.
 */
#include "kiln_native.h"
#include "noise/fractal.h"
#include "noise/scalar_lanes.h"

namespace {

using noise::scalar::Lanes;

// One point of a family's sum: the one-lane instantiation of the batch code.
template <typename T, typename Family>
T fractal_of(int octaves, T x, T y, T frequency, T amplitude, T lacunarity, T gain, Family family) {
    using F = typename Lanes<T>::F;
    // With octaves at 0 or below the loop does not run and the result is amplitude times 0.
    // Otherwise frequency scales the point once and the octave factor starts at 1: lacunarity 2
    // and gain 0.5 give factors 1, 2, 4 and, in the plain family, weights 1, 0.5, 0.25, with
    // amplitude multiplied in at the end.
    return noise::fractal<Lanes<T>>(noise::Octaves<T>{octaves, frequency, amplitude, lacunarity, gain}, F(x), F(y),
                                    family)
        .v;
}

template <typename T>
typename Lanes<T>::F lanes(T v) {
    return typename Lanes<T>::F(v);
}

}  // namespace

// Each macro defines the _32 and _64 export of one shape of one family.
#define KILN_FRACTAL_EXPORTS(name, Family, Shape)                                                        \
    float name##_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,   \
                    float gain) {                                                                        \
        return fractal_of(octaves, x, y, frequency, amplitude, lacunarity, gain,                         \
                          noise::Family<Lanes<float>, noise::Shape>{});                                  \
    }                                                                                                    \
    double name##_64(int octaves, double x, double y, double frequency, double amplitude,                \
                     double lacunarity, double gain) {                                                   \
        return fractal_of(octaves, x, y, frequency, amplitude, lacunarity, gain,                         \
                          noise::Family<Lanes<double>, noise::Shape>{});                                 \
    }

// The extra argument warp fills the family's first member, while wx and wy keep their default of
// 0, so with a finite warp the first octave samples the unshifted point.
#define KILN_WARP_EXPORTS(name, Shape)                                                                   \
    float name##_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,   \
                    float gain, float warp) {                                                            \
        return fractal_of(octaves, x, y, frequency, amplitude, lacunarity, gain,                         \
                          noise::Warped<Lanes<float>, noise::Shape>{lanes(warp)});                       \
    }                                                                                                    \
    double name##_64(int octaves, double x, double y, double frequency, double amplitude,                \
                     double lacunarity, double gain, double warp) {                                      \
        return fractal_of(octaves, x, y, frequency, amplitude, lacunarity, gain,                         \
                          noise::Warped<Lanes<double>, noise::Shape>{lanes(warp)});                      \
    }

// For noise -0.25 and weight 0.5 the four shapes give the terms -0.125, 0.125, 0.375 and 0.03125,
// in this order.
KILN_FRACTAL_EXPORTS(turbulence, Plain, Turbulence)
KILN_FRACTAL_EXPORTS(billow, Plain, Billow)
KILN_FRACTAL_EXPORTS(ridge, Plain, Ridge)
KILN_FRACTAL_EXPORTS(sharp, Plain, Sharp)

KILN_FRACTAL_EXPORTS(turbulence_iq, Damped, Turbulence)
KILN_FRACTAL_EXPORTS(billow_iq, Damped, Billow)
KILN_FRACTAL_EXPORTS(ridge_iq, Damped, Ridge)
KILN_FRACTAL_EXPORTS(sharp_iq, Damped, Sharp)

KILN_WARP_EXPORTS(turbulence_warp, Turbulence)
KILN_WARP_EXPORTS(billow_warp, Billow)
KILN_WARP_EXPORTS(ridge_warp, Ridge)
KILN_WARP_EXPORTS(sharp_warp, Sharp)

float jordan_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain,
                float warp, float damp, float damp_scale) {
    // The braces fill warp, damp, damp_scale and w by member order. The last is gain because w
    // weights the first octave's squared noise; next_amplitude then recomputes it from the
    // accumulated slope. With gain 0.5, damp_scale 1 and qx * qx + qy * qy at 1, the second weight
    // is (1 - 1 / 2) * 0.5 = 0.25.
    return fractal_of(octaves, x, y, frequency, amplitude, lacunarity, gain,
                      noise::Jordan<Lanes<float>>{lanes(warp), lanes(damp), lanes(damp_scale), lanes(gain)});
}

double jordan_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                 double gain, double warp, double damp, double damp_scale) {
    return fractal_of(octaves, x, y, frequency, amplitude, lacunarity, gain,
                      noise::Jordan<Lanes<double>>{lanes(warp), lanes(damp), lanes(damp_scale), lanes(gain)});
}
