// Builds one world through the exports, as a host does, and writes its four
// maps as raw little-endian files: the C++ side that the language bindings'
// tests compare their own worlds with.
//
// usage: write_world_maps OUT_DIR SEED RES PX PY PZ SX SY SZ BAND_ANGLE CLIMATE_ANGLE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "reference_files.h"

int main(int argc, char** argv) {
    if (argc != 12) {
        std::fprintf(stderr, "usage: %s OUT_DIR SEED RES PX PY PZ SX SY SZ BAND_ANGLE CLIMATE_ANGLE\n", argv[0]);
        return 2;
    }
    reference::folder() = argv[1];
    const auto seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const int res = std::atoi(argv[3]);
    auto number = [&](int k) { return std::strtof(argv[k], nullptr); };
    const Vector3 position{number(4), number(5), number(6)};
    const Vector3 size{number(7), number(8), number(9)};
    const float band_angle = number(10);
    const float climate_angle = number(11);
    if (res < 1) return 2;

    const auto texels = static_cast<size_t>(res) * static_cast<size_t>(res);
    std::vector<int16_t> height(texels);
    std::vector<uint8_t> biome(4 * texels);
    std::vector<int32_t> topology(texels);
    std::vector<uint8_t> splat(8 * texels);
    generate_height(height.data(), res, seed, position, size, band_angle, climate_angle);
    generate_biome(biome.data(), res, seed, position, size, height.data(), res, band_angle, climate_angle);
    generate_topology(topology.data(), res, seed, position, size, height.data(), res, biome.data(), res,
                      band_angle, climate_angle);
    generate_splat(splat.data(), res, seed, position, size, height.data(), res, biome.data(), res,
                   topology.data(), res);

    reference::write_raw("height", height);
    reference::write_raw("biome", biome);
    reference::write_raw("topology", topology);
    reference::write_raw("splat", splat);
    return 0;
}
