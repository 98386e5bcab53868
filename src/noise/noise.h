// What the other subsystems call of the noise: the batch entry points, and a
// fractal sum at one point, which is the matching export's value bit for bit
// (the export and this are the one-lane instantiation of the same code).
#pragma once

#include "noise/fractal_batch.h"

namespace noise {

float fractal_point(const FractalParams& p, float x, float y);

}  // namespace noise
