// The readers under test take a path, so each input goes through a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A file of this process's own in the temp dir, made on first use.
const std::string& scratch_path(const char* tag);

// Replaces the file's contents with the given bytes.
void write_file(const std::string& path, const uint8_t* bytes, std::size_t length);

// Stops the run with a finding when a property does not hold.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzz
