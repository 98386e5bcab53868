#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void print_usage(std::FILE* stream, const char* program) {
    const Options d;
    std::fprintf(stream,
                 "usage: %s [--seed N] [--size WORLD_UNITS] [--res N] [--band-angle DEG]\n"
                 "          [--climate-angle DEG] [--out DIR]\n"
                 "Builds a world (height, biome, topology, splat) and writes one PNG per map into DIR.\n"
                 "Defaults: --seed %u --size %g --res %d --band-angle %g --climate-angle %g --out %s\n",
                 program, d.seed, d.size, d.res, d.band_angle, d.climate_angle, d.out.c_str());
}

bool parse_number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

ParsedOptions parse_options(int argc, char** argv) {
    constexpr int kUsageError = 2;
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
            print_usage(stdout, argv[0]);
            return {std::nullopt, 0};
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: missing value after %s\n", argv[0], name);
            return {std::nullopt, kUsageError};
        }
        const char* text = argv[++i];
        if (std::strcmp(name, "--out") == 0) {
            o.out = text;
            continue;
        }
        double value = 0.0;
        if (!parse_number(text, value)) {
            std::fprintf(stderr, "%s: %s needs a number, not '%s'\n", argv[0], name, text);
            return {std::nullopt, kUsageError};
        }
        if (std::strcmp(name, "--seed") == 0 && value >= 0.0 && value <= 4294967295.0) {
            o.seed = static_cast<uint32_t>(value);
        } else if (std::strcmp(name, "--size") == 0 && value > 0.0) {
            o.size = static_cast<float>(value);
        } else if (std::strcmp(name, "--res") == 0 && value >= 8.0 && value <= 16384.0) {
            o.res = static_cast<int>(value);
        } else if (std::strcmp(name, "--band-angle") == 0) {
            o.band_angle = static_cast<float>(value);
        } else if (std::strcmp(name, "--climate-angle") == 0) {
            o.climate_angle = static_cast<float>(value);
        } else {
            std::fprintf(stderr, "%s: unknown option or value out of range: %s %s\n", argv[0], name, text);
            print_usage(stderr, argv[0]);
            return {std::nullopt, kUsageError};
        }
    }
    return {o, 0};
}
