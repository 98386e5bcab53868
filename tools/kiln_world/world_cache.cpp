#include "world_cache.h"

namespace {

// Tells the status a build started, and that it ended however it ends.
struct Followed {
    Followed(BuildStatus* s, const WorldParams& p) : status(s) {
        if (status) status->started(p);
    }
    ~Followed() {
        if (status) status->finished();
    }
    BuildStatus* status;
};

}  // namespace

std::shared_ptr<const CachedWorld> WorldCache::find(const WorldParams& p) {
    std::lock_guard lock(mutex_);
    for (auto it = recent_.begin(); it != recent_.end(); ++it)
        if ((*it)->world.params == p) {
            recent_.splice(recent_.begin(), recent_, it);
            return recent_.front();
        }
    return nullptr;
}

std::shared_ptr<const CachedWorld> WorldCache::get(const WorldParams& p,
                                                   const std::function<void(const CachedWorld&)>& built,
                                                   BuildStatus* status) {
    if (auto hit = find(p)) return hit;
    std::lock_guard build(build_mutex_);
    if (auto hit = find(p)) return hit;  // built while this request waited
    auto world = std::make_shared<CachedWorld>();
    {
        const Followed followed(status, p);
        world->world = build_world(p, [status](const StepTime& t) {
            if (status) status->step_done(t);
        });
        world->statistics = world_statistics(world->world);
    }
    if (built) built(*world);

    std::lock_guard lock(mutex_);
    recent_.push_front(world);
    size_t bytes = 0;
    for (auto it = recent_.begin(); it != recent_.end();) {
        bytes += (*it)->bytes();
        if (it != recent_.begin() && bytes > max_bytes_) {
            bytes -= (*it)->bytes();
            it = recent_.erase(it);
        } else {
            ++it;
        }
    }
    return world;
}
