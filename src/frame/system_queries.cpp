#include <sys/resource.h>

#include "kiln_native.h"

// The library has no SSE4.1 code path, so it never asks the processor.
bool CPU_SupportsSSE41() { return false; }

int64_t System_GetMemoryUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // on failure the zeroed record gives 0
    const int64_t kilobytes = static_cast<int64_t>(usage.ru_idrss) + static_cast<int64_t>(usage.ru_isrss);
    return kilobytes << 10;
}
