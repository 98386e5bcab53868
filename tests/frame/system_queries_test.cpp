#include <gtest/gtest.h>

#include "kiln_native.h"

TEST(VersionCheck, AcceptsOnlyInterfaceVersionFive) {
    struct Case {
        int version;
        bool accepted;
    };
    const Case cases[] = {{5, true}, {4, false}, {6, false}, {0, false}, {-5, false}};
    for (const Case& c : cases) EXPECT_EQ(KilnNative_VersionCheck(c.version), c.accepted) << c.version;
}

TEST(SystemQueries, ProcessorAndMemory) {
    EXPECT_FALSE(CPU_SupportsSSE41());
    // Linux leaves the integral data and stack sizes at zero.
    EXPECT_EQ(System_GetMemoryUsage(), 0);
}
