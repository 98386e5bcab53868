// The C++ side of the C# binding tests: calls the exports directly, as a C++
// host would, so the managed side can check that its calls through P/Invoke
// give the same bits.
//
//   binding_reference calls SEED RES PX PY PZ SX SY SZ BAND CLIMATE
//       prints a script of calls with their inputs and results as bit
//       patterns, one a line: "name arg... = result..." (f: float bits,
//       d: double bits, i: int, u: unsigned); get_height and get_normal read
//       the height map that generate_height makes from the arguments
//   binding_reference transfers DIR
//       applies every transfer to the world and stamps that the managed test
//       wrote into DIR, in the order of the managed test, and writes out_*.raw
//   binding_reference water DIR
//       replays DIR/water.raw (records, buffers, draws) and writes out_*.raw
//   binding_reference texture IMAGE OUT NORMAL_MAP DITHER HIGH_QUALITY
//       loads IMAGE and writes size, width, height, channels (int32) then the
//       data to OUT; exits 3 when the load fails
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kiln_native.h"

namespace {

// Prints the bits, not a decimal, so that signed zeros and the last bit of rounding survive the
// comparison: 1.0f becomes f:3f800000. Zero padding keeps the width at ten characters, which fits
// the buffer with its terminator.
std::string f(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "f:%08" PRIx32, std::bit_cast<uint32_t>(v));
    return text;
}
// Same scheme with sixteen digits: 1.0 becomes d:3ff0000000000000, eighteen characters plus the
// terminator.
std::string d(double v) {
    char text[24];
    std::snprintf(text, sizeof text, "d:%016" PRIx64, std::bit_cast<uint64_t>(v));
    return text;
}
std::string i(int v) { return "i:" + std::to_string(v); }
std::string u(unsigned v) { return "u:" + std::to_string(v); }

// Joins everything with single spaces, and the lone "=" separates inputs from results. A call
// without results ends in " =". The type prefix on each value lets a reader tell apart overloads
// that share a name.
void line(const char* name, const std::vector<std::string>& args, const std::vector<std::string>& results) {
    std::string text = name;
    for (const std::string& a : args) text += " " + a;
    text += " =";
    for (const std::string& r : results) text += " " + r;
    std::puts(text.c_str());
}

using Fractal32 = float (*)(int, float, float, float, float, float, float);
using Fractal64 = double (*)(int, double, double, double, double, double, double);
using Warp32 = float (*)(int, float, float, float, float, float, float, float);
using Warp64 = double (*)(int, double, double, double, double, double, double, double);

