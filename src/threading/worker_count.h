// Worker counts of the parallel helpers.
#pragma once

#include <thread>

namespace threading {

// The count a call site uses: the hardware thread count, or 8 when the
// platform reports none. Each call site keeps its own copy, read once.
inline unsigned hardware_worker_count() {
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 8u : hardware;
}

// Tests replace every call site's count for a scope, so that results can be
// compared across worker counts; 0 means no override.
unsigned worker_count_override();

class ScopedWorkerCount {
public:
    explicit ScopedWorkerCount(unsigned count);
    ~ScopedWorkerCount();
    ScopedWorkerCount(const ScopedWorkerCount&) = delete;
    ScopedWorkerCount& operator=(const ScopedWorkerCount&) = delete;

private:
    unsigned previous_;
};

inline unsigned effective_worker_count(unsigned site_count) {
    const unsigned forced = worker_count_override();
    return forced != 0 ? forced : site_count;
}

}  // namespace threading
