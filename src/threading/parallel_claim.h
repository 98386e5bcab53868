// Spreads items over workers that claim them one at a time from a shared
// counter, so that a worker slowed down by other processes (or given costlier
// items) holds up the call by one item at most.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "threading/worker_count.h"
#include "threading/worker_group.h"

namespace threading {

// Calls work(state, i) once for every 0 <= i < count, in no fixed order of
// workers but each worker's items ascending. Each of the min(T, count) workers
// makes its own state with make_state() before its first item, so per-worker
// scratch is allocated once per worker, never per item. The calling thread
// only waits (it runs the share of a worker whose thread could not start).
template <typename MakeState, typename Work>
void parallel_claim(int64_t count, MakeState make_state, Work work) {
    static const unsigned site_workers = hardware_worker_count();
    if (count <= 0) return;
    const unsigned workers =
        static_cast<unsigned>(std::min<int64_t>(effective_worker_count(site_workers), count));

    std::atomic<int64_t> next{0};
    auto run = [&] {
        auto state = make_state();
        for (int64_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            work(state, i);
        }
    };
    WorkerGroup<decltype(run)> group(workers);
    for (unsigned k = 0; k < workers; ++k) group.start(run);
}

// The same over runs of `run` consecutive items, a worker claiming a whole run
// at a time: for items that share work with their neighbours.
template <typename MakeState, typename Work>
void parallel_claim_runs(int64_t count, int64_t run, MakeState make_state, Work work) {
    if (count <= 0 || run <= 0) return;
    parallel_claim((count + run - 1) / run, make_state, [&](auto& state, int64_t claim) {
        const int64_t end = std::min(count, (claim + 1) * run);
        for (int64_t i = claim * run; i < end; ++i) work(state, i);
    });
}

// The same without per-worker state: work(i).
template <typename Work>
void parallel_claim(int64_t count, Work work) {
    struct NoState {};
    parallel_claim(count, [] { return NoState{}; }, [&work](NoState&, int64_t i) { work(i); });
}

}  // namespace threading
