// Seeding the terrain masks.
#include "kiln_native.h"
#include "terrain/mask_state.h"
#include "terrain/seed_stream.h"
#include "terrain/terrain.h"

namespace terrain {

MaskState mask_state{};

// Each call restarts the stream, so equal seeds give equal offsets. A seed of 0 stays 0 through
// every xorshift step, which makes all eight offsets -1000000.
void seed_masks(Vector3 size, unsigned int seed) {
    SeedStream stream(seed);
    MaskState& s = mask_state;
    s.world_size = size.x;
    // Draw order is part of the result: inserting or swapping a draw moves the masks.
    s.plains_x = offset_from_draw(stream.next());
    s.plains_z = offset_from_draw(stream.next());
    s.aridgrass_x = offset_from_draw(stream.next());
    s.aridgrass_z = offset_from_draw(stream.next());
    s.stones_x = offset_from_draw(stream.next());
    s.stones_z = offset_from_draw(stream.next());
    s.forest_x = offset_from_draw(stream.next());
    s.forest_z = offset_from_draw(stream.next());
}

}  // namespace terrain

void init_terrain_utils(Vector3 size, unsigned int seed) { terrain::seed_masks(size, seed); }
