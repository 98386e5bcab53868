/*
 * Checks what save_texture_to_cache puts on disk and what load_texture_from_cache takes back,
 * using real files in a TempFolder. Saves are compared byte by byte with a header of four 32-bit
 * little-endian fields (width, height, channels, size) followed by the data, and the folder
 * listing shows whether a save left something behind. Loads go through a Loaded object whose
 * fields start at preset values, so a refused file is recognised by untouched(). Special
 * conditions, such as a full disk, racing threads or a small address space, are set up for real
 * and not imitated.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hostile_pictures.h"
#include "kiln_native.h"
#include "support/requirement.h"
#include "texture_files.h"

namespace {


constexpr int kUnset = texture_test::TextureOut::kUnset;

// What one load_texture_from_cache call wrote.
struct Loaded : texture_test::TextureOut {
    // Call this once per object: the destructor releases only the buffer that data points at by
    // then.
    void load(const std::string& path) {
        load_texture_from_cache(path.c_str(), &data, &size, &width, &height, &channels);
    }
    // After a refused load size is still -7, so the guard turns it into an empty range.
    std::vector<uint8_t> bytes() const { return {data, data + (size > 0 ? size : 0)}; }
};

// Each field is made unsigned before shifting, so a negative one gives its two's complement bytes:
// 128 becomes 80 00 00 00 and -16 becomes F0 FF FF FF.
std::vector<uint8_t> little_endian(std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> bytes;
    for (int32_t field : fields)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(field) >> shift));
    return bytes;
}

std::vector<uint8_t> counting_bytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    // The sequence starts 3, 10, 17. As 7 is odd, it runs through all 256 byte values before
    // repeating, so data shifted or cut by a few bytes does not compare equal.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(TextureCache, FileHoldsHeaderFieldsThenData) {
    TempFolder dir;
    const std::string path = dir.file("texture.cache");
    const std::vector<uint8_t> data = counting_bytes(40);
    save_texture_to_cache(path.c_str(), data.data(), 40, 128, 64, 4);

    // The call takes the size before the sides, while in the file it is the last header field.
    std::vector<uint8_t> expected = little_endian({128, 64, 4, 40});
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(texture_test::read_bytes(path), expected);
    // The listing is compared as a whole, so a second file under whatever name fails the test.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"texture.cache"}) << "a temporary file was left";
}

TEST(TextureCache, RoundTripReturnsTheSameTexture) {
    TempFolder dir;
    const std::string path = dir.file("texture.cache");
    struct Case {
        const char* name;
        int size, width, height, channels;
    };
    // The first size is the eight BC3 levels of a 128 x 64 texture: 8192 + 2048 + 512 + 128 + 32 +
    // 3 * 16 = 10960. BC1 blocks take half as many bytes, hence 5480. The cases share one path and
    // shrink in size, so each later save also has to replace a longer file.
    const Case cases[] = {
        {"BC3 chain", 10960, 128, 64, 4},
        {"BC1 chain", 5480, 128, 64, 3},
        {"empty data", 0, 4, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = counting_bytes(static_cast<std::size_t>(c.size));
        save_texture_to_cache(path.c_str(), data.data(), c.size, c.width, c.height, c.channels);
        // With empty data the file is the 16-byte header alone.
        EXPECT_EQ(texture_test::read_bytes(path).size(), 16u + static_cast<std::size_t>(c.size));
        Loaded texture;
        texture.load(path);
        // This holds for the empty texture too: a load that succeeds hands out a buffer even when
        // size is 0, which is how a caller tells it from a refusal.
        ASSERT_NE(texture.data, nullptr);
        EXPECT_EQ(texture.size, c.size);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.channels, c.channels);
        EXPECT_EQ(texture.bytes(), data);
    }
}

TEST(TextureCache, SavingOverALongerFileCutsIt) {
    TempFolder dir;
    const std::string path = dir.file("texture.cache");
    texture_test::write_bytes(path, counting_bytes(500));
    const std::vector<uint8_t> data = counting_bytes(8);
    save_texture_to_cache(path.c_str(), data.data(), 8, 4, 4, 3);
    // 16 header bytes and 8 data bytes; nothing of the former 500 may remain behind them.
    EXPECT_EQ(texture_test::read_bytes(path).size(), 24u);
}

TEST(TextureCache, SavingToAnUnopenablePathDoesNothing) {
    TempFolder dir;
    // The folder "missing" is not created, so no file can be opened in it.
    const std::string path = dir.file("missing/texture.cache");
    const std::vector<uint8_t> data = counting_bytes(8);
    save_texture_to_cache(path.c_str(), data.data(), 8, 4, 4, 3);
    // read_bytes gives an empty vector for a file it cannot open.
    EXPECT_TRUE(texture_test::read_bytes(path).empty());
}

TEST(TextureCache, SavingNullDataWritesNothing) {
    TempFolder dir;
    const std::string path = dir.file("texture.cache");
    save_texture_to_cache(path.c_str(), nullptr, 64, 4, 4, 3);
    // Not even a header may be written, although the size argument claims 64 bytes.
    EXPECT_TRUE(dir.entries().empty());
    // Nothing is left to compare for a null path; the call only has to return.
    save_texture_to_cache(nullptr, nullptr, 0, 4, 4, 3);
}

// A small tmpfs of our own over a temp folder, unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at) : at_(at) {
        // Mounting needs privileges the test run may lack, so the result is kept for mounted() and
        // the test decides what to do.
        mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, kOptions) == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH takes the mount out of the tree even if something still uses it, so that the
        // folder underneath can be removed afterwards.
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    bool set_read_only(bool read_only) {
        // A remount sets the flags anew: leaving out MS_RDONLY is what makes the disk writable
        // again.
        const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
        return mount("tmpfs", at_.c_str(), "tmpfs", flags, kOptions) == 0;
    }

private:
    // 64 KiB are 65,536 bytes: too few for a save of 200,000, plenty for the small files of the
    // other cases.
    static constexpr const char* kOptions = "size=64k";
    std::filesystem::path at_;
    bool mounted_ = false;
};

TEST(TextureCache, FailedSavesLeaveThePreviousFileAndNoTemporary) {
    TempFolder dir;
    // Declared after dir, so it is destroyed first: the disk has to be unmounted before the
    // TempFolder beneath it goes away.
    SmallDisk disk(dir.path());
    KILN_REQUIRE("tmpfs", disk.mounted(), "cannot mount a tmpfs here (needs root)");
    struct Case {
        const char* name;
        int size;
        bool read_only;
        bool target_is_directory;
    };
    const Case cases[] = {
        {"a full disk", 200000, false, false},
        {"a read-only folder", 100, true, false},
        {"a directory as the target", 100, false, true},
    };
    const std::vector<uint8_t> previous = counting_bytes(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the disk read-only, and the old target could then be
        // neither removed nor replaced.
        ASSERT_TRUE(disk.set_read_only(false));
        // remove_all and not remove, as it takes a file, a directory or nothing at all.
        std::filesystem::remove_all(dir.file("texture.cache"));
        const std::string path = dir.file("texture.cache");
        if (c.target_is_directory) {
            std::filesystem::create_directory(path);
        } else {
            texture_test::write_bytes(path, previous);
        }
        // Only now, with the target in place, may the folder become read-only.
        ASSERT_TRUE(disk.set_read_only(c.read_only));

        const std::vector<uint8_t> data = counting_bytes(static_cast<size_t>(c.size));
        save_texture_to_cache(path.c_str(), data.data(), c.size, 256, 256, 4);
        if (c.target_is_directory) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        } else {
            // The old file must survive with all its 40 bytes, which rules out writing into the
            // target directly.
            EXPECT_EQ(texture_test::read_bytes(path), previous);
        }
        // One entry is right in every case, since the target exists before the save, be it a file
        // or a directory.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"texture.cache"}) << "a temporary file was left";
    }
    // Once there is room again the same save goes through.
    ASSERT_TRUE(disk.set_read_only(false));
    // The last case left a directory under this name, which a save cannot replace.
    std::filesystem::remove_all(dir.file("texture.cache"));
    const std::vector<uint8_t> data = counting_bytes(100);
    save_texture_to_cache(dir.file("texture.cache").c_str(), data.data(), 100, 8, 8, 4);
    // 16 header bytes and 100 data bytes.
    EXPECT_EQ(texture_test::read_bytes(dir.file("texture.cache")).size(), 116u);
}

TEST(TextureCache, SavesFromManyThreadsLeaveOneWholeFileEach) {
    // Each save writes a temporary file of its own and renames it: threads
    // saving to one path leave one of their files whole, never a mix.
    constexpr int kThreads = 6;
    constexpr int kSize = 50000;
    TempFolder dir;
    std::vector<std::vector<uint8_t>> files(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        files[t] = little_endian({64, 64, 4, kSize});
        // Thread t fills its data with the byte t + 1 throughout, so a file mixed from two threads
        // equals none of the expected ones.
        const std::vector<uint8_t> data(kSize, static_cast<uint8_t>(t + 1));
        files[t].insert(files[t].end(), data.begin(), data.end());
    }
    const std::string shared = dir.file("shared.cache");
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and only read, and it outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // Skips the header, which the save writes itself from its arguments.
            const uint8_t* data = files[t].data() + 16;
            const std::string own = dir.file("own" + std::to_string(t) + ".cache");
            for (int round = 0; round < 5; ++round) {
                // Saves to the shared path alternate with saves to a path no other thread uses, so
                // a temporary name shared between threads would show in either file.
                save_texture_to_cache(shared.c_str(), data, kSize, 64, 64, 4);
                save_texture_to_cache(own.c_str(), data, kSize, 64, 64, 4);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::vector<uint8_t> result = texture_test::read_bytes(shared);
    // Which thread saved last is open, so the file may equal any one of the six.
    EXPECT_TRUE(std::find(files.begin(), files.end(), result) != files.end());
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(texture_test::read_bytes(dir.file("own" + std::to_string(t) + ".cache")), files[t]) << t;
    // Six files of the threads' own and the shared one.
    EXPECT_EQ(dir.entries().size(), static_cast<size_t>(kThreads + 1)) << "a temporary file was left";
}

TEST(TextureCache, HeaderFieldsBeyondTheEndReadAsZero) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int width, height, channels;
    };
    // The first twelve bytes count from 01 to 0C, so each value read tells which bytes it came
    // from. A prefix of 10 bytes ends in 09 0A, and channels becomes 0x0A09 with its upper bytes
    // zero.
    const std::vector<uint8_t> header = little_endian({0x04030201, 0x08070605, 0x0C0B0A09, 6});
    const auto prefix = [&](std::ptrdiff_t n) {
        return std::vector<uint8_t>(header.begin(), header.begin() + n);
    };
    const Case cases[] = {
        {"empty file", {}, 0, 0, 0},
        {"10 bytes: channels from two bytes", prefix(10), 0x04030201, 0x08070605, 0x0A09},
        {"12 bytes", prefix(12), 0x04030201, 0x08070605, 0x0C0B0A09},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("texture.cache");
        texture_test::write_bytes(path, c.file);
        Loaded texture;
        texture.load(path);
        ASSERT_NE(texture.data, nullptr);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.channels, c.channels);
        // Each of these files ends before the size field, which therefore reads as 0, and a
        // texture without data is complete.
        EXPECT_EQ(texture.size, 0);
    }
}

TEST(TextureCache, UnusableFilesWriteNothing) {
    enum class Kind { Missing, File, Directory, Fifo, Device };
    struct Case {
        const char* name;
        Kind kind;
        std::vector<uint8_t> file;
    };
    const std::vector<uint8_t> header = little_endian({4, 4, 3, 6});
    std::vector<uint8_t> short_data = header;
    short_data.insert(short_data.end(), {0xAA, 0xBB});
    // A picture read as a cache: its first 16 bytes announce 1.38 GB.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0};
    // A size of -16 would satisfy a check that merely asks for 16 + size bytes in the file, so the
    // sign matters by itself. In the 14-byte file the two size bytes present already say 6, so it
    // is refused, unlike the shorter headers of the test above. The PNG has "IHDR" where the size
    // belongs, which reads as 0x52444849, or 1,380,206,665 bytes.
    const Case cases[] = {
        {"missing file", Kind::Missing, {}},
        {"negative size field", Kind::File, little_endian({4, 4, 3, -16})},
        {"size field of INT_MIN", Kind::File, little_endian({4, 4, 3, INT_MIN})},
        {"14 bytes: a size field of 6 and no data", Kind::File, {header.begin(), header.begin() + 14}},
        {"data shorter than the size field", Kind::File, short_data},
        {"a PNG file", Kind::File, png},
        {"a directory", Kind::Directory, {}},
        {"a FIFO without a writer", Kind::Fifo, {}},
        {"a character device", Kind::Device, {}},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string("cache ") + c.name);
        if (c.kind == Kind::File) texture_test::write_bytes(path, c.file);
        if (c.kind == Kind::Directory) std::filesystem::create_directory(path);
        if (c.kind == Kind::Fifo) {
            // Opening a FIFO for reading normally waits for a writer, so a loader that did so
            // would hang here and not fail.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        // /dev/zero delivers zeros without end, which would pass for a header with size 0. It has
        // to be refused for what it is, not for its contents.
        if (c.kind == Kind::Device) path = "/dev/zero";
        Loaded texture;
        texture.load(path);
        EXPECT_TRUE(texture.untouched());
    }
    for (const texture_test::NamedFile& file : texture_test::refused_cache_files()) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.file(file.name);
        texture_test::write_bytes(path, file.bytes);
        Loaded texture;
        texture.load(path);
        EXPECT_TRUE(texture.untouched());
    }
    Loaded null_path;
    // Called directly because load() takes a string, which cannot stand for a null path.
    load_texture_from_cache(nullptr, &null_path.data, &null_path.size, &null_path.width, &null_path.height,
                            &null_path.channels);
    EXPECT_TRUE(null_path.untouched());
}

// Loads `path` in an address space too small for a 2 GiB buffer and exits
// with 0 when the call wrote nothing.
[[noreturn]] void load_with_little_address_space(const std::string& path) {
    // 1 GiB, half of what the announced data would need.
    constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
    const rlimit limit{kAddressSpace, kAddressSpace};
    // Lowering the hard limit as well cannot be taken back by an ordinary process, so this runs in
    // the child of a death test. Exit code 2 keeps a failed setup apart from a failed check, which
    // gives 1.
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    Loaded texture;
    texture.load(path);
    // _Exit ends the process without running destructors or exit handlers, which might need memory
    // themselves.
    std::_Exit(texture.untouched() ? 0 : 1);
}

TEST(TextureCache, BufferThatCannotBeAllocatedWritesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
#endif
    TempFolder dir;
    const std::string path = dir.file("texture.cache");
    // The file is then stretched to 16 + 2,147,483,647 bytes. Otherwise it would be refused as too
    // short and the allocation would not be reached.
    texture_test::write_bytes(path, little_endian({4, 4, 3, INT_MAX}));
    // Sparse: the file holds every byte its size field announces.
    std::filesystem::resize_file(path, 16 + uint64_t{INT_MAX});
    EXPECT_EXIT(load_with_little_address_space(path), ::testing::ExitedWithCode(0), "");
}

}  // namespace
