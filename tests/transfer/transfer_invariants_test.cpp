// Properties every transfer keeps, run over all nine on patterned worlds.
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "kiln_native.h"
#include "threading/worker_count.h"
#include "transfer_world.h"

namespace {

using transfer_test::apply;
using transfer_test::kAllTransfers;
using transfer_test::Scene;
using transfer_test::Stamps;
using transfer_test::Transfer;
using transfer_test::World;

// Slopes on the patterned hills reach roughly 0 to 60 degrees; the stamp
// surface spans the terrain's height range.
Scene hilly_scene() {
    Scene s;
    // Terrain and stamp share one vertical span, so stored heights mean the same in both. The fade
    // height set below is half of it.
    s.size.y = s.mapSize.y = 12.0f;
    s.fadeHeight = 6.0f;
    return s;
}

// The world is taken by value: the transfer changes the copy, and the caller's world can serve as
// the unchanged reference. PassedRes replaces resolutions handed to the transfer, with nothing
// replaced by default.
World run(Transfer t, const Scene& scene, World w, const transfer_test::PassedRes& r = {}, int N = 9,
          bool useBlend = false) {
    Stamps s = transfer_test::patterned_stamps(N);
    s.useBlend = useBlend;
    apply(t, scene, w, s, r);
    return w;
}

// Transfers weighted by radius and fade. The monument topology transfer is left out because it
// treats its whole square alike.
bool uses_edge_weight(Transfer t) {
    return t == Transfer::MonumentHeight || t == Transfer::MonumentSplat || t == Transfer::MonumentBiome ||
           t == Transfer::MonumentAlpha;
}
// Transfers weighted by stamp height over fadeHeight, again without topology.
bool uses_fade_weight(Transfer t) {
    return t == Transfer::MountainHeight || t == Transfer::MountainSplat || t == Transfer::MountainBiome;
}

TEST(AllTransfers, ChangeTheWorldUnderAPlainPlacement) {
    // Guards the tests below: each transfer does write something here.
    const World before = transfer_test::patterned_world(32);
    // name is found through the namespace of its argument, as no using declaration brings it in.
    for (const Transfer t : kAllTransfers) EXPECT_FALSE(run(t, hilly_scene(), before) == before) << name(t);
}

TEST(AllTransfers, RefuseResolutionsTheyCannotUse) {
    // A map needs one texel and a stamp an inside (3 x 3); anything less used
    // to index before the buffers. Each case breaks one resolution and lists
    // the transfers that take it.
    using R = transfer_test::PassedRes;
    using enum Transfer;
    const std::vector<Transfer> all(kAllTransfers.begin(), kAllTransfers.end());
    struct Case {
        const char* name;
        R res;
        // Only transfers that take the broken resolution are listed; for the others the value is
        // irrelevant and they would still write.
        std::vector<Transfer> readers;
        // Needed for the blend stamp alone, because the height transfer looks at that map only
        // when told to.
        bool useBlend = false;
    };
    // Refusal means no write at all: the world must equal its earlier state. Stamp sizes 1 and 2
    // are as unusable as 0, since the inner texels 1 to N - 2 exist only from N = 3 on.
    const Case cases[] = {
        {"world res 0", R{.target = 0}, all},
        {"world res -32", R{.target = -32}, all},
        {"height input res 0", R{.heightInput = 0}, {MonumentSplat, MonumentTopology, MountainTopology}},
        {"topology input res -1", R{.topologyInput = -1}, {MonumentSplat}},
        {"splat input res 0", R{.splatInput = 0}, {MonumentTopology, MountainTopology}},
        {"height stamp res 2", R{.height = 2}, {MonumentHeight, MountainHeight, MountainSplat, MountainBiome}},
        {"blend stamp res 1", R{.blend = 1}, {MonumentHeight}, true},
        {"splat stamps res 0", R{.splat0 = 0}, {MonumentSplat, MountainSplat}},
        {"second splat stamp res 2", R{.splat1 = 2}, {MonumentSplat, MountainSplat}},
        {"biome stamp res -3", R{.biome = -3}, {MonumentBiome, MountainBiome}},
        {"alpha stamp res 2", R{.alpha = 2}, {MonumentAlpha}},
        {"topology stamp res 1", R{.topology = 1}, {MonumentTopology, MountainTopology}},
    };
    const World before = transfer_test::patterned_world(32);
    for (const Case& c : cases)
        for (const Transfer t : c.readers)
            EXPECT_TRUE(run(t, hilly_scene(), before, c.res, 9, c.useBlend) == before) << c.name << ": " << name(t);

    // The smallest usable sizes still work: 3 x 3 stamps on a one-texel world.
    World tiny = transfer_test::flat_world(1, 0, 90, 0);
    Scene scene = hilly_scene();
    // One unit of world for its single texel, with the stamp centred on the texel centre at 0.5,
    // so the distance is 0 and the edge weight is full.
    scene.size = {1.0f, 12.0f, 1.0f};
    scene.center = {0.5f, 0.0f, 0.5f};
    // A 3 x 3 stamp has exactly one inner texel, (1, 1), which every sample falls back to.
    for (const Transfer t : kAllTransfers) EXPECT_FALSE(run(t, scene, tiny, {}, 3) == tiny) << name(t);
}

TEST(AllTransfers, MirroringTransformChangesNothing) {
    const World before = transfer_test::patterned_world(32);
    Scene scene = hilly_scene();
    // Mirrored about the scene's own centre, the footprint covers the same square as before. Only
    // the reversed corner order keeps the transfers from writing, as in the mirrored case of the
    // footprint tests.
    scene.transform = transfer_test::mirror_x_about(16.0f);
    for (const Transfer t : kAllTransfers) EXPECT_TRUE(run(t, scene, before) == before) << name(t);
}

// Zero in a weight parameter turns the transfer off. In particular fade 0 is not a hard edge:
// texels at the very centre stay unchanged too, and the division by it must not leak a NaN or
// infinity into the map.
TEST(AllTransfers, ZeroWeightsChangeNothing) {
    struct Case {
        const char* name;
        bool (*applies)(Transfer);
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*adjust)(Scene&);
    };
    const Case cases[] = {
        {"radius 0", uses_edge_weight, [](Scene& s) { s.radius = 0.0f; }},
        {"fade 0", uses_edge_weight, [](Scene& s) { s.fade = 0.0f; }},
        {"fadeHeight 0", uses_fade_weight, [](Scene& s) { s.fadeHeight = 0.0f; }},
    };
    // Flat terrain: the splat transfer's slope pass, which runs regardless of
    // the weight, has nothing to write.
    const World before = transfer_test::flat_world(32, 16000, 90, 0);
    for (const Case& c : cases) {
        Scene scene;
        c.adjust(scene);
        for (const Transfer t : kAllTransfers) {
            // Skips transfers the parameter does not weight. The mountains would still write with
            // radius 0, for example.
            if (!c.applies(t)) continue;
            EXPECT_TRUE(run(t, scene, before) == before) << c.name << ": " << name(t);
        }
    }
}

