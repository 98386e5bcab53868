#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

constexpr float kWaterLine = 0.5f;
constexpr float kSeaFloor = 0.45f;
// Land heights from the water line to this are spread over the land palette.
constexpr float kLandTop = 0.7f;

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb scaled(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }

void put(Image& image, int i, Rgb c) {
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
        for (int x = 0; x < res; ++x) f(z * res + x, x, z);
}

// True when one of the four neighbours of (x, z) fails `inside`.
template <typename Inside>
bool on_border(int res, int x, int z, Inside inside) {
    const int dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], nz = z + dz[k];
        if (nx < 0 || nz < 0 || nx >= res || nz >= res) continue;
        if (!inside(nz * res + nx)) return true;
    }
    return false;
}

Rgb land_colour(float h) {
    const Rgb stops[] = {{214, 200, 150}, {96, 146, 72}, {128, 122, 82}, {150, 140, 128}, {245, 245, 245}};
    const float t = std::clamp((h - kWaterLine) / (kLandTop - kWaterLine), 0.0f, 1.0f) * 4.0f;
    const int k = std::min(static_cast<int>(t), 3);
    return mix(stops[k], stops[k + 1], t - static_cast<float>(k));
}

}  // namespace

Image height_picture(const World& w) {
    Image image = blank(w);
    auto level = [&w](int i) { return static_cast<float>(w.height[i]) / 32766.0f; };
    auto land = [&](int i) { return level(i) >= kWaterLine; };
    // Light from the upper left, a little above the horizon.
    const float lx = -0.6f, ly = 0.55f, lz = -0.6f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    int16_t* height = const_cast<int16_t*>(w.height.data());
    each_cell(w.res, [&](int i, int x, int z) {
        const float h = level(i);
        if (!land(i)) {
            const float depth = std::clamp((kWaterLine - h) / (kWaterLine - kSeaFloor), 0.0f, 1.0f);
            put(image, i, mix({90, 165, 215}, {12, 36, 90}, std::sqrt(depth)));
            return;
        }
        if (on_border(w.res, x, z, land)) {
            put(image, i, {16, 24, 48});
            return;
        }
        const Vector3 n = get_normal(height, w.res, w.size, x, z);
        const float light = std::max(0.0f, (n.x * lx + n.y * ly + n.z * lz) / ll);
        put(image, i, scaled(land_colour(h), 0.3f + 0.9f * light));
    });
    return image;
}

Image biome_picture(const World& w) {
    Image image = blank(w);
    const Rgb zones[4] = {{218, 168, 86}, {76, 148, 60}, {138, 128, 98}, {236, 242, 252}};
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    each_cell(w.res, [&](int i, int, int) {
        Rgb c{0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const float weight = static_cast<float>(w.biome[k * plane + i]) / 255.0f;
            c = {c.r + zones[k].r * weight, c.g + zones[k].g * weight, c.b + zones[k].b * weight};
        }
        put(image, i, c);
    });
    return image;
}

Image topology_picture(const World& w) {
    Image image = blank(w);
    auto has = [&w](int i, int32_t bits) { return (w.topology[i] & bits) != 0; };
    auto mainland = [&](int i) { return has(i, TOPOLOGY_MAINLAND); };
    each_cell(w.res, [&](int i, int x, int z) {
        Rgb c{188, 178, 138};  // land of no other class
        if (mainland(i) && on_border(w.res, x, z, mainland))
            c = {230, 40, 40};
        else if (has(i, TOPOLOGY_CLIFF))
            c = {96, 78, 70};
        else if (has(i, TOPOLOGY_OCEAN))
            c = {20, 58, 128};
        else if (has(i, TOPOLOGY_LAKE))
            c = {72, 152, 224};
        else if (has(i, TOPOLOGY_BEACH))
            c = {232, 214, 160};
        else if (has(i, TOPOLOGY_FOREST))
            c = {30, 98, 42};
        else if (has(i, TOPOLOGY_FIELD))
            c = {156, 204, 92};
        put(image, i, c);
    });
    return image;
}

Image splat_picture(const World& w) {
    Image image = blank(w);
    // Channels 0, 3 and 7 carry nothing of the generator's own: loud colours.
    const Rgb channels[8] = {{255, 0, 255},   {238, 244, 255}, {226, 200, 130}, {128, 0, 128},
                             {112, 172, 70},  {34, 94, 40},    {140, 140, 134}, {0, 255, 255}};
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    each_cell(w.res, [&](int i, int, int) {
        int best = -1;
        uint8_t most = 0;
        for (int k = 0; k < 8; ++k) {
            const uint8_t v = w.splat[k * plane + i];
            if (v > most) {
                most = v;
                best = k;
            }
        }
        put(image, i, best < 0 ? Rgb{0, 0, 0} : channels[best]);
    });
    return image;
}
