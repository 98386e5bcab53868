// A kiln-world serve process on a free port of 127.0.0.1, for the tests that
// talk to it as a browser or a hostile client would.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "world_params.h"

class Viewer {
public:
    // Starts `kiln-world serve --port 0 extra...` and waits until it listens
    // (port() is -1 if it never did).
    explicit Viewer(std::vector<std::string> extra = {});
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Sends `signal`, waits, and returns the exit code (-1: killed).
    int stop(int signal);
    // Everything printed, once it has ended.
    std::string output();

private:
    std::string next_line();
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = -1;
    std::string seen_;
};

inline WorldParams world(uint32_t seed, int res) {
    WorldParams p;
    p.seed = seed;
    p.res = res;
    return p;
}

template <typename T>
std::string bytes_of(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}
