// Every level's bytes pinned for generated pictures, so that a faster way of
// building the chain cannot change what a host stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "texture_files.h"
#include "threading/worker_count.h"

namespace {

using texture_test::Picture;

// FNV-1a, 64 bits.
uint64_t hash_bytes(const uint8_t* bytes, std::size_t count) {
    // The hash starts from this value, which is also the result for no bytes. Each byte is mixed
    // in before the multiplication, as FNV-1a asks, and the product wraps modulo 2^64. Changing
    // either constant or the order invalidates every pinned hash below.
    uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// A picture with gradients, sharp edges and a little noise in every channel,
// alpha below 255 in places, so that resampling and block encoding both have
// work in every level.
Picture textured_picture(int width, int height) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // The noise starts from the sides, so a picture depends on nothing but its size: 100 x 60
    // starts at 13,160.
    uint32_t noise = static_cast<uint32_t>(width * 131 + height);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // Advances once per texel, wrapping modulo 2^32. The loops must keep going row by row,
            // since another order would hand the noise to other texels and change the hashes.
            noise = noise * 1664525u + 1013904223u;
            uint8_t* texel = picture.texel(x, row);
            // The top four bits add 0 to 15 to a gradient; in a generator of this kind the low
            // bits repeat after a few steps.
            texel[0] = static_cast<uint8_t>(x * 7 + (noise >> 28));
            // Fields of 9 x 7 texels are in turn raised by 90, which gives the sharp edges.
            texel[1] = static_cast<uint8_t>(row * 5 + ((x / 9 + row / 7) % 2) * 90);
            texel[2] = static_cast<uint8_t>((x ^ row) * 3 + (noise >> 30));
            // Alpha runs from 200 to 255 and reaches 255 only where (x + 2 * row) % 56 is 55, so
            // even the 1 x 1 picture, with alpha 200, is translucent.
            texel[3] = static_cast<uint8_t>(200 + (x + 2 * row) % 56);
        }
    }
    return picture;
}

// The hash of each level of a loaded chain, level 0 first.
std::vector<uint64_t> level_hashes(const texture_test::TextureOut& texture) {
    // A BC3 block takes 16 bytes and a BC1 block 8, and both cover 4 x 4 texels.
    const std::size_t block_bytes = texture.channels == 4 ? 16 : 8;
    std::vector<uint64_t> hashes;
    std::size_t offset = 0;
    // The chain goes on until both sides have shifted down to 0, so the longer side sets its
    // length: 128 x 64 gives eight levels.
    for (int level = 0; (texture.width >> level) > 0 || (texture.height >> level) > 0; ++level) {
        // Level 0 keeps its true sides even below 4, while later levels are stored with sides of
        // at least 4.
        const int w = level == 0 ? texture.width : std::max(4, texture.width >> level);
        const int h = level == 0 ? texture.height : std::max(4, texture.height >> level);
        // Sides are rounded up to whole blocks: a level 0 of 2 x 4 texels still takes one block.
        const std::size_t bytes = static_cast<std::size_t>((w + 3) / 4) * static_cast<std::size_t>((h + 3) / 4) * block_bytes;
        hashes.push_back(hash_bytes(texture.data + offset, bytes));
        offset += bytes;
    }
    // The levels have to fill the buffer exactly; a missing level or one of another size shows up
    // here.
    EXPECT_EQ(offset, static_cast<std::size_t>(texture.size));
    return hashes;
}

// Prints the hashes in the form of the table below, so that a deliberate change of the output can
// be pasted in. The comma after the last item is allowed in an initializer list.
std::string as_code(const std::vector<uint64_t>& hashes) {
    std::string text = "{";
    for (uint64_t hash : hashes) {
        // An item takes 20 characters and the closing zero: "0x", 16 digits, a comma and a space.
        char item[32];
        std::snprintf(item, sizeof item, "0x%016" PRIx64 ", ", hash);
        text += item;
    }
    return text + "}";
}

