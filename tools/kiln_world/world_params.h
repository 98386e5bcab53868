// The parameters that choose a world, their accepted ranges, and the strict
// text parsing shared by the command line and the viewer's HTTP API.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct WorldParams {
    uint32_t seed = 20240917u;
    float size = 4000.0f;  // width and depth of the world in metres
    int res = 1024;        // texels along each side of every map
    float band_angle = 30.0f;
    float climate_angle = 120.0f;
    bool stamps = false;  // lay the sample monument and mountain through the transfers

    bool operator==(const WorldParams&) const = default;
};

// Accepted ranges. A res above kMaxServedRes is refused by the server only:
// on the command line a world is limited by memory.
inline constexpr float kMinSize = 1.0f, kMaxSize = 1000000.0f;
inline constexpr float kMinAngle = -360.0f, kMaxAngle = 360.0f;
inline constexpr int kMinRes = 1, kMaxRes = 1 << 20;
inline constexpr int kMaxServedRes = 4096;

// Each parser accepts exactly its form and nothing else, so "512.5", "0x200",
// "1e3", "inf" or " 7" never pass as a resolution. On failure `why` says
// whether the form or the range was wrong, and the accepted range:
// "'512.5' is not a whole number (accepted: 1 to 4096)".
// Unsigned decimal digits only, 0 to 4294967295.
std::optional<uint32_t> parse_seed(std::string_view text, std::string& why);
// Decimal digits only, within [min, max].
std::optional<int> parse_int(std::string_view text, int min, int max, std::string& why);
// Decimal notation with an optional sign and fraction ("-12.5", ".5"); no
// exponent, hex, infinity or NaN; the nearest float, within [min, max].
std::optional<float> parse_float(std::string_view text, float min, float max, std::string& why);
// "FIRST:END", the seeds FIRST to END - 1: FIRST a seed, END at most
// 4294967296 and above FIRST.
struct SeedRange {
    uint32_t first;
    uint64_t end;
};
std::optional<SeedRange> parse_seed_range(std::string_view text, std::string& why);
// "0"/"1", "false"/"true".
std::optional<bool> parse_flag(std::string_view text, std::string& why);

// One line per parameter stating its unit and range, for --help.
std::string describe_ranges(int max_res);
