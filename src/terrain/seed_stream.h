// The world seed's stream of random draws and the values made from them.
#pragma once

#include <bit>
#include <cstdint>

namespace terrain {

// 32-bit xorshift: draw k is the state after k steps from the seed (the seed
// itself is never a draw). Every generator starts its own stream from the seed.
class SeedStream {
public:
    explicit SeedStream(uint32_t seed) : state_(seed) {}

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    uint32_t state_;
};

// A draw as a fraction of 2^32, in [0, 1).
inline float unit_from_draw(uint32_t draw) { return static_cast<float>(draw) * 0x1p-32f; }

// A noise offset in [-1000000, 1000000).
inline float offset_from_draw(uint32_t draw) { return unit_from_draw(draw) * 2000000.0f - 1000000.0f; }

// A layer frequency in [0.0009, 0.0011): the span is the single-precision
// 0.0011 - 0.0009.
inline float frequency_from_draw(uint32_t draw) {
    constexpr float kSpan = std::bit_cast<float>(0x3951B718u);
    constexpr float kLow = std::bit_cast<float>(0x3A6BEDFAu);
    return unit_from_draw(draw) * kSpan + kLow;
}

}  // namespace terrain
