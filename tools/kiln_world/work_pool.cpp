/*
 * Runs batches of indexed tasks on a shared set of threads. run_tasks queues one job per index,
 * and both the workers and the calling thread take jobs from the front of the queue. Each batch
 * lives on its caller's stack and counts its unfinished tasks; the caller leaves only after that
 * count reaches 0.
 */
#include "work_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The tasks of one run_tasks call.
struct Batch {
    const std::function<void(size_t)>* task;
    std::atomic<size_t> left;
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr error;
};

struct Job {
    Batch* batch;
    size_t index;
};

// The CPUs this process may run on (its affinity mask, as the library counts).
int cpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown; the pool still needs one
    // worker.
    return std::max(1u, std::thread::hardware_concurrency());
}

class Pool {
public:
    Pool() {
        for (int k = 0; k < cpus(); ++k) workers_.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    void run(size_t count, const std::function<void(size_t)>& task) {
        Batch batch{&task, {count}, {}, {}, {}};
        {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i < count; ++i) queue_.push_back({&batch, i});
        }
        wake_.notify_all();
        // Help until the queue is empty, then wait for the batch's last tasks.
        while (batch.left.load() > 0) {
            Job job;
            // Does not wait: an empty queue means this batch's jobs are all taken. The job taken
            // may belong to another batch, which is how nested calls keep moving when all workers
            // are busy.
            if (!take(job, false)) break;
            execute(job);
        }
        // Taken even if the count is already 0, so the last execute has released the mutex before
        // the batch is destroyed.
        std::unique_lock lock(batch.mutex);
        batch.finished.wait(lock, [&] { return batch.left.load() == 0; });
        if (batch.error) std::rethrow_exception(batch.error);
    }

private:
    bool take(Job& job, bool wait) {
        std::unique_lock lock(mutex_);
        if (wait) wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Checked after the wait, so on stopping the workers still drain queued jobs before they
        // end.
        if (queue_.empty()) return false;
        job = queue_.front();
        queue_.pop_front();
        return true;
    }

    static void execute(const Job& job) {
        Batch& b = *job.batch;
        try {
            (*b.task)(job.index);
        } catch (...) {
            std::lock_guard lock(b.mutex);
            if (!b.error) b.error = std::current_exception();
        }
        // Under the lock: the waiter may destroy the batch once it sees 0.
        std::lock_guard lock(b.mutex);
        if (b.left.fetch_sub(1) == 1) b.finished.notify_all();
    }

    void work() {
        Job job;
        while (take(job, true)) execute(job);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    // Declared last, because the threads started in the constructor use the members above at once.
    std::vector<std::thread> workers_;
};

}  // namespace

void run_tasks(size_t count, const std::function<void(size_t)>& task) {
    if (count == 0) return;
    static Pool pool;
    pool.run(count, task);
}
