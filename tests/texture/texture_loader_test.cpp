/*
 * Loads picture files with load_texture_from_file and checks the sides, channel count and
 * compressed bytes that come back. Expected blocks are made here by calling stb's decoder, resizer
 * and block encoder directly, so the tests pin how the loader combines them: bottom row first,
 * sides rounded up to powers of two, each level resampled from the decoded picture. Further tests
 * cover files that must be refused without writing an output, loads on several threads, and
 * results that must not depend on old heap contents. Loaded holds the outputs of one call and
 * releases its buffer.
 */
#include <gtest/gtest.h>
#include <stb/stb_dxt.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <cstdlib>

#include "hostile_pictures.h"
#include "kiln_native.h"
#include "texture_files.h"
#include "threading/worker_count.h"

namespace {

using texture_test::Picture;

// The value the outputs have before a call; finding it afterwards shows that the loader did not
// write the field.
constexpr int kUnset = texture_test::TextureOut::kUnset;

// What one load_texture_from_file call wrote.
struct Loaded : texture_test::TextureOut {
    void load(const std::string& path, bool normal_map = false, bool high_quality = false) {
        // The fixed false between the two options is dithering, which these tests leave off.
        load_texture_from_file(path.c_str(), &data, &size, &width, &height, &channels, normal_map, false,
                               high_quality);
    }
    // Nothing is checked here: the load must have succeeded, and offset + count must not exceed
    // size.
    std::vector<uint8_t> bytes(std::size_t offset, std::size_t count) const {
        return {data + offset, data + offset + count};
    }
};

using Block = std::array<uint8_t, 64>;

// Compresses 16 RGBA texels as the loader is expected to: a 16-byte BC3 block with alpha, an
// 8-byte BC1 block without. It is the same encoder the expected bytes assume, so a difference
// points at the texels, their order or the mode.
std::vector<uint8_t> compress(const Block& texels, bool alpha, int mode = 0) {
    std::vector<uint8_t> block(alpha ? 16 : 8);
    stb_compress_dxt_block(block.data(), texels.data(), alpha ? 1 : 0, mode);
    return block;
}

// The 4x4 texels whose lower-left corner is (x0, y0), counting rows from the
// bottom of the picture, listed bottom row first.
Block picture_block(Picture& picture, int x0, int y0) {
    // Picture rows count from the top, so the row has to be mirrored: in a picture 8 high, the row
    // y0 + row = 4 is row 3 of the Picture. The whole block must lie inside the picture, as
    // nothing is clamped.
    Block texels{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            std::memcpy(&texels[static_cast<std::size_t>(row * 4 + col) * 4],
                        picture.texel(x0 + col, picture.height - 1 - (y0 + row)), 4);
    return texels;
}

Picture translucent_picture(int width, int height) {
    Picture picture = texture_test::varied_picture(width, height);
    // One texel below 255 is enough to make the loader keep alpha. The halves round down, so the
    // texel exists in a 1 x 1 picture too.
    picture.texel(width / 2, height / 2)[3] = 100;
    return picture;
}

TEST(LoadTextureFromFile, SidesAndSizesOfTheLevelChain) {
    struct Case {
        const char* name;
        int source_width, source_height;
        bool alpha;
        int width, height, size;
    };
    // Sides go up to the next power of two, and each level counts whole blocks. For 300 x 20 that
    // is 512 x 32, with BC3 levels of 16384, 4096, 1024, 256, 128, 64 and 32 bytes and three of
    // 16, together 22032. At 1 x 1 the chain ends after level 0.
    const Case cases[] = {
        {"100x60 with alpha: 8 levels of BC3", 100, 60, true, 128, 64, 10960},
        {"100x60 opaque: 8 levels of BC1", 100, 60, false, 128, 64, 5480},
        {"256x256 opaque: 9 levels, no resize", 256, 256, false, 256, 256, 43704},
        {"300x20 with alpha: 10 levels", 300, 20, true, 512, 32, 22032},
        // Sides below 4 still get whole level-0 blocks.
        {"1x1 with alpha: one block", 1, 1, true, 1, 1, 16},
        {"1x1 opaque: one block", 1, 1, false, 1, 1, 8},
        {"2x3 with alpha: 2x4, then two 4x4 levels", 2, 3, true, 2, 4, 48},
        {"3x2 opaque: 4x2, then two 4x4 levels", 3, 2, false, 4, 2, 24},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("image.png");
        Picture picture = c.alpha ? translucent_picture(c.source_width, c.source_height)
                                  : texture_test::varied_picture(c.source_width, c.source_height);
        // Opaque pictures are written with four channels as well, so it is the alpha values that
        // lead to BC1 and not the file's layout.
        texture_test::write_png(path, picture, 4);
        Loaded texture;
        texture.load(path);
        ASSERT_NE(texture.data, nullptr);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.size, c.size);
        EXPECT_EQ(texture.channels, c.alpha ? 4 : 3);
    }
}

TEST(LoadTextureFromFile, AlphaDecisionFollowsTheFileChannels) {
    struct Case {
        const char* name;
        int file_channels;
        uint8_t red;             // every texel's red (grey) value
        uint8_t one_texel_alpha;  // alpha of one texel, 255 elsewhere
        bool normal_map;
        int channels;
    };
    // Only files with four channels can end up with alpha. For a normal map the red value takes
    // alpha's place before the decision: red 100 makes an opaque file translucent, and red 255
    // makes a file opaque although one texel has alpha 0.
    const Case cases[] = {
        {"grey", 1, 100, 255, false, 3},
        {"grey and alpha is stored without alpha", 2, 100, 0, false, 3},
        {"rgb", 3, 100, 255, false, 3},
        {"rgb as a normal map stays without alpha", 3, 100, 255, true, 3},
        {"opaque rgba", 4, 100, 255, false, 3},
        {"rgba with one translucent texel", 4, 100, 254, false, 4},
        {"normal map moves red below 255 into alpha", 4, 100, 255, true, 4},
        {"normal map of full red is opaque", 4, 255, 0, true, 3},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = texture_test::varied_picture(8, 8);
        // Red is the first byte of each texel, and write_png stores it as the grey value in files
        // of one or two channels.
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) picture.rgba[i] = c.red;
        // Has no effect on grey and RGB files, which do not carry the alpha.
        picture.texel(3, 5)[3] = c.one_texel_alpha;
        const std::string path = dir.file("image.png");
        texture_test::write_png(path, picture, c.file_channels);
        Loaded texture;
        texture.load(path, c.normal_map);
        ASSERT_NE(texture.data, nullptr);
        EXPECT_EQ(texture.channels, c.channels);
    }
}

TEST(LoadTextureFromFile, LevelZeroBlocksRunFromTheBottomRowsUp) {
    struct Case {
        const char* name;
        bool alpha;
        bool normal_map;
        bool high_quality;
    };
    const Case cases[] = {
        {"BC3", true, false, false},
        {"BC1 high quality", false, false, true},
        {"normal map layout", true, true, false},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 16 x 8 needs no resize: level 0 is the decoded picture itself.
        Picture picture = c.alpha ? translucent_picture(16, 8) : texture_test::varied_picture(16, 8);
        const std::string path = dir.file("image.png");
        texture_test::write_png(path, picture, 4);
        Loaded texture;
        texture.load(path, c.normal_map, c.high_quality);
        ASSERT_NE(texture.data, nullptr);

        if (c.normal_map) {
            // Builds the expected normal map layout: red moves into alpha, green stays, and red
            // and blue become 255. The copy to alpha has to come first, since the next line
            // overwrites red.
            for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
                picture.rgba[i + 3] = picture.rgba[i];
                picture.rgba[i] = 255;
                picture.rgba[i + 2] = 255;
            }
        }
        // The mode reaches the encoder and can change the block's bytes, so it has to match the
        // option given to the loader.
        const int mode = c.high_quality ? STB_DXT_HIGHQUAL : 0;
        const std::size_t block_bytes = c.alpha ? 16 : 8;
        // Level 0 is 4 x 2 blocks, and row 0 is the bottom one. The block at 1,1 is number 5 in
        // the buffer and starts at byte 80 in BC3.
        for (int by = 0; by < 2; ++by) {
            for (int bx = 0; bx < 4; ++bx) {
                SCOPED_TRACE("block " + std::to_string(bx) + "," + std::to_string(by));
                const std::size_t offset = static_cast<std::size_t>(by * 4 + bx) * block_bytes;
                EXPECT_EQ(texture.bytes(offset, block_bytes),
                          compress(picture_block(picture, bx * 4, by * 4), c.alpha, mode));
            }
        }
    }
}

TEST(LoadTextureFromFile, EveryLevelIsResampledFromTheDecodedImage) {
    struct Case {
        const char* name;
        std::size_t offset;  // bytes of the levels before it
        int width, height;
    };
    // 100 x 60 rounds to 128 x 64: BC3 levels of 8192, 2048, 512, 128, 32 and
    // three of 16 bytes.
    const Case cases[] = {
        {"level 0, resized up", 0, 128, 64},
        {"level 1", 8192, 64, 32},
        {"level 4", 10880, 8, 4},
        {"last level, the whole picture in 4x4", 10944, 4, 4},
    };
    TempFolder dir;
    const std::string path = dir.file("image.png");
    texture_test::write_png(path, translucent_picture(100, 60), 4);
    Loaded texture;
    texture.load(path);
    // The offsets in the table are valid only for a chain of exactly this size.
    ASSERT_EQ(texture.size, 10960);

    // Makes stb deliver the bottom row first, the order in which the levels are stored.
    stbi_set_flip_vertically_on_load(1);
    int w = 0, h = 0, file_channels = 0;
    uint8_t* decoded = stbi_load(path.c_str(), &w, &h, &file_channels, 4);
    ASSERT_NE(decoded, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> level(static_cast<std::size_t>(c.width) * c.height * 4);
        // Resizes from the decoded picture for each level. Halving the level before it would blur
        // differently and give other bytes.
        ASSERT_NE(stbir_resize_uint8(decoded, w, h, 0, level.data(), c.width, c.height, 0, 4), 0);
        // Only the first block of each level is compared: the first 16 bytes of its four lowest
        // rows. A row of the level is c.width * 4 bytes long, a row of the block 16.
        Block first{};
        for (std::size_t row = 0; row < 4; ++row)
            std::memcpy(&first[row * 16], &level[row * static_cast<std::size_t>(c.width) * 4], 16);
        EXPECT_EQ(texture.bytes(c.offset, 16), compress(first, true));
    }
    stbi_image_free(decoded);
}

// The whole chain built level by level on the calling thread: each level the
// decoded picture resampled to its stored sides, its blocks bottom row first.
std::vector<uint8_t> chain_of(const uint8_t* decoded, int w, int h, int width, int height, bool alpha) {
    std::vector<uint8_t> chain;
    // The same rule for ending the chain as the loader's: 512 x 512 gives ten levels, the last
    // three of them 4 x 4.
    for (int level = 0; (width >> level) > 0 || (height >> level) > 0; ++level) {
        const int lw = level == 0 ? width : std::max(4, width >> level);
        const int lh = level == 0 ? height : std::max(4, height >> level);
        std::vector<uint8_t> picture(static_cast<std::size_t>(lw) * lh * 4);
        // A stride of 0 tells the resizer that rows follow each other without gaps.
        stbir_resize_uint8(decoded, w, h, 0, picture.data(), lw, lh, 0, 4);
        // The copy takes four full rows and columns per block, so width and height must be
        // multiples of 4. The texels are not repeated at the edges here, as they would have to be
        // for smaller sides.
        for (int by = 0; by < lh; by += 4) {
            for (int bx = 0; bx < lw; bx += 4) {
                Block texels{};
                for (int row = 0; row < 4; ++row)
                    std::memcpy(&texels[row * 16], &picture[(static_cast<std::size_t>(by + row) * lw + bx) * 4], 16);
                const std::vector<uint8_t> block = compress(texels, alpha);
                chain.insert(chain.end(), block.begin(), block.end());
            }
        }
    }
    return chain;
}

