/*
 * Starts the kiln-world binary as a child process with its standard output and error sent to
 * files. Both ways of starting go through spawn: run_tool gives it two files in a temporary
 * folder, waits and reads them back, while start_tool sends both streams to /dev/null and leaves
 * the waiting to its caller.
 */
#include "tool_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

pid_t spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The list holds pointers into `args`, not copies, and must end with a null pointer. The
    // program's own name comes first, so the caller's arguments start at 1.
    std::vector<char*> argv{const_cast<char*>(KILN_WORLD_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KILN_WORLD_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " KILN_WORLD_BINARY);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

int start_tool(const std::vector<std::string>& args) { return spawn(args, "/dev/null", "/dev/null"); }

ToolRun run_tool(const std::vector<std::string>& args) {
    const TempFolder logs;
    const std::string out = logs.file("out"), err = logs.file("err");
    const pid_t pid = spawn(args, out, err);
    int status = 0;
    waitpid(pid, &status, 0);
    // The files are complete only once the child has ended, and they are read before `logs` goes
    // out of scope.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

std::vector<unsigned char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
