#include "threading/crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "threading/worker_count.h"

namespace {

// Each phase reads what the one before wrote in other items, so a phase that
// began before every worker had finished the previous one shows up as a wrong
// sum.
TEST(Crew, EveryItemOnceAndEachPhaseSeesTheWholeOfThePreviousOne) {
    struct Case {
        const char* name;
        unsigned workers;
        int64_t max_workers;
        int64_t items;
    };
    const Case cases[] = {
        {"one worker", 1, 100, 64},
        {"more workers than items", 8, 100, 3},
        {"capped by the caller", 8, 2, 200},
        {"many items", 6, 1000, 1000},
    };
    constexpr int kPhases = 5;
    for (const Case& c : cases) {
        threading::ScopedWorkerCount guard(c.workers);
        const size_t n = static_cast<size_t>(c.items);
        std::vector<std::vector<int64_t>> values(kPhases + 1, std::vector<int64_t>(n, 0));
        for (size_t i = 0; i < n; ++i) values[0][i] = static_cast<int64_t>(i);
        std::vector<std::atomic<int>> calls(n * kPhases);
        std::atomic<int> crew_size{0};
        threading::run_crew(
            c.max_workers, [&] { return ++crew_size; },
            [&](threading::Crew& crew, int) {
                for (int p = 0; p < kPhases; ++p) {
                    crew.claim(c.items, [&](int64_t i) {
                        const size_t k = static_cast<size_t>(i);
                        ++calls[static_cast<size_t>(p) * n + k];
                        // Item i of phase p + 1 is the sum of its neighbours in phase p.
                        values[p + 1][k] = values[p][(k + n - 1) % n] + values[p][(k + 1) % n];
                    });
                }
            });
        EXPECT_EQ(crew_size.load(), static_cast<int>(std::min<int64_t>(c.workers, c.max_workers))) << c.name;
        for (const std::atomic<int>& count : calls) ASSERT_EQ(count.load(), 1) << c.name;
        std::vector<int64_t> expected = values[0];
        for (int p = 0; p < kPhases; ++p) {
            std::vector<int64_t> next(n);
            for (size_t k = 0; k < n; ++k) next[k] = expected[(k + n - 1) % n] + expected[(k + 1) % n];
            expected = next;
        }
        EXPECT_EQ(values[kPhases], expected) << c.name;
    }
}

}  // namespace
