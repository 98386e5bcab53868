// The cliff rule without an arc cosine per cell: a slope is steeper than a
// cliff angle exactly when the normal's up cosine lies below the angle's
// cosine, and only cosines near that one need the slope itself to say on
// which side the rounded angle falls.
#pragma once

#include "common/slope.h"

namespace topology {

struct Cliff {
    float degrees;
    float cosine;  // cos(degrees), to single precision
};

// Cliff slopes, near water or shore and elsewhere.
inline constexpr Cliff kShoreCliff{35.0f, 0.81915204f};
inline constexpr Cliff kInlandCliff{40.0f, 0.76604444f};

// Far wider than the arc cosine's and the degree conversion's rounding,
// which stay within a few units in the last place.
inline constexpr float kCliffCosineMargin = 0.001f;

// The up cosine y / len of a normal the slope reads, or -2 where the normal is
// too short to give a direction (its slope, 90, is steeper than any cliff).
// The division is made either way so that row loops vectorise.
inline float up_cosine(float len, float y) {
    const float c = y / len;
    return len > 0.00001f ? c : -2.0f;
}

// The rule in two steps, for row loops: the cosine decides unless it lies
// within the margin of the cliff's (or is NaN), and then the slope does.
inline bool steeper_by_cosine(float c, float cliff_cosine) { return c < cliff_cosine - kCliffCosineMargin; }
inline bool cosine_undecided(float c, float cliff_cosine) {
    return !(c < cliff_cosine - kCliffCosineMargin) & !(c > cliff_cosine + kCliffCosineMargin);
}
inline bool steeper_by_slope(float c, float cliff_degrees) {
    return kiln::slope_degrees(1.0f, c) > cliff_degrees;  // also a NaN cosine, which is never steep
}

// kiln::slope_degrees(len, y) > cliff.degrees, from c = up_cosine(len, y).
inline bool steeper_than(float c, const Cliff& cliff) {
    return cosine_undecided(c, cliff.cosine) ? steeper_by_slope(c, cliff.degrees) : steeper_by_cosine(c, cliff.cosine);
}

}  // namespace topology
