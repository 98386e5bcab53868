/*
 * Builds an export in a hidden folder beside its target and swaps it in as a whole. begin checks
 * the target, clears leftovers of dead runs and returns an object owning a locked temporary
 * folder; write fills that folder, and commit puts it in the target's place. If the object is
 * destroyed without a successful commit, the temporary goes and the target stays. The lock tells
 * other runs that the folder is in use.
 */
#include "export_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "exports.h"

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::strerror(error); }

// The permissions a plain mkdir(..., 0777) would give under this umask.
mode_t folder_mode() {
    // Reading the mask means setting it, so it is put back at once; a mask of 022 gives 0755.
    const mode_t mask = umask(0);
    umask(mask);
    return 0777 & ~mask;
}

// A folder nobody holds locked is a killed run's: the lock goes with its process.
void remove_stale(const fs::path& parent, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !entry.is_directory(error)) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        // The attempt must not wait: a refused lock means a live run is using the folder, which is
        // then left alone. Closing the descriptor drops a lock that was won.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(entry.path(), error);
        close(fd);
    }
}

// True for a file the tool writes, or the hidden temporary ".NAME.XXXXXX"
// that earlier versions wrote each file through.
bool ours(const std::string& name) {
    if (is_output_name(name)) return true;
    // The last dot must start a seven-character ending, the dot and six more. ".a.bin.Xy12Zq" has
    // 13 characters and its last dot at 6, so the name tested is "a.bin".
    const size_t suffix = name.rfind('.');
    return name.starts_with(".") && suffix != std::string::npos && name.size() - suffix == 7 &&
           is_output_name(name.substr(1, suffix - 1));
}

// The entry of `folder` that the tool would never write, if any.
std::optional<std::string> foreign_entry(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (!entry.is_regular_file(error) || !ours(entry.path().filename().string()))
            return entry.path().filename().string();
    if (error) return error.message();
    return std::nullopt;
}

