// The world parameters of a viewer request, checked strictly.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "world_params.h"

using Query = std::multimap<std::string, std::string>;

// The viewer's world cache, which bounds the res it serves: the largest
// whose maps fit in it (max_res_for).
inline constexpr uint64_t kServedWorldBytes = uint64_t{768} << 20;
MemoryBudget served_world_memory();

// Every name=value pair of a request target's query, decoded, repeats
// included (httplib's own parse keeps one of identical pairs).
Query query_of_target(const std::string& target);

// seed, res, size, band_angle and climate_angle are required, stamps (0 or 1)
// is optional. Any missing, repeated, unknown, malformed or out-of-range
// parameter gives the message for a 400 answer ("size: '0' is out of range
// (accepted: 1 to 1000000)"); res is refused above what the cache holds.
std::variant<WorldParams, std::string> params_from_query(const Query& query);

// The query string that params_from_query reads back as `p`.
std::string query_of(const WorldParams& p);
