#ifndef KILN_NOISE_SIMPLEX_TABLES_H
#define KILN_NOISE_SIMPLEX_TABLES_H

#include <array>
#include <bit>
#include <cstdint>

namespace noise {

// Ken Perlin's reference permutation of 0..255. Lookups mask their index to
// 0..255, so the table is stored once; both precisions read the same entries.
inline constexpr std::array<std::int32_t, 256> kPermutation = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225,
    140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148,
    247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32,
    57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175,
    74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54,
    65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169,
    200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64,
    52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212,
    207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
    129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104,
    218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241,
    81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157,
    184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
};

// Constants of each precision, stored from their exact values so that the
// float and double noises are the same algorithm over their own tables.
template <typename T>
struct SimplexConstants;

template <>
struct SimplexConstants<float> {
    static constexpr float kSkew = std::bit_cast<float>(0x3EBB67AFu);       // (sqrt(3) - 1) / 2
    static constexpr float kUnskew = std::bit_cast<float>(0x3E58658Cu);     // (3 - sqrt(3)) / 6
    static constexpr float kScale1 = std::bit_cast<float>(0x401A12F7u);     // 65 / 27
    static constexpr float kScale2 = std::bit_cast<float>(0x4203F68Du);     // 32.990772
    static constexpr float kDiagonal = std::bit_cast<float>(0x3F3504F3u);   // 1 / sqrt(2)
};

template <>
struct SimplexConstants<double> {
    static constexpr double kSkew = 0x1.76cf5d0b09955p-2;       // 0.36602540378443865
    static constexpr double kUnskew = 0x1.b0cb174df99c7p-3;     // 0.2113248654051871
    static constexpr double kScale1 = 0x1.3425ed097b426p+1;     // 2.4074074074074074 = 65 / 27
    static constexpr double kScale2 = std::bit_cast<double>(0x40407ED1AE8F70F8ull);    // 32.99077398303956
    static constexpr double kDiagonal = std::bit_cast<double>(0x3FE6A09E667F3BCDull);  // 1 / sqrt(2)
};

// Gradient tables and the small exact constants (falloff bases, derivative
// factor, 2-D derivative scale), the same values in both precisions.
template <typename T>
struct SimplexTables {
    static constexpr T kFalloff1 = T(1);
    static constexpr T kFalloff2 = T(0.5);
    static constexpr T kDerivativeFactor = T(6);
    static constexpr T kDerivativeScale2 = T(4);

    // 1-D gradients by 1-bit hash.
    static constexpr std::array<T, 2> kGradient1 = {T(1), T(-1)};

    // 2-D unit gradients by 3-bit hash: the four axes, then the diagonals.
    static constexpr T kS = SimplexConstants<T>::kDiagonal;
    static constexpr std::array<T, 8> kGradientX = {T(1), T(-1), T(0), T(0), kS, -kS, kS, -kS};
    static constexpr std::array<T, 8> kGradientY = {T(0), T(0), T(1), T(-1), kS, kS, -kS, -kS};
};

}  // namespace noise

#endif  // KILN_NOISE_SIMPLEX_TABLES_H