// Expects argv to start at SEED, as main passes it, and reads ten entries: seed, resolution, three
// for position, three for size, then band and climate. Returns 2 without printing anything when
// the resolution is below 2, and 0 otherwise.
int calls(char** argv) {
    // Parsed as unsigned so that seeds above the int range keep their value; text that is not a
    // number gives 0.
    const auto seed = static_cast<uint32_t>(std::strtoul(argv[0], nullptr, 10));
    const int res = std::atoi(argv[1]);
    auto number = [&](int k) { return std::strtof(argv[k], nullptr); };
    const Vector3 position{number(2), number(3), number(4)};
    const Vector3 size{number(5), number(6), number(7)};
    const float band = number(8), climate = number(9);
    if (res < 2) return 2;

    // Primitives: lattice points, both signs, large coordinates.
    for (int k = 0; k < 24; ++k) {
        // Over the 24 steps x climbs from -41.75 to about 41.5 while y falls from 17 to about
        // -15.5, so the two pass through different sign combinations.
        const float x = -41.75f + static_cast<float>(k) * 3.6180339f;
        const float y = 17.0f - static_cast<float>(k) * 1.4142135f;
        float dx = 0, dy = 0;
        line("snoise1_32", {f(x)}, {f(snoise1_32(x))});
        line("snoise2_32", {f(x), f(y)}, {f(snoise2_32(x, y))});
        // The noise call gets its own statement because it fills dx, which must be set before the
        // line is formatted.
        const float s1 = sdnoise1_32(x, &dx);
        line("sdnoise1_32", {f(x)}, {f(s1), f(dx)});
        const float s2 = sdnoise2_32(x, y, &dx, &dy);
        line("sdnoise2_32", {f(x), f(y)}, {f(s2), f(dx), f(dy)});
        // These doubles generally have no exact float equivalent, so a 64-bit call that passed
        // through a float on the way would show different bits. Near 100000 neighbouring floats
        // are 1/128 apart, far coarser than the fraction Y carries.
        const double X = static_cast<double>(x) * 1.0000001, Y = static_cast<double>(y) + 1e5;
        double DX = 0, DY = 0;
        line("snoise1_64", {d(X)}, {d(snoise1_64(X))});
        line("snoise2_64", {d(X), d(Y)}, {d(snoise2_64(X, Y))});
        const double S1 = sdnoise1_64(X, &DX);
        line("sdnoise1_64", {d(X)}, {d(S1), d(DX)});
        const double S2 = sdnoise2_64(X, Y, &DX, &DY);
        line("sdnoise2_64", {d(X), d(Y)}, {d(S2), d(DX), d(DY)});
    }

    // Each row pairs the float and double exports of one function under the names printed in the
    // script. The shared pointer types make the compiler check that a new row has the same
    // parameter list.
    const struct {
        const char* name32;
        Fractal32 fn32;
        const char* name64;
        Fractal64 fn64;
    } fractals[] = {
        {"turbulence_32", turbulence_32, "turbulence_64", turbulence_64},
        {"billow_32", billow_32, "billow_64", billow_64},
        {"ridge_32", ridge_32, "ridge_64", ridge_64},
        {"sharp_32", sharp_32, "sharp_64", sharp_64},
        {"turbulence_iq_32", turbulence_iq_32, "turbulence_iq_64", turbulence_iq_64},
        {"billow_iq_32", billow_iq_32, "billow_iq_64", billow_iq_64},
        {"ridge_iq_32", ridge_iq_32, "ridge_iq_64", ridge_iq_64},
        {"sharp_iq_32", sharp_iq_32, "sharp_iq_64", sharp_iq_64},
    };
    // Same layout for the functions that take one more argument, the warp, after gain.
    const struct {
        const char* name32;
        Warp32 fn32;
        const char* name64;
        Warp64 fn64;
    } warps[] = {
        {"turbulence_warp_32", turbulence_warp_32, "turbulence_warp_64", turbulence_warp_64},
        {"billow_warp_32", billow_warp_32, "billow_warp_64", billow_warp_64},
        {"ridge_warp_32", ridge_warp_32, "ridge_warp_64", ridge_warp_64},
        {"sharp_warp_32", sharp_warp_32, "sharp_warp_64", sharp_warp_64},
    };
    // Every argument distinct, so a swapped pair of parameters shows.
    for (int k = 0; k < 6; ++k) {
        // Starts at zero octaves, so the empty sum is covered as well, and goes up to five.
        const int octaves = k;
        const float x = 123.25f - static_cast<float>(k) * 57.3f, y = -8.5f + static_cast<float>(k) * 11.1f;
        // All of these are floats, even for the 64-bit calls. Both d() and fn64 widen the same
        // float, so the printed bits are the ones the function receives: d(amp) shows 1.7f
        // widened, not the double 1.7.
        const float freq = 0.013f, amp = 1.7f, lac = 2.1f, gain = 0.47f, warp = 0.35f, damp = 0.8f,
                    dscale = 0.61f;
        // The order must follow the call's parameter order, since the script identifies arguments
        // by position alone.
        const std::vector<std::string> a32 = {i(octaves), f(x), f(y), f(freq), f(amp), f(lac), f(gain)};
        const std::vector<std::string> a64 = {i(octaves), d(x), d(y), d(freq), d(amp), d(lac), d(gain)};
        for (const auto& n : fractals) {
            line(n.name32, a32, {f(n.fn32(octaves, x, y, freq, amp, lac, gain))});
            line(n.name64, a64, {d(n.fn64(octaves, x, y, freq, amp, lac, gain))});
        }
        // The argument lists grow in step with the signatures: seven entries for the fractals,
        // eight once warp is added, ten for jordan after damp and dscale.
        auto w32 = a32, w64 = a64;
        w32.push_back(f(warp));
        w64.push_back(d(warp));
        for (const auto& n : warps) {
            line(n.name32, w32, {f(n.fn32(octaves, x, y, freq, amp, lac, gain, warp))});
            line(n.name64, w64, {d(n.fn64(octaves, x, y, freq, amp, lac, gain, warp))});
        }
        w32.insert(w32.end(), {f(damp), f(dscale)});
        w64.insert(w64.end(), {d(damp), d(dscale)});
        line("jordan_32", w32, {f(jordan_32(octaves, x, y, freq, amp, lac, gain, warp, damp, dscale))});
        line("jordan_64", w64, {d(jordan_64(octaves, x, y, freq, amp, lac, gain, warp, damp, dscale))});
    }

    // Terrain utilities: the masks after an explicit init, then the height
    // lookups on this world's height map.
    line("init_terrain_utils", {f(size.x), f(size.y), f(size.z), u(seed ^ 0x5bd1e995u)}, {});
    // The seed is altered by the XOR, so the masks are set up with a different value from the one
    // generate_height gets below.
    init_terrain_utils(size, seed ^ 0x5bd1e995u);
    for (int k = 0; k < 16; ++k) {
        // x runs from 0 to 4675.5 and z from size.z down by 2959.5, so with a smaller size the
        // samples leave the world.
        const float x = static_cast<float>(k) * 311.7f, z = size.z - static_cast<float>(k) * 197.3f;
        // Rises from 0.495 to 0.5115 over the sixteen steps.
        const float h = 0.495f + static_cast<float>(k) * 0.0011f;  // across the beach and land thresholds
        // The next two lines share a name; the third argument, h, marks the overload that takes a
        // height.
        line("get_plains", {f(x), f(z)}, {f(get_plains(x, z))});
        line("get_plains", {f(x), f(z), f(h)}, {f(get_plains(x, z, h))});
        line("get_aridgrass", {f(x), f(z)}, {f(get_aridgrass(x, z))});
        line("get_dirtstones", {f(x), f(z)}, {f(get_dirtstones(x, z))});
        line("get_sandstones", {f(x), f(z)}, {f(get_sandstones(x, z))});
        line("get_sandstones", {f(x), f(z), f(h)}, {f(get_sandstones(x, z, h))});
        line("get_aridforest", {f(x), f(z), f(h)}, {f(get_aridforest(x, z, h))});
        line("get_tempforest", {f(x), f(z), f(h)}, {f(get_tempforest(x, z, h))});
        line("get_tundraforest", {f(x), f(z), f(h)}, {f(get_tundraforest(x, z, h))});
        line("get_arcticforest", {f(x), f(z), f(h)}, {f(get_arcticforest(x, z, h))});
    }
    // The cast makes the product a size_t, so a large resolution does not overflow int.
    std::vector<int16_t> height(static_cast<size_t>(res) * res);
    // Not printed as a line of its own. The reader has to build the same map from the same
    // command-line arguments before the get_height and get_normal lines can match.
    generate_height(height.data(), res, seed, position, size, band, climate);
    for (int k = 0; k < 12; ++k) {
        // Both ranges overshoot on purpose of coverage: uu goes from -0.05 to 1.017 and vv from
        // 1.02 down to 0.041, so coordinates just outside 0 to 1 are included at both ends of u
        // and at the top of v.
        const float uu = -0.05f + static_cast<float>(k) * 0.097f, vv = 1.02f - static_cast<float>(k) * 0.089f;
        // The remainder keeps both indexes within 0 to res - 1. With res = 64, k = 3 gives x = 111
        // % 64 = 47 and z = 160 % 64 = 32.
        const int x = (k * 37) % res, z = (k * 53 + 1) % res;
        line("get_height", {i(res), f(uu), f(vv)}, {f(get_height(height.data(), res, uu, vv))});
        // Integer x and z select the texel overload, while the floats uu and vv below select the
        // other. In the script only the i: and f: prefixes distinguish them.
        const Vector3 a = get_normal(height.data(), res, size, x, z);
        line("get_normal", {i(res), f(size.x), f(size.y), f(size.z), i(x), i(z)}, {f(a.x), f(a.y), f(a.z)});
        const Vector3 b = get_normal(height.data(), res, size, uu, vv);
        line("get_normal", {i(res), f(size.x), f(size.y), f(size.z), f(uu), f(vv)}, {f(b.x), f(b.y), f(b.z)});
    }
    return 0;
}

