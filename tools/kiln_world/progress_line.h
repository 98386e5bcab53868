// How far an export has got: on a terminal one line that updates in place,
// into a pipe or log one plain line per file. Safe to call from any thread.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class ProgressLine {
public:
    ProgressLine(std::FILE* out, size_t files);
    // Share of file `k` encoded so far.
    void encoding(size_t k, double done);
    // File `k` is written.
    void written(size_t k, const std::string& name, size_t bytes, double seconds);
    // Ends the updating line, so that what follows starts on its own.
    void finish();

private:
    void redraw(const std::string& name);
    std::FILE* out_;
    bool terminal_;
    std::vector<double> done_;
    size_t written_ = 0;
    std::chrono::steady_clock::time_point last_draw_{};
    std::mutex mutex_;
};
