// Slope of a surface from its normal.
#pragma once

#include <cmath>

#include "kiln_native.h"

namespace kiln {

// The length the slope reads of a normal n.
inline float normal_length(Vector3 n) { return std::sqrt((n.x * n.x + n.y * n.y) + n.z * n.z); }

// The slope of a normal with length len and up component y: the angle in
// degrees between it and the up axis; 90 for a normal too short to give a
// direction. Callers over many normals take the lengths in a loop of their own.
inline float slope_degrees(float len, float y) {
    if (!(len > 0.00001f)) return 90.0f;
    const float c = y / len;
    if (c < -1.0f) return 180.0f;
    if (c > 1.0f) return 0.0f;
    if (std::fabs(c) > 0.99999f) return c > 0.0f ? 0.0f : 180.0f;
    return (std::acos(c) * 180.0f) / 3.1415927f;
}

inline float slope_degrees(Vector3 n) { return slope_degrees(normal_length(n), n.y); }

}  // namespace kiln
