/*
 * Adds the field's offsets to a world position, then evaluates the sum there.
 */
#include "terrain/noise_field.h"

#include "noise/noise.h"

namespace terrain {

float sample(const NoiseField& field, float wx, float wz) {
    return noise::fractal_point(field.sum, wx + field.offset_x, wz + field.offset_z);
}

}  // namespace terrain
