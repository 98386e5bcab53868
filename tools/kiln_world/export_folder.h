// The output folder of a world, replaced whole or not at all: every file goes
// into a hidden temporary folder beside it, which takes the folder's place
// only once all are written and flushed. A failure or a kill leaves the
// previous folder (or none), never a mix of two worlds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "png_file.h"

class ExportFolder {
public:
    // Checks that `target` is missing or a folder holding only files the tool
    // writes (never another's), removes the temporaries that killed runs left
    // beside it, and makes this run's, proving a byte can be written there.
    // The reason when not.
    static std::variant<std::unique_ptr<ExportFolder>, std::string> begin(const std::string& target);
    ~ExportFolder();  // removes the temporary folder unless committed
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;

    // Writes one whole file into the temporary folder and flushes it; several
    // threads may write different names at once. "cannot write TARGET/NAME:
    // REASON" when not.
    std::optional<std::string> write(const std::string& name, const Bytes& bytes) const;
    // Puts the temporary folder in place of the target; the previous folder
    // goes. The reason when not, and then the target is as it was.
    std::optional<std::string> commit();

    const std::string& target() const { return target_; }

private:
    ExportFolder(std::string target, std::string temporary, int lock);
    std::string target_, temporary_;
    int lock_;  // the temporary folder, opened and locked while this run lives
    bool committed_ = false;
};

// Hidden names beside `target` that belong to its temporaries.
std::string temporary_prefix(const std::string& target);
