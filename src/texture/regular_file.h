// Reading a file that is known to be a regular file, each byte once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace texture {

// An open regular file. Opening never blocks (a FIFO without a writer, a
// device) and anything but a regular file (a directory, a FIFO, a device)
// fails like a missing file, as does a null path.
class RegularFile {
public:
    static std::optional<RegularFile> open(const char* path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    RegularFile(const RegularFile&) = delete;
    ~RegularFile();

    // The file's length when it was opened.
    uint64_t size() const { return size_; }

    // Reads up to n bytes from the current position; fewer only where the
    // file ends early or a read fails.
    size_t read(void* dest, size_t n);

private:
    RegularFile(int fd, uint64_t size) : fd_(fd), size_(size) {}

    int fd_;
    uint64_t size_;
};

// Every byte of the regular file at path, read once; nullopt when it cannot
// be opened, is not a regular file, is longer than max_bytes or cannot be
// read whole.
std::optional<std::vector<uint8_t>> read_regular_file(const char* path, uint64_t max_bytes);

}  // namespace texture
