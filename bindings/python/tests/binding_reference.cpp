// The C++ side of the binding tests for what write_world_maps does not cover:
// every noise export on a fixed set of points, every transfer on a fixed
// scene, and the terrain utilities and water rasterizer (the exports that take
// or return small records by value). Inputs and results are written as raw
// little-endian files so that the Python side can replay the same calls
// through its bindings and compare bits.
//
// usage: binding_reference noise OUT_DIR OCTAVES FREQUENCY AMPLITUDE LACUNARITY GAIN WARP DAMP DAMP_SCALE
//        binding_reference transfer OUT_DIR
//        binding_reference surface OUT_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kiln_native.h"

namespace {

// Output directory, set by main from OUT_DIR before the first write. It has to exist already,
// since fopen creates files but no folders.
std::string g_out;

// Dumps the elements exactly as they lie in memory, so the files take the host's byte order, and a
// struct goes out with whatever layout the compiler gave it.
template <typename T>
void write_raw(const std::string& name, const T* data, size_t count) {
    const std::string path = g_out + "/" + name + ".raw";
    FILE* file = std::fopen(path.c_str(), "wb");
    // The order matters: fclose runs only after a full write, and it flushes the buffer, so a disk
    // that fills up late is still caught here. Any failure ends the program with status 1, while
    // main keeps 2 for a bad command line.
    if (file == nullptr || std::fwrite(data, sizeof(T), count, file) != count || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

template <typename T>
void write_raw(const std::string& name, const std::vector<T>& data) {
    write_raw(name, data.data(), data.size());
}

// Filled by position from the command line in main, so the field order must stay the order of the
// arguments.
struct FractalParams {
    int octaves;
    double frequency, amplitude, lacunarity, gain, warp, damp, damp_scale;
};

// Points spread over a few hundred noise cells, plus the lattice origin.
template <typename T>
void make_points(std::vector<T>& x, std::vector<T>& y) {
    constexpr int kCount = 600;
    for (int i = 0; i < kCount; ++i) {
        // 7919 shares no factor with 1000, so the 600 x values are all distinct, and they jump
        // about instead of rising. For i = 1 the remainder is 919, giving 419 * 0.0731 = 30.63.
        // The product is taken in T, so the float points need not be the double points rounded;
        // each precision therefore saves its own.
        x.push_back(static_cast<T>((i * 7919) % 1000 - 500) * static_cast<T>(0.0731));
        y.push_back(static_cast<T>((i * 104729) % 997 - 498) * static_cast<T>(0.0913));
    }
    x.push_back(T(0));
    y.push_back(T(0));
}

// Exports that share one parameter list. The macro passed as F pastes the precision suffix onto
// each name and also makes the file name from it, so a name added here is written in both
// precisions and needs both a _32 and a _64 export.
#define KILN_FRACTALS(F) \
    F(turbulence) F(billow) F(ridge) F(sharp) F(turbulence_iq) F(billow_iq) F(ridge_iq) F(sharp_iq)
#define KILN_WARPS(F) F(turbulence_warp) F(billow_warp) F(ridge_warp) F(sharp_warp)

// Declared without a body because the export names differ by suffix. Only the two specializations
// below exist, and any other pair of arguments does not build.
template <typename T, int Bits>
void write_noise(const FractalParams& p);

template <>
void write_noise<float, 32>(const FractalParams& p) {
    std::vector<float> x, y;
    make_points(x, y);
    write_raw("x32", x);
    write_raw("y32", y);
    const size_t n = x.size();
    std::vector<float> v(n), dx(n), dy(n);
    const auto o = p.octaves;
    // The parameters are parsed as doubles and narrowed once here. A replay has to round the same
    // doubles to float to get the same bits.
    const auto f = static_cast<float>(p.frequency), a = static_cast<float>(p.amplitude);
    const auto l = static_cast<float>(p.lacunarity), g = static_cast<float>(p.gain);
    const auto w = static_cast<float>(p.warp), d = static_cast<float>(p.damp),
               ds = static_cast<float>(p.damp_scale);
    for (size_t i = 0; i < n; ++i) v[i] = snoise1_32(x[i]);
    write_raw("snoise1_32", v);
    for (size_t i = 0; i < n; ++i) v[i] = snoise2_32(x[i], y[i]);
    write_raw("snoise2_32", v);
    // dx is used again by the two-dimensional call below, so it must be written out before that
    // loop overwrites it.
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise1_32(x[i], &dx[i]);
    write_raw("sdnoise1_32", v);
    write_raw("sdnoise1_dx_32", dx);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise2_32(x[i], y[i], &dx[i], &dy[i]);
    write_raw("sdnoise2_32", v);
    write_raw("sdnoise2_dx_32", dx);
    write_raw("sdnoise2_dy_32", dy);
// Relies on the local names v, n, o, x, y, f, a, l and g. It is undefined and defined again for
// the warp group, whose exports take the extra argument w.
#define KILN_WRITE(name)                                                        \
    for (size_t i = 0; i < n; ++i) v[i] = name##_32(o, x[i], y[i], f, a, l, g); \
    write_raw(#name "_32", v);
    // Expands to eight loops; the first fills v from turbulence_32 and writes turbulence_32.raw.
    KILN_FRACTALS(KILN_WRITE)
#undef KILN_WRITE
#define KILN_WRITE(name)                                                           \
    for (size_t i = 0; i < n; ++i) v[i] = name##_32(o, x[i], y[i], f, a, l, g, w); \
    write_raw(#name "_32", v);
    KILN_WARPS(KILN_WRITE)
#undef KILN_WRITE
    for (size_t i = 0; i < n; ++i) v[i] = jordan_32(o, x[i], y[i], f, a, l, g, w, d, ds);
    write_raw("jordan_32", v);
}

template <>
void write_noise<double, 64>(const FractalParams& p) {
    std::vector<double> x, y;
    make_points(x, y);
    write_raw("x64", x);
    write_raw("y64", y);
    const size_t n = x.size();
    std::vector<double> v(n), dx(n), dy(n);
    const auto o = p.octaves;
    const double f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain;
    const double w = p.warp, d = p.damp, ds = p.damp_scale;
    for (size_t i = 0; i < n; ++i) v[i] = snoise1_64(x[i]);
    write_raw("snoise1_64", v);
    for (size_t i = 0; i < n; ++i) v[i] = snoise2_64(x[i], y[i]);
    write_raw("snoise2_64", v);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise1_64(x[i], &dx[i]);
    write_raw("sdnoise1_64", v);
    write_raw("sdnoise1_dx_64", dx);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise2_64(x[i], y[i], &dx[i], &dy[i]);
    write_raw("sdnoise2_64", v);
    write_raw("sdnoise2_dx_64", dx);
    write_raw("sdnoise2_dy_64", dy);
#define KILN_WRITE(name)                                                        \
    for (size_t i = 0; i < n; ++i) v[i] = name##_64(o, x[i], y[i], f, a, l, g); \
    write_raw(#name "_64", v);
    KILN_FRACTALS(KILN_WRITE)
#undef KILN_WRITE
#define KILN_WRITE(name)                                                           \
    for (size_t i = 0; i < n; ++i) v[i] = name##_64(o, x[i], y[i], f, a, l, g, w); \
    write_raw(#name "_64", v);
    KILN_WARPS(KILN_WRITE)
#undef KILN_WRITE
    for (size_t i = 0; i < n; ++i) v[i] = jordan_64(o, x[i], y[i], f, a, l, g, w, d, ds);
    write_raw("jordan_64", v);
}

// A 4x4 [row][col] product of a translation and a rotation about y.
Matrix4 rigid(float tx, float tz, float degrees, bool inverse) {
    // Translation sits in the last column (m03, m23) and y passes through unchanged. The forward
    // matrix maps x to c * x + s * z + tx and z to -s * x + c * z + tz.
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    Matrix4 m{};
    m.m11 = m.m33 = 1.0f;
    if (!inverse) {
        m.m00 = c, m.m02 = s, m.m20 = -s, m.m22 = c;
        m.m03 = tx, m.m23 = tz;
    } else {  // transpose of the rotation, then minus the rotated translation
        m.m00 = c, m.m02 = -s, m.m20 = s, m.m22 = c;
        // For tx = 300, tz = -200 and 25 degrees this gives about -356.42 and 54.48, which takes
        // the point (300, -200) back to the origin.
        m.m03 = -(c * tx - s * tz), m.m23 = -(s * tx + c * tz);
    }
    return m;
}

void write_transfers() {
    constexpr int kRes = 96;
    constexpr int kStampRes = 17;
    constexpr uint32_t kSeed = 777;
    const Vector3 position{-1000.0f, -400.0f, -1000.0f};
    const Vector3 size{2000.0f, 800.0f, 2000.0f};
    const size_t texels = static_cast<size_t>(kRes) * kRes;
    std::vector<int16_t> height(texels);
    std::vector<uint8_t> biome(4 * texels), splat(8 * texels), alpha(texels);
    std::vector<int32_t> topology(texels);
    // The four generators must run in this order, as each later one reads maps made before it:
    // biome needs height, topology needs height and biome, and splat needs all three.
    generate_height(height.data(), kRes, kSeed, position, size, 15.0f, 60.0f);
    generate_biome(biome.data(), kRes, kSeed, position, size, height.data(), kRes, 15.0f, 60.0f);
    generate_topology(topology.data(), kRes, kSeed, position, size, height.data(), kRes, biome.data(), kRes, 15.0f,
                      60.0f);
    generate_splat(splat.data(), kRes, kSeed, position, size, height.data(), kRes, biome.data(), kRes,
                   topology.data(), kRes);
    // Wraps modulo 256. As 7 is odd, every byte value turns up once in each run of 256 texels.
    for (size_t i = 0; i < texels; ++i) alpha[i] = static_cast<uint8_t>(i * 7);

    const size_t stamp_texels = static_cast<size_t>(kStampRes) * kStampRes;
    std::vector<uint8_t> stamp_height(4 * stamp_texels), color0(4 * stamp_texels), color1(4 * stamp_texels);
    std::vector<int32_t> stamp_topology(stamp_texels);
    for (int j = 0; j < kStampRes; ++j) {
        for (int i = 0; i < kStampRes; ++i) {
            const size_t t = static_cast<size_t>(j) * kStampRes + i;
            const double di = i - 8.0, dj = j - 8.0;
            // A bump that peaks at 60000 in the middle texel (8, 8) and falls to 841 in the
            // corners, so it fits in 16 bits.
            const auto h = static_cast<uint16_t>(60000.0 * std::exp(-(di * di + dj * dj) / 30.0));
            // The 16-bit height is split over two channels, low byte in 0 and high byte in 2. The
            // peak 60000 is 0xEA60, stored as 0x60 and 0xEA.
            stamp_height[4 * t + 0] = static_cast<uint8_t>(h & 0xFF);
            stamp_height[4 * t + 1] = 0;
            stamp_height[4 * t + 2] = static_cast<uint8_t>(h >> 8);
            stamp_height[4 * t + 3] = 255;
            for (int c = 0; c < 4; ++c) {
                // Sums past 255 wrap. The step per channel and the different factors for the two
                // stamps make swapped channels or swapped stamps show up in the bytes.
                color0[4 * t + c] = static_cast<uint8_t>(i * 31 + j * 17 + c * 59);
                color1[4 * t + c] = static_cast<uint8_t>(i * 13 + j * 41 + c * 97);
            }
            // Each texel gets either forest or field, and the columns right of the middle get
            // cliff as well. Texel i = 9, j = 0 is forest with cliff; the middle one is field
            // alone.
            stamp_topology[t] =
                ((i + j) % 3 == 0 ? TOPOLOGY_FOREST : TOPOLOGY_FIELD) | (i > 8 ? TOPOLOGY_CLIFF : 0);
        }
    }

    // The placement: a rotated, shifted object with a local pivot off its origin.
    const Vector3 map_size{400.0f, 200.0f, 400.0f};
    const Vector3 map_offset{200.0f, 0.0f, 200.0f};
    // Both matrices must be built from the same three numbers, or they stop being inverses of each
    // other.
    const Matrix4 local_to_world = rigid(300.0f, -200.0f, 25.0f, false);
    const Matrix4 world_to_local = rigid(300.0f, -200.0f, 25.0f, true);
    const Vector3 center{10.0f, 5.0f, -20.0f};
    const float radius = 180.0f, fade = 40.0f, fade_height = 50.0f;
    // 0xB7 leaves bits 3 and 6 clear and 0xD leaves bit 1 clear, so neither mask is simply all
    // ones.
    const uint32_t splat_mask = 0xB7, biome_mask = 0xD;
    const int32_t topology_mask = TOPOLOGY_FOREST | TOPOLOGY_FIELD | TOPOLOGY_CLIFF;

    // The file holds 50 floats: four vectors, local_to_world from index 12, world_to_local from
    // 28, center from 44, then radius, fade and fade_height at 47 to 49. A reader depends on these
    // positions.
    std::vector<float> placement = {position.x, position.y, position.z, size.x,       size.y,       size.z,
                                    map_size.x, map_size.y, map_size.z, map_offset.x, map_offset.y, map_offset.z};
    // Treats the matrix as 16 adjacent floats starting at m00, so the values come out in the order
    // in which Matrix4 declares its members.
    placement.insert(placement.end(), &local_to_world.m00, &local_to_world.m00 + 16);
    placement.insert(placement.end(), &world_to_local.m00, &world_to_local.m00 + 16);
    placement.insert(placement.end(), {center.x, center.y, center.z, radius, fade, fade_height});
    const std::vector<uint32_t> masks = {splat_mask, biome_mask, static_cast<uint32_t>(topology_mask)};
    write_raw("placement", placement);
    write_raw("masks", masks);
    write_raw("height", height);
    write_raw("biome", biome);
    write_raw("splat", splat);
    write_raw("topology", topology);
    write_raw("alpha", alpha);
    write_raw("stamp_height", stamp_height);
    write_raw("stamp_color0", color0);
    write_raw("stamp_color1", color1);
    write_raw("stamp_topology", stamp_topology);

    // Each transfer on a fresh copy of its target map, with the placement
    // arguments spelled out as a host passes them.
    const Vector3& ms = map_size;
    const Vector3& mo = map_offset;
    const Matrix4& l2w = local_to_world;
    const Matrix4& w2l = world_to_local;
    const int n = kStampRes;
    // The source maps stay untouched because they are also the saved inputs. Without the reset
    // before each call, a result would include the previous transfer and could not be reproduced
    // from the files.
    auto h = height;
    // A null blend stamp with resolution 0 is the variant without blending; the next call differs
    // only in passing color0.
    transfer_monument_height(h.data(), kRes, stamp_height.data(), n, nullptr, 0, position, size, ms, mo, l2w, w2l,
                             center, radius, fade);
    write_raw("monument_height", h);
    h = height;
    transfer_monument_height(h.data(), kRes, stamp_height.data(), n, color0.data(), n, position, size, ms, mo, l2w,
                             w2l, center, radius, fade);
    write_raw("monument_height_blend", h);
    h = height;
    transfer_mountain_height(h.data(), kRes, stamp_height.data(), n, position, size, ms, mo, l2w, w2l, center,
                             fade_height);
    write_raw("mountain_height", h);

    auto s = splat;
    // Reads the original height and topology maps, never the results of the other transfers, so
    // the calls do not depend on each other.
    transfer_monument_splat(s.data(), kRes, height.data(), kRes, topology.data(), kRes, position, size, ms, mo,
                            l2w, w2l, center, radius, fade, color0.data(), n, color1.data(), n, splat_mask);
    write_raw("monument_splat", s);
    s = splat;
    transfer_mountain_splat(s.data(), kRes, stamp_height.data(), n, color0.data(), n, position, size, ms, mo, l2w,
                            w2l, center, fade_height, color1.data(), n, splat_mask);
    write_raw("mountain_splat", s);

    auto b = biome;
    transfer_monument_biome(b.data(), kRes, color0.data(), n, biome_mask, position, size, ms, mo, l2w, w2l, center,
                            radius, fade);
    write_raw("monument_biome", b);
    b = biome;
    // The mask comes last here, whereas the monument version takes it right after the stamp.
    transfer_mountain_biome(b.data(), kRes, stamp_height.data(), n, color1.data(), n, position, size, ms, mo, l2w,
                            w2l, center, fade_height, biome_mask);
    write_raw("mountain_biome", b);

    auto a = alpha;
    transfer_monument_alpha(a.data(), kRes, color1.data(), n, position, size, ms, mo, l2w, w2l, center, radius,
                            fade);
    write_raw("monument_alpha", a);

    auto t = topology;
    transfer_monument_topology(t.data(), kRes, height.data(), kRes, splat.data(), kRes, position, size, ms, mo,
                               l2w, w2l, center, radius, fade, stamp_topology.data(), n, topology_mask);
    write_raw("monument_topology", t);
    t = topology;
    transfer_mountain_topology(t.data(), kRes, height.data(), kRes, splat.data(), kRes, position, size, ms, mo,
                               l2w, w2l, center, fade_height, stamp_topology.data(), n, topology_mask);
    write_raw("mountain_topology", t);
}

// Terrain masks after init_terrain_utils, the height lookup and both normals;
// then one interaction and one triangle into a small tiled water target.
void write_surface() {
    const Vector3 size{6000.0f, 900.0f, 5000.0f};
    // The masks below take neither world size nor seed, so this call has to come first, and a
    // replay must make it with the same two values.
    init_terrain_utils(size, 4242u);
    std::vector<float> x, z, h;
    for (int i = 0; i < 400; ++i) {
        // Keeps the points inside the world: x runs from 0.375 to 5994.375 of 6000 and z from
        // 0.625 to 4980.625 of 5000.
        x.push_back(static_cast<float>((i * 7919) % 1000) * 6.0f + 0.375f);
        z.push_back(static_cast<float>((i * 104729) % 997) * 5.0f + 0.625f);
        // Cycles through 41 heights from 0.49 to 0.51.
        h.push_back(0.49f + static_cast<float>(i % 41) * 0.0005f);
    }
    write_raw("x", x);
    write_raw("z", z);
    write_raw("h", h);
    std::vector<float> v(x.size());
    // Calls every mask with three floats. The lambdas passed in drop the height where it is not
    // used and pick between overloads of the same name.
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
    // Values lie between 16000 and 24999, within int16_t; i = 4 gives 16000 + 1964.
    for (int i = 0; i < kRes * kRes; ++i) height[i] = static_cast<int16_t>(16000 + (i * 2741) % 9000);
    write_raw("surface_height", height);
    std::vector<float> lookups, normals;
    for (int i = 0; i < 50; ++i) {
        // u runs from -0.05 to about 1.06, so lookups also fall beyond both edges, while w stays
        // between 0 and 0.99.
        const float u = static_cast<float>(i % 10) * 0.1234f - 0.05f, w = static_cast<float>(i / 10) * 0.2468f;
        lookups.push_back(get_height(height.data(), kRes, u, w));
        // Integer arguments select the overload by texel, float arguments the one below. The texel
        // pairs repeat every nine steps, touching each row and each column once.
        const Vector3 a = get_normal(height.data(), kRes, size, i % kRes, (i * 5) % kRes);
        const Vector3 b = get_normal(height.data(), kRes, size, u, w);
        normals.insert(normals.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
    }
    write_raw("get_height", lookups);
    write_raw("get_normal", normals);

    // 128 x 128 target in 32-pixel tiles, world x = p / 2 - 10, y = p / 2 - 20.
    WaterRasterImage image{16, 16, 15, 15, 4};
    std::vector<uint8_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(i * 11);
    WaterRasterTarget target{};
    target.stride = 128;
    // Raster coordinates count 1/256 of a pixel, so this is pixel 127, and the triangle corner 90
    // * 256 + 128 below lies at 90.5.
    target.maxCoord = 127 * 256;
    target.originX = -10.0f;
    target.originY = -20.0f;
    target.scaleX = 2.0f;
    target.scaleY = 2.0f;
    // The tile fields must agree with each other and with the stride: 1 << 5 is 32 pixels, 128 /
    // 32 is 4 tiles per row, and the last index is 3. That makes 16 tiles, the size of the mask
    // and the list.
    target.tileShift = 5;
    target.tilesPerRow = 4;
    target.maxTile = 3;
    std::vector<uint8_t> pixels(128 * 128), tile_mask(16);
    // Slots that receive no tile keep -1, which is no tile index, and are written out that way.
    std::vector<int16_t> tile_list(16, -1);
    int32_t tile_count = 0;
    write_raw("water_image", &image, 1);
    write_raw("water_target", &target, 1);
    write_raw("water_texels", texels);
    // The draw calls name neither image nor target and work on what was bound, so both binds come
    // first and the buffers must outlive the draws.
    Water_RasterBindImage(&image, texels.data());
    Water_RasterBindTarget(&target, pixels.data(), tile_mask.data(), tile_list.data(), &tile_count);
    // The position lands on pixel ((12.5 + 10) * 2, (15.25 + 20) * 2) = (45, 70.5), in tile column
    // 1, row 2.
    Water_RasterInteraction({12.5f, 15.25f}, {1.5f, 1.25f}, 33.0f, 0.75f, 0.125f);
    // The corners lie in tile columns 2 to 3 and rows 1 to 3, so the triangle crosses tile
    // borders.
    RasterizeTriangle({70 * 256, 60 * 256}, {120 * 256, 70 * 256}, {90 * 256 + 128, 124 * 256}, {0.5f, 0.5f},
                      {15.5f, 0.5f}, {8.0f, 15.5f}, 200, 7);
    write_raw("water_pixels", pixels);
    write_raw("water_tile_mask", tile_mask);
    write_raw("water_tile_list", tile_list);
    write_raw("water_tile_count", &tile_count, 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Eleven counts the program name, the mode, the directory and eight numbers.
    if (argc == 11 && std::strcmp(argv[1], "noise") == 0) {
        g_out = argv[2];
        // Text that is not a number is read as 0 without an error, as no end pointer is checked.
        const FractalParams p{std::atoi(argv[3]),
                              std::strtod(argv[4], nullptr),
                              std::strtod(argv[5], nullptr),
                              std::strtod(argv[6], nullptr),
                              std::strtod(argv[7], nullptr),
                              std::strtod(argv[8], nullptr),
                              std::strtod(argv[9], nullptr),
                              std::strtod(argv[10], nullptr)};
        // Both precisions share one directory; the 32 and 64 in the file names keep them apart.
        write_noise<float, 32>(p);
        write_noise<double, 64>(p);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "transfer") == 0) {
        g_out = argv[2];
        write_transfers();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "surface") == 0) {
        g_out = argv[2];
        write_surface();
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s noise OUT_DIR OCTAVES FREQUENCY AMPLITUDE LACUNARITY GAIN WARP DAMP DAMP_SCALE\n"
                 "       %s transfer OUT_DIR\n"
                 "       %s surface OUT_DIR\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
