// A 32-bit float GeoTIFF in memory, placed in a local metric plane.
#pragma once

#include "png_file.h"

// Where the raster lies: the outer corner of its first pixel and the step
// from one pixel to the next along a line (x) and from line to line (y), in
// metres. A negative y step is the usual north-up raster.
struct GeoPlacement {
    double origin_x, origin_y;
    double step_x, step_y;
};

// `lines` holds width * height floats, first line first. No compression:
// the file is as fast to write as the raw maps. Throws std::runtime_error
// when libtiff refuses, std::bad_alloc when memory runs out.
Bytes encode_geotiff(int width, int height, const float* lines, const GeoPlacement& at, const char* citation);