TEST(AllTransfers, TopologyTransfersIgnoreTheirWeightArgument) {
    const World before = transfer_test::patterned_world(32);
    for (const Transfer t : {Transfer::MonumentTopology, Transfer::MountainTopology}) {
        Scene a = hilly_scene(), b = hilly_scene();
        // One field counts as the weight of the monuments and the other of the mountains, so both
        // are set. Zero would switch off the blending transfers, yet topology must give the same
        // bits as with 1e6.
        a.fade = a.fadeHeight = 0.0f;
        b.fade = b.fadeHeight = 1e6f;
        EXPECT_TRUE(run(t, a, before) == run(t, b, before)) << name(t);
    }
}

TEST(AllTransfers, OuterStampRingHasNoInfluence) {
    const World before = transfer_test::patterned_world(32);
    Scene scene = hilly_scene();
    scene.transform = transfer_test::rotation_about(30.0, 16.0f, 16.0f);
    scene.mapOffset = {11.0f, 0.0f, 11.0f};  // reaches past the frame on every side
    for (const Transfer t : kAllTransfers) {
        // Both start from the same world and differ only in the stamp ring, so a difference at the
        // end can come from nowhere else.
        World w[2] = {before, before};
        for (int ring = 0; ring < 2; ++ring) {
            Stamps s = transfer_test::patterned_stamps(9);
            // Makes the height transfer read the blend stamp as well, whose ring is varied too.
            s.useBlend = true;
            for (int j = 0; j < s.N; ++j)
                for (int i = 0; i < s.N; ++i) {
                    // Inner texels keep their pattern; only the ring is overwritten.
                    if (i != 0 && j != 0 && i != s.N - 1 && j != s.N - 1) continue;
                    const size_t e = static_cast<size_t>(j) * s.N + i;
                    // All mask bits set or none, so a single ring texel read as nearest would
                    // change the copied bits.
                    s.topology[e] = ring ? -1 : 0;
                    for (auto* bytes : {&s.height, &s.blend, &s.splat0, &s.splat1, &s.biome, &s.alpha})
                        for (int k = 0; k < 4; ++k) (*bytes)[e * 4 + k] = ring ? 255 : 0;
                }
            apply(t, scene, w[ring], s);
        }
        EXPECT_TRUE(w[0] == w[1]) << name(t);
    }
}

