// One group of workers for a sequence of parallel phases. A pipeline of many
// short phases pays for starting threads once instead of once per phase
// (about 50 us a thread on the machines measured, as much as a whole phase of
// a 4096 map's cheaper passes).
#pragma once

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "threading/worker_count.h"

namespace threading {

// What every worker of a crew calls, in the same order on every worker.
class Crew {
public:
    // Calls work(i) once for every 0 <= i < count, the items claimed one at a
    // time by whichever worker is free, each worker's items ascending. Returns
    // on each worker once every worker has finished the phase, so the next
    // phase sees all of this one's writes.
    template <typename Work>
    void claim(int64_t count, Work work) {
        for (int64_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next_.fetch_add(1, std::memory_order_relaxed)) {
            work(i);
        }
        barrier_.arrive_and_wait();
    }

private:
    template <typename MakeState, typename Body>
    friend void run_crew(int64_t max_workers, MakeState make_state, Body body);

    struct ResetClaims {
        std::atomic<int64_t>* next;
        void operator()() noexcept { next->store(0, std::memory_order_relaxed); }
    };

    explicit Crew(unsigned workers) : barrier_(workers, ResetClaims{&next_}) {}

    std::atomic<int64_t> next_{0};
    std::barrier<ResetClaims> barrier_;
};

// Runs body(crew, state) on each of min(T, max_workers) workers (at least
// one), T the worker count of parallel_claim; each worker makes its own state
// with make_state() first. The calling thread is one of the workers. A thread
// that cannot be started leaves the crew before the first phase, and the
// others share its items.
template <typename MakeState, typename Body>
void run_crew(int64_t max_workers, MakeState make_state, Body body) {
    static const unsigned site_workers = hardware_worker_count();
    const unsigned workers =
        static_cast<unsigned>(std::clamp<int64_t>(max_workers, 1, effective_worker_count(site_workers)));
    Crew crew(workers);
    auto run = [&] {
        auto state = make_state();
        body(crew, state);
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    for (unsigned k = 1; k < workers; ++k) {
        try {
            threads.emplace_back(run);
        } catch (const std::system_error&) {
            crew.barrier_.arrive_and_drop();
        }
    }
    run();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace threading
