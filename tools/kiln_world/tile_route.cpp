/*
 * Serves map tiles as PNG over HTTP. A request passes through cheap checks first: the world's
 * parameters, then the tile's address, then the client's cached tag. Only when all of these leave
 * something to send is the world asked for through the answer callback, and the tile is then
 * painted and encoded inside it.
 */
#include <cstdio>

#include "png_file.h"
#include "tiles.h"
#include "version.h"
#include "viewer_routes.h"

namespace {

Layer layer_named(const std::string& name) {
    if (name == "biome") return Layer::biome;
    if (name == "topology") return Layer::topology;
    if (name == "splat") return Layer::splat;
    // The route's pattern admits four names, so what falls through to here is "height".
    return Layer::height;
}

// FNV-1a: a short, stable name for everything that decides a tile's bytes.
std::string entity_tag(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // The unsigned char matters: a negative char would be sign-extended and flip the upper bits of
    // the hash.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char tag[24];
    // The quotes belong to the ETag's syntax; with 16 hex digits and the terminator they take 19
    // of the 24 characters.
    std::snprintf(tag, sizeof tag, "\"%016llx\"", static_cast<unsigned long long>(h));
    return tag;
}

}  // namespace

void add_tile_route(httplib::Server& server, const WorldAnswer& answer) {
    server.Get(R"(/tiles/(height|biome|topology|splat)/(\d+)/(\d+)/(\d+)\.png)",
               [answer](const httplib::Request& req, httplib::Response& res) {
                   const Query query = query_of_target(req.target);
                   const auto parsed = params_from_query(query);
                   if (auto* why = std::get_if<std::string>(&parsed)) return refuse(res, 400, *why);
                   const WorldParams& p = std::get<WorldParams>(parsed);
                   int at[3];
                   for (int k = 0; k < 3; ++k) {
                       std::string why;
                       const auto v = parse_int(req.matches[k + 2].str(), 0, 1 << 30, why);
                       // The pattern allows digits of any length. A number that does not parse
                       // within the limit becomes -1, which tile_exists rejects, so it ends as a
                       // 404.
                       at[k] = v ? *v : -1;
                   }
                   const auto [zoom, x, y] = at;
                   if (!tile_exists(p.res, zoom, x, y))
                       return refuse(res, 404,
                                     "no tile " + req.matches[2].str() + "/" + req.matches[3].str() + "/" +
                                         req.matches[4].str() + " at res " + std::to_string(p.res) +
                                         " (zoom 0 to " + std::to_string(deepest_zoom(p.res)) + ")");
                   // The tool's version too: a new release may colour differently.
                   const std::string tag = entity_tag(std::string(kToolVersion) + " " + query_of(p) + " " + req.path);
                   // Called just for a 304 and for a finished tile, so a refusal never carries the
                   // year-long cache headers.
                   auto keep = [&] {
                       res.set_header("ETag", tag);
                       res.set_header("Cache-Control", "public, max-age=31536000, immutable");
                   };
                   // Compared before the world is asked for, so a client holding the current tile
                   // costs no build.
                   if (req.get_header_value("If-None-Match") == tag) {
                       keep();
                       res.status = 304;
                       return;
                   }
                   // The use captures this handler's locals by reference, so answer must call it
                   // before returning, not store it.
                   answer(query, res, [&](const std::shared_ptr<const CachedWorld>& w) {
                       keep();
                       const std::vector<uint8_t> rgb = tile_rgb(w->world, layer_named(req.matches[1]), zoom, x, y);
                       const Bytes png = encode_png(kTilePixels, kTilePixels, 3, rgb.data());
                       res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
                   });
               });
}
