#include "texture/level_chain.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "texture/block_compress.h"
#include "texture/level_resampler.h"
#include "texture/texture_levels.h"
#include "threading/parallel_claim.h"
#include "threading/worker_count.h"

namespace texture {

namespace {

constexpr int kRgbaChannels = 4;
// The decoder refuses sides above 2^24, so a chain has at most 25 levels.
constexpr int kMaxLevels = 25;
// Below this many decoded texels (256 x 256) starting worker threads costs
// more than the levels they would share.
constexpr std::size_t kParallelTexels = 1 << 16;
// Rows of a level one worker takes at a time: whole block rows, and enough
// that the input rows two neighbouring bands both read (about four output
// rows' worth) stay a small share.
constexpr int kBandRows = 64;
// A level of at most kBandRows rows reads nearly every input row for each of
// its bands, so it is split into up to this many runs of columns instead.
constexpr int kColumnParts = 8;
// Relative costs, about the nanoseconds measured on one CPU for a 4096 x 4096
// picture: block encoding of a texel and one weighted texel sum of the
// resampler. They only order the work.
constexpr double kCompressCost = 36.0;
constexpr double kTapCost = 1.0;

using Pixels = std::unique_ptr<uint8_t[]>;

std::size_t texel_count(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

Pixels allocate_rows(int w, int h) { return Pixels(new (std::nothrow) uint8_t[texel_count(w, h) * kRgbaChannels]); }

// One level whose bytes the chain computes (the others of the same sides
// are copies of it), and how it is computed.
struct DistinctLevel {
    enum class Kind { Decoded, Resampled };
    Kind kind;
    int level_w, level_h;
    uint8_t* start;  // its blocks in the output
    std::optional<LevelResampler> resampler;
    // A level split into runs of columns: the whole picture, compressed by
    // whichever part finishes last.
    Pixels picture;
    int parts = 1;
};

// A block of rows and columns of one distinct level, with an estimate of its
// cost so that the costliest work starts first.
struct Job {
    int level;
    int row_begin, row_end;
    int col_begin, col_end;
    double cost;
};

}  // namespace

bool compress_levels(const uint8_t* decoded, int w, int h, int width, int height, bool alpha, int mode,
                     uint8_t* output) {
    const int block_bytes = alpha ? kBc3BlockBytes : kBc1BlockBytes;
    const int levels = level_count(width, height);
    const bool parallel = texel_count(w, h) >= kParallelTexels &&
                          threading::effective_worker_count(threading::hardware_worker_count()) > 1;

    // Levels of equal sides are the same resampling of the decoded picture:
    // each is computed once and copied.
    std::vector<DistinctLevel> distinct;
    std::array<int, kMaxLevels> source_of{};
    std::array<uint8_t*, kMaxLevels> level_start{};
    uint8_t* next = output;
    for (int level = 0; level < levels; ++level) {
        const int level_w = level_side(width, level);
        const int level_h = level_side(height, level);
        level_start[level] = next;
        next += level_bytes(level_w, level_h, block_bytes);
        const DistinctLevel::Kind kind = level == 0 && level_w == w && level_h == h ? DistinctLevel::Kind::Decoded
                                                                                    : DistinctLevel::Kind::Resampled;
        const auto same = std::find_if(distinct.begin(), distinct.end(), [&](const DistinctLevel& d) {
            return d.kind == kind && d.level_w == level_w && d.level_h == level_h;
        });
        source_of[level] = static_cast<int>(same - distinct.begin());
        if (same == distinct.end()) distinct.push_back({kind, level_w, level_h, level_start[level], {}, {}, 1});
    }

    // The filter tables of the resampled levels, one level a worker.
    auto make_resampler = [&](int64_t i) {
        DistinctLevel& d = distinct[static_cast<std::size_t>(i)];
        if (d.kind == DistinctLevel::Kind::Resampled) d.resampler.emplace(w, h, d.level_w, d.level_h);
    };
    if (parallel) {
        threading::parallel_claim(static_cast<int64_t>(distinct.size()), make_resampler);
    } else {
        for (std::size_t i = 0; i < distinct.size(); ++i) make_resampler(static_cast<int64_t>(i));
    }

    std::vector<Job> jobs;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        DistinctLevel& d = distinct[i];
        const bool by_columns = parallel && d.kind == DistinctLevel::Kind::Resampled && d.level_h <= kBandRows;
        if (by_columns) {
            d.parts = std::clamp(d.level_w / RunTaps::kRun, 1, kColumnParts);
            d.picture = allocate_rows(d.level_w, d.level_h);
            if (!d.picture) return false;
        }
        const int band = parallel && !by_columns ? kBandRows : d.level_h;
        for (int row = 0; row < d.level_h; row += band) {
            const int row_end = std::min(row + band, d.level_h);
            for (int part = 0; part < d.parts; ++part) {
                // Column runs start on whole runs of the across filter.
                const int col_begin = d.level_w * part / d.parts / RunTaps::kRun * RunTaps::kRun;
                const int col_end =
                    part + 1 == d.parts ? d.level_w : d.level_w * (part + 1) / d.parts / RunTaps::kRun * RunTaps::kRun;
                double cost = kCompressCost * static_cast<double>(texel_count(d.level_w, row_end - row)) / d.parts;
                if (d.kind == DistinctLevel::Kind::Resampled)
                    cost += kTapCost * d.resampler->tap_count(row, row_end, col_begin, col_end);
                jobs.push_back({static_cast<int>(i), row, row_end, col_begin, col_end, cost});
            }
        }
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });

