#include "terrain/noise_field.h"

namespace terrain {

float sample(const NoiseField& field, float wx, float wz) {
    const float x = wx + field.offset_x;
    const float z = wz + field.offset_z;
    float out;
    noise::fractal_batch(field.sum, &x, &z, &out, 1);
    return out;
}

}  // namespace terrain
