#include "kiln_native.h"
#include "noise/fractal.h"

// Each macro defines the _32 and _64 export of one shape of one family.
#define KILN_FRACTAL_EXPORTS(name, Family, Shape)                                                        \
    float name##_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,   \
                    float gain) {                                                                        \
        return noise::fractal(octaves, x, y, frequency, amplitude, lacunarity, gain,                     \
                              noise::Family<float, noise::Shape>{});                                     \
    }                                                                                                    \
    double name##_64(int octaves, double x, double y, double frequency, double amplitude,                \
                     double lacunarity, double gain) {                                                   \
        return noise::fractal(octaves, x, y, frequency, amplitude, lacunarity, gain,                     \
                              noise::Family<double, noise::Shape>{});                                    \
    }

#define KILN_WARP_EXPORTS(name, Shape)                                                                   \
    float name##_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,   \
                    float gain, float warp) {                                                            \
        return noise::fractal(octaves, x, y, frequency, amplitude, lacunarity, gain,                     \
                              noise::Warped<float, noise::Shape>{warp});                                 \
    }                                                                                                    \
    double name##_64(int octaves, double x, double y, double frequency, double amplitude,                \
                     double lacunarity, double gain, double warp) {                                      \
        return noise::fractal(octaves, x, y, frequency, amplitude, lacunarity, gain,                     \
                              noise::Warped<double, noise::Shape>{warp});                                \
    }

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
    return noise::fractal(octaves, x, y, frequency, amplitude, lacunarity, gain,
                          noise::Jordan<float>{warp, damp, damp_scale, gain});
}

double jordan_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                 double gain, double warp, double damp, double damp_scale) {
    return noise::fractal(octaves, x, y, frequency, amplitude, lacunarity, gain,
                          noise::Jordan<double>{warp, damp, damp_scale, gain});
}