    std::vector<std::atomic<int>> parts_left(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) parts_left[i] = distinct[i].parts;
    std::atomic<bool> failed{false};
    auto run_job = [&](int64_t j) {
        const Job& job = jobs[static_cast<std::size_t>(j)];
        const DistinctLevel& d = distinct[static_cast<std::size_t>(job.level)];
        const int rows = job.row_end - job.row_begin;
        // Bands are whole block rows, so a band's blocks follow those of the
        // rows below it.
        uint8_t* dest = d.start + level_bytes(d.level_w, job.row_begin, block_bytes);
        if (d.kind == DistinctLevel::Kind::Decoded) {
            compress_picture(decoded + texel_count(w, job.row_begin) * kRgbaChannels, w, rows, alpha, mode, dest);
            return;
        }
        if (d.picture) {
            const std::size_t stride = static_cast<std::size_t>(d.level_w) * kRgbaChannels;
            d.resampler->resample(decoded, 0, d.level_h, job.col_begin, job.col_end,
                                  d.picture.get() + static_cast<std::size_t>(job.col_begin) * kRgbaChannels, stride);
            // The last part to finish sees every part's texels.
            if (parts_left[static_cast<std::size_t>(job.level)].fetch_sub(1, std::memory_order_acq_rel) == 1)
                compress_picture(d.picture.get(), d.level_w, d.level_h, alpha, mode, d.start);
            return;
        }
        const Pixels picture = allocate_rows(d.level_w, rows);
        if (!picture) {
            failed = true;
            return;
        }
        d.resampler->resample(decoded, job.row_begin, job.row_end, 0, d.level_w, picture.get(),
                              static_cast<std::size_t>(d.level_w) * kRgbaChannels);
        compress_picture(picture.get(), d.level_w, rows, alpha, mode, dest);
    };
    if (parallel) {
        threading::parallel_claim(static_cast<int64_t>(jobs.size()), run_job);
    } else {
        for (std::size_t j = 0; j < jobs.size(); ++j) run_job(static_cast<int64_t>(j));
    }
    if (failed) return false;

    for (int level = 0; level < levels; ++level) {
        const DistinctLevel& d = distinct[static_cast<std::size_t>(source_of[level])];
        if (d.start != level_start[level])
            std::memcpy(level_start[level], d.start,
                        static_cast<std::size_t>(level_bytes(d.level_w, d.level_h, block_bytes)));
    }
    return true;
}

}  // namespace texture
