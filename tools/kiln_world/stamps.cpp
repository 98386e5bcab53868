#include "stamps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Normalised height of one height element, as the library reads it.
constexpr float kHeightScale = KILN_HEIGHT_SCALE;
// Land that is neither beach nor highland: where a site is worth a stamp.
constexpr float kSiteLow = 0.51f, kSiteHigh = 0.6f;

struct Texel {
    int x, z;
};

float metres_at(const World& w, Texel t) {
    const float h = static_cast<float>(w.height[static_cast<size_t>(t.z) * w.res + t.x]) * kHeightScale;
    return w.position.y + h * w.size.y;
}

float world_x(const World& w, int x) { return (static_cast<float>(x) + 0.5f) / w.res * w.size.x + w.position.x; }
float world_z(const World& w, int z) { return (static_cast<float>(z) + 0.5f) / w.res * w.size.z + w.position.z; }

// The site texel nearest (tx, tz); (tx, tz) itself when the world has none.
Texel nearest_site(const World& w, float tx, float tz) {
    Texel best{std::clamp(static_cast<int>(tx), 0, w.res - 1), std::clamp(static_cast<int>(tz), 0, w.res - 1)};
    float best_d = INFINITY;
    for (int z = 0; z < w.res; ++z)
        for (int x = 0; x < w.res; ++x) {
            const float h = static_cast<float>(w.height[static_cast<size_t>(z) * w.res + x]) * kHeightScale;
            if (h < kSiteLow || h >= kSiteHigh) continue;
            const float d = (x - tx) * (x - tx) + (z - tz) * (z - tz);
            if (d < best_d) {
                best_d = d;
                best = {x, z};
            }
        }
    return best;
}

struct Placement {
    Matrix4 local_to_world, world_to_local;
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 map_size, map_offset;
};

// A turn by `yaw_deg` about the vertical, then a move to (tx, ty, tz). Not a
// mirror, so the transfers' footprint walk visits it.
Placement placed(float tx, float ty, float tz, float yaw_deg, float half_width, float height_span) {
    const float a = yaw_deg * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    Placement p{};
    Matrix4& l = p.local_to_world;
    l.m00 = c, l.m02 = s, l.m03 = tx;
    l.m11 = 1.0f, l.m13 = ty;
    l.m20 = -s, l.m22 = c, l.m23 = tz;
    l.m33 = 1.0f;
    Matrix4& r = p.world_to_local;
    r.m00 = c, r.m02 = -s, r.m03 = -c * tx + s * tz;
    r.m11 = 1.0f, r.m13 = -ty;
    r.m20 = s, r.m22 = c, r.m23 = -s * tx - c * tz;
    r.m33 = 1.0f;
    p.map_size = {2.0f * half_width, height_span, 2.0f * half_width};
    p.map_offset = {half_width, 0.0f, half_width};
    return p;
}

uint8_t byte_of(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A square stamp of n x n texels over the local frame [-1, 1]^2 (in units of
// the half-width); `draw` gets the local position and the texel index.
struct Stamp {
    int n;
    std::vector<uint8_t> height, blend, splat0, splat1, biome, alpha;
    std::vector<int32_t> topology;

    explicit Stamp(int res)
        : n(res),
          height(4 * plane()),
          blend(4 * plane()),
          splat0(4 * plane()),
          splat1(4 * plane()),
          biome(4 * plane()),
          alpha(4 * plane()),
          topology(plane()) {}
    size_t plane() const { return static_cast<size_t>(n) * n; }

    template <typename Draw>
    void draw(Draw f) {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float lx = -1.0f + 2.0f * i / (n - 1), lz = -1.0f + 2.0f * j / (n - 1);
                f(static_cast<size_t>(j) * n + i, lx, lz, std::sqrt(lx * lx + lz * lz));
            }
    }
    // Height stamps keep a 16-bit value in bytes 0 (low) and 2 (high).
    void set_height(size_t t, float h) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(h, -1.0f, 1.0f) * KILN_HEIGHT_ONE));
        height[4 * t] = static_cast<uint8_t>(v & 0xff);
        height[4 * t + 2] = static_cast<uint8_t>(v >> 8);
    }
};

