// Small worlds, stamps and placements for exercising the transfers through the
// public header, as a host calls them.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kiln_native.h"

namespace transfer_test {

inline Matrix4 identity() {
    Matrix4 m{};
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

// Matrix with every element set to v: NaN, infinity or a huge scale stands for
// a degenerate transform.
inline Matrix4 filled(float v) {
    std::array<float, 16> elements;
    elements.fill(v);
    return std::bit_cast<Matrix4>(elements);
}

struct Transform {
    Matrix4 localToWorld;
    Matrix4 worldToLocal;
};

// Rotation by `degrees` about the vertical axis through (cx, cz), with its
// inverse; local and world coincide at that axis.
inline Transform rotation_about(double degrees, float cx, float cz) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    Transform t{identity(), identity()};
    Matrix4& l = t.localToWorld;
    l.m00 = c, l.m02 = s, l.m20 = -s, l.m22 = c;
    l.m03 = cx - (c * cx + s * cz), l.m23 = cz - (-s * cx + c * cz);
    Matrix4& w = t.worldToLocal;
    w.m00 = c, w.m02 = -s, w.m20 = s, w.m22 = c;
    w.m03 = cx - (c * cx - s * cz), w.m23 = cz - (s * cx + c * cz);
    return t;
}

// Mirror of x about the plane x = cx: its own inverse, negative determinant.
inline Transform mirror_x_about(float cx) {
    Transform t{identity(), identity()};
    t.localToWorld.m00 = t.worldToLocal.m00 = -1.0f;
    t.localToWorld.m03 = t.worldToLocal.m03 = 2.0f * cx;
    return t;
}

// One placement: by default an identity transform with one world unit per
// texel of a 32 x 32 world, normalised heights equal to world heights and a
// 16 x 16 stamp frame centred on the world.
struct Scene {
    int res = 32;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 size{32.0f, 1.0f, 32.0f};
    Vector3 mapSize{16.0f, 1.0f, 16.0f};
    Vector3 mapOffset{8.0f, 0.0f, 8.0f};
    Transform transform{identity(), identity()};
    Vector3 center{16.0f, 0.0f, 16.0f};
    float radius = 8.0f;
    float fade = 3.0f;
    float fadeHeight = 0.5f;
};

// The maps of one world; the splat and topology transfers read this world's
// height, topology and splat maps as their world inputs.
struct World {
    int res = 0;
    std::vector<int16_t> height;
    std::vector<uint8_t> splat;  // 8 planes
    std::vector<uint8_t> biome;  // 4 planes
    std::vector<uint8_t> alpha;
    std::vector<int32_t> topology;

    bool operator==(const World&) const = default;

    size_t at(int x, int z) const { return static_cast<size_t>(z) * res + x; }
    size_t plane() const { return static_cast<size_t>(res) * res; }
};

// A world whose maps hold a fixed pseudo-random pattern over smooth hills.
inline World patterned_world(int res) {
    World w;
    w.res = res;
    const size_t n = static_cast<size_t>(res) * res;
    uint32_t s = 0x9E3779B9u;
    auto next = [&s] {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return s;
    };
    w.height.resize(n);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            w.height[w.at(x, z)] = static_cast<int16_t>(16000.0 + 9000.0 * std::sin(x * 0.4) * std::cos(z * 0.3));
    auto fill = [&next](std::vector<uint8_t>& bytes, size_t count) {
        bytes.resize(count);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(next() >> 24);
    };
    fill(w.alpha, n);
    fill(w.biome, 4 * n);
    fill(w.splat, 8 * n);
    w.topology.resize(n);
    // About half the cells carry TOPOLOGY_BIT23 and so are slope-exempt.
    for (int32_t& t : w.topology) t = static_cast<int32_t>(next() >> 1) & ~TOPOLOGY_BIT10;
    return w;
}

// A flat world: every map filled with one value.
inline World flat_world(int res, int16_t height, uint8_t weight, int32_t topology) {
    World w;
    w.res = res;
    const size_t n = static_cast<size_t>(res) * res;
    w.height.assign(n, height);
    w.splat.assign(8 * n, weight);
    w.biome.assign(4 * n, weight);
    w.alpha.assign(n, weight);
    w.topology.assign(n, topology);
    return w;
}

// Stamp maps of 4 bytes a texel, filled texel by texel.
inline std::vector<uint8_t> colour_stamp(int N, const std::function<std::array<uint8_t, 4>(int i, int j)>& texel) {
    std::vector<uint8_t> bytes(static_cast<size_t>(N) * N * 4);
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            const std::array<uint8_t, 4> t = texel(i, j);
            for (int k = 0; k < 4; ++k) bytes[(static_cast<size_t>(j) * N + i) * 4 + k] = t[k];
        }
    return bytes;
}

