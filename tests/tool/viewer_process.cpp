/*
 * Runs the viewer as a child whose output and errors share one pipe, and learns its port from the
 * address line it prints. The constructor reads up to that line and keeps the text in seen_;
 * output() adds the rest and returns only when the pipe ends, so stop() has to come first.
 */
#include "viewer_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

extern char** environ;

Viewer::Viewer(std::vector<std::string> extra) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {KILN_WORLD_BINARY, "serve", "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, KILN_WORLD_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " KILN_WORLD_BINARY);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or the pipe would never end and the loop
    // below would hang on a viewer that exits without listening.
    close(out[1]);
    out_ = fdopen(out[0], "r");
    const std::regex ready(R"(viewer at http://127\.0\.0\.1:(\d+)/)");
    std::smatch m;
    // An empty string means the end of the output, as a blank line still carries its newline. The
    // port then stays -1.
    for (std::string line = next_line(); !line.empty(); line = next_line()) {
        seen_ += line;
        if (std::regex_search(line, m, ready)) {
            port_ = std::stoi(m[1]);
            break;
        }
    }
}

Viewer::~Viewer() {
    if (pid_ > 0) stop(SIGKILL);
    if (out_) fclose(out_);
}

int Viewer::stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once waited for, the id may pass to another process; -1 keeps the destructor from signalling
    // it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Viewer::output() {
    std::string all = seen_;
    for (std::string line = next_line(); !line.empty(); line = next_line()) all += line;
    return all;
}

std::string Viewer::next_line() {
    char line[512];
    return out_ && fgets(line, sizeof line, out_) ? line : "";
}
