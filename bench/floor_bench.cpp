// The compute floor of a world: the noise evaluations (point-octaves) each
// generator makes per texel, what they cost at the batch kernels' own speed on
// the same noise path, and each generator's measured time over that floor, on
// one worker and on all. The floor on all CPUs is the one-worker floor divided
// by the CPUs' worth this machine delivers to independent one-worker
// processes, measured here too: that is also the ceiling for scaling.
//
//   floor_bench [res]     (default 4096; KILN_SIMD picks the noise path)
//
// The link wraps noise::fractal_batch (see CMakeLists.txt), the one entry
// through which the generators evaluate noise, to count the points of every
// batch; the count runs only while a generator is being counted.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "bench_world.h"
#include "kiln_native.h"
#include "noise/fractal_batch.h"
#include "noise/simd_level.h"
#include "threading/worker_count.h"

// The wrapped entry and its original, under the linker's names for them.
extern "C" void __real__ZN5noise13fractal_batchERKNS_13FractalParamsEPKfS4_Pfm(const noise::FractalParams& p,
                                                                                const float* x, const float* y,
                                                                                float* out, std::size_t n);

namespace {

using namespace bench_world;
using Clock = std::chrono::steady_clock;

enum Generator { kHeight, kBiome, kTopology, kSplat, kGenerators };
// The fractal shapes by their exports' names, in noise::Fractal's order.
constexpr const char* kShapeNames[] = {"turbulence",      "billow",      "ridge",      "sharp",
                                       "turbulence_iq",   "billow_iq",   "ridge_iq",   "sharp_iq",
                                       "turbulence_warp", "billow_warp", "ridge_warp", "sharp_warp",
                                       "jordan"};
constexpr const char* kGeneratorNames[kGenerators] = {"height", "biome", "topology", "splat"};

// Points of a kernel shape, with the parameters it ran with.
struct KernelUse {
    noise::FractalParams params;
    double points;
};

bool same_kernel(const noise::FractalParams& a, const noise::FractalParams& b) {
    return a.shape == b.shape && a.octaves == b.octaves && a.frequency == b.frequency &&
           a.amplitude == b.amplitude && a.lacunarity == b.lacunarity && a.gain == b.gain && a.warp == b.warp &&
           a.damp == b.damp && a.damp_scale == b.damp_scale;
}

// The generator whose batches are being counted, or -1.
std::atomic<int> counted_generator{-1};
std::mutex uses_mutex;
std::array<std::vector<KernelUse>, kGenerators> uses;

void count_batch(int generator, const noise::FractalParams& p, std::size_t n) {
    const std::lock_guard<std::mutex> lock(uses_mutex);
    std::vector<KernelUse>& list = uses[static_cast<std::size_t>(generator)];
    const auto use = std::find_if(list.begin(), list.end(), [&](const KernelUse& u) { return same_kernel(u.params, p); });
    if (use == list.end()) {
        list.push_back({p, static_cast<double>(n)});
    } else {
        use->points += static_cast<double>(n);
    }
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::size_t cells(int res) { return static_cast<std::size_t>(res) * static_cast<std::size_t>(res); }

// The four maps of one world, built in host order with each generator timed.
struct World {
    int res;
    std::vector<int16_t> height;
    std::vector<uint8_t> biome;
    std::vector<int32_t> topology;
    std::vector<uint8_t> splat;

    explicit World(int resolution)
        : res(resolution), height(cells(res)), biome(4 * cells(res)), topology(cells(res)), splat(8 * cells(res)) {}

    // Seconds of each generator; with `count`, each one's batches are counted.
    std::array<double, kGenerators> build(bool count) {
        std::fill(biome.begin(), biome.end(), 0);
        std::fill(topology.begin(), topology.end(), 0);
        std::array<double, kGenerators> seconds{};
        auto run = [&](Generator g, auto generate) {
            if (count) counted_generator = g;
            const Clock::time_point start = Clock::now();
            generate();
            seconds[g] = seconds_since(start);
            counted_generator = -1;
        };
        run(kHeight, [&] { generate_height(height.data(), res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle); });
        run(kBiome, [&] {
            generate_biome(biome.data(), res, kSeed, kPosition, kSize, height.data(), res, kBandAngle, kClimateAngle);
        });
        run(kTopology, [&] {
            generate_topology(topology.data(), res, kSeed, kPosition, kSize, height.data(), res, biome.data(), res,
                              kBandAngle, kClimateAngle);
        });
        run(kSplat, [&] {
            generate_splat(splat.data(), res, kSeed, kPosition, kSize, height.data(), res, biome.data(), res,
                           topology.data(), res);
        });
        return seconds;
    }
};

double total(const std::array<double, kGenerators>& seconds) {
    double sum = 0.0;
    for (double s : seconds) sum += s;
    return sum;
}

// Nanoseconds per point of one kernel shape on one thread, over rows of
// world-spaced points, as the generators pass them.
double kernel_ns_per_point(const noise::FractalParams& p, int res) {
    constexpr double kMinSeconds = 0.05;
    const std::size_t n = static_cast<std::size_t>(res);
    std::vector<float> x(n), y(n), out(n);
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = kSize.x * static_cast<float>(k) / static_cast<float>(res);
        y[k] = 0.5f * kSize.z;
    }
    double points = 0.0;
    const Clock::time_point start = Clock::now();
    do {
        for (int row = 0; row < 16; ++row) {
            std::fill(y.begin(), y.end(), 0.5f * kSize.z + static_cast<float>(row));
            noise::fractal_batch(p, x.data(), y.data(), out.data(), n);
        }
        points += 16.0 * static_cast<double>(n);
    } while (seconds_since(start) < kMinSeconds);
    return seconds_since(start) * 1e9 / points;
}

// CPUs' worth that `processes` independent one-worker world builds get at
// once, each against `alone` seconds for the same build by itself.
double delivered_cpus(int res, unsigned processes, double alone) {
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (unsigned k = 0; k < processes; ++k) {
        int ends[2];
        if (pipe(ends) != 0) break;
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            const threading::ScopedWorkerCount one(1);
            World world(res);
            const double seconds = total(world.build(false));
            const ssize_t written = write(ends[1], &seconds, sizeof seconds);
            _exit(written == static_cast<ssize_t>(sizeof seconds) ? 0 : 1);
        }
        close(ends[1]);
        if (child < 0) {
            close(ends[0]);
            break;
        }
        pipes.push_back(ends[0]);
        children.push_back(child);
    }
    double cpus = 0.0;
    for (std::size_t k = 0; k < children.size(); ++k) {
        double seconds = 0.0;
        if (read(pipes[k], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds) && seconds > 0.0)
            cpus += alone / seconds;
        close(pipes[k]);
        waitpid(children[k], nullptr, 0);
    }
    return cpus;
}