TEST(LoadTextureFromFile, LargePictureLevelsOnWorkerThreadsLandInOrder) {
    // 300 x 260 is large enough for the levels to be shared among workers.
    TempFolder dir;
    const std::string path = dir.file("large.png");
    texture_test::write_png(path, translucent_picture(300, 260), 4);
    // chain_of expects its input bottom row first, so the setting has to be made before decoding.
    stbi_set_flip_vertically_on_load(1);
    int w = 0, h = 0, file_channels = 0;
    uint8_t* decoded = stbi_load(path.c_str(), &w, &h, &file_channels, 4);
    ASSERT_NE(decoded, nullptr);
    // 300 x 260 rounds up to 512 x 512, whose ten BC3 levels take 349,552 bytes. This chain is
    // built on one thread and serves as the reference for every worker count.
    const std::vector<uint8_t> expected = chain_of(decoded, w, h, 512, 512, true);
    stbi_image_free(decoded);

    for (unsigned workers : {1u, 3u, 8u}) {
        threading::ScopedWorkerCount count(workers);
        Loaded texture;
        texture.load(path);
        // Must hold before the bytes are read, because the copy takes expected.size() bytes from
        // the buffer.
        ASSERT_EQ(texture.size, static_cast<int>(expected.size())) << workers << " workers";
        // Compares the whole chain, so a level or a strip of blocks put in the wrong place is
        // noticed wherever it lies.
        EXPECT_TRUE(texture.bytes(0, expected.size()) == expected) << workers << " workers";
    }
}

TEST(LoadTextureFromFile, HostThreadsMayLoadAtOnce) {
    // Loads may overlap: they share only stb's flip setting, which each sets
    // to the same value (a race by contract, suppressed for ThreadSanitizer).
    TempFolder dir;
    const std::string path = dir.file("large.png");
    texture_test::write_png(path, translucent_picture(300, 260), 4);
    // A load with no other running gives the reference.
    Loaded alone;
    alone.load(path);
    ASSERT_NE(alone.data, nullptr);
    const std::vector<uint8_t> expected = alone.bytes(0, static_cast<size_t>(alone.size));

    constexpr int kThreads = 4;
    // Each thread writes only its own element and the outer vector is not resized, so no lock is
    // needed.
    std::vector<std::vector<uint8_t>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Loaded texture;
            texture.load(path);
            // A refused load leaves the element empty, which then fails the comparison after the
            // join.
            if (texture.data != nullptr) results[t] = texture.bytes(0, static_cast<size_t>(texture.size));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(results[t] == expected) << "thread " << t;
}

TEST(LoadTextureFromFile, SideBelowFourRepeatsTheEdgeTexels) {
    // 2 x 1 needs no resize; its one level-0 block repeats the right column
    // and the only row.
    TempFolder dir;
    Picture picture = translucent_picture(2, 1);
    const std::string path = dir.file("image.png");
    texture_test::write_png(path, picture, 4);
    Loaded texture;
    texture.load(path);
    // Two blocks of 16 bytes: level 0 and one 4 x 4 level, after which both sides have shifted to
    // 0.
    ASSERT_EQ(texture.size, 32);
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.height, 1);

    Block texels{};
    // Column 0 takes the left texel and columns 1 to 3 the right one, the same in each of the four
    // rows. The right texel is the translucent one, so the block is BC3.
    for (std::size_t i = 0; i < 16; ++i) std::memcpy(&texels[i * 4], picture.texel(i % 4 == 0 ? 0 : 1, 0), 4);
    EXPECT_EQ(texture.bytes(0, 16), compress(texels, true));
}

