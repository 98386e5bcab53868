#include "threading/worker_count.h"

#include <atomic>

namespace threading {
namespace {
std::atomic<unsigned> g_override{0};
}

unsigned worker_count_override() { return g_override.load(std::memory_order_relaxed); }

ScopedWorkerCount::ScopedWorkerCount(unsigned count) : previous_(g_override.exchange(count)) {}

ScopedWorkerCount::~ScopedWorkerCount() { g_override.store(previous_); }

}  // namespace threading
