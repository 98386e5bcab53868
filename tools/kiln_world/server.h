// kiln-world serve: the world viewer and its HTTP API.
#pragma once

#include "options.h"

// Serves the page and the API on o.host:o.port until SIGINT or SIGTERM, then
// returns 0; returns 1 when it cannot listen. Prints the address once ready.
//   GET /                                  the viewer (also /viewer.js, /viewer.css)
//   GET /raw/{height|biome|topology|splat}?QUERY   the map's bytes, as in --export
//   GET /world.json?QUERY                  parameters, world and statistics
//   GET /export/NAME?QUERY                 any file the tool writes, by name
//   GET /catalogue, /catalogue/columns     with --catalogue (see catalogue.h)
// QUERY: seed, res (at most 4096), size, band_angle, climate_angle, optional
// stamps; a bad, missing or repeated one is answered 400 with the reason.
// The limits on requests, connections and memory are GuardedServer's and
// the WorldCache's (o.cache_mb).
int serve(const Options& o);
