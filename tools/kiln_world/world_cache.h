// Recent worlds of the viewer, built one at a time.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "statistics.h"
#include "world.h"

struct CachedWorld {
    World world;
    Statistics statistics;
};

class WorldCache {
public:
    // Keeps worlds while their maps together take at most `max_bytes`; the
    // most recent one stays whatever its size.
    explicit WorldCache(size_t max_bytes) : max_bytes_(max_bytes) {}

    // The world for `p`, built first if it is not cached. Builds never
    // overlap: the library's terrain masks are process-wide state. `built`
    // is called after each new build.
    std::shared_ptr<const CachedWorld> get(const WorldParams& p,
                                           const std::function<void(const CachedWorld&)>& built = {});

private:
    std::shared_ptr<const CachedWorld> find(const WorldParams& p);  // moves a hit to the front

    const size_t max_bytes_;
    std::mutex build_mutex_;
    std::mutex mutex_;                                      // guards recent_
    std::list<std::shared_ptr<const CachedWorld>> recent_;  // most recent first
};
