// world.json: everything about one world that a person or a tool reads
// beside the maps.
#pragma once

#include <string>

#include "statistics.h"
#include "world.h"

std::string world_json(const World& w, const Statistics& s);
