/*
 * Colours each cell of a world into an RGB image with the same row order as the world's maps. The
 * relief, biome and ground-cover pictures first let a shared shore painter handle sea and
 * coastline, and colour only the inland cells it declines. The topology picture skips that step
 * and works from its legend's entries alone. Colours are mixed as floats and become bytes only
 * when a pixel is stored.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>

#include "legends.h"
#include "statistics.h"

namespace {

struct Rgb {
    float r, g, b;
};

constexpr float kHeightScale = KILN_HEIGHT_SCALE;  // the library's reading of one height element
constexpr float kWaterLine = KILN_WATER_LINE;

Rgb rgb(Colour c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)}; }

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb scaled(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }

void put(Image& image, size_t i, Rgb c) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 then rounds to nearest, and 255.5 still truncates to 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    image.rgb[3 * i] = byte(c.r);
    image.rgb[3 * i + 1] = byte(c.g);
    image.rgb[3 * i + 2] = byte(c.b);
}

Image blank(const World& w) { return {w.res, w.res, std::vector<uint8_t>(3 * static_cast<size_t>(w.res) * w.res)}; }

// Calls f(i, x, z) for every cell.
template <typename F>
void each_cell(int res, F f) {
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) f(static_cast<size_t>(z) * res + x, x, z);
}

// True when one of the four neighbours of (x, z) fails `inside`.
template <typename Inside>
bool on_border(int res, int x, int z, Inside inside) {
    const int dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], nz = z + dz[k];
        // Neighbours off the map don't count, so land running to the map's edge gets no line
        // there.
        if (nx < 0 || nz < 0 || nx >= res || nz >= res) continue;
        if (!inside(static_cast<size_t>(nz) * res + nx)) return true;
    }
    return false;
}

// Keeps a reference to the world, which must outlive it. The threshold is in raw height elements,
// and a cell exactly at it is land.
struct Shore {
    const World& w;
    int16_t land = land_threshold();
    bool is_land(size_t i) const { return w.height[i] >= land; }
    // Paints sea by depth and the coastline (land beside water); false for
    // inland texels, which the caller paints.
    bool paint(Image& image, size_t i, int x, int z) const {
        if (!is_land(i)) {
            const float h = static_cast<float>(w.height[i]) * kHeightScale;
            // Depth runs from 0 at the water line to 1 at the sea floor, and anything deeper stays
            // at 1. The square root spends more of the colour range on shallow water: a quarter of
            // the depth is already halfway to the deep colour.
            const float depth = std::clamp((kWaterLine - h) / (kWaterLine - kSeaFloor), 0.0f, 1.0f);
            put(image, i, mix(rgb(kShallowSea), rgb(kDeepSea), std::sqrt(depth)));
            return true;
        }
        // Only land cells get this far, so the coastline is drawn on the land side and takes
        // nothing from the sea.
        if (on_border(w.res, x, z, [this](size_t n) { return is_land(n); })) {
            put(image, i, rgb(kCoastline));
            return true;
        }
        return false;
    }
};

Rgb land_colour(float h) {
    constexpr int kStops = std::size(kHeightLegend);
    const float t = std::clamp((h - kWaterLine) / (kLandTop - kWaterLine), 0.0f, 1.0f) * (kStops - 1);
    // The legend colours are evenly spaced stops. Capping k keeps k + 1 inside the table: with
    // five stops the highest land has t = 4, k = 3 and a mix weight of 1, which is the last
    // colour.
    const int k = std::min(static_cast<int>(t), kStops - 2);
    return mix(rgb(kHeightLegend[k].colour), rgb(kHeightLegend[k + 1].colour), t - static_cast<float>(k));
}

}  // namespace

Image height_picture(const World& w) {
    Image image = blank(w);
    const Shore shore{w};
    // Light from the upper left, a little above the horizon.
    const float lx = -0.6f, ly = 0.55f, lz = -0.6f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    int16_t* height = const_cast<int16_t*>(w.height.data());  // get_normal only reads
    each_cell(w.res, [&](size_t i, int x, int z) {
        if (shore.paint(image, i, x, z)) return;
        const Vector3 n = get_normal(height, w.res, w.size, x, z);
        // Slopes facing away from the light count as 0 and keep 0.3 of their colour, so they never
        // go black. An upright unit normal gives about 0.54 and a factor of 0.79; full light gives
        // 1.2, which the pixel store clamps.
        const float light = std::max(0.0f, (n.x * lx + n.y * ly + n.z * lz) / ll);
        put(image, i, scaled(land_colour(static_cast<float>(w.height[i]) * kHeightScale), 0.3f + 0.9f * light));
    });
    return image;
}

Image biome_picture(const World& w) {
    Image image = blank(w);
    const Shore shore{w};
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    each_cell(w.res, [&](size_t i, int x, int z) {
        if (shore.paint(image, i, x, z)) return;
        Rgb c{0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            // The zones lie plane after plane, so with res 4 cell 5 of zone 2 is byte 2 * 16 + 5 =
            // 37. Weights of 128 and 127 blend two zones about evenly.
            const float weight = static_cast<float>(w.biome[k * plane + i]) / 255.0f;
            const Rgb zone = rgb(kBiomeLegend[k].colour);
            c = {c.r + zone.r * weight, c.g + zone.g * weight, c.b + zone.b * weight};
        }
        put(image, i, c);
    });
    return image;
}

Image topology_picture(const World& w) {
    Image image = blank(w);
    auto mainland = [&w](size_t i) { return (w.topology[i] & TOPOLOGY_MAINLAND) != 0; };
    each_cell(w.res, [&](size_t i, int x, int z) {
        // The first matching entry wins, so legend order is priority. The mainland entry takes
        // only cells on its border, leaving the interior to later entries. An entry with no bits
        // matches every cell, so nothing after it is reached.
        for (const auto& entry : kTopologyLegend) {
            const bool match = entry.bits == TOPOLOGY_MAINLAND ? mainland(i) && on_border(w.res, x, z, mainland)
                                                               : entry.bits == 0 || (w.topology[i] & entry.bits) != 0;
            if (match) {
                put(image, i, rgb(entry.colour));
                return;
            }
        }
    });
    return image;
}

Image splat_picture(const World& w) {
    Image image = blank(w);
    const Shore shore{w};
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    each_cell(w.res, [&](size_t i, int x, int z) {
        if (shore.paint(image, i, x, z)) return;
        int best = -1;
        uint8_t most = 0;
        for (int k = 0; k < 8; ++k) {
            const uint8_t v = w.splat[k * plane + i];
            // The strict comparison gives ties to the lower plane: 0, 90, 90 picks plane 1. If all
            // eight are zero, best stays -1 and the cell is black.
            if (v > most) {
                most = v;
                best = k;
            }
        }
        put(image, i, best < 0 ? Rgb{0, 0, 0} : rgb(kSplatLegend[best].colour));
    });
    return image;
}
