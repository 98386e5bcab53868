/*
 * Pins down how parallel_for cuts a range into chunks, that parallel_call runs its function once
 * per worker index, and how CPU counts follow from cgroup quotas and the affinity mask. The chunk
 * tests fix the worker count with a ScopedWorkerCount, record which worker ran each index and
 * compare the run lengths with values worked out by hand. The affinity test sets no count, so that
 * the call has to take it from the CPUs its thread may use.
 */
#include "threading/parallel_for.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "support/requirement.h"
#include "threading/parallel_call.h"
#include "worker_recorder.h"

namespace {

TEST(ParallelFor, SplitsIntoRoundedChunksWithTheRestOnTheLastWorker) {
    struct Case {
        const char* name;
        unsigned workers;
        int n;
        std::vector<size_t> runs;
    };
    // The chunk is (n + 1) / workers rounded to nearest, but at least 1, and workers take chunks
    // in turn until the items run out. For 10 items on 3 workers, 11 / 3 = 3.67 rounds to 4, which
    // gives 4, 4 and the remaining 2. One item on 8 workers gives 0.25, which would round to an
    // empty chunk without the lower limit.
    const Case cases[] = {
        {"100 items: chunk round(101/8) = 13, last takes 9", 8, 100, {13, 13, 13, 13, 13, 13, 13, 9}},
        {"5 items: chunk round(0.75) = 1, five workers", 8, 5, {1, 1, 1, 1, 1}},
        {"3 items: chunk round(0.5) = 1 (halves away from zero)", 8, 3, {1, 1, 1}},
        {"1 item: chunk at least 1", 8, 1, {1}},
        {"one worker does everything", 1, 37, {37}},
        {"last worker takes less than a chunk", 3, 10, {4, 4, 2}},
        {"last worker takes more than a chunk", 4, 10, {3, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        threading::ScopedWorkerCount workers(c.workers);
        WorkerRecorder recorder(c.n);
        threading::parallel_for(0, c.n, [&](int i) { recorder.record(i); });
        EXPECT_EQ(recorder.run_lengths(), c.runs) << c.name;
        EXPECT_FALSE(recorder.caller_did_work()) << c.name;
        for (int i = 0; i < c.n; ++i) ASSERT_EQ(recorder.calls(i), 1) << c.name << ", item " << i;
    }
}

TEST(ParallelFor, LargeMapChunks) {
    // 4097^2 texels over 8 workers: seven chunks of 2098176 and a last of 2098177.
    threading::ScopedWorkerCount workers(8);
    // n is 16785409, and (n + 1) / 8 = 2098176.25 rounds down. Seven chunks cover 14687232 items,
    // so the last worker takes one more than a chunk.
    const int n = 4097 * 4097;
    WorkerRecorder recorder(n);
    threading::parallel_for(0, n, [&](int i) { recorder.record(i); });
    const std::vector<size_t> expected = {2098176, 2098176, 2098176, 2098176, 2098176, 2098176, 2098176, 2098177};
    EXPECT_EQ(recorder.run_lengths(), expected);
}

TEST(ParallelFor, EmptyRangeCallsNothing) {
    for (unsigned count : {1u, 8u}) {
        threading::ScopedWorkerCount workers(count);
        std::atomic<int> calls{0};
        threading::parallel_for(0, 0, [&](int) { ++calls; });
        // An end below the start must count as empty, not as a negative or wrapped length.
        threading::parallel_for(0, -3, [&](int) { ++calls; });
        EXPECT_EQ(calls.load(), 0);
    }
}

TEST(ParallelCall, EveryWorkerRunsOnceWithItsIndex) {
    for (unsigned count : {1u, 3u, 8u}) {
        threading::ScopedWorkerCount workers(count);
        std::vector<std::atomic<int>> seen(count);
        std::atomic<bool> count_matches{true};
        threading::parallel_call([&](uint32_t total, uint32_t index) {
            if (total != count) count_matches = false;
            // The index is used as a subscript, so it has to stay below count. The counters are
            // atomic because workers may run at the same time.
            seen[index].fetch_add(1);
        });
        EXPECT_TRUE(count_matches.load());
        for (unsigned k = 0; k < count; ++k) EXPECT_EQ(seen[k].load(), 1) << "worker " << k << " of " << count;
    }
}

TEST(WorkerCount, CgroupQuotasGrantWholeCpus) {
    struct Case {
        const char* cpu_max;
        std::optional<unsigned> cpus;
    };
    // Each string holds a quota and then a period, and their quotient rounds up: 150000 / 100000 =
    // 1.5 gives 2 CPUs, and 0.5 gives 1. The word max, a missing period and a malformed or
    // negative quota give no count, while a trailing newline is accepted.
    const Case v2[] = {
        {"max 100000", std::nullopt}, {"200000 100000", 2u}, {"150000 100000\n", 2u},
        {"50000 100000", 1u},         {"100000", std::nullopt}, {"junk 100000", std::nullopt},
        {"", std::nullopt},           {"-1 100000", std::nullopt},
    };
    for (const Case& c : v2) EXPECT_EQ(threading::quota_cpus_v2(c.cpu_max), c.cpus) << '"' << c.cpu_max << '"';
    // The v1 form passes quota and period separately, with -1 for no limit; 350000 / 100000 = 3.5
    // rounds up to 4.
    EXPECT_EQ(threading::quota_cpus_v1("-1", "100000"), std::nullopt);
    EXPECT_EQ(threading::quota_cpus_v1("350000\n", "100000\n"), 4u);
    EXPECT_EQ(threading::quota_cpus_v1("", ""), std::nullopt);
}

TEST(WorkerCount, CallSitesStartOneWorkerPerCpuOfTheAffinityMask) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const std::optional<unsigned> all = threading::usable_cpu_count();
    ASSERT_TRUE(all.has_value());
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    // The mask alone is not enough: if the usable count were below two, the expected 2 could not
    // be reached.
    KILN_REQUIRE("cpus", cpus.size() >= 2 && *all >= 2, "fewer than two usable CPUs");

    // Like `taskset -c A,B`: a thread restricted to two CPUs, whose first use
    // of a new call site fixes that site's count.
    std::optional<unsigned> usable;
    std::atomic<unsigned> workers{0};
    std::thread restricted([&] {
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu : cpus) CPU_SET(cpu, &two);
        // Pid 0 means the calling thread, so the main thread keeps its own mask. If the call
        // fails, usable stays empty and the checks after the join fail.
        if (sched_setaffinity(0, sizeof two, &two) != 0) return;
        usable = threading::usable_cpu_count();
        threading::parallel_call([&workers](uint32_t, uint32_t) { ++workers; });
    });
    restricted.join();
    EXPECT_EQ(usable, 2u);
    EXPECT_EQ(workers.load(), 2u);
}

}  // namespace
