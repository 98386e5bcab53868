#include "write_world.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>

#include "atomic_file.h"
#include "exports.h"

namespace {

// Pictures at least this wide report how far their encoding got.
constexpr int kProgressFromRes = 2048;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int write_world(const Options& o) {
    const WorldParams& p = o.world;
    if (auto why = check_writable_folder(o.out)) {
        std::fprintf(stderr, "kiln-world: %s\n", why->c_str());
        return 1;
    }
    std::printf("world seed %u, size %g m, res %d, band angle %g, climate angle %g%s\n", p.seed, p.size, p.res,
                p.band_angle, p.climate_angle, p.stamps ? ", with stamps" : "");
    try {
        const World world = build_world(p, [&](const StepTime& t) {
            std::printf("%-10s %5d x %-5d %9.1f ms\n", t.name.c_str(), p.res, p.res, t.ms);
        });
        for (const OutputFile& f : output_files()) {
            if (f.kind == FileKind::exported && !o.export_maps) continue;
            if (f.present && !f.present(world)) continue;
            const std::string path = (std::filesystem::path(o.out) / f.name).string();
            const auto start = std::chrono::steady_clock::now();
            int reported = 0;  // quarters
            const Bytes bytes = f.encode(world, [&](double done) {
                if (p.res < kProgressFromRes) return;
                const int quarters = static_cast<int>(done * 4.0);
                if (quarters > reported && quarters < 4) {
                    reported = quarters;
                    std::printf("encoding %s: %d%%\n", f.name, 25 * quarters);
                }
            });
            if (auto why = write_file_atomically(path, bytes.data(), bytes.size())) {
                std::fprintf(stderr, "kiln-world: %s\n", why->c_str());
                return 1;
            }
            std::printf("wrote %s (%zu bytes, %.2f s)\n", path.c_str(), bytes.size(), seconds_since(start));
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kiln-world: not enough memory for a world of res %d (about %.1f GB of maps)\n", p.res,
                     19.0 * p.res * p.res / 1e9);
        return 1;
    }
    return 0;
}
