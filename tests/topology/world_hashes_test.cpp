// Whole worlds against hashes taken from an earlier build of the library, on
// every noise path this processor has and on one and several workers.
#include "topology/world_hashes.h"

#include <gtest/gtest.h>

#include "noise/simd_level.h"
#include "threading/worker_count.h"

namespace {

using world_hashes::Hashes;
using world_hashes::WorldCase;

// The water-line row brings its own vector instead of this one: y is -0.5 against a middle
// component of 1 in the next vector, the same minus-half proportion as -500 against 1000 in the
// other rows.
constexpr Vector3 kPosition{0.0f, -500.0f, 0.0f};

// One world to build and the four hashes it must give. A single changed bit in a map shows up as a
// different hash, so a failure tells which map differs but not where.
struct Golden {
    WorldCase world;
    Hashes expected;
};

// Resolutions below and across every lane width, plains thresholds, the
// water-line band, inputs at other resolutions, buffers that already hold bits.
const Golden kGolden[] = {
    {{"one texel", 1, 1u, kPosition, {4000.0f, 1000.0f, 4000.0f}, 30.0f, 120.0f, 0, 0, 0, false},
     {0x0a485e07b6b13a6aull, 0x4a3d347f9b55bfe2ull, 0x4dcfdd74d716590dull, 0xf0ff93340401b890ull}},
    {{"res 3", 3, 2u, kPosition, {4600.0f, 1000.0f, 4600.0f}, 30.0f, 120.0f, 0, 0, 0, false},
     {0xf1db5f2a55146525ull, 0xfde30b1ac4c16f4cull, 0x36b853274b97d5bcull, 0x738bb846b1e0762aull}},
    {{"res 7, prefilled buffers", 7, 3u, kPosition, {5000.0f, 1000.0f, 5000.0f}, 10.0f, 200.0f, 0, 0, 0, true},
     {0xbc122aeb680c6550ull, 0x4e781b54a924c3dfull, 0xf405497f3875bf6full, 0xca00d9fec9c4130full}},
    {{"res 37, plains at 5500", 37, 4u, kPosition, {5500.0f, 1000.0f, 5500.0f}, 45.0f, 10.0f, 0, 0, 0, false},
     {0xde75238892b1d550ull, 0xaa672b48ad7c83d0ull, 0xa35aba9972a4f22eull, 0xcc1e860849d9169bull}},
    {{"res 100, plains at 6000, prefilled", 100, 5u, kPosition, {6000.0f, 1000.0f, 6000.0f}, 300.0f, 77.0f, 0, 0,
      0, true},
     {0x1f9456ce09b89f82ull, 0x70c06aa671b1afadull, 0xea27b8ffcb0cf0e7ull, 0xe4cb73fac3fdc991ull}},
    {{"water-line band reshapes low land", 256, 1337u, {0.0f, -0.5f, 0.0f}, {4500.0f, 1.0f, 4500.0f}, 30.0f,
      120.0f, 0, 0, 0, false},
     {0xd946d9b6848cab4cull, 0xa0f225a30e41d2cdull, 0xecf07aafdfb4393cull, 0x27c3fdd42d54eabeull}},
    {{"inputs at other resolutions", 300, 99u, kPosition, {8000.0f, 1000.0f, 7000.0f}, -30.0f, 720.0f, 613, 71,
      150, true},
     {0x7b8cb05b10387979ull, 0x21e126c38c9743c1ull, 0x0cec1d43595a349eull, 0xaaf803534bd48bdaull}},
    {{"no plains below 4500", 513, 12345u, kPosition, {4000.0f, 1000.0f, 4000.0f}, 30.0f, 120.0f, 0, 0, 0, false},
     {0xc67b414b63df5664ull, 0xc5435c0a3159aadaull, 0x0f8a40670e7fd13eull, 0x23fbf6899962d10aull}},
};

// The full table is rebuilt for each pair of noise path and worker count, so a supported level
// costs 16 world builds. All of them are held against the same constants, which also proves that
// the paths agree with each other.
TEST(WorldHashes, EveryMapMatchesOnEveryNoisePathAndWorkerCount) {
    for (noise::SimdLevel level : noise::supported_simd_levels()) {
        // Lives until the end of the loop body, so both worker counts below run under this level.
        const noise::ScopedSimdLevel simd(level);
        for (unsigned workers : {1u, 5u}) {
            const threading::ScopedWorkerCount guard(workers);
            for (const Golden& g : kGolden) {
                const Hashes h = world_hashes::build_world(g.world);
                // The lambda builds the label only when an expectation fails, because gtest
                // evaluates streamed operands on failure alone.
                const auto where = [&] {
                    return testing::Message() << g.world.name << ", " << noise::simd_level_name(level) << ", "
                                              << workers << " workers";
                };
                // EXPECT rather than ASSERT lets one run report each map that differs, which helps
                // to tell a height change that spreads into the other maps from a change in one
                // map alone.
                EXPECT_EQ(h.height, g.expected.height) << "height: " << where();
                EXPECT_EQ(h.biome, g.expected.biome) << "biome: " << where();
                EXPECT_EQ(h.topology, g.expected.topology) << "topology: " << where();
                EXPECT_EQ(h.splat, g.expected.splat) << "splat: " << where();
            }
        }
    }
}

}  // namespace
