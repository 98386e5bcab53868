#ifndef KILN_TESTS_NOISE_SUPPORT_H
#define KILN_TESTS_NOISE_SUPPORT_H

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace noise_test {

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Points that reach every corner case of the lattice: a fine grid around the
// origin (negative integers, ties on the diagonal x == y, cell edges) and a
// scatter out to +-1e6.
inline std::vector<std::pair<float, float>> sample_points() {
    std::vector<std::pair<float, float>> points;
    for (int i = -32; i <= 32; ++i) {
        for (int j = -32; j <= 32; ++j) {
            points.emplace_back(0.125f * float(i), 0.125f * float(j));
        }
    }
    std::uint32_t s = 12345u;
    for (int k = 0; k < 2000; ++k) {
        s = s * 1664525u + 1013904223u;
        const float x = float(int(s >> 8) - (1 << 23)) * (k % 2 == 0 ? 0.119f : 0.00037f);
        s = s * 1664525u + 1013904223u;
        const float y = float(int(s >> 8) - (1 << 23)) * (k % 3 == 0 ? 0.119f : 0.00037f);
        points.emplace_back(x, y);
    }
    return points;
}

}  // namespace noise_test

#endif  // KILN_TESTS_NOISE_SUPPORT_H
