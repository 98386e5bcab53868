// The threads of one parallel call.
#pragma once

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace threading {

// Starts one thread per piece of work and joins them in start order. A thread
// that cannot be started must not end the host process (there is no error
// channel to report it), so its work runs on the calling thread after the
// started ones have joined.
template <typename Work>
class WorkerGroup {
public:
    explicit WorkerGroup(unsigned capacity) { threads_.reserve(capacity); }
    WorkerGroup(const WorkerGroup&) = delete;
    WorkerGroup& operator=(const WorkerGroup&) = delete;
    ~WorkerGroup() { join(); }

    void start(Work work) {
        try {
            threads_.emplace_back(work);
        } catch (const std::system_error&) {
            deferred_.push_back(std::move(work));
        }
    }

    void join() {
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
        std::vector<Work> deferred = std::move(deferred_);
        deferred_.clear();
        for (Work& work : deferred) work();
    }

private:
    std::vector<std::thread> threads_;
    std::vector<Work> deferred_;
};

}  // namespace threading