// Reads exactly count elements of raw memory, so T must be trivially copyable. The vector is sized
// and zeroed first and keeps that size even on failure. A missing or short file returns false;
// extra bytes at the end go unnoticed.
template <typename T>
bool read_raw(const std::string& path, std::vector<T>& out, size_t count) {
    out.assign(count, T{});
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool ok = std::fread(out.data(), sizeof(T), count, file) == count;
    std::fclose(file);
    return ok;
}

// Reports success only if all elements were written and the close succeeded, as buffered data may
// fail to reach the disk until then. The close comes first in the condition so that it also
// happens after a failed write.
template <typename T>
bool write_raw(const std::string& path, const T* data, size_t count) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data, sizeof(T), count, file) == count;
    return std::fclose(file) == 0 && ok;
}

// placement.raw, as the managed test writes it.
struct Placement {
    // The field order is the file format: the record is read as one block, so any change here
    // needs the same change in the managed writer.
    int32_t res, stampRes;
    uint32_t channelMask;
    int32_t topologyMask;
    Vector3 position, size, mapSize, mapOffset;
    Matrix4 localToWorld, worldToLocal;
    Vector3 center;
    float radius, fade, fadeHeight;
};
// 16 + 48 + 128 + 12 + 12 = 216 bytes. The build stops if padding or a changed vector or matrix
// type alters the size; swapped fields of equal size would still pass.
static_assert(sizeof(Placement) == 4 * 4 + 4 * 12 + 2 * 64 + 12 + 3 * 4);

