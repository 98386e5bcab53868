#include "envi_header.h"

#include <cstdio>

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A list in braces, repeating `value` once per band.
std::string per_band(size_t bands, const std::string& value) {
    std::string out = "{";
    for (size_t k = 0; k < bands; ++k) out += (k ? ", " : "") + value;
    return out + "}";
}

}  // namespace

std::string envi_header(const EnviRaster& r) {
    const GeoPlacement& at = r.placement;
    std::string band_names = "{";
    for (size_t k = 0; k < r.band_names.size(); ++k) band_names += (k ? ", " : "") + r.band_names[k];
    band_names += "}";
    // map info gives the corner of pixel (1, 1) and the pixel size, the y
    // size counted southward; a south-first file gets a negative one.
    std::string text = "ENVI\n";
    text += "description = {" + r.description + "}\n";
    text += "samples = " + std::to_string(r.samples) + "\n";
    text += "lines = " + std::to_string(r.lines) + "\n";
    text += "bands = " + std::to_string(r.band_names.size()) + "\n";
    text += "header offset = 0\n";
    text += "file type = ENVI Standard\n";
    text += "data type = " + std::to_string(r.data_type) + "\n";
    text += "interleave = bsq\n";
    text += "byte order = 0\n";
    text += "map info = {Arbitrary, 1, 1, " + number(at.origin_x) + ", " + number(at.origin_y) + ", " +
            number(at.step_x) + ", " + number(-at.step_y) + ", units=Meters}\n";
    text += "band names = " + band_names + "\n";
    if (r.gain != 1.0 || r.offset != 0.0) {
        text += "data gain values = " + per_band(r.band_names.size(), number(r.gain)) + "\n";
        text += "data offset values = " + per_band(r.band_names.size(), number(r.offset)) + "\n";
    }
    return text;
}
