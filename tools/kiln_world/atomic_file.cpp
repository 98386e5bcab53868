/*
 * Replaces a file in one step: the bytes go to a hidden temporary beside the target, are flushed
 * and closed, and a rename then gives them the final name. The folder check sends a one-byte file
 * down the same path, so it exercises creating, writing, flushing and renaming alike. Failures
 * come back as text, and an empty optional means success.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::string failure(const std::string& what, const std::string& path, int error) {
    return std::string("cannot ") + what + " " + path + ": " + std::strerror(error);
}

// The permissions a plain open(..., 0666) would give under this umask.
mode_t file_mode() {
    // The mask can only be read by setting it, so it is zeroed and put back at once; a mask of 022
    // gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new, empty temporary file beside `path`; its name goes into `name`.
int create_temporary(const std::string& path, std::string& name) {
    const std::filesystem::path p(path);
    std::string hidden = p.filename().string();
    hidden.insert(hidden.begin(), '.');
    hidden += ".XXXXXX";
    const std::string pattern = (p.parent_path() / hidden).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd >= 0) name = buffer.data();
    return fd;
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::string& path, const void* data, size_t size) {
    static const mode_t mode = file_mode();
    std::string temporary;
    const int fd = create_temporary(path, temporary);
    if (fd < 0) return failure("write", path, errno);
    // The error number is taken by value, so the errno of the failing call survives close and
    // unlink.
    auto give_up = [&](int error, bool close_it) {
        if (close_it) close(fd);
        unlink(temporary.c_str());
        return failure("write", path, error);
    };
    // mkstemp creates the file as 0600, and the rename would carry that mode over to the target.
    if (fchmod(fd, mode) != 0) return give_up(errno, true);
    const char* at = static_cast<const char*>(data);
    for (size_t left = size; left > 0;) {
        const ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        // A return of zero sets no errno and could repeat for ever, so it is reported as a full
        // disk.
        if (n <= 0) return give_up(n < 0 ? errno : ENOSPC, true);
        at += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return give_up(errno, true);
    // The descriptor is gone even when close fails, so give_up must not close it again.
    if (close(fd) != 0) return give_up(errno, false);
    if (rename(temporary.c_str(), path.c_str()) != 0) return give_up(errno, false);
    return std::nullopt;
}

std::optional<std::string> check_writable_folder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make folder " + folder + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error)) return folder + " is not a folder";
    // One byte written and flushed: an empty file would still fit on a full disk.
    const std::string probe =
        (std::filesystem::path(folder) / (".kiln-world-probe-" + std::to_string(getpid()))).string();
    if (auto why = write_file_atomically(probe, "", 1))
        return "cannot write into " + folder + why->substr(why->find(':'));
    std::filesystem::remove(probe, error);
    return std::nullopt;
}
