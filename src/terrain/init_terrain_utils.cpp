// Seeding the terrain masks.
#include "kiln_native.h"
#include "terrain/mask_state.h"
#include "terrain/seed_stream.h"

namespace terrain {

MaskState mask_state{};

}  // namespace terrain

void init_terrain_utils(Vector3 size, unsigned int seed) {
    terrain::SeedStream stream(seed);
    terrain::MaskState& s = terrain::mask_state;
    s.world_size = size.x;
    s.plains_x = terrain::offset_from_draw(stream.next());
    s.plains_z = terrain::offset_from_draw(stream.next());
    s.aridgrass_x = terrain::offset_from_draw(stream.next());
    s.aridgrass_z = terrain::offset_from_draw(stream.next());
    s.stones_x = terrain::offset_from_draw(stream.next());
    s.stones_z = terrain::offset_from_draw(stream.next());
    s.forest_x = terrain::offset_from_draw(stream.next());
    s.forest_z = terrain::offset_from_draw(stream.next());
}
