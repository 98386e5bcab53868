// One pool of worker threads, one per CPU the process may use, for everything
// the tool encodes: the files of an export run side by side, and a big
// picture's deflate bands inside them, without starting threads per file.
#pragma once

#include <cstddef>
#include <functional>

// Runs task(0) .. task(count - 1) on the pool's workers and returns when all
// are done. The calling thread runs queued tasks meanwhile, so a task may
// call run_tasks itself. The first exception a task throws is rethrown here
// after the others have finished.
void run_tasks(size_t count, const std::function<void(size_t)>& task);
