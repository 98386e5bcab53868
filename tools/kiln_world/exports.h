// Every file the tool writes for a world, as bytes in memory: the pictures
// for people, and with --export the exact maps with their ENVI sidecars, the
// 16-bit heights, the height GeoTIFF, the weight pictures and world.json.
// The server hands out the same bytes (with the default options).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export_options.h"
#include "picture_frame.h"
#include "png_file.h"
#include "world.h"

enum class FileKind { picture, exported };

// value = sample * scale + offset, in `unit`.
struct ValueScale {
    double scale, offset;
    const char* unit;
};

struct OutputFile {
    std::string name;
    const char* media_type;
    FileKind kind;
    std::string format;  // what a reader must open it as
    std::string layout;  // how the bytes are laid out
    std::string values;  // how a value reads
    std::optional<ValueScale> scale;
    std::function<Bytes(const World& w, const EncodeProgress& progress)> encode;
    bool (*present)(const World& w);  // null: always
    // Pictures: where the map lies in the file.
    std::function<MapArea(const World& w)> map_area = {};
};

// Where every map's rows and columns lie in the world, in plain words; the
// same text is in world.json, the README and kiln_native.h.
extern const char* const kOrientation;
// How the files order their rows under these options.
std::string file_row_order(const ExportOptions& options);

// All files in the order they are written: pictures first, world.json last.
std::vector<OutputFile> output_files(const ExportOptions& options);
// The defaults' list, kept for the server.
const std::vector<OutputFile>& output_files();
// The file called `name` that this world has with the default options, or null.
const OutputFile* find_output_file(const World& w, const std::string& name);
// True for every name the tool writes under some options: what a folder it
// may replace holds.
bool is_output_name(const std::string& name);
