/*
 * Builds one world per seed, reduces it to figures and checksums, and prints that as a line before
 * the next is built. With check_only it prints the shared parameters and builds nothing. Both
 * paths use parameters(), which keeps those fields alike.
 */
#include "scan.h"

#include <cstdio>
#include <new>

#include "json_writer.h"
#include "sha256.h"
#include "statistics.h"
#include "version.h"
#include "world.h"
#include "world_json.h"

namespace {

template <typename T>
std::string sha256_of(const std::vector<T>& map) {
    // Hashes the elements as they lie in memory, so the sums of multi-byte maps depend on the
    // machine's byte order.
    return sha256_hex(map.data(), map.size() * sizeof(T));
}

void parameters(JsonWriter& j, const WorldParams& p) {
    j.field("res", p.res)
        .field("size_m", p.size)
        .field("band_angle_deg", p.band_angle)
        .field("climate_angle_deg", p.climate_angle)
        .field("library_version", kLibraryVersion);
}

std::string world_line(const World& w) {
    const Statistics s = world_statistics(w);
    JsonWriter j(JsonWriter::Layout::one_line);
    j.begin_object().field("seed", w.params.seed);
    parameters(j, w.params);
    j.field("lowest_m", s.lowest_m).field("highest_m", s.highest_m);
    j.key("statistics").begin_object();
    statistics_fields(j, s);
    j.end_object();
    j.key("sha256")
        .begin_object()
        .field("height", sha256_of(w.height))
        .field("biome", sha256_of(w.biome))
        .field("topology", sha256_of(w.topology))
        .field("splat", sha256_of(w.splat))
        .end_object();
    j.end_object();
    return j.text();
}

}  // namespace

int scan(const Options& o) {
    if (o.check_only) {
        JsonWriter j(JsonWriter::Layout::one_line);
        j.begin_object().field("first_seed", o.seeds.first).field("end_seed", static_cast<int64_t>(o.seeds.end));
        parameters(j, o.world);
        j.end_object();
        std::fputs(j.text().c_str(), stdout);
        return 0;
    }
    WorldParams p = o.world;
    // The counter is 64 bits wide so that it can reach an end of 4294967296, one past the last
    // 32-bit seed; a 32-bit counter would wrap to 0 and never stop.
    for (uint64_t seed = o.seeds.first; seed < o.seeds.end; ++seed) {
        p.seed = static_cast<uint32_t>(seed);
        try {
            std::fputs(world_line(build_world(p)).c_str(), stdout);
        } catch (const std::bad_alloc&) {
            // Lines printed for earlier seeds stand; the remaining seeds are not tried.
            std::fprintf(stderr, "kiln-world: not enough memory for a world of res %d\n", p.res);
            return 1;
        }
    }
    return 0;
}
