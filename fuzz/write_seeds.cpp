// Writes the seed files of fuzz/seeds/ that come from known findings: the
// hostile pictures and cache files of the texture tests, and placements and
// water scenes with NaN, infinite, huge and degenerate values for the numbers
// fuzzer. Run it from the repository root after changing either:
//   build/fuzz/write_fuzz_seeds fuzz/seeds
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "texture/hostile_pictures.h"

namespace {

using Bytes = std::vector<uint8_t>;

void write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
}

// The numbers fuzzer's encoding (transfer_water_fuzzer.cpp): in(lo, hi) reads
// one byte as lo + byte % (hi - lo + 1); real() and integer() read one byte
// as an index into their tables of edge cases.
struct Seed {
    Bytes bytes;
    Seed& in(int lo, int value) {
        bytes.push_back(static_cast<uint8_t>(value - lo));
        return *this;
    }
    Seed& special(uint8_t index) {
        bytes.push_back(index);
        return *this;
    }
    Seed& word(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// Indices into the fuzzer's table of floats.
enum Real : uint8_t { kZero = 0, kNaN = 5, kInf = 7, kNegInf = 8, kMax = 9, kHuge = 11, kTiny = 13, kBeyondInt = 15 };
enum Int : uint8_t { kIntMax = 6, kIntMin = 7, kMinusOne = 2 };

// Placement fields: position 0-2, size 3-5, mapSize 6-8, mapOffset 9-11,
// center 12-14, radius 15, fade 16, fadeHeight 17, localToWorld 18-33,
// worldToLocal 34-49.
struct Edit {
    int field;
    Real value;
};

Bytes transfer_seed(int op, int res, int inputRes, int stampRes, std::vector<Edit> edits) {
    Seed s;
    s.in(0, op).in(-2, res).in(-2, inputRes).in(-2, inputRes).in(-1, stampRes).in(-1, stampRes).in(-1, stampRes);
    s.special(1).word(0xFF).special(kMinusOne).in(0, static_cast<int>(edits.size()));
    for (const Edit& e : edits) s.in(0, e.field).special(e.value);
    return s.bytes;
}

Bytes interaction_seed(std::vector<std::pair<int, Real>> edits) {
    Seed s;
    s.in(0, 9).in(0, 4).in(1, 16).special(3).in(1, 64).in(0, 3).in(0, 0).special(0).special(0).special(9).in(1, 2);
    for (int draw = 0; draw < 2; ++draw) {
        s.in(0, static_cast<int>(edits.size()));
        for (const auto& [index, value] : edits) s.in(0, index).special(value);
    }
    return s.bytes;
}

Bytes triangle_seed(Int corner) {
    Seed s;
    s.in(0, 10).in(0, 3).in(1, 8).special(1).in(1, 32).in(0, 2).in(0, 0).special(0).special(0).special(2).in(1, 1);
    s.special(corner).special(0).special(4).special(0).special(0).special(corner);  // three points
    for (int i = 0; i < 6; ++i) s.special(i % 2 ? kNaN : kZero);
    s.special(255).special(0);
    return s.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "fuzz/seeds";
    for (const char* folder : {"image", "cache", "numbers"}) std::filesystem::create_directories(root / folder);
    for (const auto& file : texture_test::refused_pictures()) write(root / "image" / file.name, file.bytes);
    for (const auto& file : texture_test::accepted_pictures()) write(root / "image" / file.name, file.bytes);
    for (const auto& file : texture_test::refused_cache_files()) write(root / "cache" / file.name, file.bytes);

    const char* transfers[] = {"monument_height", "monument_splat",  "monument_biome",
                               "monument_alpha",  "monument_topology", "mountain_height",
                               "mountain_splat",  "mountain_biome",  "mountain_topology"};
    for (int op = 0; op < 9; ++op) {
        const std::string name = transfers[op];
        const std::filesystem::path dir = root / "numbers";
        write(dir / (name + "_plain"), transfer_seed(op, 16, 16, 9, {}));
        write(dir / (name + "_world_res_0"), transfer_seed(op, 0, 16, 9, {}));
        write(dir / (name + "_input_res_0"), transfer_seed(op, 16, 0, 9, {}));
        write(dir / (name + "_stamp_res_2"), transfer_seed(op, 16, 16, 2, {}));
        write(dir / (name + "_nan_matrices"), transfer_seed(op, 16, 16, 9, {{18, kNaN}, {34, kNaN}, {40, kNaN}}));
        write(dir / (name + "_infinite_size"), transfer_seed(op, 16, 16, 9, {{3, kInf}, {5, kNegInf}}));
        write(dir / (name + "_huge_position"), transfer_seed(op, 8, 8, 5, {{0, kHuge}, {12, kBeyondInt}}));
        write(dir / (name + "_nan_radius_fade"), transfer_seed(op, 16, 16, 9, {{15, kNaN}, {16, kInf}, {17, kNaN}}));
        write(dir / (name + "_zero_map_size"), transfer_seed(op, 16, 16, 9, {{6, kZero}, {8, kZero}}));
        write(dir / (name + "_tiny_world"), transfer_seed(op, 1, 1, 3, {{21, kMax}, {39, kTiny}}));
    }
    const std::filesystem::path dir = root / "numbers";
    write(dir / "water_plain", interaction_seed({}));
    write(dir / "water_nan_position", interaction_seed({{0, kNaN}, {1, kInf}}));
    write(dir / "water_huge_scale", interaction_seed({{2, kHuge}, {3, kMax}}));
    write(dir / "water_nan_rotation", interaction_seed({{4, kNaN}, {5, kInf}, {6, kNegInf}}));
    write(dir / "water_zero_extent", interaction_seed({{2, kZero}}));
    write(dir / "triangle_int_min", triangle_seed(kIntMin));
    write(dir / "triangle_int_max", triangle_seed(kIntMax));
    Bytes shift = interaction_seed({});
    shift[7] = 0xA5;  // the tile shift that follows: 32
    shift.insert(shift.begin() + 8, {0xFF, 32, 0, 0, 0});
    write(dir / "water_tile_shift_32", shift);
    return 0;
}
