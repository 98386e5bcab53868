// An output folder is replaced whole: a failed write says which file and
// why and exits non-zero, and a failure or a kill leaves the previous
// folder, never a mix of two worlds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

// Every file of a folder, by name.
std::map<std::string, std::vector<unsigned char>> snapshot(const std::string& folder) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

TEST(WorldFiles, RefusedFoldersStopBeforeTheBuild) {
    const TempFolder dir;
    write_text(dir.file("plain"), "a file");
    fs::create_directory(dir.file("notes"));
    write_text(dir.file("notes/mine.txt"), "keep me");
    struct Case {
        const char* name;
        std::string out;
        std::string message;
    } const cases[] = {
        {"a device", "/dev/full", "kiln-world: /dev/full is not a folder"},
        {"the root", "/", "kiln-world: / cannot be replaced"},
        {"below a file", dir.file("plain/world"), "kiln-world: cannot make folder " + dir.file("plain")},
        {"a folder of other files", dir.file("notes"),
         "kiln-world: " + dir.file("notes") + " holds mine.txt, which kiln-world did not write"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_tool({"--res", "16", "--out", c.out});
        EXPECT_EQ(run.exit_code, 1) << c.name;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.name << ": " << run.err;
        EXPECT_EQ(run.out.find("height "), std::string::npos) << c.name << ": built anyway";
    }
    EXPECT_EQ(read_text(dir.file("notes/mine.txt")), "keep me");
    EXPECT_EQ(hidden_files(dir.path()), std::vector<std::string>{});
}

TEST(WorldFiles, FullDiskBeforeTheBuildIsFoundFirst) {
    SmallDisk disk("64k");
    KILN_REQUIRE("tmpfs", disk.mounted(), "cannot mount a tmpfs here: " << disk.why());
    disk.fill();
    const ToolRun run = run_tool({"--res", "16", "--out", disk.file("world")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "kiln-world: cannot write into " + disk.path() + ": No space left on device\n");
    EXPECT_EQ(run.out.find("height "), std::string::npos);
    EXPECT_TRUE(hidden_files(disk.path()).empty());
}

TEST(WorldFiles, AnExportReplacesThePreviousOneWhole) {
    const TempFolder dir;
    const std::string out = dir.file("world");
    ASSERT_EQ(run_tool({"--res", "24", "--seed", "1", "--export", "--out", out}).exit_code, 0);
    // What a killed run of an earlier version left inside: its own too.
    write_text(out + "/.height.raw.Ab12Cd", "cut off");
    // Named through a link, the folder it leads to is replaced.
    fs::create_directory_symlink(out, dir.file("link"));
    const ToolRun second = run_tool({"--res", "24", "--seed", "2", "--out", dir.file("link")});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // Only the pictures of seed 2: no raw file or world.json of seed 1 is left.
    EXPECT_EQ(snapshot(out).size(), 4u);
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_TRUE(hidden_files(dir.path()).empty());
    // A trailing slash names the same folder.
    const ToolRun third = run_tool({"--res", "24", "--seed", "3", "--export", "--out", out + "/"});
    ASSERT_EQ(third.exit_code, 0) << third.err;
    EXPECT_GT(snapshot(out).size(), 4u);
    EXPECT_TRUE(hidden_files(dir.path()).empty());
    EXPECT_TRUE(hidden_files(out).empty());
}

TEST(WorldFiles, FullDiskMidwayKeepsThePreviousExport) {
    SmallDisk disk("512k");
    KILN_REQUIRE("tmpfs", disk.mounted(), "cannot mount a tmpfs here: " << disk.why());
    const std::string out = disk.file("world");
    const ToolRun first = run_tool({"--res", "32", "--seed", "5", "--export", "--out", out});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto previous = snapshot(out);

    const ToolRun cut = run_tool({"--res", "128", "--seed", "6", "--export", "--out", out});
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_NE(cut.err.find("kiln-world: cannot write " + out + "/"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find(": No space left on device; " + out + " is as it was"), std::string::npos) << cut.err;
    EXPECT_TRUE(snapshot(out) == previous) << "the folder mixes two worlds";
    EXPECT_TRUE(hidden_files(disk.path()).empty());
}

// Holds an exclusive lock on a folder, as a running export does on its own.
class LockedFolder {
public:
    explicit LockedFolder(const std::string& path) {
        fs::create_directory(path);
        fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        flock(fd_, LOCK_EX);
    }
    ~LockedFolder() { close(fd_); }

private:
    int fd_;
};

TEST(WorldFiles, KilledRunsLeaveThePreviousExportAndTheirTemporaryGoesNextTime) {
    const TempFolder dir;
    const std::string out = dir.file("world");
    ASSERT_EQ(run_tool({"--res", "32", "--seed", "5", "--export", "--out", out}).exit_code, 0);
    const auto previous = snapshot(out);

    // Killed while writing: its temporary folder holds some files already.
    const int pid = start_tool({"--res", "1024", "--seed", "6", "--export", "--out", out});
    std::string temporary;
    for (int tries = 0; tries < 3000 && temporary.empty(); ++tries) {
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with(".world.kiln-world-") && !fs::is_empty(e.path()))
                temporary = e.path().string();
        if (temporary.empty()) usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_FALSE(temporary.empty()) << "the run never started writing";
    EXPECT_TRUE(snapshot(out) == previous) << "the folder mixes two worlds";
    ASSERT_TRUE(fs::exists(temporary));

    // The next run removes what killed runs left, but not a live run's folder.
    const LockedFolder live(dir.file(".world.kiln-world-live"));
    const ToolRun next = run_tool({"--res", "16", "--out", out});
    ASSERT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(hidden_files(dir.path()), std::vector<std::string>{".world.kiln-world-live"});
}

}  // namespace
