// The binding reference's files: it reads and writes only DIR/<name>.raw
// (raw little-endian arrays) and DIR/<name>.txt, in the folder its command
// line names. A file that cannot be read or written ends the program with
// exit status 1 and the reason on stderr.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace reference {

// The folder of this run; set once by main.
inline std::string& folder() {
    static std::string dir;
    return dir;
}

inline std::string path_of(const std::string& file) { return folder() + "/" + file; }

[[noreturn]] inline void fail_on(const std::string& path) {
    std::perror(path.c_str());
    std::exit(1);
}

template <typename T>
void write_raw(const std::string& name, const T* data, size_t count) {
    const std::string path = path_of(name + ".raw");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail_on(path);
    const bool written = std::fwrite(data, sizeof(T), count, file) == count;
    if (std::fclose(file) != 0 || !written) fail_on(path);
}

template <typename T>
void write_raw(const std::string& name, const std::vector<T>& data) {
    write_raw(name, data.data(), data.size());
}

// count elements of DIR/<name>.raw.
template <typename T>
std::vector<T> read_raw(const std::string& name, size_t count) {
    const std::string path = path_of(name + ".raw");
    std::vector<T> out(count);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) fail_on(path);
    const bool read = std::fread(out.data(), sizeof(T), count, file) == count;
    std::fclose(file);
    if (!read) fail_on(path);
    return out;
}

}  // namespace reference
