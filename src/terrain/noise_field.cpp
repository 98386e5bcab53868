#include "terrain/noise_field.h"

#include "kiln_native.h"

namespace terrain {

float sample(const NoiseField& field, float wx, float wz) {
    const noise::FractalParams& p = field.sum;
    const float x = wx + field.offset_x;
    const float z = wz + field.offset_z;
    const int o = p.octaves;
    const float f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain;
    switch (p.shape) {
        case noise::Fractal::Turbulence: return turbulence_32(o, x, z, f, a, l, g);
        case noise::Fractal::Billow: return billow_32(o, x, z, f, a, l, g);
        case noise::Fractal::Ridge: return ridge_32(o, x, z, f, a, l, g);
        default: {
            float out;
            noise::fractal_batch(p, &x, &z, &out, 1);
            return out;
        }
    }
}

}  // namespace terrain
