/*
 * Turns one texel of a chosen layer into a picture colour. The call operator computes the texel's
 * index and dispatches on the layer; the height, biome and splat painters first let shore() claim
 * sea and coastline texels and colour only inland ones themselves, while topology works from its
 * legend alone. Colours are mixed as floats in the 0 to 255 range and become bytes at the end.
 */
#include "texel_colours.h"

#include <algorithm>
#include <cmath>

#include "legends.h"
#include "statistics.h"

namespace {

struct Rgb {
    float r, g, b;
};

constexpr float kHeightScale = KILN_HEIGHT_SCALE;  // the library's reading of one height element
constexpr float kWaterLine = 0.5f;

// Light from the north-west (the upper left, north up), a little above the
// horizon.
constexpr float kLightX = -0.6f, kLightY = 0.55f, kLightZ = 0.6f;

Rgb rgb(Colour c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)}; }

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb scaled(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }

Rgb8 bytes(Rgb c) {
    // Clamped before the half is added, so the largest value is 255.5, which truncates to 255 and
    // cannot wrap.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

Rgb8 bytes(Colour c) { return {c.r, c.g, c.b}; }

// True when one of the four neighbours of (x, z) fails `inside`.
template <typename Inside>
bool on_border(int res, int x, int z, Inside inside) {
    const int dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], nz = z + dz[k];
        // Neighbours off the map are skipped, so the map's own edge is not drawn as a border.
        if (nx < 0 || nz < 0 || nx >= res || nz >= res) continue;
        if (!inside(static_cast<size_t>(nz) * res + nx)) return true;
    }
    return false;
}

Rgb land_colour(float h) {
    constexpr int kStops = std::size(kHeightLegend);
    // Spreads the legend's stops evenly from the water line to kLandTop. With five stops, a height
    // three eighths of the way up gives t = 1.5: k is 1 and the colour lies halfway between stops
    // 1 and 2.
    const float t = std::clamp((h - kWaterLine) / (kLandTop - kWaterLine), 0.0f, 1.0f) * (kStops - 1);
    // At the very top t equals kStops - 1; capping k keeps k + 1 inside the table, and the
    // fraction becomes 1.
    const int k = std::min(static_cast<int>(t), kStops - 2);
    return mix(rgb(kHeightLegend[k].colour), rgb(kHeightLegend[k + 1].colour), t - static_cast<float>(k));
}

}  // namespace

// Keeps a reference to the world, which must outlive this object. The land threshold is searched
// for once here rather than per texel.
TexelColours::TexelColours(const World& w, Layer layer)
    : w_(w), layer_(layer), land_(land_threshold()), plane_(static_cast<size_t>(w.res) * w.res) {}

Rgb8 TexelColours::operator()(int x, int z) const {
    const size_t i = static_cast<size_t>(z) * w_.res + x;
    switch (layer_) {
        case Layer::height: return height(i, x, z);
        case Layer::biome: return biome(i, x, z);
        case Layer::topology: return topology(i, x, z);
        case Layer::splat: return splat(i, x, z);
    }
    return {};
}

bool TexelColours::shore(size_t i, int x, int z, Rgb8& colour) const {
    if (!is_land(i)) {
        const float h = static_cast<float>(w_.height[i]) * kHeightScale;
        const float depth = std::clamp((kWaterLine - h) / (kWaterLine - kSeaFloor), 0.0f, 1.0f);
        // The square root spends more of the colour range near the shore: a quarter of the full
        // depth is already halfway to the deep colour.
        colour = bytes(mix(rgb(kShallowSea), rgb(kDeepSea), std::sqrt(depth)));
        return true;
    }
    if (on_border(w_.res, x, z, [this](size_t n) { return is_land(n); })) {
        colour = bytes(kCoastline);
        return true;
    }
    return false;
}

Rgb8 TexelColours::height(size_t i, int x, int z) const {
    Rgb8 colour;
    if (shore(i, x, z, colour)) return colour;
    const float ll = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    int16_t* height = const_cast<int16_t*>(w_.height.data());  // get_normal only reads
    const Vector3 n = get_normal(height, w_.res, w_.size, x, z);
    // The light vector is not of unit length, so the dot product is divided by its length; slopes
    // facing away get 0, not a negative light.
    const float light = std::max(0.0f, (n.x * kLightX + n.y * kLightY + n.z * kLightZ) / ll);
    // The factor runs from 0.3 in shadow to 1.2 in full light, so a channel of 255 can reach 306;
    // bytes() clamps it.
    return bytes(scaled(land_colour(static_cast<float>(w_.height[i]) * kHeightScale), 0.3f + 0.9f * light));
}

Rgb8 TexelColours::biome(size_t i, int x, int z) const {
    Rgb8 colour;
    if (shore(i, x, z, colour)) return colour;
    Rgb c{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const float weight = static_cast<float>(w_.biome[k * plane_ + i]) / 255.0f;
        const Rgb zone = rgb(kBiomeLegend[k].colour);
        c = {c.r + zone.r * weight, c.g + zone.g * weight, c.b + zone.b * weight};
    }
    return bytes(c);
}

Rgb8 TexelColours::topology(size_t i, int x, int z) const {
    auto mainland = [this](size_t n) { return (w_.topology[n] & TOPOLOGY_MAINLAND) != 0; };
    // The first matching entry wins, so the legend's order is its priority. An entry with no bits
    // matches whatever reaches it, and the mainland entry matches just the outline, leaving the
    // interior to later entries.
    for (const auto& entry : kTopologyLegend) {
        const bool match = entry.bits == TOPOLOGY_MAINLAND ? mainland(i) && on_border(w_.res, x, z, mainland)
                                                           : entry.bits == 0 || (w_.topology[i] & entry.bits) != 0;
        if (match) return bytes(entry.colour);
    }
    return {0, 0, 0};
}

Rgb8 TexelColours::splat(size_t i, int x, int z) const {
    Rgb8 colour;
    if (shore(i, x, z, colour)) return colour;
    int best = -1;
    uint8_t most = 0;
    for (int k = 0; k < 8; ++k) {
        const uint8_t v = w_.splat[k * plane_ + i];
        // Strictly greater, so a tie goes to the lower plane and a texel with no weight at all
        // keeps best at -1 and comes out black.
        if (v > most) {
            most = v;
            best = k;
        }
    }
    return best < 0 ? Rgb8{0, 0, 0} : bytes(kSplatLegend[best].colour);
}
