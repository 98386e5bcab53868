// Runs the kiln-world binary and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int exit_code;  // -1 when it did not exit normally
    std::string out, err;
};

// Runs kiln-world with `args` and waits for it.
ToolRun run_tool(const std::vector<std::string>& args);
// Starts kiln-world with `args`, its output thrown away, and returns its
// process id without waiting.
int start_tool(const std::vector<std::string>& args);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<unsigned char> read_bytes(const std::string& path);