TEST(TextureLevelBytes, EveryLevelKeepsItsBytesOnAnyWorkerCount) {
    struct Case {
        const char* name;
        int width, height, channels;
        bool jpeg, normal_map, dither, high_quality;
        std::vector<uint64_t> levels;
    };
    // There is one hash per level, so the lists also pin the chain lengths: 640 x 480 is stored as
    // 1024 x 512 and has eleven. The last three hashes of each longer list are equal, because
    // those levels are all 4 x 4 and made from the same decoded picture. Dithering with high
    // quality changes the first eight levels of the 1024 x 1024 picture and leaves these three
    // alone.
    const Case cases[] = {
        {"1x1 rgba", 1, 1, 4, false, false, false, false,
         {0x7e2a476d5f2bf937}},
        {"2x3 grey and alpha", 2, 3, 2, false, false, false, false,
         {0xc973666edbaeb773, 0x06bfa96efe9701f0, 0x06bfa96efe9701f0}},
        {"5x7 grey", 5, 7, 1, false, false, false, false,
         {0xb7d05ade6e422c8f, 0x3bc213849141f786, 0x3bc213849141f786,
          0x3bc213849141f786}},
        {"4x3: levels 0 to 2 all 4x4", 4, 3, 3, false, false, false, false,
         {0xc46e8f51c1cbb764, 0xc46e8f51c1cbb764, 0xc46e8f51c1cbb764}},
        {"100x60 rgb, grows", 100, 60, 3, false, false, false, false,
         {0xfdbf0b3d12ed3ef5, 0x59843adeaebbda56, 0x557320d5400fc971,
          0xb5df739dea353a36, 0x8e8f7af3fad7400f, 0xcb19f17239004fd7,
          0xcb19f17239004fd7, 0xcb19f17239004fd7}},
        {"300x20 rgba, wide", 300, 20, 4, false, false, false, false,
         {0xec2f95dc09dc886f, 0xd9091e5be5d4c100, 0xac6a15489c2b6443,
          0xa7799344d12e7f62, 0x24fd74d41788bb34, 0x86809b85bb4e261a,
          0x399cdadc74cfdbc1, 0x51f7ebbf83290f80, 0x51f7ebbf83290f80,
          0x51f7ebbf83290f80}},
        {"17x513 rgba, tall", 17, 513, 4, false, false, false, false,
         {0xc1d01aef65222eba, 0x9f5ae67d50ef4f22, 0x09a7a3f4eb6183c4,
          0x197abb31849b1b45, 0x08afcef1f62b65b0, 0xf7dcee0163937cce,
          0xa7f5e8d5f66d5245, 0x8ce8edabe628215c, 0x7d3a3701737fa120,
          0x7d3a3701737fa120, 0x7d3a3701737fa120}},
        {"256x256 rgb, kept as level 0", 256, 256, 3, false, false, false, false,
         {0xdcdecbd5397488f2, 0x255d5f9d619bb712, 0x07a937ee0a03d0b7,
          0x2801984053dfa123, 0x05ee0a736f93f1d9, 0xc111b2e6b5e8c3db,
          0x822fba96756a751f, 0x822fba96756a751f, 0x822fba96756a751f}},
        {"640x480 rgba", 640, 480, 4, false, false, false, false,
         {0xb8c5753c37f9481c, 0x9cbf8d36a58cfcfe, 0x16976300d0b9cfc6,
          0x400df5fa133f63c1, 0x35524f257706fec1, 0xb20610db82b65e2a,
          0x932e3f87b9047f5f, 0x829ff7c065458214, 0x436261668177e280,
          0x436261668177e280, 0x436261668177e280}},
        {"1024x1024 rgba", 1024, 1024, 4, false, false, false, false,
         {0x57d867d20464526e, 0xab2b01a5d87a4c13, 0x13a51b0e3fcd8db3,
          0x6b20bca8191f292f, 0x23b3e0c3c2e3c0e2, 0x2dcc38e41940da3e,
          0x1bef15d75e006b73, 0x8c0f5a60e06277d4, 0x907293739d73e6ff,
          0x907293739d73e6ff, 0x907293739d73e6ff}},
        {"1024x1024 rgba, dithered, high quality", 1024, 1024, 4, false, false, true, true,
         {0x889c42f78b6624aa, 0x42be1f55dbec20bf, 0xd4ad029ac986c1e5,
          0x9269d011d96281aa, 0xbba7711f97817971, 0x1182cf49df082878,
          0xc983089e97c82d07, 0x0ef9333bd89813c3, 0x907293739d73e6ff,
          0x907293739d73e6ff, 0x907293739d73e6ff}},
        {"512x512 normal map", 512, 512, 4, false, true, false, false,
         {0x13fba21b185df7ab, 0xdd9bfcf750c37681, 0x97a28a4cd6e33511,
          0xfc3a7085e56f6a6c, 0x5890b9aea588623f, 0x7d91f8e3ad2e4387,
          0xe887192c78a63bb1, 0x89e7fe588527e321, 0x89e7fe588527e321,
          0x89e7fe588527e321}},
        {"2048x33 rgb, one axis kept", 2048, 33, 3, false, false, false, false,
         {0x90728f85d05ea4d2, 0x6233af64040d202b, 0x44899348c9aa9a6e,
          0x1bb3b38a688d06d9, 0x521fdf4971740b5d, 0x7f0d03183f39b950,
          0x58192c4477b88f94, 0x36a9e3e2a2fbe57a, 0xdf3cc826aff52b4d,
          0xfd9b052ac3e7b01a, 0xfd9b052ac3e7b01a, 0xfd9b052ac3e7b01a}},
        {"640x480 jpeg rgb", 640, 480, 3, true, false, false, false,
         {0xed9859ea14b6a39d, 0xf8650e18b040420d, 0xdeb89acb482fa538,
          0x8c02b17ac125326a, 0x9e125fee6dd0d23e, 0x54b6d4a6cd246954,
          0xa57836975660199b, 0x5f5d6797134f99f4, 0xd3c913658cf37b70,
          0xd3c913658cf37b70, 0xd3c913658cf37b70}},
        {"300x1000 jpeg grey", 300, 1000, 1, true, false, false, false,
         {0x5a4c520105157842, 0xd309007abab25c2e, 0x79f4b79a8f002594,
          0xf58a6e0a116676ef, 0x4a5a1b195a591550, 0xf9b0310ccf6f75f1,
          0x3150c4a733304ac4, 0x5b1b4c481d81a13d, 0x68c6620b46057b01,
          0x68c6620b46057b01, 0x68c6620b46057b01}},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Later cases overwrite the file of earlier ones, which is fine as each case writes before
        // it loads.
        const std::string path = dir.file(c.jpeg ? "picture.jpg" : "picture.png");
        const Picture picture = textured_picture(c.width, c.height);
        if (c.jpeg) {
            // The hashes of the JPEG cases depend on the encoder and its quality too, as these
            // decide which texels the loader sees. PNG keeps the texels exactly.
            texture_test::write_jpeg(path, picture, c.channels);
        } else {
            texture_test::write_png(path, picture, c.channels);
        }
        // One file is loaded with each worker count against the same hashes, so the way the work
        // is divided must not show in the bytes.
        for (unsigned workers : {1u, 3u, 16u}) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            // Has to be in place before the load and stay alive during it.
            threading::ScopedWorkerCount count(workers);
            // A new object for each load, so that every buffer is released before the next one is
            // made.
            texture_test::TextureOut texture;
            load_texture_from_file(path.c_str(), &texture.data, &texture.size, &texture.width, &texture.height,
                                   &texture.channels, c.normal_map, c.dither, c.high_quality);
            // Ends the test on a refused load, since level_hashes reads through the pointer.
            ASSERT_NE(texture.data, nullptr);
            const std::vector<uint64_t> hashes = level_hashes(texture);
            EXPECT_EQ(hashes, c.levels) << "levels now " << as_code(hashes);
        }
    }
}

}  // namespace
