// Slope of a surface from its normal.
#pragma once

#include <cmath>

#include "kiln_native.h"

namespace kiln {

// Angle in degrees between the normal n and the up axis; 90 for a normal too
// short to give a direction.
inline float slope_degrees(Vector3 n) {
    const float len = std::sqrt((n.x * n.x + n.y * n.y) + n.z * n.z);
    if (!(len > 0.00001f)) return 90.0f;
    const float c = n.y / len;
    if (c < -1.0f) return 180.0f;
    if (c > 1.0f) return 0.0f;
    if (std::fabs(c) > 0.99999f) return c > 0.0f ? 0.0f : 180.0f;
    return (std::acos(c) * 180.0f) / 3.1415927f;
}

}  // namespace kiln
