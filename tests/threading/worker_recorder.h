// Records which worker thread handled each item of a parallel call.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class WorkerRecorder {
public:
    explicit WorkerRecorder(size_t items) : owner_(items), calls_(items) {
        for (auto& c : calls_) c.store(0);
    }

    // Called from the workers: remembers the calling thread for item i.
    void record(size_t i) {
        owner_[i] = slot_of_this_thread();
        calls_[i].fetch_add(1);
    }

    int owner(size_t i) const { return owner_[i]; }
    int calls(size_t i) const { return calls_[i].load(); }
    bool caller_did_work() const { return caller_worked_; }

    // Lengths of the runs of consecutive items handled by one worker.
    std::vector<size_t> run_lengths() const {
        std::vector<size_t> runs;
        for (size_t i = 0; i < owner_.size(); ++i) {
            if (i == 0 || owner_[i] != owner_[i - 1]) runs.push_back(0);
            ++runs.back();
        }
        return runs;
    }

private:
    int slot_of_this_thread() {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::thread::id me = std::this_thread::get_id();
        if (me == caller_) caller_worked_ = true;
        for (size_t k = 0; k < threads_.size(); ++k) {
            if (threads_[k] == me) return static_cast<int>(k);
        }
        threads_.push_back(me);
        return static_cast<int>(threads_.size() - 1);
    }

    std::vector<int> owner_;
    std::vector<std::atomic<int>> calls_;
    std::mutex mutex_;
    std::vector<std::thread::id> threads_;
    const std::thread::id caller_ = std::this_thread::get_id();
    bool caller_worked_ = false;
};
