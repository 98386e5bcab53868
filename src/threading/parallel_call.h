// Runs one function on every worker.
#pragma once

#include <cstdint>

#include "threading/worker_count.h"
#include "threading/worker_group.h"

namespace threading {

// Calls f(T, k) on worker k for k = 0 .. T - 1, all T started even when some
// find nothing to do, and returns when all have finished.
template <typename F>
void parallel_call(F f) {
    static const unsigned site_workers = hardware_worker_count();
    const uint32_t workers = effective_worker_count(site_workers);

    auto run = [&f, workers](uint32_t index) {
        return [&f, workers, index] { f(workers, index); };
    };
    WorkerGroup<decltype(run(0))> group(workers);
    for (uint32_t k = 0; k < workers; ++k) group.start(run(k));
}

}  // namespace threading
