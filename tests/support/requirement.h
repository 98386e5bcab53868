// A test that cannot run here (no tmpfs mount, a single CPU...) fails and says
// what is missing, so that a skip never reads as a pass. Only when the user
// asks for it, by naming the test's group in KILN_SKIP (`KILN_SKIP=tmpfs`,
// several separated by commas or spaces), does it skip; ctest then reports it
// skipped and scripts/test.sh lists it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace kiln_test {

// True when KILN_SKIP names `group`.
inline bool skip_requested(const std::string& group) {
    const char* list = std::getenv("KILN_SKIP");
    std::string words = list ? list : "";
    for (char& c : words)
        if (c == ',') c = ' ';
    std::istringstream in(words);
    for (std::string word; in >> word;)
        if (word == group) return true;
    return false;
}

}  // namespace kiln_test

// Inside a TEST body: skips when KILN_SKIP names `group`, else fails with
// `missing` (which may be a stream expression) unless `available`.
#define KILN_REQUIRE(group, available, missing)                                       \
    do {                                                                              \
        if (kiln_test::skip_requested(group)) GTEST_SKIP() << "SKIP: KILN_SKIP=" group; \
        if (!(available)) FAIL() << missing << " (KILN_SKIP=" group " skips this test)"; \
    } while (false)
