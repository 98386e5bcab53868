// How strongly a stamp counts at a visited texel. A weight of 0 stands for a
// skipped texel: the rule ends there and the texel stays as it is.
#pragma once

#include "transfer/placement.h"

namespace transfer {

// A raw weight limited to 1, or 0 (skip) when it is 0 or below. A NaN weight,
// which only a degenerate transform gives, skips too, so it never reaches a
// byte or height conversion.
inline float limit_weight(float w) {
    if (!(w > 0.0f)) return 0.0f;
    return w > 1.0f ? 1.0f : w;
}

// Monuments: 1 inside a noisy inner circle at radius - fade, falling linearly
// to 0 at radius, with noise of amplitude 0.25 * fade taken at world position.
float edge_weight(const FootprintTexel& t, float radius, float fade);

// World height of the stamp surface for a normalised stamp height h: the
// object's origin height (row 1 of localToWorld's translation) plus center.y
// plus h in local units. Rotation and scale do not enter.
inline float stamp_surface_height(const Placement& p, float h) {
    return (p.center.y + p.localToWorld.m13) + h * p.mapSize.y;
}

// Mountains: 0 at the object's origin height, rising linearly to 1 at
// fadeHeight above it, for a stamp surface at world height Y.
inline float fade_weight(const Placement& p, float fadeHeight, float Y) {
    const float oy = p.localToWorld.m13;
    const float top = fadeHeight + oy;
    if (oy == top) return 0.0f;
    return limit_weight((Y - oy) / (top - oy));
}

}  // namespace transfer
