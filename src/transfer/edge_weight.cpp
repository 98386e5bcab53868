/*
 * Turns a texel's distance from the footprint centre into a blend weight, with world-space noise
 * shifting the inner radius so that the width of the ramp varies from place to place.
 */
#include <cmath>

#include "noise/noise.h"
#include "transfer/weights.h"

namespace transfer {
namespace {

// The edge noise: four billow octaves at world position.
constexpr int kNoiseOctaves = 4;
constexpr float kNoiseFrequency = 0.005f;
constexpr float kNoiseAmplitudePerFade = 0.25f;
constexpr float kNoiseLacunarity = 2.0f;
constexpr float kNoiseGain = 0.5f;

}  // namespace

float edge_weight(const FootprintTexel& t, float radius, float fade) {
    const float dist = std::sqrt(t.lx * t.lx + t.lz * t.lz);
    const noise::FractalParams edge_noise = {noise::Fractal::Billow, kNoiseOctaves, kNoiseFrequency,
                                             kNoiseAmplitudePerFade * fade, kNoiseLacunarity, kNoiseGain};
    const float n = noise::fractal_point(edge_noise, t.wx, t.wz);
    const float inner = (radius - fade) + n;
    if (inner == radius) return 0.0f;
    // With radius 100, fade 20 and n 0, inner is 80 and a distance of 90 gives -10 / -20 = 0.5.
    return limit_weight((dist - radius) / (inner - radius));
}

}  // namespace transfer
