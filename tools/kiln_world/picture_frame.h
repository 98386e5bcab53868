// A map picture that explains itself: the map north up under a title, with
// its legend, a north arrow and a scale bar beside it, in DejaVu Sans.
#pragma once

#include <string>
#include <vector>

#include "legends.h"
#include "pictures.h"

struct LegendSwatch {
    std::string label;
    Colour colour;
};

// Where the map's pixels lie in the framed picture: `size` x `size` from
// (left, top). The frame never draws over them.
struct MapArea {
    int left, top, size;
};

struct PictureText {
    std::string title;
    std::vector<LegendSwatch> legend;
};

MapArea framed_map_area(int res, const PictureText& text);
// `map` holds rows z = 0 first (pictures.h); the result is top to bottom,
// north at the top. `size_m` is the world's width, for the scale bar.
Image framed_picture(const Image& map, float size_m, const PictureText& text);
