// A world built in host order through the public interface only, reduced to
// one FNV-1a 64 hash per map. The golden values in world_hashes_test.cpp were
// taken once with this same procedure from a build of the library that
// predates the row-wise generators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kiln_native.h"

namespace world_hashes {

struct WorldCase {
    const char* name;
    int res;
    uint32_t seed;
    Vector3 position, size;
    float band, climate;
    // Resolutions of the height, biome and topology maps the later generators
    // read (0: res); the maps at res are the ones hashed.
    int heightRes, biomeRes, topologyRes;
    bool prefilled;  // the biome, topology and splat buffers start with bits in them
};

struct Hashes {
    uint64_t height, biome, topology, splat;
    bool operator==(const Hashes&) const = default;
};

inline uint64_t fnv1a(const void* data, size_t bytes) {
    uint64_t h = 14695981039346656037ull;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <typename T>
uint64_t hash_of(const std::vector<T>& v) {
    return fnv1a(v.data(), v.size() * sizeof(T));
}

// A fixed spread of bits, some of which take part in the topology rules.
inline int32_t prefilled_bits(size_t i) {
    const uint32_t a = static_cast<uint32_t>(i) * 2654435761u;
    const uint32_t b = static_cast<uint32_t>(i) * 40503u + 12345u;
    return static_cast<int32_t>((a & b) & 0x00830511u);
}

inline Hashes build_world(const WorldCase& c) {
    const auto cells = [](int r) { return static_cast<size_t>(r) * static_cast<size_t>(r); };
    const int hr = c.heightRes > 0 ? c.heightRes : c.res;
    const int br = c.biomeRes > 0 ? c.biomeRes : c.res;
    const int tr = c.topologyRes > 0 ? c.topologyRes : c.res;
    const size_t n = cells(c.res);

    std::vector<int16_t> height(n);
    generate_height(height.data(), c.res, c.seed, c.position, c.size, c.band, c.climate);
    std::vector<int16_t> heightIn = height;
    if (hr != c.res) {
        heightIn.resize(cells(hr));
        generate_height(heightIn.data(), hr, c.seed, c.position, c.size, c.band, c.climate);
    }

    std::vector<uint8_t> biome(4 * n);
    for (size_t i = 0; i < biome.size(); ++i) biome[i] = c.prefilled ? static_cast<uint8_t>(i * 37u) : 0;
    generate_biome(biome.data(), c.res, c.seed, c.position, c.size, heightIn.data(), hr, c.band, c.climate);
    std::vector<uint8_t> biomeIn(4 * cells(br), 0);
    generate_biome(biomeIn.data(), br, c.seed, c.position, c.size, heightIn.data(), hr, c.band, c.climate);

    std::vector<int32_t> topology(n);
    for (size_t i = 0; i < n; ++i) topology[i] = c.prefilled ? prefilled_bits(i) : 0;
    generate_topology(topology.data(), c.res, c.seed, c.position, c.size, heightIn.data(), hr, biomeIn.data(), br,
                      c.band, c.climate);
    std::vector<int32_t> topologyIn(cells(tr), 0);
    generate_topology(topologyIn.data(), tr, c.seed, c.position, c.size, heightIn.data(), hr, biomeIn.data(), br,
                      c.band, c.climate);

    std::vector<uint8_t> splat(8 * n, c.prefilled ? uint8_t{0xA5} : uint8_t{0});
    generate_splat(splat.data(), c.res, c.seed, c.position, c.size, heightIn.data(), hr, biomeIn.data(), br,
                   topologyIn.data(), tr);
    return {hash_of(height), hash_of(biome), hash_of(topology), hash_of(splat)};
}

}  // namespace world_hashes
