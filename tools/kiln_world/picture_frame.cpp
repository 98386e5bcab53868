/*
 * Builds a framed map picture from a finished map and its texts. One layout step fixes every
 * position from the resolution and the text widths, and both the area query and the drawing use
 * it, so the reported area matches the pixels. Drawing starts with a paper background, then copies
 * the map and adds outline, title, legend, arrow and scale bar around it. Boxes and lines go
 * through one clipped fill.
 */
#include "picture_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "font.h"

namespace {

constexpr Colour kPaper{250, 250, 247}, kInk{32, 32, 36}, kRule{120, 120, 124};

// Every size of the frame, from the map's resolution and the text.
struct Layout {
    float px;        // text size
    int pad, line;   // margin, legend line height
    int top, panel;  // title band height, legend panel width
    int bottom;      // scale bar band height
    int width, height;
    MapArea map;
};

Layout layout(int res, const PictureText& text) {
    Layout l{};
    // Text grows with the map but stays readable: 2048 cells give 51.2 px, maps below 480 cells
    // stay at 12 and maps above 2560 at 64. The other sizes follow from this one.
    l.px = std::clamp(static_cast<float>(res) / 40.0f, 12.0f, 64.0f);
    l.pad = static_cast<int>(l.px);
    l.line = static_cast<int>(std::lround(l.px * 1.5f));
    l.top = l.pad + static_cast<int>(std::lround(l.px * 1.3f)) + l.pad / 2;
    // Starting from the N keeps the panel wide enough for the arrow's letter when the legend is
    // empty.
    int label = text_width("N", l.px);
    for (const LegendSwatch& s : text.legend) label = std::max(label, text_width(s.label, l.px));
    l.panel = l.pad + l.line + label + l.pad;
    l.bottom = l.pad + l.line * 2;
    // The four extra lines hold the north arrow: one for the N, two for the arrow and one spare.
    // If the legend is taller than a small map, this height sets the picture's.
    const int legend_height = static_cast<int>(text.legend.size()) * l.line + l.pad + 4 * l.line;
    l.map = {l.pad, l.top, res};
    l.width = std::max(l.pad + res + l.panel, 2 * l.pad + text_width(text.title, l.px * 1.2f));
    l.height = l.top + std::max(res, legend_height) + l.bottom;
    return l;
}

// The box is half open: x1 and y1 are not painted. It is clipped to the image first, so callers
// may pass boxes that reach past the edge.
void fill(Image& image, int x0, int y0, int x1, int y1, Colour c) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, image.width), y1 = std::min(y1, image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &image.rgb[3 * (static_cast<size_t>(y) * image.width + x)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
}

// An outline one pixel outside the box.
void outline(Image& image, int x0, int y0, int x1, int y1, Colour c) {
    fill(image, x0 - 1, y0 - 1, x1 + 1, y0, c);
    fill(image, x0 - 1, y1, x1 + 1, y1 + 1, c);
    fill(image, x0 - 1, y0, x0, y1, c);
    fill(image, x1, y0, x1 + 1, y1, c);
}

// The longest 1, 2 or 5 times a power of ten metres within a third of the map.
double scale_bar_metres(float size_m) {
    const double most = size_m / 3.0;
    double best = 0;
    // The first decade is the power of ten at or below the limit, so a step normally fits at once:
    // 1000 m gives a limit of 333.3, decade 100, and 200 as the result. Dividing by ten covers
    // rounding in the logarithm. The size must be above zero, as the loop ends only with a length
    // above zero.
    for (double decade = std::pow(10.0, std::floor(std::log10(most))); best == 0; decade /= 10)
        for (double step : {5.0, 2.0, 1.0})
            if (step * decade <= most) {
                best = step * decade;
                break;
            }
    return best;
}

std::string distance_label(double metres) {
    char text[32];
    if (metres >= 1000)
        std::snprintf(text, sizeof text, "%g km", metres / 1000);
    else
        std::snprintf(text, sizeof text, "%g m", metres);
    return text;
}

void scale_bar(Image& image, const Layout& l, float size_m) {
    const double metres = scale_bar_metres(size_m);
    // A 200 m bar on a 1000 m map of 2048 cells is 409.6, rounded to 410 pixels. The minimum of 4
    // leaves a pixel for each quarter.
    const int length = std::max(4, static_cast<int>(std::lround(metres / size_m * l.map.size)));
    const int x0 = l.map.left, y0 = l.map.top + l.map.size + l.pad, thick = std::max(3, l.line / 4);
    // Multiplying before dividing makes neighbouring quarters share an edge: 410 pixels split at
    // 102, 205 and 307, without gaps.
    for (int k = 0; k < 4; ++k)
        fill(image, x0 + length * k / 4, y0, x0 + length * (k + 1) / 4, y0 + thick, k % 2 ? kPaper : kInk);
    outline(image, x0, y0, x0 + length, y0 + thick, kInk);
    // "0" under the bar's start, its length beside its end: short bars stay legible.
    draw_text(image, x0, y0 + thick + text_ascent(l.px) + l.pad / 3, "0", l.px, kInk);
    draw_text(image, x0 + length + l.pad / 2, y0 + (thick + text_ascent(l.px)) / 2, distance_label(metres), l.px,
              kInk);
}

// An arrow pointing up the picture, with an N above it.
void north_arrow(Image& image, int centre, int top, const Layout& l) {
    const int n_width = text_width("N", l.px);
    draw_text(image, centre - n_width / 2, top + text_ascent(l.px), "N", l.px, kInk);
    const int tip = top + l.line, height = 2 * l.line, half = l.line / 2;
    for (int y = 0; y < height; ++y) {
        // The half width grows from 0 at the tip, so the first row is a single pixel. The centre
        // column belongs to the lighter right half.
        const int w = half * y / height;
        fill(image, centre - w, tip + y, centre, tip + y + 1, kInk);
        fill(image, centre, tip + y, centre + w + 1, tip + y + 1, kRule);
    }
}

}  // namespace

