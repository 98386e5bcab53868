// Every map's values at one texel, as the viewer's readout shows them.
#pragma once

#include <string>

#include "world.h"

// JSON: the texel's column x and row z, the world position of its centre in
// metres, its height element and metres, its biome and splat bytes (weights
// in 1/255 steps, planes in order), its topology bits and their names.
std::string probe_json(const World& w, int x, int z);
