// Command line of kiln-world.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "export_options.h"
#include "world_params.h"

enum class Command { build, serve, scan };

struct Options {
    Command command = Command::build;
    WorldParams world;
    std::string out = "world";  // output folder, made absolute against the current directory
    bool export_maps = false;
    ExportOptions files;
    std::string host = "127.0.0.1";
    int port = 8080;     // 0: any free port
    int cache_mb = 768;  // worlds and files the viewer holds, in MiB
    std::string catalogue;  // serve: a seed catalogue to offer beside the map; empty: none
    SeedRange seeds{0, 1};  // scan
    bool check_only = false;  // scan: check the options and stop
};

struct ParsedOptions {
    std::optional<Options> options;  // empty: stop with exit_code
    int exit_code;
};

inline constexpr int kUsageError = 2;

// Parses argv. --help and --version print to `out` and stop with 0; a bad
// argument is explained on `err` (prefixed "kiln-world: ") and stops with
// kUsageError. Options take "--name value" or "--name=value".
ParsedOptions parse_options(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
