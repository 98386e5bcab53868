// Runs the kiln-world binary and collects what it printed.
#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"

struct ToolRun {
    int exit_code;  // -1 when it did not exit normally
    std::string out, err;
};

// Runs kiln-world with `args` and waits for it.
ToolRun run_tool(const std::vector<std::string>& args);
// Starts kiln-world with `args`, its output thrown away, and returns its
// process id without waiting.
int start_tool(const std::vector<std::string>& args);

std::vector<unsigned char> read_bytes(const std::string& path);
