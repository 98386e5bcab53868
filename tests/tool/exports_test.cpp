// --export writes the library's maps byte for byte, and every picture reads
// back to them; --stamps lays the sample objects where it says.
#include "exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kiln_native.h"
#include "stb_decode.h"
#include "tool_process.h"
#include "world.h"

namespace {

constexpr int kRes = 96;
constexpr uint32_t kSeed = 99;

// The world as a host builds it, with the tool's placement written out:
// centred on the origin, 4000 m wide, heights from -500 m to +500 m.
struct HostWorld {
    std::vector<int16_t> height = std::vector<int16_t>(kRes * kRes);
    std::vector<uint8_t> biome = std::vector<uint8_t>(4 * kRes * kRes);
    std::vector<int32_t> topology = std::vector<int32_t>(kRes * kRes);
    std::vector<uint8_t> splat = std::vector<uint8_t>(8 * kRes * kRes);
    HostWorld() {
        const Vector3 position{-2000.0f, -500.0f, -2000.0f}, size{4000.0f, 1000.0f, 4000.0f};
        generate_height(height.data(), kRes, kSeed, position, size, 30.0f, 120.0f);
        generate_biome(biome.data(), kRes, kSeed, position, size, height.data(), kRes, 30.0f, 120.0f);
        generate_topology(topology.data(), kRes, kSeed, position, size, height.data(), kRes, biome.data(), kRes, 30.0f,
                          120.0f);
        generate_splat(splat.data(), kRes, kSeed, position, size, height.data(), kRes, biome.data(), kRes,
                       topology.data(), kRes);
    }
};

template <typename T>
std::vector<unsigned char> bytes_of(const std::vector<T>& v) {
    std::vector<unsigned char> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

class Exported : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempFolder;
        const ToolRun run = run_tool(
            {"--res", std::to_string(kRes), "--seed", std::to_string(kSeed), "--export", "--out", dir_->path()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        host_ = new HostWorld;
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete host_;
    }
    static std::vector<unsigned char> file(const char* name) { return read_bytes(dir_->file(name)); }
    static TempFolder* dir_;
    static HostWorld* host_;
};
TempFolder* Exported::dir_ = nullptr;
HostWorld* Exported::host_ = nullptr;

TEST_F(Exported, RawFilesAreTheLibrarysMaps) {
    EXPECT_TRUE(file("height.raw") == bytes_of(host_->height));
    EXPECT_TRUE(file("biome.raw") == bytes_of(host_->biome));
    EXPECT_TRUE(file("topology.raw") == bytes_of(host_->topology));
    EXPECT_TRUE(file("splat.raw") == bytes_of(host_->splat));
}

TEST_F(Exported, HeightPictureMapsBackToEveryElement) {
    const Decoded d = decode_png(file("height16.png"), true);
    ASSERT_EQ(d.width, kRes);
    ASSERT_EQ(d.channels, 1);
    const auto [lo, hi] = std::minmax_element(host_->height.begin(), host_->height.end());
    EXPECT_EQ(*std::min_element(d.samples.begin(), d.samples.end()), 0);
    EXPECT_EQ(*std::max_element(d.samples.begin(), d.samples.end()), 65535);
    for (size_t i = 0; i < host_->height.size(); ++i)
        ASSERT_EQ(height16_element(d.samples[i], *lo, *hi), host_->height[i]) << "texel " << i;
}

TEST_F(Exported, WeightPicturesHoldThePlanes) {
    struct Case {
        const char* file;
        const std::vector<uint8_t>* map;
        int first_plane;
    } const cases[] = {{"biome_weights.png", &host_->biome, 0},
                       {"splat_weights_0-3.png", &host_->splat, 0},
                       {"splat_weights_4-7.png", &host_->splat, 4}};
    const size_t plane = kRes * kRes;
    for (const Case& c : cases) {
        const Decoded d = decode_png(file(c.file), false);
        ASSERT_EQ(d.channels, 4) << c.file;
        ASSERT_EQ(d.samples.size(), 4 * plane) << c.file;
        for (size_t i = 0; i < plane; ++i)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(d.samples[4 * i + k], (*c.map)[(c.first_plane + k) * plane + i]) << c.file << " " << i;
    }
}

TEST_F(Exported, PicturesPaintTheSeaAsSeaOnEveryLayer) {
    // A texel below the water line has the relief's sea colour in the biome
    // and splat pictures too: neither colours the sea as land.
    const Decoded height = decode_png(file("height.png"), false);
    for (const char* name : {"biome.png", "splat.png"}) {
        const Decoded d = decode_png(file(name), false);
        ASSERT_EQ(d.channels, 3) << name;
        size_t sea = 0;
        for (size_t i = 0; i < host_->height.size(); ++i) {
            if (host_->height[i] >= 16383) continue;
            ++sea;
            for (int k = 0; k < 3; ++k) ASSERT_EQ(d.samples[3 * i + k], height.samples[3 * i + k]) << name << " " << i;
        }
        EXPECT_GT(sea, 0u);
    }
}

TEST_F(Exported, WorldJsonRecordsTheWorld) {
    const auto json = file("world.json");
    const std::string text(json.begin(), json.end());
    for (const std::string part :
         {"\"seed\": 99", "\"res\": 96", "\"size_m\": 4000", "\"interface_version\": 5", "\"sea_level_m\": 0",
          "\"position_m\": [\n      -2000,\n      -500,\n      -2000", "\"height16.png\"", "\"land_share\"",
          "\"lakes\"", "\"steps_ms\"", "\"topology_bits\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    const auto [lo, hi] = std::minmax_element(host_->height.begin(), host_->height.end());
    EXPECT_NE(text.find("\"lowest_element\": " + std::to_string(*lo)), std::string::npos);
    EXPECT_NE(text.find("\"highest_element\": " + std::to_string(*hi)), std::string::npos);
}

TEST(Stamps, LayTheMonumentAndMountainWhereRecorded) {
    WorldParams p;
    p.res = 256;
    p.seed = 7301;
    const World plain = build_world(p);
    p.stamps = true;
    const World stamped = build_world(p);
    ASSERT_EQ(stamped.stamps.size(), 2u);
    auto texel = [&](const StampSite& s) {
        const int x = static_cast<int>((s.x - stamped.position.x) / stamped.size.x * p.res);
        const int z = static_cast<int>((s.z - stamped.position.z) / stamped.size.z * p.res);
        return static_cast<size_t>(z) * p.res + x;
    };
    auto metres = [&](const World& w, size_t i) { return w.position.y + w.height[i] / 32766.0f * w.size.y; };
    const size_t plane = static_cast<size_t>(p.res) * p.res;

    const StampSite& monument = stamped.stamps[0];
    const size_t m = texel(monument);
    EXPECT_EQ(monument.kind, "monument");
    EXPECT_NEAR(metres(stamped, m), monument.y, 0.1f) << "the pad lies at the recorded height";
    EXPECT_EQ(stamped.alpha[m], 255);
    EXPECT_EQ(stamped.alpha[0], 0) << "alpha is written only under the monument";
    EXPECT_TRUE(stamped.topology[m] & TOPOLOGY_BIT10);
    EXPECT_EQ(stamped.splat[6 * plane + m], 255) << "stone pad";
    EXPECT_EQ(stamped.biome[0 * plane + m], 255) << "arid ground";

    const StampSite& mountain = stamped.stamps[1];
    const size_t t = texel(mountain);
    EXPECT_EQ(mountain.kind, "mountain");
    EXPECT_GT(metres(stamped, t), metres(plain, t) + 100.0f) << "the mountain rises above the terrain";
    EXPECT_TRUE(stamped.topology[t] & TOPOLOGY_HIGHLAND);
    EXPECT_GT(stamped.splat[1 * plane + t], 0) << "snow on the summit";

    // Far from both sites nothing changed.
    EXPECT_EQ(stamped.height[0], plain.height[0]);
    EXPECT_EQ(stamped.topology[0], plain.topology[0]);
}

}  // namespace
