// The viewer's map routes beside the raw maps and exports (server.cpp):
//   GET /tiles/{height|biome|topology|splat}/{zoom}/{x}/{y}.png?QUERY
//       a 256 x 256 PNG tile of the pyramid in tiles.h; 404 outside it.
//       Worlds are deterministic, so the ETag names the tile and the
//       answer may be kept forever (Cache-Control: immutable).
//   GET /probe?QUERY&x=COLUMN&z=ROW
//       JSON of every map's values at one texel, given by column and row
//       (whole numbers from 0 to res - 1), not by metres.
//   GET /status
//       JSON of the build in progress, if any: its parameters and steps.
// QUERY is the world's parameters, checked as for /raw.
#pragma once

#include <httplib.h>

#include "build_status.h"
#include "world_answer.h"

void add_tile_route(httplib::Server& server, const WorldAnswer& answer);
void add_probe_route(httplib::Server& server, const WorldAnswer& answer);
void add_status_route(httplib::Server& server, const BuildStatus& status);
