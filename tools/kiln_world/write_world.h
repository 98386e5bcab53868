// kiln-world without a command: build one world and write its files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export_folder.h"
#include "exports.h"
#include "options.h"
#include "progress_line.h"

// Checks the output folder, builds the world, then encodes and writes each
// file, printing a line per step. Returns the process exit code: 0, or 1
// after saying on stderr which file failed and why.
int write_world(const Options& options);

// The files of `all` that a run with `options` writes for `world`.
std::vector<const OutputFile*> files_to_write(const std::vector<OutputFile>& all, const World& world,
                                              const Options& options);
// Encodes the files and writes them into `folder`, side by side on the work
// pool; the first failure stops the files not yet started and is returned.
std::optional<std::string> write_files(const ExportFolder& folder, const std::vector<const OutputFile*>& files,
                                       const World& world, ProgressLine& progress);
