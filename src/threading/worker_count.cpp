/*
 * Works out how many workers a parallel call may use: the CPUs in the affinity mask, lowered to
 * the tightest cgroup quota found, with the hardware count and then a constant as fallbacks. Quota
 * text is parsed and rounded up to whole CPUs, and an absent or unreadable quota simply sets no
 * limit. Separately, one process-wide atomic holds a count forced for a scope, seen by call sites
 * on every thread.
 */
#include "threading/worker_count.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace threading {
namespace {

std::atomic<unsigned> g_override{0};

// The count of the platform when nothing else is known.
constexpr unsigned kUnknownHardwareWorkers = 8;
// A mask for this many CPUs is tried first, then ever larger ones.
constexpr int kFirstMaskCpus = 1024;
constexpr int kMaxMaskCpus = 1 << 22;

// The whole text must be one number once trailing newlines and spaces are gone, so "max" and empty
// text both give nullopt.
std::optional<int64_t> parse_integer(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Rejecting values of zero or below drops the -1 of an unlimited v1 quota and keeps the division
// from dividing by zero.
std::optional<unsigned> whole_cpus(std::optional<int64_t> quota, std::optional<int64_t> period) {
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    // Rounds up: quota 150000 over period 100000 gives 249999 / 100000 = 2.
    const int64_t cpus = (*quota + *period - 1) / *period;
    return static_cast<unsigned>(std::clamp<int64_t>(cpus, 1, UINT32_MAX));
}

// A file that cannot be opened yields an empty string, which the parsers then treat as no limit.
std::string read_small_file(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// The affinity mask of the calling thread, grown until the kernel's fits.
std::optional<unsigned> affinity_cpus() {
    for (int cpus = kFirstMaskCpus; cpus <= kMaxMaskCpus; cpus *= 2) {
        cpu_set_t* mask = CPU_ALLOC(cpus);
        if (mask == nullptr) return std::nullopt;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        const int result = sched_getaffinity(0, bytes, mask);
        const int count = result == 0 ? CPU_COUNT_S(bytes, mask) : 0;
        CPU_FREE(mask);
        if (result == 0) return count > 0 ? std::optional<unsigned>(static_cast<unsigned>(count)) : std::nullopt;
        // EINVAL is how the kernel reports a mask smaller than its own, so only that error is
        // worth a retry at double the size.
        if (errno != EINVAL) return std::nullopt;
    }
    return std::nullopt;
}

// The cgroup v2 path of this process ("0::/some/group"), or empty.
std::string cgroup_v2_path() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("0::", 0) == 0) return line.substr(3);
    }
    return {};
}

// The smallest quota of this process's cgroup and its ancestors.
std::optional<unsigned> quota_cpus() {
    std::optional<unsigned> least;
    auto take = [&least](std::optional<unsigned> cpus) {
        if (cpus && (!least || *cpus < *least)) least = cpus;
    };
    std::string group = cgroup_v2_path();
    // Walks from the group up to the root, since an ancestor's quota binds too: "/a/b" reads the
    // directories for /a/b, /a and the root, then stops. An empty path reads the root alone.
    for (;;) {
        const std::string dir = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
        take(quota_cpus_v2(read_small_file(dir + "/cpu.max")));
        const size_t slash = group.find_last_of('/');
        if (group.empty() || slash == std::string::npos || group == "/") break;
        group = slash == 0 ? "/" : group.substr(0, slash);
    }
    take(quota_cpus_v1(read_small_file("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"),
                       read_small_file("/sys/fs/cgroup/cpu/cpu.cfs_period_us")));
    return least;
}

}  // namespace

std::optional<unsigned> quota_cpus_v2(std::string_view cpu_max) {
    const size_t space = cpu_max.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    return whole_cpus(parse_integer(cpu_max.substr(0, space)), parse_integer(cpu_max.substr(space + 1)));
}

std::optional<unsigned> quota_cpus_v1(std::string_view quota_us, std::string_view period_us) {
    return whole_cpus(parse_integer(quota_us), parse_integer(period_us));
}

std::optional<unsigned> usable_cpu_count() {
    const std::optional<unsigned> cpus = affinity_cpus();
    if (!cpus) return std::nullopt;
    const std::optional<unsigned> quota = quota_cpus();
    return quota ? std::min(*cpus, *quota) : *cpus;
}

unsigned hardware_worker_count() {
    if (const std::optional<unsigned> usable = usable_cpu_count()) return *usable;
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? kUnknownHardwareWorkers : hardware;
}

unsigned worker_count_override() { return g_override.load(std::memory_order_relaxed); }

// The exchange installs the new count and saves the old one in a single step. Nested scopes must
// end in reverse order for the right count to come back.
ScopedWorkerCount::ScopedWorkerCount(unsigned count) : previous_(g_override.exchange(count)) {}

ScopedWorkerCount::~ScopedWorkerCount() { g_override.store(previous_); }

}  // namespace threading
