// surface: the exports that pass or return small records by value on inputs
// chosen here (terrain masks, height lookup, normals, one water interaction
// and one triangle), inputs and results as DIR/<name>.raw.
// water: replays the records, buffers and draws that a binding test wrote
// into DIR/water.raw, the results as DIR/out_*.raw.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "reference_commands.h"
#include "reference_files.h"

namespace reference {
namespace {

// Terrain masks after init_terrain_utils, the height lookup and both normals;
// then one interaction and one triangle into a small tiled water target.
void write_surface() {
    // Every input here is computed, so a run repeats exactly, and inputs are stored beside the
    // results for another implementation to replay.
    const Vector3 size{6000.0f, 900.0f, 5000.0f};
    init_terrain_utils(size, 4242u);
    std::vector<float> x, z, h;
    // The remainders scatter the samples while keeping x below 6000 and z below 5000, inside size.
    // For i = 1, 7919 % 1000 = 919 gives x = 5514.375, 104729 % 997 = 44 gives z = 220.625, and h
    // is 0.4905. Over the loop h sweeps 0.49 to 0.51 in 41 steps.
    for (int i = 0; i < 400; ++i) {
        x.push_back(static_cast<float>((i * 7919) % 1000) * 6.0f + 0.375f);
        z.push_back(static_cast<float>((i * 104729) % 997) * 5.0f + 0.625f);
        h.push_back(0.49f + static_cast<float>(i % 41) * 0.0005f);
    }
    write_raw("x", x);
    write_raw("z", z);
    write_raw("h", h);
    std::vector<float> v(x.size());
    // Each call overwrites the whole of v before writing it, so one buffer serves all the masks.
    // The lambdas take three floats even when the export takes two, which lets one loop drive both
    // overloads.
    const auto each = [&](const char* name, auto mask) {
        for (size_t i = 0; i < x.size(); ++i) v[i] = mask(x[i], z[i], h[i]);
        write_raw(name, v);
    };
    each("get_plains", [](float a, float b, float) { return get_plains(a, b); });
    each("get_plains_height", [](float a, float b, float c) { return get_plains(a, b, c); });
    each("get_aridgrass", [](float a, float b, float) { return get_aridgrass(a, b); });
    each("get_dirtstones", [](float a, float b, float) { return get_dirtstones(a, b); });
    each("get_sandstones", [](float a, float b, float) { return get_sandstones(a, b); });
    each("get_sandstones_height", [](float a, float b, float c) { return get_sandstones(a, b, c); });
    each("get_aridforest", [](float a, float b, float c) { return get_aridforest(a, b, c); });
    each("get_tempforest", [](float a, float b, float c) { return get_tempforest(a, b, c); });
    each("get_tundraforest", [](float a, float b, float c) { return get_tundraforest(a, b, c); });
    each("get_arcticforest", [](float a, float b, float c) { return get_arcticforest(a, b, c); });

    constexpr int kRes = 9;
    std::vector<int16_t> height(kRes * kRes);
    // The values stay within 16000 to 24999, so the cast to int16_t loses nothing.
    for (int i = 0; i < kRes * kRes; ++i) height[i] = static_cast<int16_t>(16000 + (i * 2741) % 9000);
    write_raw("surface_height", height);
    std::vector<float> lookups, normals;
    for (int i = 0; i < 50; ++i) {
        // u runs from -0.05 to 1.0606, so the first and last sample of each ten fall outside 0..1,
        // while w stays between 0 and 0.9872.
        const float u = static_cast<float>(i % 10) * 0.1234f - 0.05f, w = static_cast<float>(i / 10) * 0.2468f;
        lookups.push_back(get_height(height.data(), kRes, u, w));
        // The integer pair visits nine different cells, with each row and column of the 9 x 9 grid
        // hit once, edges included. The float pair below goes through the other overload at the
        // lookup's position.
        const Vector3 a = get_normal(height.data(), kRes, size, i % kRes, (i * 5) % kRes);
        const Vector3 b = get_normal(height.data(), kRes, size, u, w);
        normals.insert(normals.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
    }
    write_raw("get_height", lookups);
    write_raw("get_normal", normals);

    // 128 x 128 target in 32-pixel tiles, world x = p / 2 - 10, y = p / 2 - 20.
    WaterRasterImage image{16, 16, 15, 15, 4};
    // The cast wraps modulo 256, so texel 24 holds 264 - 256 = 8. As 11 is odd, the 256 texels
    // hold every byte value exactly once.
    std::vector<uint8_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(i * 11);
    WaterRasterTarget target{};
    target.stride = 128;
    // The last pixel index times 256, the same scale as the triangle's vertices below.
    target.maxCoord = 127 * 256;
    target.originX = -10.0f;
    target.originY = -20.0f;
    target.scaleX = 2.0f;
    target.scaleY = 2.0f;
    // A shift of 5 means 32-pixel tiles: 128 / 32 = 4 per row, a highest tile index of 3, and 16
    // entries in the mask and the list.
    target.tileShift = 5;
    target.tilesPerRow = 4;
    target.maxTile = 3;
    std::vector<uint8_t> pixels(128 * 128), tile_mask(16);
    // Filled with -1 so that an untouched entry can be told from a stored 0.
    std::vector<int16_t> tile_list(16, -1);
    int32_t tile_count = 0;
    write_raw("water_image", &image, 1);
    write_raw("water_target", &target, 1);
    write_raw("water_texels", texels);
    // The two draws take no buffers, so both binds must come first, and the bound vectors must
    // outlive the draws.
    Water_RasterBindImage(&image, texels.data());
    Water_RasterBindTarget(&target, pixels.data(), tile_mask.data(), tile_list.data(), &tile_count);
    // By the mapping above the centre lands at pixel x = (12.5 + 10) * 2 = 45, y = (15.25 + 20) *
    // 2 = 70.5.
    Water_RasterInteraction({12.5f, 15.25f}, {1.5f, 1.25f}, 33.0f, 0.75f, 0.125f);
    // The corners are pixels (70, 60), (120, 70) and (90.5, 124), all inside the target.
    RasterizeTriangle({70 * 256, 60 * 256}, {120 * 256, 70 * 256}, {90 * 256 + 128, 124 * 256}, {0.5f, 0.5f},
                      {15.5f, 0.5f}, {8.0f, 15.5f}, 200, 7);
    write_raw("water_pixels", pixels);
    write_raw("water_tile_mask", tile_mask);
    write_raw("water_tile_list", tile_list);
    write_raw("water_tile_count", &tile_count, 1);
}

// water.raw, as the managed test writes it: the two records, the buffer
// sizes, the source texels, then the draws.
struct WaterHeader {
    // Read with a single fread, so field order and padding are the file format; a change here
    // needs the same change in the writer.
    WaterRasterImage image;
    WaterRasterTarget target;
    int32_t texelCount, pixelCount, tileCount, interactionCount;
};
// Stored as a packed run of interactionCount records, with the fields in the argument order of
// Water_RasterInteraction.
struct Interaction {
    Vector2 position, scale;
    float rotation, strength, secondary;
};
struct Triangle {
    Point2D p0, p1, p2;
    Vector2 uv0, uv1, uv2;
    // Full int32 values in the file, but the replay narrows them to a byte, so 300 would arrive as
    // 44.
    int32_t strength, secondary;
};
struct ClearTile {
    int32_t offset, stride, length, rows;
};

int replay_water_file() {
    const std::string path = path_of("water.raw");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) fail_on(path);
    WaterHeader h{};
    bool ok = std::fread(&h, sizeof h, 1, file) == 1;
    // A short header leaves ok false, so the counts are not used and both vectors stay empty.
    std::vector<uint8_t> texels(ok ? h.texelCount : 0);
    std::vector<Interaction> interactions(ok ? h.interactionCount : 0);
    Triangle triangle{};
    ClearTile clear{};
    // The && chain reads in file order and stops at the first short read. Zero interactions pass,
    // since 0 records read equals the size asked for.
    ok = ok && std::fread(texels.data(), 1, texels.size(), file) == texels.size() &&
         std::fread(interactions.data(), sizeof(Interaction), interactions.size(), file) == interactions.size() &&
         std::fread(&triangle, sizeof triangle, 1, file) == 1 && std::fread(&clear, sizeof clear, 1, file) == 1;
    // Closed before ok is tested, so the failure path does not leak the handle.
    std::fclose(file);
    if (!ok) return 1;

    std::vector<uint8_t> pixels(h.pixelCount, 0), mask(h.tileCount, 0);
    std::vector<int16_t> list(h.tileCount, -1);
    int32_t count = 0;
    Water_RasterBindImage(&h.image, texels.data());
    Water_RasterBindTarget(&h.target, pixels.data(), mask.data(), list.data(), &count);
    for (const Interaction& a : interactions)
        Water_RasterInteraction(a.position, a.scale, a.rotation, a.strength, a.secondary);
    RasterizeTriangle(triangle.p0, triangle.p1, triangle.p2, triangle.uv0, triangle.uv1, triangle.uv2,
                      static_cast<unsigned char>(triangle.strength),
                      static_cast<unsigned char>(triangle.secondary));
    // Runs after the draws, so it erases from their result. It gets the pixel buffer directly, not
    // the mask, list or count.
    Water_RasterClearTile(pixels.data(), clear.offset, clear.stride, clear.length, clear.rows);
    write_raw("out_pixels", pixels);
    write_raw("out_mask", mask);
    write_raw("out_list", list);
    write_raw("out_count", &count, 1);
    return 0;
}

}  // namespace

int surface(char**) {
    write_surface();
    return 0;
}

int replay_water(char**) { return replay_water_file(); }

}  // namespace reference
