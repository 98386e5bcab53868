#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "texture_files.h"

namespace {

using texture_test::TempDir;

constexpr int kUnset = texture_test::TextureOut::kUnset;

// What one load_texture_from_cache call wrote.
struct Loaded : texture_test::TextureOut {
    void load(const std::string& path) {
        load_texture_from_cache(path.c_str(), &data, &size, &width, &height, &channels);
    }
    std::vector<uint8_t> bytes() const { return {data, data + (size > 0 ? size : 0)}; }
};

std::vector<uint8_t> little_endian(std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> bytes;
    for (int32_t field : fields)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(field) >> shift));
    return bytes;
}

std::vector<uint8_t> counting_bytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(TextureCache, FileHoldsHeaderFieldsThenData) {
    TempDir dir;
    const std::string path = dir.file("texture.cache");
    const std::vector<uint8_t> data = counting_bytes(40);
    save_texture_to_cache(path.c_str(), data.data(), 40, 128, 64, 4);

    std::vector<uint8_t> expected = little_endian({128, 64, 4, 40});
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(texture_test::read_bytes(path), expected);
}

TEST(TextureCache, RoundTripReturnsTheSameTexture) {
    TempDir dir;
    const std::string path = dir.file("texture.cache");
    struct Case {
        const char* name;
        int size, width, height, channels;
    };
    const Case cases[] = {
        {"BC3 chain", 10960, 128, 64, 4},
        {"BC1 chain", 5480, 128, 64, 3},
        {"empty data", 0, 4, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = counting_bytes(static_cast<std::size_t>(c.size));
        save_texture_to_cache(path.c_str(), data.data(), c.size, c.width, c.height, c.channels);
        EXPECT_EQ(texture_test::read_bytes(path).size(), 16u + static_cast<std::size_t>(c.size));
        Loaded texture;
        texture.load(path);
        ASSERT_NE(texture.data, nullptr);
        EXPECT_EQ(texture.size, c.size);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.channels, c.channels);
        EXPECT_EQ(texture.bytes(), data);
    }
}

TEST(TextureCache, SavingOverALongerFileCutsIt) {
    TempDir dir;
    const std::string path = dir.file("texture.cache");
    texture_test::write_bytes(path, counting_bytes(500));
    const std::vector<uint8_t> data = counting_bytes(8);
    save_texture_to_cache(path.c_str(), data.data(), 8, 4, 4, 3);
    EXPECT_EQ(texture_test::read_bytes(path).size(), 24u);
}

TEST(TextureCache, SavingToAnUnopenablePathDoesNothing) {
    TempDir dir;
    const std::string path = dir.file("missing/texture.cache");
    const std::vector<uint8_t> data = counting_bytes(8);
    save_texture_to_cache(path.c_str(), data.data(), 8, 4, 4, 3);
    EXPECT_TRUE(texture_test::read_bytes(path).empty());
}

TEST(TextureCache, ShortFileKeepsTheBytesItHas) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int width, height, channels, size;
        std::vector<uint8_t> data;
    };
    const std::vector<uint8_t> header = little_endian({0x04030201, 0x08070605, 0x0C0B0A09, 6});
    const auto prefix = [&](std::ptrdiff_t n) {
        return std::vector<uint8_t>(header.begin(), header.begin() + n);
    };
    std::vector<uint8_t> short_data = header;
    short_data.insert(short_data.end(), {0xAA, 0xBB});
    const Case cases[] = {
        {"empty file", {}, 0, 0, 0, 0, {}},
        {"10 bytes: channels from two bytes, size 0", prefix(10), 0x04030201, 0x08070605, 0x0A09, 0, {}},
        {"12 bytes: size 0", prefix(12), 0x04030201, 0x08070605, 0x0C0B0A09, 0, {}},
        {"14 bytes: size from two bytes", prefix(14), 0x04030201, 0x08070605, 0x0C0B0A09, 6,
         {0, 0, 0, 0, 0, 0}},
        {"data shorter than size: the rest is zero", short_data, 0x04030201, 0x08070605, 0x0C0B0A09, 6,
         {0xAA, 0xBB, 0, 0, 0, 0}},
    };
    TempDir dir;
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
        EXPECT_EQ(texture.size, c.size);
        EXPECT_EQ(texture.bytes(), c.data);
    }
}

TEST(TextureCache, UnfilledBufferHoldsNoStaleHeapBytes) {
    constexpr int kSize = 4096;
    TempDir dir;
    const std::string path = dir.file("texture.cache");
    std::vector<uint8_t> file = little_endian({64, 64, 4, kSize});
    file.push_back(0x5A);
    texture_test::write_bytes(path, file);

    // Leave a freed block of the same size full of junk for the allocator to reuse.
    uint8_t* junk = new uint8_t[kSize];
    std::memset(junk, 0xEE, kSize);
    delete[] junk;

    Loaded texture;
    texture.load(path);
    ASSERT_EQ(texture.size, kSize);
    std::vector<uint8_t> expected(kSize, 0);
    expected[0] = 0x5A;
    EXPECT_EQ(texture.bytes(), expected);
}

TEST(TextureCache, UnusableFilesWriteNothing) {
    struct Case {
        const char* name;
        bool create;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"missing file", false, {}},
        {"negative size field", true, little_endian({4, 4, 3, -16})},
        {"size field of INT_MIN", true, little_endian({4, 4, 3, INT_MIN})},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("texture.cache");
        if (c.create) texture_test::write_bytes(path, c.file);
        Loaded texture;
        texture.load(path);
        EXPECT_TRUE(texture.untouched());
    }
}

// Loads `path` in an address space too small for a 2 GiB buffer and exits
// with 0 when the call wrote nothing.
[[noreturn]] void load_with_little_address_space(const std::string& path) {
    constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
    const rlimit limit{kAddressSpace, kAddressSpace};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    Loaded texture;
    texture.load(path);
    std::_Exit(texture.untouched() ? 0 : 1);
}

TEST(TextureCache, BufferThatCannotBeAllocatedWritesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TempDir dir;
    const std::string path = dir.file("texture.cache");
    texture_test::write_bytes(path, little_endian({4, 4, 3, INT_MAX}));
    EXPECT_EXIT(load_with_little_address_space(path), ::testing::ExitedWithCode(0), "");
}

}  // namespace
