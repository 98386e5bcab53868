// The parameters that choose a world, their accepted ranges, and the strict
// text parsing shared by the command line and the viewer's HTTP API.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// In the order every interface takes them: the tool's options, the viewer's
// query, the Python and C# bindings.
struct WorldParams {
    uint32_t seed = 20240917u;
    int res = 1024;        // texels along each side of every map
    float size = 4000.0f;  // width and depth of the world in metres
    float band_angle = 30.0f;
    float climate_angle = 120.0f;
    bool stamps = false;  // lay the sample monument and mountain through the transfers

    bool operator==(const WorldParams&) const = default;
};

// Accepted ranges. The largest res is set by memory (max_res_for).
inline constexpr float kMinSize = 1.0f, kMaxSize = 1000000.0f;
inline constexpr float kMinAngle = -360.0f, kMaxAngle = 360.0f;
inline constexpr int kMinRes = 1;

// Bytes of a world's four maps per texel: height 2, biome 4, topology 4,
// splat 8.
inline constexpr uint64_t kWorldBytesPerTexel = 18;

// Where a world's maps must fit: its size in bytes and how a refusal names it
// ("the machine's 25270329344 bytes of memory").
struct MemoryBudget {
    uint64_t bytes;
    std::string description;
};

// The machine's physical memory: the budget of the tool and the bindings.
MemoryBudget machine_memory();

// The largest res whose four maps take at most `bytes`: res * res *
// kWorldBytesPerTexel <= bytes, and at most INT32_MAX.
int max_res_for(uint64_t bytes);

// A res from kMinRes to max_res_for(budget.bytes). A whole number above that
// is refused naming the bytes its maps need: "'50000' needs 45000000000 bytes
// for the maps, more than the machine's 25270329344 bytes of memory
// (accepted: 1 to 37468)".
std::optional<int> parse_res(std::string_view text, const MemoryBudget& budget, std::string& why);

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
