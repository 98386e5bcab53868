// How the viewer's routes get at the world a request names.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>

#include "query_params.h"
#include "world_cache.h"

using WorldUse = std::function<void(const std::shared_ptr<const CachedWorld>&)>;

// Finds or builds the world of the query's parameters and hands it to the
// use, or refuses the request itself (a bad query, no memory).
using WorldAnswer = std::function<void(const Query&, httplib::Response&, const WorldUse&)>;

// A plain-text refusal with the reason.
inline void refuse(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(message + "\n", "text/plain; charset=utf-8");
}
