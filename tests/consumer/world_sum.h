// A small world built through the exports, hashed: the C and the C++
// consumer must agree on it, which they do only if both languages see the
// same records, values and calling convention in the header.
#ifndef KILN_CONSUMER_WORLD_SUM_H
#define KILN_CONSUMER_WORLD_SUM_H

#include <kiln_native.h>
#include <stddef.h>
#include <stdint.h>

enum { kRes = 32 };

static uint32_t fnv1a(uint32_t h, const void* bytes, size_t size) {
    const uint8_t* p = (const uint8_t*)bytes;
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

static uint32_t world_sum(void) {
    static int16_t height[kRes * kRes];
    static uint8_t biome[4 * kRes * kRes];
    static int32_t topology[kRes * kRes];
    static uint8_t splat[8 * kRes * kRes];
    const Vector3 position = {-2000.0f, 0.0f, -2000.0f};
    const Vector3 size = {4000.0f, 1000.0f, 4000.0f};
    generate_height(height, kRes, 7u, position, size, 30.0f, 120.0f);
    generate_biome(biome, kRes, 7u, position, size, height, kRes, 30.0f, 120.0f);
    generate_topology(topology, kRes, 7u, position, size, height, kRes, biome, kRes, 30.0f, 120.0f);
    generate_splat(splat, kRes, 7u, position, size, height, kRes, biome, kRes, topology, kRes);
    uint32_t h = 2166136261u;
    h = fnv1a(h, height, sizeof height);
    h = fnv1a(h, biome, sizeof biome);
    h = fnv1a(h, topology, sizeof topology);
    h = fnv1a(h, splat, sizeof splat);
    const float noise = snoise2_32(0.25f, 0.75f);
    return fnv1a(h, &noise, sizeof noise);
}

#endif
