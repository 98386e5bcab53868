/*
 * Turns a request target into checked world parameters and back. query_of_target() splits and
 * decodes the text without judging it, params_from_query() rejects unknown or repeated names
 * before it parses any value, and query_of() writes the same names again. A failure travels as the
 * string side of the variant, so a caller tests for that before taking the parameters.
 */
#include "query_params.h"

#include <httplib.h>

#include <charconv>
#include <string_view>

namespace {

// A parameter needs an entry here as well as a read() call below; without one its requests are
// refused as unknown.
constexpr const char* kNames[] = {"seed", "res", "size", "band_angle", "climate_angle", "stamps"};

bool known(const std::string& name) {
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

}  // namespace

MemoryBudget served_world_memory() {
    return {kServedWorldBytes, "the viewer's " + std::to_string(kServedWorldBytes) + "-byte world cache"};
}

Query query_of_target(const std::string& target) {
    Query query;
    const size_t mark = target.find('?');
    if (mark == std::string::npos) return query;
    const std::string_view text = std::string_view(target).substr(mark + 1);
    // Each round takes one pair and steps past its '&'. For "a=1&b", end is 3 and then 5; start
    // then becomes 6, past the size, and the loop stops.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const size_t equals = std::min(pair.find('='), pair.size());
            // A pair without '=' gives an empty value: for "res", equals is 3 and the inner min
            // keeps the start at 3, since substr throws beyond the end.
            const std::string value(pair.substr(std::min(equals + 1, pair.size())));
            // Decoding comes after the split, so an escaped '&' or '=' stays part of its name or
            // value.
            query.emplace(httplib::detail::decode_url(std::string(pair.substr(0, equals)), true),
                          httplib::detail::decode_url(value, true));
        }
        start = end + 1;
    }
    return query;
}

std::variant<WorldParams, std::string> params_from_query(const Query& query) {
    for (const auto& [name, value] : query) {
        if (!known(name)) return "unknown parameter '" + name + "'";
        if (query.count(name) > 1) return name + ": given more than once";
    }
    WorldParams p;
    std::string why;
    // Reads one parameter; false with `why` set to the answer's message.
    auto read = [&](const char* name, bool required, auto parse) {
        const auto it = query.find(name);
        if (it == query.end()) {
            if (required) why = std::string(name) + ": missing";
            return !required;
        }
        std::string reason;
        if (parse(it->second, reason)) return true;
        why = std::string(name) + ": " + reason;
        return false;
    };
    auto into = [](auto& field, auto parsed) {
        if (parsed) field = *parsed;
        return parsed.has_value();
    };
    // The chain stops at the first failure, so `why` names the earliest bad parameter in this
    // order. An absent stamps counts as success and keeps the default.
    const bool ok =
        read("seed", true, [&](const std::string& v, std::string& r) { return into(p.seed, parse_seed(v, r)); }) &&
        read("res", true,
             [&](const std::string& v, std::string& r) {
                 return into(p.res, parse_res(v, served_world_memory(), r));
             }) &&
        read("size", true,
             [&](const std::string& v, std::string& r) {
                 return into(p.size, parse_float(v, kMinSize, kMaxSize, r));
             }) &&
        read("band_angle", true,
             [&](const std::string& v, std::string& r) {
                 return into(p.band_angle, parse_float(v, kMinAngle, kMaxAngle, r));
             }) &&
        read("climate_angle", true,
             [&](const std::string& v, std::string& r) {
                 return into(p.climate_angle, parse_float(v, kMinAngle, kMaxAngle, r));
             }) &&
        read("stamps", false, [&](const std::string& v, std::string& r) { return into(p.stamps, parse_flag(v, r)); });
    if (!ok) return why;
    return p;
}

namespace {

// The shortest decimal that reads back as `v`, without an exponent (the
// parser takes none).
std::string decimal(float v) {
    // Long enough for any float in fixed form; the largest has 39 digits before the point.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

}  // namespace

std::string query_of(const WorldParams& p) {
    return "seed=" + std::to_string(p.seed) + "&res=" + std::to_string(p.res) + "&size=" + decimal(p.size) +
           "&band_angle=" + decimal(p.band_angle) + "&climate_angle=" + decimal(p.climate_angle) +
           "&stamps=" + (p.stamps ? "1" : "0");
}
