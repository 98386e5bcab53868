/*
 * Opens a path once and asks the descriptor itself for type and size, so both describe the file
 * that is then read. One RegularFile at a time owns the descriptor and closes it on destruction.
 * read_regular_file checks the size before it allocates.
 */
#include "texture/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace texture {

std::optional<RegularFile> RegularFile::open(const char* path) {
    if (path == nullptr) return std::nullopt;
    // O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // No RegularFile owns fd yet, so a refusal has to close it here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, static_cast<uint64_t>(info.st_size));
}

// The moved-from object keeps -1, which its destructor skips, so the descriptor is closed once.
RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

size_t RegularFile::read(void* dest, size_t n) {
    auto* out = static_cast<uint8_t*>(dest);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd_, out + done, n - done);
        // An interrupted read is retried; 0 (end of file) or another error ends the loop with the
        // bytes so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

std::optional<std::vector<uint8_t>> read_regular_file(const char* path, uint64_t max_bytes) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file || file->size() > max_bytes) return std::nullopt;
    try {
        std::vector<uint8_t> bytes(static_cast<size_t>(file->size()));
        // A file cut while it is read is refused rather than taken in part.
        if (file->read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace texture
