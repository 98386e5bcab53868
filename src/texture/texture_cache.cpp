// The texture cache file: width, height, channels, size (int32, the host's
// little-endian order), then `size` bytes of block data.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "kiln_native.h"
#include "texture/regular_file.h"

namespace {

struct CacheHeader {
    int32_t width;
    int32_t height;
    int32_t channels;
    int32_t size;
};
static_assert(sizeof(CacheHeader) == 16, "the header is four packed int32 fields");

// Permissions of a new cache file before the umask, as fopen gives them.
constexpr mode_t kNewFileMode = 0666;
// The umask when the process cannot tell it.
constexpr mode_t kFallbackUmask = 022;

// The process's umask, read without changing it (umask() would, for every
// thread at once).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return kFallbackUmask;
}

// A temporary file beside `path`, removed again unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path) {
        const size_t slash = path.find_last_of('/');
        name_ = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".kiln_cache_XXXXXX";
        fd_ = mkostemp(name_.data(), O_CLOEXEC);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_ && fd_ != kNoFile) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return fd_ >= 0; }

    bool write(const void* bytes, size_t n) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        while (n > 0) {
            const ssize_t done = ::write(fd_, p, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return false;
            p += done;
            n -= static_cast<size_t>(done);
        }
        return true;
    }

    // Flushes, closes and renames over `path`; on any failure the temporary
    // file goes and `path` stays as it was.
    bool commit(const std::string& path) {
        if (fchmod(fd_, kNewFileMode & ~current_umask()) != 0 || fsync(fd_) != 0) return false;
        const int fd = fd_;
        fd_ = kClosed;
        if (::close(fd) != 0) return false;
        if (std::rename(name_.c_str(), path.c_str()) != 0) return false;
        renamed_ = true;
        return true;
    }

private:
    static constexpr int kNoFile = -1;  // mkostemp failed: nothing to remove
    static constexpr int kClosed = -2;  // closed, still to be removed

    std::string name_;
    int fd_ = kNoFile;
    bool renamed_ = false;
};

}  // namespace

extern "C" void save_texture_to_cache(const char* path, const uint8_t* data, int size, int width, int height,
                                      int channels) {
    if (path == nullptr || (size > 0 && data == nullptr)) return;
    // Written beside the target and renamed over it once complete, so that a
    // full disk or a crash leaves the previous file (or none), never a cut one.
    const std::string target(path);
    TemporaryFile file(target);
    if (!file.opened()) return;
    const CacheHeader header{width, height, channels, size};
    if (!file.write(&header, sizeof header)) return;
    if (size > 0 && !file.write(data, static_cast<size_t>(size))) return;
    file.commit(target);
}

extern "C" void load_texture_from_cache(const char* path, uint8_t** data, int* size, int* width, int* height,
                                        int* channels) {
    std::optional<texture::RegularFile> file = texture::RegularFile::open(path);
    if (!file) return;

    // The fields start at 0: a file that ends inside the header leaves the
    // bytes it has over the low-order end of the field it cuts, and zeros after.
    CacheHeader header{};
    const size_t header_bytes = file->read(&header, sizeof header);

    // A size that cannot name a buffer, or more data than the file holds,
    // fails like an unreadable file; no writer of ours leaves a short file,
    // so only damage does, and nothing is allocated for it.
    if (header.size < 0) return;
    const uint64_t data_bytes = file->size() > header_bytes ? file->size() - header_bytes : 0;
    const size_t byte_count = static_cast<size_t>(header.size);
    if (byte_count > data_bytes) return;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[byte_count]);
    if (!buffer) return;
    if (file->read(buffer.get(), byte_count) != byte_count) return;  // cut while read

    *width = header.width;
    *height = header.height;
    *channels = header.channels;
    *size = header.size;
    *data = buffer.release();
}
