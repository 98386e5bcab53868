// The export files made from the maps, as bytes: raw planes, 16-bit heights,
// the height GeoTIFF and the weight pictures, with their rows in the order
// the options give.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "export_options.h"
#include "geotiff_file.h"
#include "png_file.h"
#include "world.h"

// Files start with the north edge unless --flip-rows.
bool north_first(const ExportOptions& o);
// Where the files lie in world metres, north up or south up.
GeoPlacement placement(const World& w, bool north_up);
// A PNG's title and description: what a viewer shows as its metadata.
std::vector<PngText> png_about(const World& w, const std::string& what, const std::string& description);

// The map's planes with their rows in file order.
template <typename T>
Bytes plane_rows(const std::vector<T>& map, int res, bool reversed) {
    Bytes out(map.size() * sizeof(T));
    const size_t row = static_cast<size_t>(res) * sizeof(T);
    const size_t rows = res == 0 ? 0 : out.size() / row;
    const auto* in = reinterpret_cast<const uint8_t*>(map.data());
    for (size_t r = 0; r < rows; ++r) {
        const size_t plane_first = r / res * res, within = r % res;
        const size_t from = reversed ? plane_first + (res - 1 - within) : r;
        std::memcpy(out.data() + r * row, in + from * row, row);
    }
    return out;
}

// One byte plane as an opaque grey picture.
Bytes grey_plane(const std::vector<uint8_t>& map, int plane, const World& w, const ExportOptions& o,
                 const std::string& name, const std::string& description, const EncodeProgress& progress);
// Four byte planes of one map interleaved as RGBA pixels.
Bytes rgba_planes(const std::vector<uint8_t>& map, int first_plane, const World& w, const ExportOptions& o,
                  const std::string& name, const std::string& description, const EncodeProgress& progress);
// height16.png, fixed or stretched as the options say.
Bytes height16(const World& w, const ExportOptions& o, const std::string& name, const std::string& description,
               const EncodeProgress& progress);
// height.r16: the fixed 16-bit samples, little-endian.
Bytes r16(const World& w, const ExportOptions& o);
// height_m.tif: metres as 32-bit floats, placed in world metres.
Bytes height_tif(const World& w, const ExportOptions& o);
