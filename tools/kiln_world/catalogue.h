// The seed catalogue beside the viewer: an SQLite file written by
// `python3 -m kiln scan`, searched read-only.
#pragma once

#include <optional>
#include <string>

namespace httplib {
class Server;
}

// Checks that `path` opens read-only as a seed catalogue and adds
//   GET /catalogue/columns   {"columns": [{"name", "type"}...], "worlds": N}
//   GET /catalogue?QUERY     {"total": N, "rows": [{column: value...}...]}
// QUERY: min.COLUMN=X and max.COLUMN=X (numbers, at most one of each per
// column), sort=COLUMN or -COLUMN (descending), limit (1 to 500, default 50),
// offset. Every column name is taken from the catalogue's fixed list and
// every value is bound, never written into the SQL; a bad or unknown
// parameter is answered 400 naming it. Returns the reason when the file is
// not a catalogue, and then adds nothing.
std::optional<std::string> serve_catalogue(httplib::Server& server, const std::string& path);