// The fastest of a few builds on the current workers.
std::array<double, kGenerators> best_build(World& world, int runs) {
    std::array<double, kGenerators> best = world.build(false);
    for (int run = 1; run < runs; ++run) {
        const std::array<double, kGenerators> seconds = world.build(false);
        for (int g = 0; g < kGenerators; ++g) best[g] = std::min(best[g], seconds[g]);
    }
    return best;
}

}  // namespace

extern "C" void __wrap__ZN5noise13fractal_batchERKNS_13FractalParamsEPKfS4_Pfm(const noise::FractalParams& p,
                                                                                const float* x, const float* y,
                                                                                float* out, std::size_t n) {
    const int generator = counted_generator.load(std::memory_order_relaxed);
    if (generator >= 0) count_batch(generator, p, n);
    __real__ZN5noise13fractal_batchERKNS_13FractalParamsEPKfS4_Pfm(p, x, y, out, n);
}

int main(int argc, char** argv) {
    constexpr int kDefaultRes = 4096;
    // Each ceiling process builds its own world; above this side their maps
    // together would not fit a machine of 8 GB.
    constexpr int kCeilingRes = 2048;
    constexpr int kAllWorkerRuns = 3;
    const int res = argc > 1 ? std::atoi(argv[1]) : kDefaultRes;
    if (res < 2) {
        std::fprintf(stderr, "usage: floor_bench [res >= 2]\n");
        return 2;
    }
    const unsigned cpus = threading::hardware_worker_count();
    World world(res);

    // The evaluations: one counted build on all workers (the count does not
    // depend on them).
    world.build(true);
    std::array<double, kGenerators> point_octaves{};
    std::array<double, kGenerators> floor_seconds{};
    std::vector<std::string> kernel_lines;
    for (int g = 0; g < kGenerators; ++g) {
        for (const KernelUse& use : uses[static_cast<std::size_t>(g)]) {
            const double ns_per_point = kernel_ns_per_point(use.params, res);
            point_octaves[g] += use.points * use.params.octaves;
            floor_seconds[g] += use.points * ns_per_point * 1e-9;
            char line[160];
            std::snprintf(line, sizeof line, "  %-9s %-16s %2d octaves %8.2f points/texel %6.3f ns/point-octave",
                          kGeneratorNames[g], kShapeNames[static_cast<int>(use.params.shape)], use.params.octaves,
                          use.points / static_cast<double>(cells(res)), ns_per_point / use.params.octaves);
            kernel_lines.emplace_back(line);
        }
    }
    if (total(point_octaves) == 0.0) {
        std::fprintf(stderr, "floor_bench: no noise batch was counted; is noise::fractal_batch still the entry?\n");
        return 1;
    }

    std::array<double, kGenerators> one{};
    {
        const threading::ScopedWorkerCount single(1);
        one = world.build(false);
    }
    const std::array<double, kGenerators> all = best_build(world, kAllWorkerRuns);

    const int ceiling_res = std::min(res, kCeilingRes);
    double ceiling_alone = total(one);
    if (ceiling_res != res) {
        const threading::ScopedWorkerCount single(1);
        World small(ceiling_res);
        ceiling_alone = total(small.build(false));
    }
    const double delivered = delivered_cpus(ceiling_res, cpus, ceiling_alone);

    std::printf("world of res %d, noise path %s, %u CPUs\n", res, noise::simd_level_name(noise::simd_level()), cpus);
    std::printf("ceiling: %u independent one-worker processes (res %d worlds) delivered %.2f CPUs' worth\n", cpus,
                ceiling_res, delivered);
    std::printf("%-9s %12s %10s %10s %7s %10s %10s %7s %8s %9s\n", "", "point-oct/", "floor", "1 worker", "over",
                "all", "floor/", "over", "scaling", "of");
    std::printf("%-9s %12s %10s %10s %7s %10s %10s %7s %8s %9s\n", "", "texel", "1 CPU s", "s", "floor", "workers s",
                "delivered", "floor", "", "ceiling");
    auto row = [&](const char* name, double evaluations, double floor_one, double t_one, double t_all) {
        const double floor_all = floor_one / delivered;
        const double scaling = t_one / t_all;
        std::printf("%-9s %12.2f %10.3f %10.3f %7.2f %10.3f %10.3f %7.2f %8.2f %9.2f\n", name,
                    evaluations / static_cast<double>(cells(res)), floor_one, t_one, t_one / floor_one, t_all,
                    floor_all, t_all / floor_all, scaling, scaling / delivered);
    };
    for (int g = 0; g < kGenerators; ++g)
        row(kGeneratorNames[g], point_octaves[g], floor_seconds[g], one[g], all[g]);
    row("world", total(point_octaves), total(floor_seconds), total(one), total(all));
    std::printf("kernels the floor counts, timed on one thread over rows of %d points:\n", res);
    for (const std::string& line : kernel_lines) std::printf("%s\n", line.c_str());
    return 0;
}
