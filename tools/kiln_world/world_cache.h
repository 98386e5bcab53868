// Recent worlds of the viewer, built one at a time.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "build_status.h"
#include "statistics.h"
#include "world.h"

struct CachedWorld {
    World world;
    Statistics statistics;

    // Everything the entry holds; the cache counts this against its limit.
    size_t bytes() const {
        size_t steps = world.steps.capacity() * sizeof(StepTime), stamps = world.stamps.capacity() * sizeof(StampSite);
        for (const StepTime& t : world.steps) steps += t.name.capacity();
        for (const StampSite& s : world.stamps) stamps += s.kind.capacity();
        return sizeof(CachedWorld) + world.bytes() + steps + stamps +
               statistics.class_share.capacity() * sizeof(double);
    }
};

class WorldCache {
public:
    // Keeps worlds while their maps together take at most `max_bytes`; the
    // most recent one stays whatever its size.
    explicit WorldCache(size_t max_bytes) : max_bytes_(max_bytes) {}

    // The world for `p`, built first if it is not cached. Builds never
    // overlap: the library's terrain masks are process-wide state. `built`
    // is called after each new build; `status`, if given, follows it.
    std::shared_ptr<const CachedWorld> get(const WorldParams& p,
                                           const std::function<void(const CachedWorld&)>& built = {},
                                           BuildStatus* status = nullptr);

private:
    std::shared_ptr<const CachedWorld> find(const WorldParams& p);  // moves a hit to the front

    const size_t max_bytes_;
    std::mutex build_mutex_;
    std::mutex mutex_;                                      // guards recent_
    std::list<std::shared_ptr<const CachedWorld>> recent_;  // most recent first
};
