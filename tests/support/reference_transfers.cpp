// scene: a world, stamps and a placement chosen here, written as
// DIR/<name>.raw with every transfer's result on them.
// transfers: every transfer applied to the world and stamps a binding test
// wrote into DIR (placement.raw, world_*.raw, stamp_*.raw), in that test's
// order, the results as DIR/out_*.raw.
#include <cmath>
#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "reference_commands.h"
#include "reference_files.h"

namespace reference {
namespace {

// A 4x4 [row][col] product of a translation and a rotation about y.
Matrix4 rigid(float tx, float tz, float degrees, bool inverse) {
    // The forward matrix maps (x, z) to (c*x + s*z + tx, -s*x + c*z + tz). The inverse undoes it
    // only when called with the same tx, tz and degrees. Angles are worked out in double and
    // rounded to float once.
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    Matrix4 m{};
    // y passes through unchanged. The entries not set here or below stay zero from the
    // initialiser.
    m.m11 = m.m33 = 1.0f;
    if (!inverse) {
        m.m00 = c, m.m02 = s, m.m20 = -s, m.m22 = c;
        m.m03 = tx, m.m23 = tz;
    } else {  // transpose of the rotation, then minus the rotated translation
        m.m00 = c, m.m02 = -s, m.m20 = s, m.m22 = c;
        // For tx = 300, tz = -200 and 25 degrees, c is about 0.9063 and s about 0.4226, so the
        // inverse translation is about (-356.4, 54.5) and not simply (-300, 200).
        m.m03 = -(c * tx - s * tz), m.m23 = -(s * tx + c * tz);
    }
    return m;
}

// Generates the world, builds the stamps, stores all of these inputs, then runs the transfers one
// at a time on copies. The base maps are reused as inputs throughout, so the copies matter.
void write_scene() {
    constexpr int kRes = 96;
    constexpr int kStampRes = 17;
    constexpr uint32_t kSeed = 777;
    const Vector3 position{-1000.0f, -400.0f, -1000.0f};
    const Vector3 size{2000.0f, 800.0f, 2000.0f};
    const size_t texels = static_cast<size_t>(kRes) * kRes;
    std::vector<int16_t> height(texels);
    // Per texel, biome takes 4 bytes, splat 8 and alpha 1; the transfers below rely on these
    // sizes.
    std::vector<uint8_t> biome(4 * texels), splat(8 * texels), alpha(texels);
    std::vector<int32_t> topology(texels);
    // The order is fixed by the data: biome reads height, topology reads height and biome, and
    // splat reads all three. The two angles, 15 and 60, must agree across the first three calls.
    generate_height(height.data(), kRes, kSeed, position, size, 15.0f, 60.0f);
    generate_biome(biome.data(), kRes, kSeed, position, size, height.data(), kRes, 15.0f, 60.0f);
    generate_topology(topology.data(), kRes, kSeed, position, size, height.data(), kRes, biome.data(), kRes, 15.0f,
                      60.0f);
    generate_splat(splat.data(), kRes, kSeed, position, size, height.data(), kRes, biome.data(), kRes,
                   topology.data(), kRes);
    // Wraps modulo 256, so texel 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < texels; ++i) alpha[i] = static_cast<uint8_t>(i * 7);

    const size_t stamp_texels = static_cast<size_t>(kStampRes) * kStampRes;
    std::vector<uint8_t> stamp_height(4 * stamp_texels), color0(4 * stamp_texels), color1(4 * stamp_texels);
    std::vector<int32_t> stamp_topology(stamp_texels);
    for (int j = 0; j < kStampRes; ++j) {
        for (int i = 0; i < kStampRes; ++i) {
            const size_t t = static_cast<size_t>(j) * kStampRes + i;
            const double di = i - 8.0, dj = j - 8.0;
            // A bell centred on texel (8, 8), the middle of the 17 x 17 stamp. It peaks at 60000,
            // which fits uint16_t, and falls to 841 at the corners, where the exponent is -128 /
            // 30.
            const auto h = static_cast<uint16_t>(60000.0 * std::exp(-(di * di + dj * dj) / 30.0));
            // The 16-bit height is split over two channels, low byte in 0 and high byte in 2. The
            // peak, 60000 = 0xEA60, is stored as 96, 0, 234, 255.
            stamp_height[4 * t + 0] = static_cast<uint8_t>(h & 0xFF);
            stamp_height[4 * t + 1] = 0;
            stamp_height[4 * t + 2] = static_cast<uint8_t>(h >> 8);
            stamp_height[4 * t + 3] = 255;
            for (int c = 0; c < 4; ++c) {
                // Different factors for column, row and channel make a swapped axis or channel
                // change the bytes. Both sums wrap modulo 256: at i = 16, j = 16, c = 3, color0
                // gets 945 - 768 = 177.
                color0[4 * t + c] = static_cast<uint8_t>(i * 31 + j * 17 + c * 59);
                color1[4 * t + c] = static_cast<uint8_t>(i * 13 + j * 41 + c * 97);
            }
            // Each texel has either FOREST or FIELD, and columns 9 to 16 add CLIFF. At j = 0,
            // column 8 is FIELD alone and column 9 is FOREST with CLIFF.
            stamp_topology[t] =
                ((i + j) % 3 == 0 ? TOPOLOGY_FOREST : TOPOLOGY_FIELD) | (i > 8 ? TOPOLOGY_CLIFF : 0);
        }
    }

    // The placement: a rotated, shifted object with a local pivot off its origin.
    const Vector3 map_size{400.0f, 200.0f, 400.0f};
    // Half of map_size in x and z.
    const Vector3 map_offset{200.0f, 0.0f, 200.0f};
    // Both matrices must come from the same three numbers, or they stop being inverses of each
    // other.
    const Matrix4 local_to_world = rigid(300.0f, -200.0f, 25.0f, false);
    const Matrix4 world_to_local = rigid(300.0f, -200.0f, 25.0f, true);
    const Vector3 center{10.0f, 5.0f, -20.0f};
    const float radius = 180.0f, fade = 40.0f, fade_height = 50.0f;
    // In binary these are 10110111 and 1101. Bits 3 and 6 of the first and bit 1 of the second are
    // clear, so each mask has both set and clear bits.
    const uint32_t splat_mask = 0xB7, biome_mask = 0xD;
    // Covers the three flags that the stamp topology uses.
    const int32_t topology_mask = TOPOLOGY_FOREST | TOPOLOGY_FIELD | TOPOLOGY_CLIFF;

    // The order is the file format: 12 floats here, 16 for each matrix and 6 more, 50 in all. This
    // is not the layout that replay_transfers reads from a file of the same name.
    std::vector<float> placement = {position.x, position.y, position.z, size.x,       size.y,       size.z,
                                    map_size.x, map_size.y, map_size.z, map_offset.x, map_offset.y, map_offset.z};
    // Copies the matrix in memory order, which needs its 16 floats to lie contiguously from m00.
    placement.insert(placement.end(), &local_to_world.m00, &local_to_world.m00 + 16);
    placement.insert(placement.end(), &world_to_local.m00, &world_to_local.m00 + 16);
    placement.insert(placement.end(), {center.x, center.y, center.z, radius, fade, fade_height});
    // Bit masks get a uint32 file of their own, as a float holds every integer exactly only up to
    // 2^24.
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
    // h is reset from height before each later height transfer, so no result builds on the one
    // before. The other maps follow the same pattern.
    auto h = height;
    // This call has no blend stamp, passed as a null pointer with resolution 0. The next one
    // differs only in giving color0 in that place.
    transfer_monument_height(h.data(), kRes, stamp_height.data(), n, nullptr, 0, position, size, ms, mo, l2w, w2l,
                             center, radius, fade);
    write_raw("monument_height", h);
    h = height;
    transfer_monument_height(h.data(), kRes, stamp_height.data(), n, color0.data(), n, position, size, ms, mo, l2w,
                             w2l, center, radius, fade);
    write_raw("monument_height_blend", h);
    h = height;
    // The mountain transfers take fade_height where the monument ones take radius and fade.
    transfer_mountain_height(h.data(), kRes, stamp_height.data(), n, position, size, ms, mo, l2w, w2l, center,
                             fade_height);
    write_raw("mountain_height", h);

    auto s = splat;
    transfer_monument_splat(s.data(), kRes, height.data(), kRes, topology.data(), kRes, position, size, ms, mo,
                            l2w, w2l, center, radius, fade, color0.data(), n, color1.data(), n, splat_mask);
    write_raw("monument_splat", s);
    s = splat;
    // Unlike the monument version, this reads the stamp's height, not the world's height and
    // topology, and color1 comes after fade_height.
    transfer_mountain_splat(s.data(), kRes, stamp_height.data(), n, color0.data(), n, position, size, ms, mo, l2w,
                            w2l, center, fade_height, color1.data(), n, splat_mask);
    write_raw("mountain_splat", s);

    auto b = biome;
    // Mind the mask: it sits before position here but comes last in the mountain call below.
    transfer_monument_biome(b.data(), kRes, color0.data(), n, biome_mask, position, size, ms, mo, l2w, w2l, center,
                            radius, fade);
    write_raw("monument_biome", b);
    b = biome;
    transfer_mountain_biome(b.data(), kRes, stamp_height.data(), n, color1.data(), n, position, size, ms, mo, l2w,
                            w2l, center, fade_height, biome_mask);
    write_raw("mountain_biome", b);

    auto a = alpha;
    transfer_monument_alpha(a.data(), kRes, color1.data(), n, position, size, ms, mo, l2w, w2l, center, radius,
                            fade);
    write_raw("monument_alpha", a);

    auto t = topology;
    // Reads the base height and splat, not the transferred copies above.
    transfer_monument_topology(t.data(), kRes, height.data(), kRes, splat.data(), kRes, position, size, ms, mo,
                               l2w, w2l, center, radius, fade, stamp_topology.data(), n, topology_mask);
    write_raw("monument_topology", t);
    t = topology;
    transfer_mountain_topology(t.data(), kRes, height.data(), kRes, splat.data(), kRes, position, size, ms, mo,
                               l2w, w2l, center, fade_height, stamp_topology.data(), n, topology_mask);
    write_raw("mountain_topology", t);
}

// placement.raw, as the managed test writes it.
struct Placement {
    // The resolutions come first because they size all the other files that replay reads.
    int32_t res, stampRes;
    // One mask serves both splat and biome in the replay, while the scene uses two separate ones.
    uint32_t channelMask;
    int32_t topologyMask;
    Vector3 position, size, mapSize, mapOffset;
    Matrix4 localToWorld, worldToLocal;
    Vector3 center;
    float radius, fade, fadeHeight;
};
// The record is read as raw bytes, so padding would shift the fields. The sum is 16 + 48 + 128 +
// 12 + 12 = 216 bytes.
static_assert(sizeof(Placement) == 4 * 4 + 4 * 12 + 2 * 64 + 12 + 3 * 4);

// Applies ten transfers in place to one set of maps, so later calls see what earlier ones wrote.
// Reordering them changes the results, unlike in write_scene, where each starts from the base map.
void replay(const Placement& p) {
    // Widened to size_t before multiplying, so the product is not computed in int.
    const size_t n = static_cast<size_t>(p.res) * p.res, sn = static_cast<size_t>(p.stampRes) * p.stampRes;
    auto height = read_raw<int16_t>("world_height", n);
    auto biome = read_raw<uint8_t>("world_biome", 4 * n);
    auto topology = read_raw<int32_t>("world_topology", n);
    auto splat = read_raw<uint8_t>("world_splat", 8 * n);
    auto alpha = read_raw<uint8_t>("world_alpha", n);
    auto sHeight = read_raw<uint8_t>("stamp_height", 4 * sn);
    auto sBlend = read_raw<uint8_t>("stamp_blend", 4 * sn);
    auto sSplat0 = read_raw<uint8_t>("stamp_splat0", 4 * sn);
    auto sSplat1 = read_raw<uint8_t>("stamp_splat1", 4 * sn);
    auto sBiome = read_raw<uint8_t>("stamp_biome", 4 * sn);
    // The alpha stamp has 4 bytes per texel, although the world's alpha map has 1.
    auto sAlpha = read_raw<uint8_t>("stamp_alpha", 4 * sn);
    auto sTopology = read_raw<int32_t>("stamp_topology", sn);
    const int r = p.res, sr = p.stampRes;
    // The order of the managed test's TransferScenario.Apply.
    transfer_monument_height(height.data(), r, sHeight.data(), sr, nullptr, 0, p.position, p.size, p.mapSize,
                             p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    // Works on the first pass's output, this time with the blend stamp.
    transfer_monument_height(height.data(), r, sHeight.data(), sr, sBlend.data(), sr, p.position, p.size,
                             p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    // Sees the height after both passes, but the topology as it was loaded.
    transfer_monument_splat(splat.data(), r, height.data(), r, topology.data(), r, p.position, p.size, p.mapSize,
                            p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade,
                            sSplat0.data(), sr, sSplat1.data(), sr, p.channelMask);
    transfer_monument_biome(biome.data(), r, sBiome.data(), sr, p.channelMask, p.position, p.size, p.mapSize,
                            p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    transfer_monument_alpha(alpha.data(), r, sAlpha.data(), sr, p.position, p.size, p.mapSize, p.mapOffset,
                            p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade);
    // Reads the splat that the monument transfer has just changed.
    transfer_monument_topology(topology.data(), r, height.data(), r, splat.data(), r, p.position, p.size,
                               p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.radius, p.fade,
                               sTopology.data(), sr, p.topologyMask);
    // The mountain transfers start from the monument results.
    transfer_mountain_height(height.data(), r, sHeight.data(), sr, p.position, p.size, p.mapSize, p.mapOffset,
                             p.localToWorld, p.worldToLocal, p.center, p.fadeHeight);
    transfer_mountain_splat(splat.data(), r, sHeight.data(), sr, sSplat0.data(), sr, p.position, p.size,
                            p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.fadeHeight,
                            sSplat1.data(), sr, p.channelMask);
    transfer_mountain_biome(biome.data(), r, sHeight.data(), sr, sBiome.data(), sr, p.position, p.size,
                            p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.fadeHeight,
                            p.channelMask);
    // Last of the ten, so it reads height and splat in their final state.
    transfer_mountain_topology(topology.data(), r, height.data(), r, splat.data(), r, p.position, p.size,
                               p.mapSize, p.mapOffset, p.localToWorld, p.worldToLocal, p.center, p.fadeHeight,
                               sTopology.data(), sr, p.topologyMask);
    // The results go under out_ names, leaving the world_ inputs on disk as they were.
    write_raw("out_height", height);
    write_raw("out_biome", biome);
    write_raw("out_topology", topology);
    write_raw("out_splat", splat);
    write_raw("out_alpha", alpha);
}

}  // namespace

int transfer_scene(char**) {
    write_scene();
    return 0;
}

int replay_transfers(char**) {
    // The record may sit in a temporary: it lives until the full expression ends, which is after
    // replay returns.
    replay(read_raw<Placement>("placement", 1)[0]);
    return 0;
}

}  // namespace reference
