// Files that appear whole or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Writes `size` bytes to `path` through a temporary file in the same folder,
// checking every write, the flush to disk and the close, then renames it over
// `path`. On failure nothing is left behind (no temporary, `path` untouched)
// and the result says which file and why ("cannot write PATH: REASON").
std::optional<std::string> write_file_atomically(const std::string& path, const void* data, size_t size);

// Makes `folder` (and its parents) if missing and proves that a file can be
// created in it; the reason when not.
std::optional<std::string> check_writable_folder(const std::string& folder);