// Loads the whole scenario, applies the transfers to the same five world arrays one after another,
// then writes those arrays out. Returns 1 if any file cannot be read or written, and nothing is
// transferred unless all inputs loaded.
int transfers(const std::string& dir) {
    std::vector<Placement> placement;
    if (!read_raw(dir + "/placement.raw", placement, 1)) return 1;
    const Placement& p = placement[0];
    // Texel counts for world and stamp. The reads below multiply them by the values per texel:
    // eight for the world's splat, four for biome and most stamps, one for height, alpha and
    // topology.
    const size_t n = static_cast<size_t>(p.res) * p.res, sn = static_cast<size_t>(p.stampRes) * p.stampRes;
    std::vector<int16_t> height;
    std::vector<uint8_t> biome, splat, alpha, sHeight, sBlend, sSplat0, sSplat1, sBiome, sAlpha;
    std::vector<int32_t> topology, sTopology;
    const bool ok = read_raw(dir + "/world_height.raw", height, n) &&
                    read_raw(dir + "/world_biome.raw", biome, 4 * n) &&
                    read_raw(dir + "/world_topology.raw", topology, n) &&
                    read_raw(dir + "/world_splat.raw", splat, 8 * n) &&
                    read_raw(dir + "/world_alpha.raw", alpha, n) &&
                    read_raw(dir + "/stamp_height.raw", sHeight, 4 * sn) &&
                    read_raw(dir + "/stamp_blend.raw", sBlend, 4 * sn) &&
                    read_raw(dir + "/stamp_splat0.raw", sSplat0, 4 * sn) &&
                    read_raw(dir + "/stamp_splat1.raw", sSplat1, 4 * sn) &&
                    read_raw(dir + "/stamp_biome.raw", sBiome, 4 * sn) &&
                    read_raw(dir + "/stamp_alpha.raw", sAlpha, 4 * sn) &&
                    read_raw(dir + "/stamp_topology.raw", sTopology, sn);
    if (!ok) return 1;
    const int r = p.res, sr = p.stampRes;
    // The order of the managed test's TransferScenario.Apply.
    transfer_monument_height(height.data(), r, sHeight.data(), sr, nullptr, 0, p.position, p.size, p.mapSize,
                             p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    // The same stamp again, now with a blend map, on top of the heights the first call produced.
    // Results accumulate, so reordering or dropping a call changes the final bits.
    transfer_monument_height(height.data(), r, sHeight.data(), sr, sBlend.data(), sr, p.position, p.size,
                             p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    // Takes the height and topology arrays as they stand at this point, with both height stamps
    // applied but topology still as loaded.
    transfer_monument_splat(splat.data(), r, height.data(), r, topology.data(), r, p.position, p.size, p.mapSize,
                            p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade,
                            sSplat0.data(), sr, sSplat1.data(), sr, p.channelMask);
    transfer_monument_biome(biome.data(), r, sBiome.data(), sr, p.channelMask, p.position, p.size, p.mapSize,
                            p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    transfer_monument_alpha(alpha.data(), r, sAlpha.data(), sr, p.position, p.size, p.mapSize, p.mapOffset,
                            p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    // Comes after the splat transfer and is given the updated height and splat arrays.
    transfer_monument_topology(topology.data(), r, height.data(), r, splat.data(), r, p.position, p.size,
                               p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade,
                               sTopology.data(), sr, p.topologyMask);
    // The mountain transfers continue on the arrays the monument ones changed, with fadeHeight in
    // place of radius and fade.
    transfer_mountain_height(height.data(), r, sHeight.data(), sr, p.position, p.size, p.mapSize, p.mapOffset,
                             p.localToWorld, p.worldToLocal, p.center, p.fadeHeight);
    // Argument order differs from the monument version: the first splat stamp stands before the
    // placement and the second after fadeHeight. Both are byte pointers, so the compiler would not
    // notice a swap.
    transfer_mountain_splat(splat.data(), r, sHeight.data(), sr, sSplat0.data(), sr, p.position, p.size,
                            p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.fadeHeight,
                            sSplat1.data(), sr, p.channelMask);
    transfer_mountain_biome(biome.data(), r, sHeight.data(), sr, sBiome.data(), sr, p.position, p.size,
                            p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.fadeHeight,
                            p.channelMask);
    transfer_mountain_topology(topology.data(), r, height.data(), r, splat.data(), r, p.position, p.size,
                               p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.fadeHeight,
                               sTopology.data(), sr, p.topologyMask);
    // Stops at the first failed write, so the later output files may be absent or left from an
    // earlier run.
    const bool written = write_raw(dir + "/out_height.raw", height.data(), n) &&
                         write_raw(dir + "/out_biome.raw", biome.data(), 4 * n) &&
                         write_raw(dir + "/out_topology.raw", topology.data(), n) &&
                         write_raw(dir + "/out_splat.raw", splat.data(), 8 * n) &&
                         write_raw(dir + "/out_alpha.raw", alpha.data(), n);
    return written ? 0 : 1;
}

// water.raw, as the managed test writes it: the two records, the buffer
// sizes, the source texels, then the draws.
struct WaterHeader {
    // The header is filled by a single read, so the memory layout of both library records, padding
    // included, is part of the file format.
    WaterRasterImage image;
    WaterRasterTarget target;
    // Counts of elements, not bytes. tileCount sizes both the tile mask and the tile list.
    int32_t texelCount, pixelCount, tileCount, interactionCount;
};
// Read from the file as a packed run of records, so the field order has to match the writer's.
struct Interaction {
    Vector2 position, scale;
    float rotation, strength, secondary;
};
struct Triangle {
    Point2D p0, p1, p2;
    Vector2 uv0, uv1, uv2;
    // Stored as 32-bit integers but narrowed to unsigned char at the call, which keeps the low
    // eight bits: 300 would arrive as 44.
    int32_t strength, secondary;
};
struct ClearTile {
    int32_t offset, stride, length, rows;
};

// Reads all the input before touching the library, then binds, draws, clears and writes the
// results. Returns 1 for any file failure and 0 otherwise.
int water(const std::string& dir) {
    FILE* file = std::fopen((dir + "/water.raw").c_str(), "rb");
    if (!file) return 1;
    WaterHeader h{};
    bool ok = std::fread(&h, sizeof h, 1, file) == 1;
    // A header that was only partly read may hold some counts already, so the sizes depend on ok
    // and not on the header alone.
    std::vector<uint8_t> texels(ok ? h.texelCount : 0);
    std::vector<Interaction> interactions(ok ? h.interactionCount : 0);
    Triangle triangle{};
    ClearTile clear{};
    // The reads follow the order of the file and stop at the first short one: texels,
    // interactions, then one triangle and one clear request.
    ok = ok && std::fread(texels.data(), 1, texels.size(), file) == texels.size() &&
         std::fread(interactions.data(), sizeof(Interaction), interactions.size(), file) == interactions.size() &&
         std::fread(&triangle, sizeof triangle, 1, file) == 1 && std::fread(&clear, sizeof clear, 1, file) == 1;
    std::fclose(file);
    if (!ok) return 1;

    // Buffers start from fixed values because they are written out whole. List entries that no
    // draw fills show up as -1 in out_list.raw, and count starts at 0.
    std::vector<uint8_t> pixels(h.pixelCount, 0), mask(h.tileCount, 0);
    std::vector<int16_t> list(h.tileCount, -1);
    int32_t count = 0;
    // Both binds must precede the draws, which receive no buffer themselves. The vectors and h
    // must stay in place until the last draw.
    Water_RasterBindImage(&h.image, texels.data());
    Water_RasterBindTarget(&h.target, pixels.data(), mask.data(), list.data(), &count);
    for (const Interaction& a : interactions)
        Water_RasterInteraction(a.position, a.scale, a.rotation, a.strength, a.secondary);
    RasterizeTriangle(triangle.p0, triangle.p1, triangle.p2, triangle.uv0, triangle.uv1, triangle.uv2,
                      static_cast<unsigned char>(triangle.strength),
                      static_cast<unsigned char>(triangle.secondary));
    // Runs after the draws, so it acts on pixels they have already written. Unlike them, it gets
    // the pixel buffer as an argument.
    Water_RasterClearTile(pixels.data(), clear.offset, clear.stride, clear.length, clear.rows);
    const bool written = write_raw(dir + "/out_pixels.raw", pixels.data(), pixels.size()) &&
                         write_raw(dir + "/out_mask.raw", mask.data(), mask.size()) &&
                         write_raw(dir + "/out_list.raw", list.data(), list.size()) &&
                         write_raw(dir + "/out_count.raw", &count, 1);
    return written ? 0 : 1;
}

// Expects argv to start at IMAGE. Returns 3 when no data was loaded, 1 when the output could not
// be written and 0 on success.
int texture(char** argv) {
    uint8_t* data = nullptr;
    int32_t header[4] = {0, 0, 0, 0};  // size, width, height, channels
    // Fills data and the four header values through pointers. A flag is true for any nonzero
    // integer; a word such as "true" parses as 0 and so counts as false.
    load_texture_from_file(argv[0], &data, &header[0], &header[1], &header[2], &header[3],
                           std::atoi(argv[2]) != 0, std::atoi(argv[3]) != 0, std::atoi(argv[4]) != 0);
    // Leaves before OUT is opened, so a failed load neither creates nor empties that file.
    if (data == nullptr) return 3;
    FILE* file = std::fopen(argv[1], "wb");
    bool ok = file != nullptr;
    if (ok) {
        // header[0], the size, decides how many bytes of data follow the 16-byte header.
        ok = std::fwrite(header, sizeof header, 1, file) == 1 &&
             std::fwrite(data, 1, static_cast<size_t>(header[0]), file) == static_cast<size_t>(header[0]);
        ok = std::fclose(file) == 0 && ok;
    }
    // Reached whether or not the write worked. The library allocated the data, so the library has
    // to release it.
    free_texture(&data);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Falls back to an empty command when none is given, because argv[1] is then null and cannot
    // initialise a string.
    const std::string command = argc > 1 ? argv[1] : "";
    // The counts include the program name and the command: 12 means ten arguments follow. Passing
    // argv + 2 makes index 0 the first of them.
    if (command == "calls" && argc == 12) return calls(argv + 2);
    if (command == "transfers" && argc == 3) return transfers(argv[2]);
    if (command == "water" && argc == 3) return water(argv[2]);
    if (command == "texture" && argc == 7) return texture(argv + 2);
    // Reached for an unknown command and also for a known one with the wrong number of arguments.
    std::fprintf(stderr,
                 "usage: %s calls SEED RES PX PY PZ SX SY SZ BAND CLIMATE | transfers DIR | water DIR |"
                 " texture IMAGE OUT NORMAL_MAP DITHER HIGH_QUALITY\n",
                 argv[0]);
    return 2;
}
