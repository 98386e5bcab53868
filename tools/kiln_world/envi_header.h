// ENVI .hdr sidecars: the few lines with which GDAL and QGIS open a raw
// raster directly, placed in metres.
#pragma once

#include <string>
#include <vector>

#include "geotiff_file.h"

struct EnviRaster {
    std::string description;
    int samples, lines;  // per line, lines
    int data_type;       // ENVI code: 1 uint8, 2 int16, 3 int32, 12 uint16
    std::vector<std::string> band_names;
    GeoPlacement placement;
    double gain = 1.0, offset = 0.0;  // value = sample * gain + offset, for every band
};

inline constexpr int kEnviUint8 = 1, kEnviInt16 = 2, kEnviInt32 = 3, kEnviUint16 = 12;

std::string envi_header(const EnviRaster& r);
