// The colour of one texel of each map as its picture shows it. The pictures
// paint every texel with these, the viewer's tiles only the texels they show,
// so both always agree.
#pragma once

#include <cstdint>

#include "world.h"

enum class Layer { height, biome, topology, splat };

struct Rgb8 {
    uint8_t r, g, b;
    bool operator==(const Rgb8&) const = default;
};

class TexelColours {
public:
    TexelColours(const World& w, Layer layer);
    // Texel (x, z): column x, row z, both within the map.
    Rgb8 operator()(int x, int z) const;

private:
    Rgb8 height(size_t i, int x, int z) const;
    Rgb8 biome(size_t i, int x, int z) const;
    Rgb8 topology(size_t i, int x, int z) const;
    Rgb8 splat(size_t i, int x, int z) const;
    // Sea by depth and the coastline (land beside water); false for inland
    // texels, which the caller paints.
    bool shore(size_t i, int x, int z, Rgb8& colour) const;
    bool is_land(size_t i) const { return w_.height[i] >= land_; }

    const World& w_;
    const Layer layer_;
    const int16_t land_;
    const size_t plane_;
};