TEST(AllTransfers, SameResultForOneAndEightWorkers) {
    // 61 rows do not divide evenly among eight workers, so the shares must differ in size and a
    // lost or doubled row at a seam would show.
    const World before = transfer_test::patterned_world(61);
    Scene scene = hilly_scene();
    scene.res = 61;
    scene.size = {61.0f, 12.0f, 61.0f};
    scene.center = {27.0f, 0.3f, 33.0f};
    scene.radius = 20.0f;
    // Offset and size differ in x and z: the frame reaches from -20 to 16 in x and from -16 to 24
    // in z, so swapped axes or a symmetric shortcut cannot go unnoticed.
    scene.mapOffset = {20.0f, 0.0f, 16.0f};
    scene.mapSize = {36.0f, 12.0f, 40.0f};
    scene.transform = transfer_test::rotation_about(30.0, 27.0f, 33.0f);
    // A shift along y on top of the rotation, so the vertical part of the transform takes part
    // too.
    scene.transform.localToWorld.m13 = -1.5f;
    for (const Transfer t : kAllTransfers) {
        World one, eight;
        {
            // The guard is confined to this block, so the second run starts from the normal worker
            // count before setting its own.
            threading::ScopedWorkerCount guard(1);
            one = run(t, scene, before);
        }
        {
            threading::ScopedWorkerCount guard(8);
            eight = run(t, scene, before);
        }
        // Without this check two runs that wrote nothing would count as equal.
        EXPECT_FALSE(one == before) << name(t);
        EXPECT_TRUE(one == eight) << name(t);
    }
}

TEST(AllTransfers, HostThreadsMayRunTransfersAtOnce) {
    // Transfers into different worlds overlap freely: they share only the
    // stamps and world inputs they read.
    const World before = transfer_test::patterned_world(32);
    std::vector<World> expected;
    // Computed on this thread before any other starts, as the reference for the overlapping runs.
    for (const Transfer t : kAllTransfers) expected.push_back(run(t, hilly_scene(), before));
    constexpr int kThreads = 4;
    // Sized before the threads start, so the outer vector does not move while they run and each
    // thread appends to its own element only.
    std::vector<std::vector<World>> results(kThreads);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        // k is captured by value because the loop goes on changing it. The rest is captured by
        // reference; before is only read, since run works on a copy.
        threads.emplace_back([&, k] {
            for (const Transfer t : kAllTransfers) results[k].push_back(run(t, hilly_scene(), before));
        });
    }
    // All threads must be joined before results is read, and before the locals they refer to go
    // away.
    for (std::thread& thread : threads) thread.join();
    for (int k = 0; k < kThreads; ++k) EXPECT_TRUE(results[k] == expected) << "host thread " << k;
}

TEST(AllTransfers, DegenerateTransformsStayOnTheMap) {
    // Run under the sanitizers these show that no non-finite position reaches
    // a float-to-int conversion or an index.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        transfer_test::Transform transform;
        bool onlyFirstTexel;  // all corners collapse onto texel (0, 0)
    };
    // The last row has a sound footprint but a NaN inverse, so many texels are visited with NaN
    // stamp coordinates. That tests the sampling, where the other rows test the corners.
    const Case cases[] = {
        {"NaN matrices", {transfer_test::filled(nan), transfer_test::filled(nan)}, true},
        {"infinite matrices", {transfer_test::filled(inf), transfer_test::filled(inf)}, false},
        {"huge scale", {transfer_test::filled(1e30f), transfer_test::filled(-1e30f)}, false},
        {"NaN inverse of a proper transform",
         {transfer_test::rotation_about(30.0, 16.0f, 16.0f).localToWorld, transfer_test::filled(nan)}, false},
    };
    const World before = transfer_test::patterned_world(32);
    for (const Case& c : cases) {
        Scene scene = hilly_scene();
        scene.transform = c.transform;
        for (const Transfer t : kAllTransfers) {
            World after = run(t, scene, before);
            // The other cases have no fixed outcome to compare; getting through the transfer
            // without a bad conversion or index is their check.
            if (!c.onlyFirstTexel) continue;
            // Whatever happened at texel (0, 0), nothing else changed.
            const size_t plane = after.plane();
            // Element k * plane is texel (0, 0) of plane k. Splat has eight planes and biome four,
            // hence the inner condition.
            for (size_t k = 0; k < 8; ++k) {
                if (k < 4) after.biome[k * plane] = before.biome[k * plane];
                after.splat[k * plane] = before.splat[k * plane];
            }
            // With the first texel put back in each map, whole-world equality proves that no other
            // texel was touched.
            after.height[0] = before.height[0];
            after.alpha[0] = before.alpha[0];
            after.topology[0] = before.topology[0];
            EXPECT_TRUE(after == before) << c.name << ": " << name(t);
        }
    }
}

}  // namespace
