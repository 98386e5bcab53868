/*
 * Hands out one temp file path per tag and overwrites files with given bytes; a static map
 * remembers the paths and removes the files at normal exit.
 */
#include "fuzz_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace fuzz {

namespace {

// Tag to path; the files go when the run ends.
struct ScratchFiles {
    std::map<std::string, std::string> paths;
    ~ScratchFiles() {
        for (const auto& entry : paths) std::remove(entry.second.c_str());
    }
};

}  // namespace

const std::string& scratch_path(const char* tag) {
    static ScratchFiles files;
    // A new tag inserts an empty string. Map references stay valid when tags are added, so a
    // caller can hold two.
    std::string& path = files.paths[tag];
    if (path.empty())
        path = (std::filesystem::temp_directory_path() /
                ("kiln_fuzz_" + std::string(tag) + "_" + std::to_string(getpid())))
                   .string();
    return path;
}

void write_file(const std::string& path, const uint8_t* bytes, std::size_t length) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr);
    if (length > 0) std::fwrite(bytes, 1, length, file);
    std::fclose(file);
}

}  // namespace fuzz