MapArea framed_map_area(int res, const PictureText& text) { return layout(res, text).map; }

Image framed_picture(const Image& map, float size_m, const PictureText& text) {
    // Only the width reaches the layout, so the map must be square.
    const Layout l = layout(map.width, text);
    Image image{l.width, l.height, std::vector<uint8_t>(3 * static_cast<size_t>(l.width) * l.height)};
    fill(image, 0, 0, l.width, l.height, kPaper);
    // The map, north (its last row) at the top.
    const size_t row_bytes = 3 * static_cast<size_t>(map.width);
    // Row 0 lands on the lowest line of the map area and the last row on its top line. Whole rows
    // are copied, as both buffers hold 3 bytes a pixel.
    for (int z = 0; z < map.height; ++z)
        std::memcpy(&image.rgb[3 * (static_cast<size_t>(l.map.top + map.height - 1 - z) * l.width + l.map.left)],
                    &map.rgb[z * row_bytes], row_bytes);
    outline(image, l.map.left, l.map.top, l.map.left + l.map.size, l.map.top + l.map.size, kInk);

    draw_text(image, l.pad, l.pad + text_ascent(l.px * 1.2f), text.title, l.px * 1.2f, kInk);

    const int panel_x = l.map.left + l.map.size + l.pad;
    int y = l.map.top;
    for (const LegendSwatch& s : text.legend) {
        // The swatch is shorter than the line step, which leaves a gap between entries: at 12 px
        // text the step is 18 and the box 12.
        const int box = l.line - l.pad / 2;
        fill(image, panel_x, y, panel_x + box, y + box, s.colour);
        outline(image, panel_x, y, panel_x + box, y + box, kRule);
        draw_text(image, panel_x + l.line, y + (box + text_ascent(l.px)) / 2, s.label, l.px, kInk);
        y += l.line;
    }
    north_arrow(image, panel_x + l.line / 2, y + l.pad, l);
    scale_bar(image, l, size_m);
    return image;
}
