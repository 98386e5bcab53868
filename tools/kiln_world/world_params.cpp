/*
 * Turns text into world parameters and refuses whatever does not fit exactly. Each parser returns
 * the value, or nothing together with a reason in `why`, which stays untouched on success. Whole
 * numbers all pass through one 64-bit parser that checks the range before the result is narrowed.
 * The largest res follows from a memory budget, so the same text may be accepted under one budget
 * and refused under another.
 */
#include "world_params.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Empty text is refused here, so callers that allow a missing part have to test for it themselves.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// [+-]? (digits [. digits?] | . digits)
bool decimal_notation(std::string_view s) {
    // Takes off one sign only: "+-5" leaves "-5", which fails the digit test.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos) return all_digits(s);
    // Splits at the first dot, so a second one ends up in the fraction and fails: "1.2.3" leaves
    // "2.3". One side may be empty, as in "5." or ".5", but not both.
    const std::string_view whole = s.substr(0, dot), fraction = s.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return false;
    return (whole.empty() || all_digits(whole)) && (fraction.empty() || all_digits(fraction));
}

// Nine significant digits tell any two floats apart, and they keep 1000000 from being printed as
// 1e+06.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// "'TEXT' is not a whole number (accepted: 1 to 4096)" and the like.
std::string refusal(std::string_view text, bool well_formed, const char* form, const std::string& range) {
    return std::string("'").append(text) + "' " + (well_formed ? "is out of range" : std::string("is not ") + form) +
           " (accepted: " + range + ")";
}

// Decimal digits only (at most 18, so the value fits), within [min, max].
std::optional<int64_t> parse_int_in(std::string_view text, int64_t min, int64_t max, std::string& why) {
    int64_t v = 0;
    // The digit test has to come first: from_chars alone would accept a minus sign, and would read
    // "12x" as 12 without an error.
    const bool digits =
        all_digits(text) && text.size() <= 18 && std::from_chars(text.begin(), text.end(), v).ec == std::errc{};
    if (!digits || v < min || v > max) {
        why = refusal(text, digits, "a whole number", std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return v;
}

// The bytes of a res up to INT32_MAX: up to 67 bits.
__extension__ typedef unsigned __int128 WideBytes;

// Digits of a number that may be too large for uint64_t.
std::string decimal_of(WideBytes v) {
    // Takes digits from the low end and puts each in front: 105 yields 5, 0, 1. The loop body runs
    // before its test so that zero gives "0" and not an empty string.
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return digits;
}

}  // namespace

// The range was checked in 64 bits, so the cast loses nothing.
std::optional<uint32_t> parse_seed(std::string_view text, std::string& why) {
    const auto v = parse_int_in(text, 0, UINT32_MAX, why);
    return v ? std::optional<uint32_t>(static_cast<uint32_t>(*v)) : std::nullopt;
}

std::optional<int> parse_int(std::string_view text, int min, int max, std::string& why) {
    const auto v = parse_int_in(text, min, max, why);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

MemoryBudget machine_memory() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a figure it cannot give, and the budget is then 0 bytes. That makes
    // the largest res 0, below kMinRes, so parse_res refuses every text.
    const uint64_t bytes = pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : 0;
    return {bytes, "the machine's " + std::to_string(bytes) + " bytes of memory"};
}

int max_res_for(uint64_t bytes) {
    // Rounding down loses no valid res, since res * res is whole: 18000000 bytes give 1000000
    // texels and res 1000, one byte less gives 999999 texels and res 999. At 18 bytes per texel
    // the root stays near 1.01 billion at most, so the squares below cannot overflow.
    const uint64_t texels = bytes / kWorldBytesPerTexel;
    // The square root in double may be one off either way; settle it exactly.
    uint64_t res = static_cast<uint64_t>(std::sqrt(static_cast<double>(texels)));
    while (res * res > texels) --res;
    while ((res + 1) * (res + 1) <= texels) ++res;
    return static_cast<int>(std::min<uint64_t>(res, INT32_MAX));
}

std::optional<int> parse_res(std::string_view text, const MemoryBudget& budget, std::string& why) {
    const int max_res = max_res_for(budget.bytes);
    if (const auto res = parse_int_in(text, kMinRes, max_res, why)) return static_cast<int>(*res);
    // The second parse only chooses the message. Its own reason is thrown away, so malformed text,
    // zero or a number above INT32_MAX keeps the refusal already in `why`.
    std::string ignored;
    if (const auto res = parse_int_in(text, int64_t{max_res} + 1, INT32_MAX, ignored)) {
        // The square of an int32_t fits 64 bits, but 18 times the largest one does not, so the
        // type is widened before that last step.
        const WideBytes needed =
            static_cast<WideBytes>(static_cast<uint64_t>(*res) * static_cast<uint64_t>(*res)) * kWorldBytesPerTexel;
        why = std::string("'").append(text) + "' needs " + decimal_of(needed) + " bytes for the maps, more than " +
              budget.description + " (accepted: " + std::to_string(kMinRes) + " to " + std::to_string(max_res) + ")";
    }
    return std::nullopt;
}

std::optional<float> parse_float(std::string_view text, float min, float max, std::string& why) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);  // from_chars takes no '+'
    float v = 0.0f;
    // Checks the full text, not the one without its plus, or "+-5" would pass as -5.
    bool ok = decimal_notation(text);
    if (ok) {
        const auto [end, ec] = std::from_chars(digits.begin(), digits.end(), v, std::chars_format::fixed);
        ok = ec == std::errc{} && end == digits.end();
    }
    // The range applies to the rounded float: "360.00001" becomes 360 and is accepted as an angle.
    if (!ok || !(v >= min && v <= max)) {
        why = refusal(text, ok, "a decimal number such as -12.5", number(min) + " to " + number(max));
        return std::nullopt;
    }
    return v;
}