inline std::vector<uint8_t> uniform_colour_stamp(int N, std::array<uint8_t, 4> texel) {
    return colour_stamp(N, [texel](int, int) { return texel; });
}

// Height stamp: the 16-bit value in bytes 0 (low) and 2 (high); bytes 1 and 3
// hold junk that must not be read.
inline std::vector<uint8_t> height_stamp(int N, const std::function<int16_t(int i, int j)>& height) {
    return colour_stamp(N, [&height](int i, int j) {
        const uint16_t bits = static_cast<uint16_t>(height(i, j));
        return std::array<uint8_t, 4>{static_cast<uint8_t>(bits & 0xFF), 0xA5, static_cast<uint8_t>(bits >> 8), 0x5A};
    });
}

// Every stamp of one object.
struct Stamps {
    int N = 9;
    std::vector<uint8_t> height, blend, splat0, splat1, biome, alpha;
    std::vector<int32_t> topology;
    bool useBlend = false;
    uint32_t channelMask = 0xFFu;
    int32_t topologyMask = -1;
};

inline Stamps patterned_stamps(int N) {
    Stamps s;
    s.N = N;
    auto pattern = [](int seed) {
        return [seed](int i, int j) {
            std::array<uint8_t, 4> t;
            for (int k = 0; k < 4; ++k) t[k] = static_cast<uint8_t>((i * 37 + j * 91 + k * 53 + seed) * 17);
            return t;
        };
    };
    s.height = height_stamp(N, [](int i, int j) { return static_cast<int16_t>(12000 + 900 * i - 700 * j); });
    s.blend = colour_stamp(N, pattern(1));
    s.splat0 = colour_stamp(N, pattern(2));
    s.splat1 = colour_stamp(N, pattern(3));
    s.biome = colour_stamp(N, pattern(4));
    s.alpha = colour_stamp(N, pattern(5));
    s.topology.resize(static_cast<size_t>(N) * N);
    for (size_t i = 0; i < s.topology.size(); ++i) s.topology[i] = static_cast<int32_t>((i * 2654435761u) >> 4);
    return s;
}

enum class Transfer {
    MonumentHeight,
    MonumentSplat,
    MonumentBiome,
    MonumentAlpha,
    MonumentTopology,
    MountainHeight,
    MountainSplat,
    MountainBiome,
    MountainTopology,
};

inline constexpr std::array<Transfer, 9> kAllTransfers = {
    Transfer::MonumentHeight, Transfer::MonumentSplat,  Transfer::MonumentBiome,
    Transfer::MonumentAlpha,  Transfer::MonumentTopology, Transfer::MountainHeight,
    Transfer::MountainSplat,  Transfer::MountainBiome,  Transfer::MountainTopology,
};

inline const char* name(Transfer t) {
    constexpr const char* names[] = {"monument height", "monument splat",   "monument biome",
                                     "monument alpha",  "monument topology", "mountain height",
                                     "mountain splat",  "mountain biome",   "mountain topology"};
    return names[static_cast<int>(t)];
}

// Resolutions passed instead of the world's and the stamps' own, one each.
struct PassedRes {
    std::optional<int> target{}, heightInput{}, topologyInput{}, splatInput{};
    std::optional<int> height{}, blend{}, splat0{}, splat1{}, biome{}, alpha{}, topology{};
};

