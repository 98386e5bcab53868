#include "world_cache.h"

#include <string>

namespace {

std::string megabytes(size_t bytes) { return std::to_string((bytes + (size_t{1} << 20) - 1) >> 20) + " MiB"; }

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

template <typename T>
std::shared_ptr<const T> WorldCache::counted(T* object, size_t bytes) {
    *held_ += bytes;
    return std::shared_ptr<const T>(object, [held = held_, bytes](const T* o) {
        delete o;
        *held -= bytes;
    });
}

void WorldCache::make_room(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        // Only a world no answer holds frees memory when dropped (copies
        // are made under the lock, so the count is exact); a held one stays
        // cached, or the next request for it would build a second copy.
        for (auto it = recent_.end(); it != recent_.begin() && *held_ + bytes > max_bytes_;) {
            --it;
            if (it->use_count() == 1) it = recent_.erase(it);
        }
    }
    const size_t held = *held_;
    if (held > 0 && held + bytes > max_bytes_)
        throw CacheFull("answers in flight hold " + megabytes(held) + " of the server's " + megabytes(max_bytes_) +
                        "; the " + megabytes(bytes) + " more asked for do not fit: try again when they are done");
}

std::shared_ptr<const CachedWorld> WorldCache::get(const WorldParams& p,
                                                   const std::function<void(const CachedWorld&)>& built,
                                                   BuildStatus* status) {
    if (auto hit = find(p)) return hit;
    std::lock_guard build(build_mutex_);
    if (auto hit = find(p)) return hit;  // built while this request waited
    make_room(world_bytes(p));
    auto fresh = std::make_unique<CachedWorld>();
    {
        const Followed followed(status, p);
        fresh->world = build_world(p, [status](const StepTime& t) {
            if (status) status->step_done(t);
        });
        fresh->statistics = world_statistics(fresh->world);
    }
    if (built) built(*fresh);
    const size_t bytes = fresh->bytes();
    auto world = counted(fresh.release(), bytes);
    std::lock_guard lock(mutex_);
    recent_.push_front(world);
    return world;
}

std::shared_ptr<const Bytes> WorldCache::hold(Bytes bytes) {
    const size_t size = bytes.size();
    make_room(size);
    return counted(new Bytes(std::move(bytes)), size);
}
