// What the world cache is building right now, for the viewer to show while
// it waits. Builds never overlap, so there is at most one.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "world.h"

class BuildStatus {
public:
    // Called by the one building thread.
    void started(const WorldParams& p);
    void step_done(const StepTime& step);
    void finished();

    // {"building": false} or {"building": {parameters, "steps": [...], "done":
    // [{"name", "ms"}...], "running": name, "elapsed_ms"}}.
    std::string json() const;

private:
    mutable std::mutex mutex_;
    std::optional<WorldParams> building_;
    std::vector<StepTime> done_;
    std::chrono::steady_clock::time_point since_;
};
