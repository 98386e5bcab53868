// Small hand-drawn worlds for the topology and splat tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/map_values.h"
#include "kiln_native.h"

namespace topology_test {

// Smallest height element that reads as at least h.
inline int16_t element_at_least(float h) {
    int16_t e = kiln::height_to_element(h);
    while (kiln::height_from_element(e) >= h) --e;
    while (kiln::height_from_element(e) < h) ++e;
    return e;
}

// Picture symbols and the normalised heights they stand for.
struct Terrain {
    char symbol;
    float height;
};
inline constexpr Terrain kTerrains[] = {
    {'~', 0.3f},    // deep water
    {'w', 0.49f},   // water above the offshore depth, below the shallows
    {'s', 0.497f},  // shallow water
    {'b', 0.501f},  // beach
    {'.', 0.504f},  // field: below the masks' land threshold, so never forest
    {'^', 0.7f},    // highland
};

inline float terrain_height(char symbol) {
    for (const Terrain& t : kTerrains) {
        if (t.symbol == symbol) return t.height;
    }
    return 0.0f;
}

// A world drawn as rows of symbols, one per topology cell. The height map has
// four texels per cell along each axis, all equal within a cell: a cell's
// centre samples and normals then stay inside its own block, so the cell
// reads its symbol's height exactly and is flat.
struct World {
    static constexpr int kTexelsPerCell = 4;

    int res;
    int heightRes;
    std::vector<int16_t> height;
    std::vector<uint8_t> biome = std::vector<uint8_t>(4, 0);  // resolution 1, all climates 0
    int biomeRes = 1;
    Vector3 size{1000.0f, 100.0f, 1000.0f};

    explicit World(const std::vector<std::string>& picture)
        : res(static_cast<int>(picture.size())), heightRes(res * kTexelsPerCell),
          height(static_cast<size_t>(heightRes) * heightRes) {
        for (int z = 0; z < heightRes; ++z) {
            for (int x = 0; x < heightRes; ++x) {
                const char symbol = picture[z / kTexelsPerCell][x / kTexelsPerCell];
                height[static_cast<size_t>(z) * heightRes + x] = kiln::height_to_element(terrain_height(symbol));
            }
        }
    }

    std::vector<int32_t> topology(std::vector<int32_t> map = {}) {
        if (map.empty()) map.assign(static_cast<size_t>(res) * res, 0);
        generate_topology(map.data(), res, 0u, Vector3{}, size, height.data(), heightRes, biome.data(), biomeRes,
                          0.0f, 0.0f);
        return map;
    }
};

// A res x res picture of fields with the given cells redrawn.
struct Stroke {
    int col, row;
    char symbol;
};
inline std::vector<std::string> picture_of(int res, const std::vector<Stroke>& strokes) {
    std::vector<std::string> picture(static_cast<size_t>(res), std::string(static_cast<size_t>(res), '.'));
    for (const Stroke& s : strokes) picture[s.row][s.col] = s.symbol;
    return picture;
}

// A generated world, built in host order up to the biome map.
struct GeneratedWorld {
    static constexpr Vector3 kPosition{0.0f, -500.0f, 0.0f};
    static constexpr Vector3 kSize{5000.0f, 1000.0f, 5000.0f};
    static constexpr float kBandAngle = 30.0f;
    static constexpr float kClimateAngle = 120.0f;

    int res;
    uint32_t seed;
    std::vector<int16_t> height;
    std::vector<uint8_t> biome;

    GeneratedWorld(int resolution, uint32_t worldSeed)
        : res(resolution), seed(worldSeed), height(static_cast<size_t>(res) * res),
          biome(static_cast<size_t>(4) * res * res, 0) {
        generate_height(height.data(), res, seed, kPosition, kSize, kBandAngle, kClimateAngle);
        generate_biome(biome.data(), res, seed, kPosition, kSize, height.data(), res, kBandAngle, kClimateAngle);
    }

    std::vector<int32_t> topology(std::vector<int32_t> map = {}) {
        if (map.empty()) map.assign(static_cast<size_t>(res) * res, 0);
        generate_topology(map.data(), res, seed, kPosition, kSize, height.data(), res, biome.data(), res,
                          kBandAngle, kClimateAngle);
        return map;
    }
};

}  // namespace topology_test