// Flushing a folder makes renames inside it last through a crash; flushing the files alone does
// not.
bool fsync_path(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace

// For "/data/world" this is ".world.kiln-world-". begin, remove_stale and commit must agree on it,
// or leftovers would not be found again.
std::string temporary_prefix(const std::string& target) {
    // Built by appending: GCC 12 warns wrongly about "." + a temporary string.
    std::string prefix(1, '.');
    prefix += fs::path(target).filename().string();
    prefix += ".kiln-world-";
    return prefix;
}

// Takes over the open descriptor, which the destructor closes.
ExportFolder::ExportFolder(std::string target, std::string temporary, int lock)
    : target_(std::move(target)), temporary_(std::move(temporary)), lock_(lock) {}

// The lock is released last, so other runs see the folder as in use until its removal is over.
ExportFolder::~ExportFolder() {
    if (!committed_) {
        std::error_code error;
        fs::remove_all(temporary_, error);
    }
    close(lock_);
}

std::variant<std::unique_ptr<ExportFolder>, std::string> ExportFolder::begin(const std::string& target) {
    std::error_code error;
    // Through symbolic links: the folder they lead to is the one replaced.
    fs::path path = fs::weakly_canonical(fs::path(target), error);
    if (error) return "cannot find " + target + ": " + error.message();
    if (!path.has_filename()) path = path.parent_path();  // "world/" is "world"
    // Still no name after dropping a trailing slash means the root folder, which has no parent to
    // build in.
    if (!path.has_filename()) return target + " cannot be replaced: choose a folder below it";
    const fs::path parent = path.parent_path();
    fs::create_directories(parent, error);
    if (error) return "cannot make folder " + parent.string() + ": " + error.message();
    if (fs::exists(fs::symlink_status(path, error))) {
        if (!fs::is_directory(fs::symlink_status(path, error))) return target + " is not a folder";
        if (auto name = foreign_entry(path))
            return target + " holds " + *name +
                   ", which kiln-world did not write: it replaces only its own folders; choose another --out";
    }
    const std::string prefix = temporary_prefix(path.string());
    remove_stale(parent, prefix);

    // The temporary shares the target's parent because a rename cannot cross file systems.
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return "cannot write into " + parent.string() + ": " + reason(errno);
    const std::string temporary = name.data();
    const int lock = open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The lock belongs to the open descriptor, not the name, so it holds through the rename in
    // commit. mkdtemp makes the folder 0700, hence the change of mode.
    if (lock < 0 || flock(lock, LOCK_EX) != 0 || fchmod(lock, folder_mode()) != 0) {
        // Saved first, since the clean-up calls may overwrite errno.
        const int e = errno;
        if (lock >= 0) close(lock);
        fs::remove_all(temporary, error);
        return "cannot write into " + parent.string() + ": " + reason(e);
    }
    // From here the object owns the folder and lock, so an early return cleans up through the
    // destructor.
    std::unique_ptr<ExportFolder> folder(new ExportFolder(path.string(), temporary, lock));
    // One byte written and flushed: an empty file would still fit on a full disk.
    if (auto why = folder->write(".probe", Bytes{0}))
        return "cannot write into " + parent.string() + why->substr(why->rfind(':'));
    // Anything left in the temporary would become part of the export.
    fs::remove(fs::path(temporary) / ".probe", error);
    return folder;
}

std::optional<std::string> ExportFolder::write(const std::string& name, const Bytes& bytes) const {
    const std::string path = (fs::path(temporary_) / name).string();
    // Messages name the final path, as the temporary one means nothing to the user.
    auto failure = [&](int error) {
        return "cannot write " + (fs::path(target_) / name).string() + ": " + reason(error);
    };
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failure(errno);
    const uint8_t* at = bytes.data();
    for (size_t left = bytes.size(); left > 0;) {
        // May take only part of the bytes, so the loop moves on by what was accepted. The leading
        // :: picks the system call over this method.
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            close(fd);
            return failure(e);
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) {
        const int e = errno;
        close(fd);
        return failure(e);
    }
    if (close(fd) != 0) return failure(errno);
    return std::nullopt;
}

std::optional<std::string> ExportFolder::commit() {
    auto failure = [&](int error) {
        return "cannot put " + temporary_ + " in place of " + target_ + ": " + reason(error);
    };
    // The folder's own entries must reach the disk before the rename, or a crash could leave the
    // target name on a folder with files missing.
    if (fsync(lock_) != 0) return failure(errno);
    const std::string parent = fs::path(target_).parent_path().string();
    std::error_code error;
    // With nothing at the target a plain rename is enough. Otherwise the exchange is tried first,
    // as it leaves no moment without a target.
    if (!fs::exists(fs::symlink_status(target_, error))) {
        if (rename(temporary_.c_str(), target_.c_str()) != 0) return failure(errno);
    } else if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        // The previous folder now has the temporary name.
        fs::remove_all(temporary_, error);
    } else {
        // No exchange on this file system: move the previous folder aside
        // under a temporary's name (so a kill here leaves it for removal),
        // then this one in.
        std::string pattern = (fs::path(parent) / (temporary_prefix(target_) + "old-XXXXXX")).string();
        std::vector<char> old(pattern.begin(), pattern.end());
        old.push_back('\0');
        // mkstemp is used only to find a free name; its file is removed again because a folder
        // cannot be renamed onto a file.
        const int fd = mkstemp(old.data());
        if (fd < 0) return failure(errno);
        close(fd);
        unlink(old.data());
        if (rename(target_.c_str(), old.data()) != 0) return failure(errno);
        if (rename(temporary_.c_str(), target_.c_str()) != 0) {
            const int e = errno;
            // Puts the previous folder back, so a failed swap leaves the target as it was.
            rename(old.data(), target_.c_str());
            return failure(e);
        }
        fs::remove_all(old.data(), error);
    }
    // Stops the destructor from removing the temporary path, and is set only once the new folder
    // is in place.
    committed_ = true;
    fsync_path(parent);
    return std::nullopt;
}
