// --export writes the library's maps byte for byte in the stated row order,
// the 16-bit heights give back every element, every weight picture reads
// back opaque and equal to its plane, and --stamps lays the sample objects
// where it says.
#include "exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "height_codes.h"
#include "kiln_native.h"
#include "stb_decode.h"
#include "tool_process.h"
#include "world.h"

namespace {

// The world.json test below spells out seed 99 and res 96 as text, so a change to either constant
// has to be made there too.
constexpr int kRes = 96;
constexpr uint32_t kSeed = 99;
constexpr size_t kPlane = kRes * kRes;

// The world as a host builds it, with the tool's placement written out:
// centred on the origin, 4000 m wide, heights from -500 m to +500 m.
struct HostWorld {
    // Planes lie one after another, so plane p of the texel in column x and row z is at p * kPlane
    // + z * kRes + x. Biome has 4 planes and splat has 8.
    std::vector<int16_t> height = std::vector<int16_t>(kPlane);
    std::vector<uint8_t> biome = std::vector<uint8_t>(4 * kPlane);
    std::vector<int32_t> topology = std::vector<int32_t>(kPlane);
    std::vector<uint8_t> splat = std::vector<uint8_t>(8 * kPlane);
    // The order is fixed by the data: biome reads the finished heights, topology reads heights and
    // biome, and splat reads all three. The tool runs pass no size or angle options, so the
    // numbers here have to equal the tool's defaults or the byte comparisons fail.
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

// The map with each plane's rows in a file's order: the north edge (last
// row) first, or as in memory when flipped.
template <typename T>
std::vector<T> in_file_order(const std::vector<T>& map, bool flipped) {
    if (flipped) return map;
    std::vector<T> out(map.size());
    for (size_t row = 0; row < map.size() / kRes; ++row) {
        // Rows count through all planes, so the mirroring has to stay inside the plane a row
        // belongs to. With kRes 96, row 0 copies from row 95, and row 97 has plane 96 and copies
        // from 96 + 95 - 1 = 190.
        const size_t plane = row / kRes * kRes, from = plane + (kRes - 1 - row % kRes);
        std::copy_n(map.begin() + from * kRes, kRes, out.begin() + row * kRes);
    }
    return out;
}

// Copies elements as they lie in memory, so multi-byte maps are compared in this machine's byte
// order.
template <typename T>
std::vector<unsigned char> bytes_of(const std::vector<T>& v) {
    std::vector<unsigned char> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// One export with the default options, one with every other choice.
struct Run {
    // Has to agree with the presence of --flip-rows in options: the tests derive their expected
    // row order from this flag, not from the option list.
    bool flipped;
    std::vector<std::string> options;
};
// The index of a run is also its index in dirs_ and the run argument of file() and text().
const Run kRuns[] = {{false, {}}, {true, {"--flip-rows", "--weights", "rgba", "--height16", "stretch", "--plain"}}};

class Exported : public testing::Test {
protected:
    // Runs once for the whole suite, so its tests share two export folders and one host world and
    // must leave them unchanged.
    static void SetUpTestSuite() {
        for (int k = 0; k < 2; ++k) {
            dirs_[k] = new TempFolder;
            std::vector<std::string> args = {"--res", std::to_string(kRes), "--seed", std::to_string(kSeed), "--export",
                                             "--out", dirs_[k]->path()};
            args.insert(args.end(), kRuns[k].options.begin(), kRuns[k].options.end());
            const ToolRun run = run_tool(args);
            ASSERT_EQ(run.exit_code, 0) << run.err;
        }
        host_ = new HostWorld;
    }
    static void TearDownTestSuite() {
        for (TempFolder*& d : dirs_) delete d;
        delete host_;
    }
    static std::vector<unsigned char> file(int run, const std::string& name) {
        return read_bytes(dirs_[run]->file(name));
    }
    static std::string text(int run, const std::string& name) {
        const auto bytes = file(run, name);
        return {bytes.begin(), bytes.end()};
    }
    static TempFolder* dirs_[2];
    static HostWorld* host_;
};
TempFolder* Exported::dirs_[2] = {};
HostWorld* Exported::host_ = nullptr;

// The expected maps come from direct library calls and the files from a separate tool run, so
// equality covers the tool's parameters, element types, plane order and row order at once.
TEST_F(Exported, RawFilesAreTheLibrarysMapsInFileOrder) {
    for (int k = 0; k < 2; ++k) {
        const bool f = kRuns[k].flipped;
        EXPECT_TRUE(file(k, "height.raw") == bytes_of(in_file_order(host_->height, f))) << "flipped " << f;
        EXPECT_TRUE(file(k, "biome.raw") == bytes_of(in_file_order(host_->biome, f))) << "flipped " << f;
        EXPECT_TRUE(file(k, "topology.raw") == bytes_of(in_file_order(host_->topology, f))) << "flipped " << f;
        EXPECT_TRUE(file(k, "splat.raw") == bytes_of(in_file_order(host_->splat, f))) << "flipped " << f;
    }
}

// The expected samples follow element * 65535 / 32766, rounded: 16383 gives 32767.5 and so 32768.
TEST(HeightCodes, FixedMappingSpansTheFullRangeAndIsExact) {
    struct Case {
        const char* name;
        int16_t element;
        uint16_t sample;
    } const cases[] = {{"normalised 0 is 0", 0, 0},
                       {"the water line is the middle", 16383, 32768},
                       {"normalised 1 is 65535", 32766, 65535},
                       {"below 0 is clamped", -7, 0},
                       {"above 1 is clamped", 32767, 65535}};
    for (const Case& c : cases) EXPECT_EQ(fixed_height_sample(c.element), c.sample) << c.name;
    // Neighbouring elements are a little over two samples apart, so no two in 0 to 32766 share a
    // sample and the way back is exact. Clamped elements cannot come back: 32767 gives 65535,
    // which reads as 32766.
    for (int e = 0; e <= 32766; ++e)
        ASSERT_EQ(fixed_height_element(fixed_height_sample(static_cast<int16_t>(e))), e) << "element " << e;
}

TEST_F(Exported, HeightFilesGiveBackEveryElement) {
    // The stretched coding is relative to this world's own lowest and highest element, so its
    // decoder needs both. They are iterators, hence the * below.
    const auto [lo, hi] = std::minmax_element(host_->height.begin(), host_->height.end());
    for (int k = 0; k < 2; ++k) {
        const std::vector<int16_t> expected = in_file_order(host_->height, kRuns[k].flipped);
        const auto r16 = file(k, "height.r16");
        ASSERT_EQ(r16.size(), 2 * kPlane);
        const Decoded png = decode_png(file(k, "height16.png"), true);
        ASSERT_EQ(png.width, kRes);
        ASSERT_EQ(png.channels, 1);
        const bool stretched = k == 1;
        for (size_t i = 0; i < kPlane; ++i) {
            // height.r16 holds the low byte first: bytes 0 and 128 make 128 << 8 = 32768, which
            // decodes to element 16383. It keeps the fixed mapping in both runs; --height16
            // stretch affects height16.png.
            const uint16_t sample = static_cast<uint16_t>(r16[2 * i] | r16[2 * i + 1] << 8);
            ASSERT_EQ(fixed_height_element(sample), expected[i]) << "height.r16 texel " << i;
            const int16_t from_png =
                stretched ? height16_element(png.samples[i], *lo, *hi) : fixed_height_element(png.samples[i]);
            ASSERT_EQ(from_png, expected[i]) << "height16.png texel " << i << (stretched ? " stretched" : "");
        }
        if (stretched) {
            EXPECT_EQ(*std::min_element(png.samples.begin(), png.samples.end()), 0);
            EXPECT_EQ(*std::max_element(png.samples.begin(), png.samples.end()), 65535);
        }
    }
}

TEST_F(Exported, WeightPicturesAreOpaqueAndHoldThePlanes) {
    struct Case {
        int run;
        std::string file;
        const std::vector<uint8_t>* map;
        int first_plane, planes;
    };
    // first_plane is the map plane held by the picture's first channel. Run 1 packs four planes
    // into one picture, so splat needs two; run 0 writes a grey picture per plane.
    std::vector<Case> cases = {{1, "biome_weights.png", &host_->biome, 0, 4},
                               {1, "splat_weights_0-3.png", &host_->splat, 0, 4},
                               {1, "splat_weights_4-7.png", &host_->splat, 4, 4},
                               {0, "biome_0_arid.png", &host_->biome, 0, 1},
                               {0, "biome_3_arctic.png", &host_->biome, 3, 1}};
    const char* splat_names[] = {"plane0", "snow", "sand", "slope", "grass", "forest", "stone", "plane7"};
    for (int k = 0; k < 8; ++k)
        cases.push_back({0, "splat_" + std::to_string(k) + "_" + splat_names[k] + ".png", &host_->splat, k, 1});
    for (const Case& c : cases) {
        const auto bytes = file(c.run, c.file);
        const Decoded d = decode_png(bytes, false);
        ASSERT_EQ(d.channels, c.planes) << c.file;
        // The loop below indexes samples without bounds checks and relies on this size.
        ASSERT_EQ(d.samples.size(), c.planes * kPlane) << c.file;
        if (c.planes == 1) {
            // Grey without a transparency chunk: opaque in every viewer.
            const std::string text(bytes.begin(), bytes.end());
            // PNG stores chunk names as plain ASCII, so a file without these four bytes has no
            // transparency chunk.
            EXPECT_EQ(text.find("tRNS"), std::string::npos) << c.file;
        }
        const std::vector<uint8_t> planes = in_file_order(*c.map, kRuns[c.run].flipped);
        // The picture interleaves its planes per texel while the map keeps them apart. For
        // splat_weights_4-7.png, texel 10 and p 1 compare sample 4 * 10 + 1 = 41 with map element
        // 5 * 9216 + 10 = 46090.
        for (size_t i = 0; i < kPlane; ++i)
            for (int p = 0; p < c.planes; ++p)
                ASSERT_EQ(d.samples[c.planes * i + p], planes[(c.first_plane + p) * kPlane + i])
                    << c.file << " texel " << i << " plane " << c.first_plane + p;
    }
}

// The number after `"key": ` that follows `after` in `json`.
int json_number(const std::string& json, const std::string& after, const std::string& key) {
    // The inner find moves the start to the wanted entry, since several entries hold the same key.
    // The 4 added to the key length covers two quotes, the colon and the space; stoi stops after
    // the digits.
    const size_t from = json.find("\"" + key + "\": ", json.find(after));
    return std::stoi(json.substr(from + key.size() + 4));
}

TEST_F(Exported, PicturesPaintTheSeaAsSeaAndTheFrameKeepsOffTheMap) {
    // A texel below the water line has the relief's sea colour in the biome
    // and splat pictures too: neither colours the sea as land.
    const std::vector<int16_t> height = in_file_order(host_->height, false);
    // Run 1 has --flip-rows, yet the heights above are north edge first: the colour pictures keep
    // that order in both runs, unlike the raw maps and weight pictures. Its --plain leaves out the
    // frame, so texel i starts at sample 3 * i.
    const Decoded relief = decode_png(file(1, "height.png"), false);
    for (const char* name : {"biome.png", "splat.png"}) {
        const Decoded d = decode_png(file(1, name), false);
        ASSERT_EQ(d.channels, 3) << name;
        size_t sea = 0;
        for (size_t i = 0; i < kPlane; ++i) {
            if (height[i] >= 16383) continue;
            ++sea;
            for (int k = 0; k < 3; ++k) ASSERT_EQ(d.samples[3 * i + k], relief.samples[3 * i + k]) << name << " " << i;
        }
        // With no sea texel the loop above would pass without comparing anything.
        EXPECT_GT(sea, 0u);
    }
    // The framed pictures hold the bare map, untouched, where world.json says.
    const std::string json = text(0, "world.json");
    for (const char* name : {"height.png", "biome.png", "topology.png", "splat.png"}) {
        const Decoded bare = decode_png(file(1, name), false), framed = decode_png(file(0, name), false);
        const std::string entry = std::string("\"") + name + "\": {";
        const int left = json_number(json, entry, "left"), top = json_number(json, entry, "top");
        ASSERT_EQ(json_number(json, entry, "size"), kRes) << name;
        ASSERT_GE(framed.width, left + kRes) << name;
        ASSERT_GE(framed.height, top + kRes) << name;
        // Bare pixel x 2, y 1 starts at sample 3 * (96 + 2) = 294. Its framed twin is at column
        // left + 2 of row top + 1, counted with the framed picture's own width.
        for (int y = 0; y < kRes; ++y)
            for (int x = 0; x < kRes; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(framed.samples[3 * ((static_cast<size_t>(top) + y) * framed.width + left + x) + c],
                              bare.samples[3 * (static_cast<size_t>(y) * kRes + x) + c])
                        << name << " at " << x << ", " << y;
    }
}

TEST_F(Exported, WorldJsonRecordsTheWorldAndEveryFile) {
    const std::string json = text(0, "world.json");
    // The scale is 1000 m / 65535, so height.r16 sample 65535 reads as 1000 - 500 = 500 m. The
    // line breaks and indents in the position are part of the match, so a change of JSON layout
    // fails here.
    for (const std::string part :
         {"\"seed\": 99", "\"res\": 96", "\"size_m\": 4000", "\"interface_version\": 5", "\"sea_level_m\": 0",
          "\"position_m\": [\n      -2000,\n      -500,\n      -2000", "\"land_share\"", "\"lakes\"", "\"steps_ms\"",
          "\"topology_bits\"", "row 0 / column 0 is the world's south-west corner", "north edge first",
          "\"height.r16\": {", "\"scale\": 0.015259021896696421", "\"offset\": -500", "\"unit\": \"m\""})
        EXPECT_NE(json.find(part), std::string::npos) << part;
    // Every file in the folder is listed, with its format.
    for (const auto& e : std::filesystem::directory_iterator(dirs_[0]->path())) {
        const std::string name = e.path().filename().string();
        const size_t at = json.find("\"" + name + "\": {");
        ASSERT_NE(at, std::string::npos) << name << " is not listed";
        // The format has to come before the entry's closing brace; otherwise the one found would
        // belong to a later entry.
        EXPECT_LT(json.find("\"format\"", at), json.find("}", at)) << name;
    }
    EXPECT_NE(text(1, "world.json").find("south edge first (--flip-rows)"), std::string::npos);
}

// Builds the same seed with and without stamps, so a difference between the two worlds is the work
// of the stamps.
TEST(Stamps, LayTheMonumentAndMountainWhereRecorded) {
    WorldParams p;
    p.res = 256;
    p.seed = 7301;
    const World plain = build_world(p);
    p.stamps = true;
    const World stamped = build_world(p);
    ASSERT_EQ(stamped.stamps.size(), 2u);
    // Turns a site in metres into an index within one plane, rounding down. A site halfway along
    // both axes gives 128 * 256 + 128 = 32896.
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
    // Compared with the plain world at the same texel, because the height of the ground under the
    // mountain depends on the seed.
    EXPECT_GT(metres(stamped, t), metres(plain, t) + 100.0f) << "the mountain rises above the terrain";
    EXPECT_TRUE(stamped.topology[t] & TOPOLOGY_HIGHLAND);
    EXPECT_GT(stamped.splat[1 * plane + t], 0) << "snow on the summit";

    // Far from both sites nothing changed.
    EXPECT_EQ(stamped.height[0], plain.height[0]);
    EXPECT_EQ(stamped.topology[0], plain.topology[0]);
}

}  // namespace
