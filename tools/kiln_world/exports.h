// Every file the tool writes for a world, as bytes in memory: the pictures
// for people, and with --export the exact maps, the 16-bit height picture, the
// weight pictures and world.json. The server hands out the same bytes.
#pragma once

#include <string>
#include <vector>

#include "png_file.h"
#include "world.h"

enum class FileKind { picture, exported };

struct OutputFile {
    const char* name;
    const char* media_type;
    FileKind kind;
    const char* layout;  // how the bytes are laid out
    const char* values;  // how a value reads
    Bytes (*encode)(const World& w, const EncodeProgress& progress);
    bool (*present)(const World& w);  // null: always
};

// All files in the order they are written: pictures first, world.json last.
const std::vector<OutputFile>& output_files();
// The file called `name` that this world has, or null.
const OutputFile* find_output_file(const World& w, const std::string& name);

// height16.png maps the world's lowest element to 0 and its highest to 65535;
// these give that sample and the element it stands for (exact both ways).
uint16_t height16_sample(int16_t element, int16_t lowest, int16_t highest);
int16_t height16_element(uint16_t sample, int16_t lowest, int16_t highest);
