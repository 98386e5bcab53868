// Small shaping functions shared by the generators and transfers.
#pragma once

namespace kiln {

// 0 below 0, 1 above 1, t in between; NaN gives 1.
inline float clamp01(float t) {
    if (t < 0.0f) return 0.0f;
    return t < 1.0f ? t : 1.0f;
}

// The cubic ease ((-2t)t)t + (3t)t, 0 below 0 and 1 above 1. Callers that
// pass a value already limited to 0..1 get the plain polynomial.
inline float smoothstep(float t) {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return ((-2.0f * t) * t) * t + (3.0f * t) * t;
}

}  // namespace kiln