TEST(LoadTextureFromFile, UnreadableFileWritesNothing) {
    struct Case {
        const char* name;
        bool create;
        std::string contents;
        bool loads;
    };
    // 32 bytes are enough for each of the grey and pixel maps below. The 16-bit ones need 8 and
    // 12, so they are refused for their format and not for missing data.
    const std::string texels(32, '\x7f');
    // The missing file has to stay the first case: the cases share one path, and from the second
    // on a file exists there. A highest value above 255, such as 1000, means two bytes per sample.
    const Case cases[] = {
        {"missing file", false, "", false},
        {"not an image", true, "not an image", false},
        // The decoder accepts this grey map header and returns a picture of 0 x 2.
        {"image without columns", true, "P5\n0 2\n255\n", false},
        // The decoder reads past its own buffer on 16-bit grey and pixel maps.
        {"16-bit grey map", true, "P5\n2 2\n65535\n" + texels, false},
        {"16-bit pixel map", true, "P6\n2 1\n1000\n" + texels, false},
        {"8-bit grey map still loads", true, "P5\n4 4\n255\n" + texels, true},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension names no picture format, yet the last case loads, so the contents decide.
        const std::string path = dir.file("broken.img");
        if (c.create) texture_test::write_bytes(path, {c.contents.begin(), c.contents.end()});
        Loaded texture;
        texture.load(path);
        if (c.loads) {
            EXPECT_NE(texture.data, nullptr);
            EXPECT_EQ(texture.size, 24);  // three 4x4 levels of BC1
            continue;
        }
        // The fields are checked one by one, so a failure names the one that was written.
        EXPECT_EQ(texture.data, nullptr);
        EXPECT_EQ(texture.size, kUnset);
        EXPECT_EQ(texture.width, kUnset);
        EXPECT_EQ(texture.height, kUnset);
        EXPECT_EQ(texture.channels, kUnset);
    }
}

TEST(LoadTextureFromFile, OnlyRegularFilesAreRead) {
    // A FIFO without a writer used to block the call for good.
    enum class Kind { Directory, Fifo, Device, NullPath };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"a directory", Kind::Directory},
        {"a FIFO without a writer", Kind::Fifo},
        {"a character device", Kind::Device},
        {"a null path", Kind::NullPath},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null case builds a path too but does not use it.
        const std::string path = c.kind == Kind::Device ? "/dev/zero" : dir.file(c.name);
        if (c.kind == Kind::Directory) std::filesystem::create_directory(path);
        if (c.kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        Loaded texture;
        // Called directly, since load() takes a string and cannot pass a null path.
        load_texture_from_file(c.kind == Kind::NullPath ? nullptr : path.c_str(), &texture.data, &texture.size,
                               &texture.width, &texture.height, &texture.channels, false, false, false);
        EXPECT_TRUE(texture.untouched());
    }
}

TEST(LoadTextureFromFile, LyingAndMalformedPicturesAreRefusedBeforeDecoding) {
    // Each would hang the decoder, make it write or read out of bounds, or
    // come back as a picture the file does not hold.
    TempFolder dir;
    for (const texture_test::NamedFile& file : texture_test::refused_pictures()) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.file(file.name);
        texture_test::write_bytes(path, file.bytes);
        // A new object per file, so untouched() speaks about this load alone.
        Loaded texture;
        texture.load(path);
        EXPECT_TRUE(texture.untouched());
    }
}

// Leaves freed blocks of many sizes full of `junk` for the allocator to reuse.
void soil_the_heap(uint8_t junk) {
    std::vector<void*> blocks;
    // Sizes grow by half and 8 bytes each time (16, 32, 56, 92 and so on up to 128 KiB), to reach
    // many of the allocator's size classes.
    for (size_t size = 16; size <= (size_t{1} << 17); size += size / 2 + 8) {
        for (int copy = 0; copy < 4; ++copy) {
            void* block = std::malloc(size);
            std::memset(block, junk, size);
            blocks.push_back(block);
        }
    }
    // Freed only after all have been allocated. Freeing inside the loop could hand the same memory
    // out again and leave far less of it filled.
    for (void* block : blocks) std::free(block);
}

