#include "topology/cliff_slope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using topology::Cliff;
using topology::steeper_than;
using topology::up_cosine;

constexpr Cliff kCliffs[] = {topology::kShoreCliff, topology::kInlandCliff};

bool slope_steeper(float len, float y, const Cliff& cliff) { return kiln::slope_degrees(len, y) > cliff.degrees; }

// Every float within a few margins of each cliff's cosine, where a wrong
// cosine or a margin narrower than the rounding would show, and a sweep of
// the whole range with the values the slope treats apart.
TEST(CliffSlope, AgreesWithTheSlopeAtEveryCosine) {
    for (const Cliff& cliff : kCliffs) {
        const float end = cliff.cosine + 4.0f * topology::kCliffCosineMargin;
        for (float c = cliff.cosine - 4.0f * topology::kCliffCosineMargin; c <= end; c = std::nextafter(c, 2.0f)) {
            ASSERT_EQ(steeper_than(c, cliff), slope_steeper(1.0f, c, cliff)) << cliff.degrees << " at " << c;
        }
        for (int k = -15000; k <= 15000; ++k) {
            const float c = static_cast<float>(k) * 1e-4f;
            ASSERT_EQ(steeper_than(c, cliff), slope_steeper(1.0f, c, cliff)) << cliff.degrees << " at " << c;
        }
        const float inf = std::numeric_limits<float>::infinity();
        for (float c : {-1.0f, 1.0f, -0.99999f, 0.99999f, -0.0f, -inf, inf, std::nanf("")}) {
            EXPECT_EQ(steeper_than(c, cliff), slope_steeper(1.0f, c, cliff)) << cliff.degrees << " at " << c;
        }
    }
}

TEST(CliffSlope, ShortNormalsAreSteep) {
    struct Case {
        float len, y;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.00001f, 0.00001f}, {std::nanf(""), 1.0f}, {0.000011f, 0.000011f},
                          {1.0f, 1.0f},  {2.0f, 1.0f},         {1.0f, std::nanf("")}};
    for (const Cliff& cliff : kCliffs) {
        for (const Case& c : cases) {
            EXPECT_EQ(steeper_than(up_cosine(c.len, c.y), cliff), slope_steeper(c.len, c.y, cliff))
                << cliff.degrees << " at len " << c.len << ", y " << c.y;
        }
    }
}

}  // namespace
