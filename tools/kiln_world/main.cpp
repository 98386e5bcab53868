// kiln-world: builds a world with libKilnNative as a host does (height, biome,
// topology, splat, and optionally the transfers) and writes pictures and
// exports of its maps, serves them to a viewer in the browser, or scans the
// statistics of many seeds for a catalogue.
#include <cstdio>

#include "options.h"
#include "scan.h"
#include "server.h"
#include "write_world.h"

int main(int argc, char** argv) {
    // Progress lines reach logs and pipes as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ParsedOptions parsed = parse_options(argc, argv, stdout, stderr);
    if (!parsed.options) return parsed.exit_code;
    const Options& o = *parsed.options;
    switch (o.command) {
        case Command::serve: return serve(o);
        case Command::scan: return scan(o);
        case Command::build: break;
    }
    return write_world(o);
}
