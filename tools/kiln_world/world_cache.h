// Recent worlds of the viewer, built one at a time, within one memory limit
// that also counts what answers still in flight hold.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "build_status.h"
#include "png_file.h"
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

// Thrown when worlds and files held by answers in flight leave no room.
struct CacheFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WorldCache {
public:
    // Keeps the maps of every world alive, cached or held by an answer, and
    // the files answers hold, at `max_bytes` together; a world is built
    // whatever its size when nothing else is held.
    explicit WorldCache(size_t max_bytes) : max_bytes_(max_bytes) {}

    // The world for `p`, built first if it is not cached, after dropping the
    // least recently used worlds that no answer holds to make room. Builds
    // never overlap: the library's terrain masks are process-wide state.
    // `built` is called after each new build; `status`, if given, follows it.
    // Throws CacheFull when answers in flight hold too much for the new world
    // to fit.
    std::shared_ptr<const CachedWorld> get(const WorldParams& p,
                                           const std::function<void(const CachedWorld&)>& built = {},
                                           BuildStatus* status = nullptr);

    // Counts `bytes` against the limit for as long as the result is held;
    // throws CacheFull when they do not fit.
    std::shared_ptr<const Bytes> hold(Bytes bytes);

    // Bytes of the worlds and files alive now.
    size_t held_bytes() const { return *held_; }

private:
    std::shared_ptr<const CachedWorld> find(const WorldParams& p);  // moves a hit to the front
    // Drops unheld cached worlds, oldest first, until `bytes` more fit;
    // throws CacheFull if they still do not while anything is held.
    void make_room(size_t bytes);
    template <typename T>
    std::shared_ptr<const T> counted(T* object, size_t bytes);

    const size_t max_bytes_;
    // Shared with every counted object: an answer may let go of its world
    // after the cache has gone.
    const std::shared_ptr<std::atomic<size_t>> held_ = std::make_shared<std::atomic<size_t>>(0);
    std::mutex build_mutex_;
    std::mutex mutex_;                                      // guards recent_
    std::list<std::shared_ptr<const CachedWorld>> recent_;  // most recent first
};
