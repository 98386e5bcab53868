#include "threading/worker_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Where and in which order the works ran.
struct Log {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> thread_of = std::vector<std::thread::id>(3);
};

// A work whose copy into a new thread fails the way a thread that cannot be
// started does, with std::system_error from the std::thread constructor.
struct Work {
    int index;
    bool fail_to_start;
    Log* log;

    Work(int i, bool fail, Log* l) : index(i), fail_to_start(fail), log(l) {}
    Work(Work&&) = default;
    Work(const Work& other) : index(other.index), fail_to_start(other.fail_to_start), log(other.log) {
        if (fail_to_start) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }

    void operator()() {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->order.push_back(index);
        log->thread_of[index] = std::this_thread::get_id();
    }
};

TEST(WorkerGroup, WorkOfAThreadThatCannotStartRunsOnTheCallerAfterTheOthers) {
    Log log;
    {
        threading::WorkerGroup<Work> group(3);
        for (int k = 0; k < 3; ++k) group.start(Work(k, k == 1, &log));
        group.join();
    }
    ASSERT_EQ(log.order.size(), 3u);
    EXPECT_EQ(log.order.back(), 1);
    EXPECT_EQ(log.thread_of[1], std::this_thread::get_id());
    EXPECT_NE(log.thread_of[0], std::this_thread::get_id());
    EXPECT_NE(log.thread_of[2], std::this_thread::get_id());
}

}  // namespace