void lay_monument(World& w, Texel site) {
    const float radius = 0.025f * w.size.x, fade = 0.35f * radius;
    constexpr float kRimMetres = 2.5f, kHeightSpan = 10.0f;  // stamp height 1 = 10 m above the pad
    Stamp s(65);
    s.draw([&](size_t t, float, float, float r) {
        // A low rim just inside the edge; the blend map fades the pad's
        // levelling out to nothing at the radius.
        const float rim = r >= 0.75f && r <= 1.0f ? std::sin((r - 0.75f) / 0.25f * std::numbers::pi_v<float>) : 0.0f;
        s.set_height(t, rim * kRimMetres / kHeightSpan);
        s.blend[4 * t + 3] = byte_of(r < 0.8f ? 1.0f : 1.0f - (r - 0.8f) / 0.2f);
        if (r > 1.0f) return;
        const float sand = clamp01((r - 0.7f) / 0.3f);
        s.splat0[4 * t + 2] = byte_of(sand);         // splat plane 2: sand on the rim
        s.splat1[4 * t + 2] = byte_of(1.0f - sand);  // splat plane 6: stone on the pad
        s.biome[4 * t + 0] = 255;                    // arid ground around the site
        s.alpha[4 * t + 3] = 255;
        if (r < 0.8f) s.topology[t] = TOPOLOGY_BIT10;  // built-on ground: no slope rules
    });

    const float x = world_x(w, site.x), z = world_z(w, site.z), y = metres_at(w, site);
    const Placement p = placed(x, y, z, 30.0f, radius, kHeightSpan);
    const int n = s.n;
    transfer_monument_height(w.height.data(), w.res, s.height.data(), n, s.blend.data(), n, w.position, w.size,
                             p.map_size, p.map_offset, p.local_to_world, p.world_to_local, p.center, radius, fade);
    transfer_monument_splat(w.splat.data(), w.res, w.height.data(), w.res, w.topology.data(), w.res, w.position, w.size,
                            p.map_size, p.map_offset, p.local_to_world, p.world_to_local, p.center, radius, fade,
                            s.splat0.data(), n, s.splat1.data(), n, 0xffu);
    transfer_monument_biome(w.biome.data(), w.res, s.biome.data(), n, 0xfu, w.position, w.size, p.map_size,
                            p.map_offset, p.local_to_world, p.world_to_local, p.center, radius, fade);
    transfer_monument_alpha(w.alpha.data(), w.res, s.alpha.data(), n, w.position, w.size, p.map_size, p.map_offset,
                            p.local_to_world, p.world_to_local, p.center, radius, fade);
    transfer_monument_topology(w.topology.data(), w.res, w.height.data(), w.res, w.splat.data(), w.res, w.position,
                               w.size, p.map_size, p.map_offset, p.local_to_world, p.world_to_local, p.center, radius,
                               fade, s.topology.data(), n, TOPOLOGY_BIT10);
    w.stamps.push_back({"monument", x, y, z, radius});
}

void lay_mountain(World& w, Texel site) {
    const float half_width = 0.09f * w.size.x;
    constexpr float kPeakMetres = 260.0f, kSinkMetres = 15.0f, kFadeHeight = 30.0f;
    constexpr float kSnowFrom = 110.0f, kSnowFull = 150.0f, kHighlandFrom = 100.0f;
    Stamp s(129);
    s.draw([&](size_t t, float lx, float lz, float r) {
        if (r >= 1.0f) return;  // all zero: the fade weight skips it
        const float ridges = turbulence_32(4, lx, lz, 2.5f, 1.0f, 2.0f, 0.5f);
        const float h = std::pow(1.0f - r, 1.7f) * clamp01(0.85f + 0.25f * ridges);
        s.set_height(t, h);
        const float metres = h * kPeakMetres;
        if (metres <= 0.0f) return;
        const float snow = clamp01((metres - kSnowFrom) / (kSnowFull - kSnowFrom));
        s.splat0[4 * t + 1] = byte_of(snow);         // splat plane 1: snow
        s.splat1[4 * t + 2] = byte_of(1.0f - snow);  // splat plane 6: stone
        s.biome[4 * t + 2] = byte_of(1.0f - snow);   // tundra flanks
        s.biome[4 * t + 3] = byte_of(snow);          // arctic summit
        if (metres > kHighlandFrom) s.topology[t] = TOPOLOGY_HIGHLAND;
    });

    const float x = world_x(w, site.x), z = world_z(w, site.z), y = metres_at(w, site) - kSinkMetres;
    const Placement p = placed(x, y, z, -20.0f, half_width, kPeakMetres);
    const int n = s.n;
    transfer_mountain_height(w.height.data(), w.res, s.height.data(), n, w.position, w.size, p.map_size, p.map_offset,
                             p.local_to_world, p.world_to_local, p.center, kFadeHeight);
    transfer_mountain_splat(w.splat.data(), w.res, s.height.data(), n, s.splat0.data(), n, w.position, w.size,
                            p.map_size, p.map_offset, p.local_to_world, p.world_to_local, p.center, kFadeHeight,
                            s.splat1.data(), n, 0xffu);
    transfer_mountain_biome(w.biome.data(), w.res, s.height.data(), n, s.biome.data(), n, w.position, w.size,
                            p.map_size, p.map_offset, p.local_to_world, p.world_to_local, p.center, kFadeHeight, 0xfu);
    transfer_mountain_topology(w.topology.data(), w.res, w.height.data(), w.res, w.splat.data(), w.res, w.position,
                               w.size, p.map_size, p.map_offset, p.local_to_world, p.world_to_local, p.center,
                               kFadeHeight, s.topology.data(), n, TOPOLOGY_HIGHLAND);
    w.stamps.push_back({"mountain", x, y, z, half_width});
}

}  // namespace

void lay_sample_stamps(World& w) {
    const float centre = 0.5f * w.res;
    const Texel monument = nearest_site(w, centre, centre);
    // The mountain a fifth of the world east and a tenth north of the monument.
    const float mx = std::clamp(monument.x + 0.2f * w.res, 0.1f * w.res, 0.9f * w.res);
    const float mz = std::clamp(monument.z + 0.1f * w.res, 0.1f * w.res, 0.9f * w.res);
    lay_monument(w, monument);
    lay_mountain(w, nearest_site(w, mx, mz));
}
