// How --export lays out its files; the server answers with the defaults.
#pragma once

struct ExportOptions {
    // height16.png: the fixed mapping of height.r16, or stretched so that this
    // world's lowest element is 0 and its highest 65535.
    enum class Height16 { fixed, stretch } height16 = Height16::fixed;
    // One grey PNG per biome and splat plane, or the planes four to an RGBA
    // picture.
    enum class Weights { planes, rgba } weights = Weights::planes;
    bool flip_rows = false;  // files start with row 0 (south) instead of the north edge
    bool plain = false;      // bare map pictures: no title, legend, scale bar or north arrow

    bool operator==(const ExportOptions&) const = default;
};
