// The process-wide state of the terrain masks, written by init_terrain_utils.
#pragma once

namespace terrain {

// World width and the noise offsets of the masks; all 0 until the first
// init_terrain_utils. Unsynchronised: it must not change while a mask runs.
struct MaskState {
    float world_size;
    float plains_x, plains_z;        // draws 1, 2
    float aridgrass_x, aridgrass_z;  // draws 3, 4
    float stones_x, stones_z;        // draws 5, 6
    float forest_x, forest_z;        // draws 7, 8
};

extern MaskState mask_state;

}  // namespace terrain
