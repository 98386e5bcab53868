// Files appear whole or not at all, and a failed write says which file and
// why, exits non-zero and leaves no partial file behind.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "atomic_file.h"
#include "support/requirement.h"
#include "tool_process.h"

namespace fs = std::filesystem;

namespace {

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read_text(const std::string& path) {
    const auto bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// Names in `folder` that begin with a dot: left-over temporaries.
std::vector<std::string> hidden_files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".")) names.push_back(e.path().filename().string());
    return names;
}

// A tmpfs of `size` mounted over a fresh folder; needs the right to mount.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) {
        mounted_ = mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
        why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::string file(const std::string& name) const { return folder_.file(name); }
    const std::string& path() const { return folder_.path(); }
    void fill() {
        std::ofstream f(file("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), block.size())) {
        }
    }

private:
    TempFolder folder_;
    bool mounted_;
    std::string why_;
};

TEST(AtomicFile, ReplacesWholeOrSaysWhy) {
    const TempFolder dir;
    const std::string target = dir.file("map.raw");
    write_text(target, "old");
    ASSERT_FALSE(write_file_atomically(target, "newer", 5));
    EXPECT_EQ(read_text(target), "newer");
    EXPECT_TRUE(hidden_files(dir.path()).empty());

    const std::string missing = dir.file("no/such/folder/map.raw");
    const auto why = write_file_atomically(missing, "x", 1);
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "cannot write " + missing + ": No such file or directory");
}

TEST(AtomicFile, FullDiskKeepsThePreviousFile) {
    SmallDisk disk("64k");
    KILN_REQUIRE("tmpfs", disk.mounted(), "cannot mount a tmpfs here: " << disk.why());
    const std::string target = disk.file("height.raw");
    write_text(target, "previous");
    const std::string big(256 * 1024, 'h');
    const auto why = write_file_atomically(target, big.data(), big.size());
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "cannot write " + target + ": No space left on device");
    EXPECT_EQ(read_text(target), "previous");
    EXPECT_TRUE(hidden_files(disk.path()).empty());
}

TEST(WorldFiles, RefusedFoldersStopBeforeTheBuild) {
    const TempFolder dir;
    write_text(dir.file("plain"), "a file");
    struct Case {
        const char* name;
        std::string out;
        std::string message;
    } const cases[] = {
        {"a device", "/dev/full", "kiln-world: cannot make folder /dev/full"},
        {"below a file", dir.file("plain/world"), "kiln-world: cannot make folder " + dir.file("plain/world")},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_tool({"--res", "16", "--out", c.out});
        EXPECT_EQ(run.exit_code, 1) << c.name;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.name << ": " << run.err;
        EXPECT_EQ(run.out.find("height "), std::string::npos) << c.name << ": built anyway";
    }
}

TEST(WorldFiles, FullDiskBeforeTheBuildIsFoundFirst) {
    SmallDisk disk("64k");
    KILN_REQUIRE("tmpfs", disk.mounted(), "cannot mount a tmpfs here: " << disk.why());
    disk.fill();
    const ToolRun run = run_tool({"--res", "16", "--out", disk.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "kiln-world: cannot write into " + disk.path() + ": No space left on device\n");
    EXPECT_EQ(run.out.find("height "), std::string::npos);
}

TEST(WorldFiles, FullDiskMidwayLeavesOnlyWholeFiles) {
    SmallDisk disk("160k");
    KILN_REQUIRE("tmpfs", disk.mounted(), "cannot mount a tmpfs here: " << disk.why());
    const std::vector<std::string> args = {"--res", "128", "--seed", "5", "--export"};
    const TempFolder roomy;
    auto with_out = [&](const std::string& out) {
        auto a = args;
        a.insert(a.end(), {"--out", out});
        return a;
    };
    const ToolRun whole = run_tool(with_out(roomy.path()));
    ASSERT_EQ(whole.exit_code, 0) << whole.err;

    const ToolRun cut = run_tool(with_out(disk.path()));
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_NE(cut.err.find("kiln-world: cannot write " + disk.path() + "/"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find(": No space left on device"), std::string::npos) << cut.err;
    EXPECT_TRUE(hidden_files(disk.path()).empty());
    size_t kept = 0;
    for (const auto& e : fs::directory_iterator(disk.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(read_bytes(e.path()), read_bytes(roomy.file(name))) << name << " is not whole";
        EXPECT_NE(cut.out.find("wrote " + e.path().string()), std::string::npos) << name;
        ++kept;
    }
    EXPECT_GT(kept, 0u) << "the disk should hold the first files";
    EXPECT_LT(kept, static_cast<size_t>(std::distance(fs::directory_iterator(roomy.path()), {})));
}

}  // namespace
