// libKilnNoise.so exports exactly the functions its header declares, all
// defined, and nothing else of ours or of the runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "kiln_noise.h"

namespace {

// Runs nm in a shell and keeps the third column of its listing. If the pipe cannot be opened the
// set stays empty, which fails the comparison below, because the declared set is checked to be
// non-empty first.
std::set<std::string> defined_dynamic_symbols(const std::string& library) {
    std::set<std::string> names;
    FILE* pipe = popen(("nm -D --defined-only " + library).c_str(), "r");
    if (pipe == nullptr) return names;
    char line[4096];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        // A line with fewer than three fields adds nothing, so only "address type name" rows
        // count.
        if (fields >> address >> type >> name) names.insert(name);
    }
    pclose(pipe);
    return names;
}

// The functions the header declares: every line that starts a declaration
// ("void name(", "const char* name(").
std::set<std::string> declared_functions(const std::string& header) {
    std::ifstream in(header);
    // Anchored at the line start: an indented declaration, or one returning any other type, is not
    // collected, and its export would then count as undeclared.
    const std::regex declaration(R"(^(?:const )?(?:void|bool|char|int)\*? *([A-Za-z_][A-Za-z0-9_]*)\()");
    std::set<std::string> names;
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, declaration)) names.insert(match[1]);
    return names;
}

TEST(KilnNoiseExports, ExactlyTheDeclaredFunctions) {
    const std::set<std::string> declared = declared_functions(KILN_NOISE_HEADER);
    // A header that cannot be opened yields an empty set, which would equal an empty nm result and
    // pass.
    ASSERT_TRUE(declared.count("jordan_64_batch") && declared.count("KilnNoise_InstructionSet"))
        << "the header was not read";
    // Set equality fails both ways, on a missing export and on an extra one.
    EXPECT_EQ(defined_dynamic_symbols(KILN_NOISE_LIBRARY_PATH), declared);
}

TEST(KilnNoiseExports, VersionAndInstructionSet) {
    EXPECT_TRUE(KilnNoise_VersionCheck(KILN_NOISE_INTERFACE_VERSION));
    EXPECT_FALSE(KilnNoise_VersionCheck(KILN_NOISE_INTERFACE_VERSION + 1));
    EXPECT_FALSE(KilnNoise_VersionCheck(0));
    const std::string isa = KilnNoise_InstructionSet();
    EXPECT_TRUE(isa == "scalar" || isa == "sse2" || isa == "avx2" || isa == "avx512") << isa;
}

}  // namespace