TEST(LoadTextureFromFile, AcceptedPicturesAreFullyDeterminedByTheFile) {
    TempFolder dir;
    // Each file is loaded twice, with the freed memory holding a different byte each time. Texels
    // taken from leftover memory would then differ between the two results.
    for (const texture_test::NamedFile& file : texture_test::accepted_pictures()) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.file(file.name);
        texture_test::write_bytes(path, file.bytes);
        soil_the_heap(0xA5);
        Loaded first;
        first.load(path);
        soil_the_heap(0x3C);
        Loaded second;
        second.load(path);
        ASSERT_NE(first.data, nullptr);
        ASSERT_EQ(first.size, second.size);
        EXPECT_EQ(first.bytes(0, static_cast<size_t>(first.size)), second.bytes(0, static_cast<size_t>(second.size)));
    }
    // The hand-made JPEG codes every block flat: grey 128 throughout.
    const std::string path = dir.file("flat_8x8.jpg");
    Loaded texture;
    texture.load(path);
    Block grey{};
    // Sixteen opaque texels of grey 128, the value a flat block decodes to.
    for (size_t i = 0; i < 16; ++i) std::memcpy(&grey[i * 4], std::array<uint8_t, 4>{128, 128, 128, 255}.data(), 4);
    // The first 8 bytes are one BC1 block, which covers the lower-left quarter of the 8 x 8
    // picture.
    EXPECT_EQ(texture.bytes(0, 8), compress(grey, false));
    // An Adam7 PNG whose decode grows its block past the decoder's first guess.
    const std::string interlaced = dir.file("interlaced_1024.png");
    texture_test::write_bytes(interlaced, texture_test::interlaced_grey_png(1024));
    Loaded grown;
    grown.load(interlaced);
    // A refused load would leave the width at -7.
    EXPECT_EQ(grown.width, 1024);
    // A top-down BMP (negative height) is the same picture as its bottom-up twin.
    Loaded bottom_up;
    bottom_up.load(dir.file("bottom_up_8x8.bmp"));
    Loaded top_down;
    top_down.load(dir.file("top_down_8x8.bmp"));
    // Rules out that two refused files pass as equal, with both sizes unset.
    ASSERT_NE(top_down.data, nullptr);
    ASSERT_EQ(top_down.size, bottom_up.size);
    EXPECT_EQ(top_down.bytes(0, static_cast<size_t>(top_down.size)),
              bottom_up.bytes(0, static_cast<size_t>(bottom_up.size)));
}

TEST(StbExports, UnwrittenPixelsReadAsZeroNotAsLeftoverMemory) {
    // A JPEG frame without scans leaves every sample unwritten; with zeroed
    // allocations that reads as 0, whatever the heap held before.
    const std::vector<uint8_t> file = texture_test::grey_jpeg(64, 64, false);
    // Without this the heap might happen to hold zeros, and the test would pass whatever the
    // allocation does.
    soil_the_heap(0xA5);
    int w = 0, h = 0, channels = 0;
    uint8_t* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 1);
    ASSERT_NE(pixels, nullptr);
    const std::vector<uint8_t> decoded(pixels, pixels + 64 * 64);
    std::free(pixels);  // stb's blocks stay plain malloc blocks
    EXPECT_EQ(decoded, std::vector<uint8_t>(64 * 64, 0));
}

TEST(FreeTexture, ReleasesOnceAndNullsThePointer) {
    // The block comes from new[], so free_texture has to release it in the matching way.
    uint8_t* data = new uint8_t[16];
    free_texture(&data);
    EXPECT_EQ(data, nullptr);
    // A pointer already null must be accepted: the destructor of TextureOut makes this call after
    // refused loads too.
    free_texture(&data);
    EXPECT_EQ(data, nullptr);
}

}  // namespace
