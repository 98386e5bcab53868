// kiln-world --export against the world it writes: the same folder, files,
// encoders and work pool as the tool, at 1024 and 4096. The ratio counter is
// the export's wall time over the world build's (goal: at most 3 at 4096).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "write_world.h"

namespace {

double seconds_of(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Only the export's time goes to SetIterationTime, so the reported time leaves out the world
// build, which is summed separately for the ratio.
void BM_ExportAgainstBuild(benchmark::State& state) {
    Options o;
    o.world.res = static_cast<int>(state.range(0));
    o.export_maps = true;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "kiln-export-bench";
    o.out = (scratch / "world").string();
    // The progress line is written to the null device, so the cost of a terminal stays out of the
    // timed span.
    std::FILE* quiet = std::fopen("/dev/null", "w");
    double build = 0, exported = 0, bytes = 0;
    for (auto _ : state) {
        World world;
        build += seconds_of([&] { world = build_world(o.world); });
        const std::vector<OutputFile> all = output_files(o.files);
        const auto files = files_to_write(all, world, o);
        // Opening the folder and committing it are timed along with the writing. Each step's error
        // text is thrown, so a failed export ends the run instead of yielding a figure.
        const double seconds = seconds_of([&] {
            auto begun = ExportFolder::begin(o.out);
            if (auto* why = std::get_if<std::string>(&begun)) throw std::runtime_error(*why);
            ExportFolder& folder = *std::get<std::unique_ptr<ExportFolder>>(begun);
            ProgressLine progress(quiet, files.size());
            if (auto why = write_files(folder, files, world, progress)) throw std::runtime_error(*why);
            if (auto why = folder.commit()) throw std::runtime_error(*why);
        });
        exported += seconds;
        state.SetIterationTime(seconds);
        // Runs after the commit and outside the timing; the sum grows over the iterations and is
        // divided by n below.
        for (const auto& e : std::filesystem::directory_iterator(o.out)) bytes += static_cast<double>(e.file_size());
    }
    std::fclose(quiet);
    std::filesystem::remove_all(scratch);
    const double n = static_cast<double>(state.iterations());
    state.counters["build_s"] = build / n;
    state.counters["export_s"] = exported / n;
    // A ratio of sums, so n cancels: three builds of 2 s and three exports of 5 s give 15 / 6 =
    // 2.5.
    state.counters["ratio"] = exported / build;
    state.counters["MB"] = bytes / n / 1e6;
}

}  // namespace

// UseManualTime makes the library take the time set in the loop. The fixed count keeps it from
// repeating the costly build to reach its own minimum time.
BENCHMARK(BM_ExportAgainstBuild)
    ->ArgName("res")
    ->Arg(1024)
    ->Arg(4096)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
