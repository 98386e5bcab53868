// The world parameters of a viewer request, checked strictly.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "world_params.h"

using Query = std::multimap<std::string, std::string>;

// Every name=value pair of a request target's query, decoded, repeats
// included (httplib's own parse keeps one of identical pairs).
Query query_of_target(const std::string& target);

// seed, res, size, band_angle and climate_angle are required, stamps (0 or 1)
// is optional. Any missing, repeated, unknown, malformed or out-of-range
// parameter gives the message for a 400 answer ("res: '5000' is not a whole
// number from 1 to 4096"); res is capped at kMaxServedRes.
std::variant<WorldParams, std::string> params_from_query(const Query& query);

// The query string that params_from_query reads back as `p`.
std::string query_of(const WorldParams& p);
