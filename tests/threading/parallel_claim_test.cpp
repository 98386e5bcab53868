/*
 * Checks that parallel_claim runs each index below n exactly once on threads other than the
 * caller, and gives each worker its own state when a state factory is passed. Results are read as
 * soon as the call returns, so the tests also rely on it waiting for its workers. Which worker
 * gets which item depends on timing, so owners are checked against limits and not against an exact
 * split.
 */
#include "threading/parallel_claim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "worker_recorder.h"

namespace {

TEST(ParallelClaim, EveryItemOnceOnAWorkerForAnyCount) {
    struct Case {
        const char* name;
        unsigned workers;
        int64_t n;
    };
    const Case cases[] = {
        {"fewer items than workers", 8, 3},
        {"one item", 8, 1},
        {"one worker", 1, 37},
        {"many items", 6, 10000},
    };
    for (const Case& c : cases) {
        threading::ScopedWorkerCount workers(c.workers);
        WorkerRecorder recorder(static_cast<size_t>(c.n));
        threading::parallel_claim(c.n, [&](int64_t i) { recorder.record(static_cast<size_t>(i)); });
        EXPECT_FALSE(recorder.caller_did_work()) << c.name;
        std::set<int> owners;
        for (int64_t i = 0; i < c.n; ++i) {
            ASSERT_EQ(recorder.calls(static_cast<size_t>(i)), 1) << c.name << ", item " << i;
            owners.insert(recorder.owner(static_cast<size_t>(i)));
        }
        // An upper bound only, since a quick worker may claim several items and leave another with
        // none. With 3 items and 8 workers, at most 3 owners can appear.
        EXPECT_LE(owners.size(), std::min<size_t>(c.workers, static_cast<size_t>(c.n))) << c.name;
    }
}

TEST(ParallelClaim, NothingToDoStartsNothing) {
    for (int64_t n : {0, -5}) {
        // A plain int is enough here, because the factory must not run at all for a count of zero
        // or below.
        int states = 0;
        threading::parallel_claim(n, [&] { return ++states; }, [](int, int64_t) { FAIL() << "called"; });
        EXPECT_EQ(states, 0) << n;
    }
}

// One state per worker, made before its first item and never shared.
TEST(ParallelClaim, EachWorkerKeepsItsOwnState) {
    threading::ScopedWorkerCount workers(4);
    std::atomic<int> states{0};
    struct State {
        std::thread::id owner;
        int items = 0;
    };
    std::atomic<int> items{0};
    threading::parallel_claim(
        1000,
        [&] {
            ++states;
            return State{std::this_thread::get_id()};
        },
        [&](State& s, int64_t) {
            ASSERT_EQ(s.owner, std::this_thread::get_id());
            // This needs no atomic, as the state belongs to the one thread checked above; the
            // total below is shared between workers.
            ++s.items;
            ++items;
        });
    EXPECT_LE(states.load(), 4);
    EXPECT_GE(states.load(), 1);
    EXPECT_EQ(items.load(), 1000);
}

// A worker stuck on one item does not keep the others from the rest: the
// others take every other item while it waits.
TEST(ParallelClaim, AStalledWorkerLeavesTheRestToTheOthers) {
    threading::ScopedWorkerCount workers(3);
    constexpr int64_t kItems = 200;
    WorkerRecorder recorder(kItems);
    std::atomic<bool> rest_done{false};
    std::atomic<int> done{0};
    threading::parallel_claim(kItems, [&](int64_t i) {
        recorder.record(static_cast<size_t>(i));
        if (i == 0) {
            // Hold item 0 until everything else is finished (bounded wait).
            for (int k = 0; k < 5000 && !rest_done.load(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Items 1 to 199 bring done to 199 while item 0 still waits, and that releases it. Its own
        // increment then makes 200.
        if (++done == kItems - 1 && i != 0) rest_done = true;
    });
    EXPECT_TRUE(rest_done.load());
    const int stalled = recorder.owner(0);
    for (int64_t i = 1; i < kItems; ++i) EXPECT_NE(recorder.owner(static_cast<size_t>(i)), stalled) << i;
}

}  // namespace
