// kiln-world: builds a world with libKilnNative as a host does (height, biome,
// topology, splat) and writes each map as a PNG.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "options.h"
#include "pictures.h"
#include "png_file.h"
#include "world.h"

int main(int argc, char** argv) {
    const ParsedOptions parsed = parse_options(argc, argv);
    if (!parsed.options) return parsed.exit_code;
    const Options& o = *parsed.options;

    std::error_code error;
    std::filesystem::create_directories(o.out, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", o.out.c_str(), error.message().c_str());
        return 1;
    }

    std::printf("world seed %u, size %g, band angle %g, climate angle %g\n", o.seed, o.size, o.band_angle,
                o.climate_angle);
    const World world = build_world(o);

    struct Picture {
        const char* file;
        Image (*draw)(const World&);
    };
    const Picture pictures[] = {{"height.png", height_picture},
                                {"biome.png", biome_picture},
                                {"topology.png", topology_picture},
                                {"splat.png", splat_picture}};
    for (const Picture& p : pictures) {
        const std::string path = (std::filesystem::path(o.out) / p.file).string();
        if (!write_png(path, p.draw(world))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}
