/*
 * Carries out one run from options to finished files. The output folder is opened first, then the
 * world is built, the files that suit it are chosen, and they are encoded and written in parallel.
 * The folder is committed only when every file has been written; any failure before that returns 1
 * without a commit.
 */
#include "write_world.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <stdexcept>

#include "work_pool.h"

namespace {

// Uses the steady clock, so setting the system time during a run does not distort the durations.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::vector<const OutputFile*> files_to_write(const std::vector<OutputFile>& all, const World& world,
                                              const Options& o) {
    // The result points into `all`, which must outlive it and must not be resized meanwhile.
    std::vector<const OutputFile*> files;
    for (const OutputFile& f : all)
        if ((f.kind == FileKind::picture || o.export_maps) && (!f.present || f.present(world))) files.push_back(&f);
    return files;
}

std::optional<std::string> write_files(const ExportFolder& folder, const std::vector<const OutputFile*>& files,
                                       const World& world, ProgressLine& progress) {
    // `failing` guards the text, while the atomic flag lets tasks that have not begun give up
    // without taking the lock. Files already being encoded run on to their end.
    std::mutex failing;
    std::optional<std::string> failure;
    std::atomic<bool> failed{false};
    run_tasks(files.size(), [&](size_t k) {
        if (failed) return;
        const OutputFile& f = *files[k];
        const auto start = std::chrono::steady_clock::now();
        std::optional<std::string> why;
        size_t size = 0;
        // Exceptions become text inside the task, so one file's failure is reported like a refused
        // write. bad_alloc is caught first because it is itself a std::exception.
        try {
            const Bytes bytes = f.encode(world, [&](double done) { progress.encoding(k, done); });
            size = bytes.size();
            why = folder.write(f.name, bytes);
        } catch (const std::bad_alloc&) {
            why = "cannot write " + folder.target() + "/" + f.name + ": not enough memory";
        } catch (const std::exception& e) {
            why = "cannot write " + folder.target() + "/" + f.name + ": " + e.what();
        }
        if (why) {
            std::lock_guard lock(failing);
            // Later failures do not replace the first.
            if (!failure) failure = why;
            failed = true;
            return;
        }
        progress.written(k, f.name, size, seconds_since(start));
    });
    // Read without the lock, which relies on run_tasks returning only after its tasks have ended.
    return failure;
}

int write_world(const Options& o) {
    const WorldParams& p = o.world;
    auto begun = ExportFolder::begin(o.out);
    // Checked before the build, so an unusable folder costs no building time.
    if (auto* why = std::get_if<std::string>(&begun)) {
        std::fprintf(stderr, "kiln-world: %s\n", why->c_str());
        return 1;
    }
    ExportFolder& folder = *std::get<std::unique_ptr<ExportFolder>>(begun);
    std::printf("world seed %u, size %g m, res %d, band angle %g, climate angle %g%s\n", p.seed, p.size, p.res,
                p.band_angle, p.climate_angle, p.stamps ? ", with stamps" : "");
    try {
        const World world = build_world(p, [&](const StepTime& t) {
            std::printf("%-10s %5d x %-5d %9.1f ms\n", t.name.c_str(), p.res, p.res, t.ms);
        });
        // Has to live until write_files returns, because `files` points into it.
        const std::vector<OutputFile> all = output_files(o.files);
        const std::vector<const OutputFile*> files = files_to_write(all, world, o);

        const auto start = std::chrono::steady_clock::now();
        ProgressLine progress(stdout, files.size());
        const auto failure = write_files(folder, files, world, progress);
        // Ends the progress line before either outcome is printed.
        progress.finish();
        if (failure) {
            std::fprintf(stderr, "kiln-world: %s; %s is as it was\n", failure->c_str(), folder.target().c_str());
            return 1;
        }
        if (auto why = folder.commit()) {
            std::fprintf(stderr, "kiln-world: %s\n", why->c_str());
            return 1;
        }
        std::printf("wrote %zu files into %s in %.2f s\n", files.size(), folder.target().c_str(), seconds_since(start));
    } catch (const std::bad_alloc&) {
        // The product starts with a double, so it is never computed as int: at res 50000, res *
        // res alone would exceed the int range.
        std::fprintf(stderr, "kiln-world: not enough memory for a world of res %d (about %.1f GB of maps)\n", p.res,
                     19.0 * p.res * p.res / 1e9);
        return 1;
    }
    return 0;
}
