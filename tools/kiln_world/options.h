// Command-line options of kiln-world.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    uint32_t seed = 20240917u;
    float size = 4000.0f;  // world width and depth in world units
    int res = 1024;        // resolution of every map
    float band_angle = 30.0f;
    float climate_angle = 120.0f;
    std::string out = "world";
};

struct ParsedOptions {
    std::optional<Options> options;  // empty: stop with exit_code
    int exit_code;
};

// Parses argv; prints the usage for --help (exit code 0) or the problem with
// the arguments (exit code 2).
ParsedOptions parse_options(int argc, char** argv);
