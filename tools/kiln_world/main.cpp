// kiln-world: builds a world with libKilnNative as a host does (height, biome,
// topology, splat, and optionally the transfers) and writes pictures and
// exports of its maps, or serves them to a viewer in the browser.
#include <cstdio>

#include "options.h"
#include "server.h"
#include "write_world.h"

int main(int argc, char** argv) {
    // Progress lines reach logs and pipes as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ParsedOptions parsed = parse_options(argc, argv, stdout, stderr);
    if (!parsed.options) return parsed.exit_code;
    const Options& o = *parsed.options;
    return o.command == Command::serve ? serve(o) : write_world(o);
}
