/*
 * Answers what a world holds at one cell, as JSON. The route splits the query into the cell's
 * coordinates and the parameters that name the world, and checks both before it asks for the
 * world. A bad request is therefore refused with status 400 without that work. The JSON step does
 * no checks of its own and relies on coordinates already in range.
 */
#include "probe.h"

#include <httplib.h>

#include "json_writer.h"
#include "legends.h"
#include "statistics.h"
#include "viewer_routes.h"

std::string probe_json(const World& w, int x, int z) {
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    const size_t i = static_cast<size_t>(z) * w.res + x;
    // The cell size is taken from the width and used on both axes, so it assumes a square world.
    const float texel = w.size.x / static_cast<float>(w.res);
    auto bytes = [&](JsonWriter& j, const char* name, const std::vector<uint8_t>& map, int planes) {
        j.key(name).begin_array();
        for (int k = 0; k < planes; ++k) j.value(static_cast<int>(map[k * plane + i]));
        j.end_array();
    };
    JsonWriter j;
    j.begin_object().field("x", x).field("z", z);
    // Half a cell is added to give the centre: with 2 m cells, x = 0 lies 1 m in from the world's
    // position.
    j.field("x_m", w.position.x + (static_cast<float>(x) + 0.5f) * texel)
        .field("z_m", w.position.z + (static_cast<float>(z) + 0.5f) * texel);
    j.field("height", static_cast<int>(w.height[i])).field("height_m", height_metres(w, w.height[i]));
    bytes(j, "biome", w.biome, 4);
    j.field("topology", static_cast<int>(w.topology[i]));
    j.key("topology_classes").begin_array();
    for (const TopologyClass& c : kTopologyClasses)
        if (w.topology[i] & c.bit) j.value(c.name);
    j.end_array();
    bytes(j, "splat", w.splat, 8);
    j.end_object();
    return j.text();
}

void add_probe_route(httplib::Server& server, const WorldAnswer& answer) {
    server.Get("/probe", [answer](const httplib::Request& req, httplib::Response& res) {
        Query world = query_of_target(req.target);
        Query texel;
        // Both names are taken out so that the rest can be parsed as world parameters. Repeated
        // values are all kept, which lets the count below refuse them.
        for (const char* name : {"x", "z"}) {
            const auto [from, to] = world.equal_range(name);
            texel.insert(from, to);
            world.erase(name);
        }
        const auto parsed = params_from_query(world);
        if (auto* why = std::get_if<std::string>(&parsed)) return refuse(res, 400, *why);
        const int res_texels = std::get<WorldParams>(parsed).res;
        int at[2];
        for (int k = 0; k < 2; ++k) {
            const char* name = k == 0 ? "x" : "z";
            const auto count = texel.count(name);
            if (count != 1)
                return refuse(res, 400, std::string(name) + (count == 0 ? ": missing" : ": given more than once"));
            std::string why;
            // The limit depends on the world's resolution, hence the parameters are parsed first:
            // at res 1024, 1023 passes and 1024 is refused.
            const auto v = parse_int(texel.find(name)->second, 0, res_texels - 1, why);
            if (!v) return refuse(res, 400, std::string(name) + ": " + why);
            at[k] = *v;
        }
        // The callback refers to the handler's local coordinates and response, so it has to run
        // before the handler returns.
        answer(world, res, [&](const std::shared_ptr<const CachedWorld>& w) {
            res.set_content(probe_json(w->world, at[0], at[1]), "application/json");
        });
    });
}
