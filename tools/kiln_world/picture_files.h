// The four pictures of a world's maps as files: framed (title, legend,
// north arrow, scale bar) or plain, always north up.
#pragma once

#include "export_options.h"
#include "picture_frame.h"
#include "png_file.h"
#include "world.h"

inline constexpr int kPictureCount = 4;
// "height.png", "biome.png", "topology.png", "splat.png".
const char* picture_name(int k);
Bytes encode_picture(int k, const ExportOptions& o, const World& w, const EncodeProgress& progress);
// Where the map lies in picture k.
MapArea picture_map_area(int k, const ExportOptions& o, const World& w);
