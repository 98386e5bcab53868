// The weighted channel blend of the splat and biome transfers: the stamp is
// laid over the texel like a premultiplied layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/map_values.h"
#include "transfer/stamp_sampling.h"

namespace transfer {

// Channels each colour stamp feeds.
inline constexpr int kStampChannels = 4;

// Fills c[first .. first + 3] with the stamp's channels 0..3 where the
// matching bit of channelMask is set, else 0.
template <size_t K>
void gather_channels(std::array<float, K>& c, int first, const uint8_t* stamp, int32_t N, const FootprintTexel& t,
                     uint32_t channelMask) {
    const BilinearSample sample(stamp, N, t.stamp(N));
    for (int k = 0; k < kStampChannels; ++k) {
        const int plane = first + k;
        c[plane] = (channelMask >> plane) & 1u ? sample.channel(k) : 0.0f;
    }
}

// Blends stamp channels c into the K planes of one texel (plane k at
// texel[k * planeStride]) with weight w in (0, 1]. The channel sum S, taken in
// the order c1, c0, c2, ..., counts at most 1 and skips the texel when 0;
// every plane, masked or not, is scaled by 1 - S * w before its channel adds.
template <size_t K>
void blend_channels(uint8_t* texel, size_t planeStride, const std::array<float, K>& c, float w) {
    float S = c[1] + c[0];
    for (size_t k = 2; k < K; ++k) S += c[k];
    if (S < 0.0f) return;
    if (S > 1.0f) S = 1.0f;
    if (S == 0.0f) return;
    const float keep = 1.0f - S * w;
    for (size_t k = 0; k < K; ++k) {
        uint8_t& byte = texel[k * planeStride];
        const float old = kiln::weight_from_byte(byte);
        byte = kiln::weight_to_byte(old * keep + c[k] * w);
    }
}

}  // namespace transfer
