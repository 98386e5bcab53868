// Worker counts of the parallel helpers.
#pragma once

#include <optional>
#include <string_view>

namespace threading {

// CPUs this process may run on: those of its affinity mask, fewer where a
// cgroup CPU quota allows less, at least 1. nullopt when the mask cannot be
// read.
std::optional<unsigned> usable_cpu_count();

// Whole CPUs a cgroup quota grants, ceil(quota / period), at least 1: from the
// cgroup v2 cpu.max text ("200000 100000"; "max 100000" is no limit) or the
// v1 pair cpu.cfs_quota_us / cpu.cfs_period_us (a quota of -1 is no limit).
// nullopt when there is no limit or the text is not understood.
std::optional<unsigned> quota_cpus_v2(std::string_view cpu_max);
std::optional<unsigned> quota_cpus_v1(std::string_view quota_us, std::string_view period_us);

// The count a call site uses: the usable CPUs, or 8 when the platform reports
// none. Each call site keeps its own copy, read once.
unsigned hardware_worker_count();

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
