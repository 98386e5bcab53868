/*
 * Keeps each file's share in one vector under one mutex, so calls from several threads may come in
 * any order. encoding() draws at a limited rate, written() draws or prints every time, and
 * finish() comes last.
 */
#include "progress_line.h"

#include <unistd.h>

#include <numeric>

namespace {

// A terminal line is redrawn at most this often.
constexpr std::chrono::milliseconds kRedraw{100};

}  // namespace

ProgressLine::ProgressLine(std::FILE* out, size_t files)
    : out_(out), terminal_(isatty(fileno(out)) == 1), done_(files, 0.0) {}

void ProgressLine::encoding(size_t k, double done) {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    // Stored even when the redraw below is skipped, so the next one drawn includes it.
    done_[k] = done;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_draw_ < kRedraw) return;
    last_draw_ = now;
    redraw("");
}

void ProgressLine::written(size_t k, const std::string& name, size_t bytes, double seconds) {
    std::lock_guard lock(mutex_);
    done_[k] = 1.0;
    ++written_;
    if (terminal_) return redraw(name);
    std::fprintf(out_, "wrote %s (%zu bytes, %.2f s)\n", name.c_str(), bytes, seconds);
}

void ProgressLine::finish() {
    std::lock_guard lock(mutex_);
    if (terminal_) std::fputs("\n", out_);
    std::fflush(out_);
}

void ProgressLine::redraw(const std::string& name) {
    // Files count equally whatever their size: shares of 1, 0.5, 0.5 and 0 show as 50%.
    const double share = std::accumulate(done_.begin(), done_.end(), 0.0) / static_cast<double>(done_.size());
    std::fprintf(out_, "\r\x1b[Kwriting files: %zu of %zu done, %3.0f%%%s%s", written_, done_.size(), 100.0 * share,
                 name.empty() ? "" : ", last ", name.c_str());
    std::fflush(out_);
}
