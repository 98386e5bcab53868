// world.json: everything about one world that a person or a tool reads
// beside the maps.
#pragma once

#include <string>

#include "export_options.h"
#include "json_writer.h"
#include "statistics.h"
#include "world.h"

// `files` chooses which files the list describes: those written with it.
std::string world_json(const World& w, const Statistics& s, const ExportOptions& files = {});

// The figures of world.json's "statistics" object (all but the step times),
// written into the object open in `j`; the seed scan prints the same.
void statistics_fields(JsonWriter& j, const Statistics& s);