std::optional<SeedRange> parse_seed_range(std::string_view text, std::string& why) {
    // One past the last seed, so that "0:4294967296" can cover every seed; this is why SeedRange
    // holds its end in 64 bits.
    constexpr int64_t kSeedEnd = int64_t{UINT32_MAX} + 1;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        why = std::string("'").append(text) + "' is not a range FIRST:END (the seeds FIRST to END - 1)";
        return std::nullopt;
    }
    // Collects the inner refusal so that `why` can say which half was wrong.
    std::string reason;
    const auto first = parse_int_in(text.substr(0, colon), 0, UINT32_MAX, reason);
    if (!first) {
        why = "first seed " + reason;
        return std::nullopt;
    }
    const auto end = parse_int_in(text.substr(colon + 1), 0, kSeedEnd, reason);
    if (!end) {
        why = "end " + reason;
        return std::nullopt;
    }
    // "7:8" is the single seed 7, "7:7" is empty and "9:7" reversed.
    if (*end <= *first) {
        why = std::string("'").append(text) + "' is " + (*end == *first ? "empty" : "reversed") +
              " (END is one past the last seed)";
        return std::nullopt;
    }
    return SeedRange{static_cast<uint32_t>(*first), static_cast<uint64_t>(*end)};
}

// The match is exact, so "True", "yes" and empty text are refused.
std::optional<bool> parse_flag(std::string_view text, std::string& why) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    why = std::string("'").append(text) + "' is not 0, 1, false or true";
    return std::nullopt;
}

// Most bounds come from the shared constants and follow them; the seed's are written out and must
// be kept in step with parse_seed.
std::string describe_ranges(int max_res) {
    return "  seed           whole number, 0 to 4294967295\n"
           "  res            texels along each side of every map, " +
           std::to_string(kMinRes) + " to " + std::to_string(max_res) +
           " (the maps take res * res * " + std::to_string(kWorldBytesPerTexel) +
           " bytes)\n"
           "  size           world width and depth in metres, " +
           number(kMinSize) + " to " + number(kMaxSize) +
           "\n"
           "  band angle     degrees, " +
           number(kMinAngle) + " to " + number(kMaxAngle) +
           "\n"
           "  climate angle  degrees, " +
           number(kMinAngle) + " to " + number(kMaxAngle) + "\n";
}