// Runs one transfer of the object's stamps into the world.
inline void apply(Transfer t, const Scene& c, World& w, Stamps& s, const PassedRes& r = {}) {
    const Matrix4& l2w = c.transform.localToWorld;
    const Matrix4& w2l = c.transform.worldToLocal;
    const int res = r.target.value_or(w.res);
    const int heightRes = r.heightInput.value_or(w.res);
    const int topologyRes = r.topologyInput.value_or(w.res);
    const int splatRes = r.splatInput.value_or(w.res);
    const int N = s.N;
    const int heightN = r.height.value_or(N), blendN = r.blend.value_or(N), splat0N = r.splat0.value_or(N),
              splat1N = r.splat1.value_or(N), biomeN = r.biome.value_or(N), alphaN = r.alpha.value_or(N),
              topologyN = r.topology.value_or(N);
    switch (t) {
        case Transfer::MonumentHeight:
            transfer_monument_height(w.height.data(), res, s.height.data(), heightN,
                                     s.useBlend ? s.blend.data() : nullptr, blendN, c.position, c.size, c.mapSize,
                                     c.mapOffset, l2w, w2l, c.center, c.radius, c.fade);
            break;
        case Transfer::MonumentSplat:
            transfer_monument_splat(w.splat.data(), res, w.height.data(), heightRes, w.topology.data(), topologyRes,
                                    c.position, c.size, c.mapSize, c.mapOffset, l2w, w2l, c.center, c.radius, c.fade,
                                    s.splat0.data(), splat0N, s.splat1.data(), splat1N, s.channelMask);
            break;
        case Transfer::MonumentBiome:
            transfer_monument_biome(w.biome.data(), res, s.biome.data(), biomeN, s.channelMask, c.position, c.size,
                                    c.mapSize, c.mapOffset, l2w, w2l, c.center, c.radius, c.fade);
            break;
        case Transfer::MonumentAlpha:
            transfer_monument_alpha(w.alpha.data(), res, s.alpha.data(), alphaN, c.position, c.size, c.mapSize,
                                    c.mapOffset, l2w, w2l, c.center, c.radius, c.fade);
            break;
        case Transfer::MonumentTopology:
            transfer_monument_topology(w.topology.data(), res, w.height.data(), heightRes, w.splat.data(), splatRes,
                                       c.position, c.size, c.mapSize, c.mapOffset, l2w, w2l, c.center, c.radius,
                                       c.fade, s.topology.data(), topologyN, s.topologyMask);
            break;
        case Transfer::MountainHeight:
            transfer_mountain_height(w.height.data(), res, s.height.data(), heightN, c.position, c.size, c.mapSize,
                                     c.mapOffset, l2w, w2l, c.center, c.fadeHeight);
            break;
        case Transfer::MountainSplat:
            transfer_mountain_splat(w.splat.data(), res, s.height.data(), heightN, s.splat0.data(), splat0N,
                                    c.position, c.size, c.mapSize, c.mapOffset, l2w, w2l, c.center, c.fadeHeight,
                                    s.splat1.data(), splat1N, s.channelMask);
            break;
        case Transfer::MountainBiome:
            transfer_mountain_biome(w.biome.data(), res, s.height.data(), heightN, s.biome.data(), biomeN, c.position,
                                    c.size, c.mapSize, c.mapOffset, l2w, w2l, c.center, c.fadeHeight, s.channelMask);
            break;
        case Transfer::MountainTopology:
            transfer_mountain_topology(w.topology.data(), res, w.height.data(), heightRes, w.splat.data(), splatRes,
                                       c.position, c.size, c.mapSize, c.mapOffset, l2w, w2l, c.center,
                                       c.fadeHeight, s.topology.data(), topologyN, s.topologyMask);
            break;
    }
}

}  // namespace transfer_test

namespace transfer_test {

// Height steps per texel of the ramps below.
inline constexpr int kRampStep = 500;

// A world whose height rises by kRampStep per column; every other map is
// uniform.
inline World ramp_world(int res, uint8_t weight, int32_t topology) {
    World w = flat_world(res, 0, weight, topology);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) w.height[w.at(x, z)] = static_cast<int16_t>(x * kRampStep);
    return w;
}

// The terrain height span that gives ramp_world the slope `degrees` on a
// world of one unit per texel, away from the first and last columns.
inline float span_for_slope(double degrees) {
    const double step = kRampStep / 32766.0;
    return static_cast<float>(std::tan(degrees * 3.14159265358979323846 / 180.0) / step);
}

}  // namespace transfer_test
