// An export's progress: one line redrawn in place on a terminal, one plain
// line per file into a pipe or log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "progress_line.h"

namespace {

// Everything `fd` holds now, read until it stays quiet.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// Reports two files, the first in steps, and returns what reached the reader.
std::string report(std::FILE* out, int reader) {
    ProgressLine progress(out, 2);
    progress.encoding(0, 0.5);
    progress.written(0, "height.raw", 8192, 0.01);
    progress.encoding(1, 0.25);
    progress.written(1, "world.json", 100, 0.02);
    progress.finish();
    return drain(reader);
}

TEST(Progress, OneUpdatingLineOnATerminalPlainLinesInAPipe) {
    // A terminal: the lines a terminal would show, carriage returns and all.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::FILE* terminal = std::fopen(ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);
    const std::string shown = report(terminal, master);
    std::fclose(terminal);
    close(master);
    EXPECT_NE(shown.find("\r\x1b[Kwriting files: 2 of 2 done, 100%, last world.json"), std::string::npos) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << "one line, ended once: " << shown;

    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    std::FILE* piped = fdopen(pipe_ends[1], "w");
    const std::string logged = report(piped, pipe_ends[0]);
    std::fclose(piped);
    close(pipe_ends[0]);
    EXPECT_EQ(logged, "wrote height.raw (8192 bytes, 0.01 s)\nwrote world.json (100 bytes, 0.02 s)\n");
}

}  // namespace
