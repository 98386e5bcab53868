// Splits an index range into contiguous chunks, one worker thread each.
#pragma once

#include <algorithm>
#include <cmath>

#include "threading/worker_count.h"
#include "threading/worker_group.h"

namespace threading {

// Calls f(i) once for every begin <= i < end. With T workers the chunk is
// round((n + 1) / T) items (at least 1); the first workers take one chunk each
// in order and the T-th takes whatever remains, so no worker is empty. The
// calling thread only waits.
template <typename Index, typename F>
void parallel_for(Index begin, Index end, F f) {
    static const unsigned site_workers = hardware_worker_count();
    const unsigned workers = effective_worker_count(site_workers);
    const Index n = end - begin;

    Index chunk = static_cast<Index>(std::round(static_cast<double>(n + 1) / static_cast<double>(workers)));
    if (chunk <= 0) chunk = 1;

    auto run = [&f, begin](Index start, Index stop) {
        return [&f, begin, start, stop] {
            for (Index i = start; i < stop; ++i) f(begin + i);
        };
    };
    WorkerGroup<decltype(run(0, 0))> group(workers);
    if (n <= 0) return;
    if (workers <= 1) {
        group.start(run(0, n));
        return;
    }
    Index start = 0;
    unsigned started = 0;
    while (start < n) {
        if (started + 1 == workers) {
            group.start(run(start, n));
            break;
        }
        const Index stop = std::min<Index>(start + chunk, n);
        group.start(run(start, stop));
        ++started;
        start = stop;
    }
}

}  // namespace threading
