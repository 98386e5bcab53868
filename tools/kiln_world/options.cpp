/*
 * Turns the command line into Options, or into a message and an exit code. parse_options reads an
 * optional command word, then looks each argument up in kOptions, checks that the command accepts
 * it, finds its value and hands both to apply, which parses and stores them. The first refusal
 * ends the run with a usage error, while --help and --version end it at once with code 0. A new
 * option needs a row in kOptions, a branch in apply and a line in the usage text.
 */
#include "options.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>

#include "kiln_native.h"
#include "query_params.h"
#include "version.h"

namespace {

// The arguments after the format string must keep the order and types of its conversions. Two res
// limits are worked out at run time: one for the viewer's default cache and one for this machine's
// memory.
void print_usage(std::FILE* stream) {
    // A fresh Options supplies the defaults shown, so the help follows any change to them.
    const Options d;
    std::fprintf(stream,
                 "usage: kiln-world [OPTIONS]          build a world and write pictures of its maps\n"
                 "       kiln-world serve [--host ADDR] [--port N] [--catalogue FILE]\n"
                 "                                      the world viewer in a browser\n"
                 "       kiln-world scan --seeds FIRST:END [--res N] [--size METRES]\n"
                 "                  [--band-angle DEG] [--climate-angle DEG] [--check]\n"
                 "                                      one JSON line of statistics and map\n"
                 "                                      SHA-256 sums per seed, FIRST to END - 1\n"
                 "\n"
                 "World options (build):\n"
                 "  --seed N             world seed (default %u)\n"
                 "  --res N              texels along each side of every map (default %d)\n"
                 "  --size METRES        world width and depth (default %g)\n"
                 "  --band-angle DEG     direction of the height bands (default %g)\n"
                 "  --climate-angle DEG  direction of the climate zones (default %g)\n"
                 "  --stamps             lay one sample monument and one sample mountain\n"
                 "                       through the nine transfers\n"
                 "  --out DIR            output folder, relative to the current directory\n"
                 "                       (default %s; made if missing, replaced whole once\n"
                 "                       every new file is written)\n"
                 "  --export             also write the exact maps (*.raw with ENVI headers),\n"
                 "                       height.r16, height16.png, height_m.tif (GeoTIFF),\n"
                 "                       weight PNGs and world.json\n"
                 "  --height16 fixed|stretch  height16.png on height.r16's fixed mapping\n"
                 "                       (default) or stretched over this world's heights\n"
                 "  --weights planes|rgba  weight PNGs: one opaque grey picture per biome and\n"
                 "                       splat plane (default), or four planes to an RGBA\n"
                 "                       picture (alpha is a weight, not transparency)\n"
                 "  --flip-rows          files start with row 0, the south edge (default:\n"
                 "                       the north edge first, as pictures show it)\n"
                 "  --plain              bare map pictures, without title, legend, scale bar\n"
                 "                       and north arrow\n"
                 "Viewer options (serve):\n"
                 "  --host ADDR          address to listen on (default %s; any other address\n"
                 "                       exposes the viewer to other machines)\n"
                 "  --port N             TCP port, 0 to 65535 (default %d; 0 picks a free one)\n"
                 "  --cache-mb N         MiB of worlds the viewer keeps and answers hold,\n"
                 "                       16 to 1048576 (default %d)\n"
                 "  --catalogue FILE     a seed catalogue (SQLite, from python3 -m kiln scan)\n"
                 "                       to search beside the map; opened read-only\n"
                 "Scan options (scan; also --size, --res, --band-angle, --climate-angle):\n"
                 "  --seeds FIRST:END    the seeds FIRST to END - 1 (END at most 4294967296)\n"
                 "  --check              check the options, print them as one JSON line and stop\n"
                 "  --version            print the tool's and library's versions\n"
                 "  --help               print this text\n"
                 "Options take '--name value' or '--name=value'.\n"
                 "\n"
                 "Accepted values (the viewer takes a res up to %d, the largest whose maps fit\n"
                 "in its default world cache):\n%s",
                 d.world.seed, d.world.res, d.world.size, d.world.band_angle, d.world.climate_angle, d.out.c_str(),
                 d.host.c_str(), d.port, d.cache_mb, max_res_for(kServedWorldBytes),
                 describe_ranges(max_res_for(machine_memory().bytes)).c_str());
}

enum class Takes { value, nothing };

struct OptionSpec {
    const char* name;
    Takes takes;
    bool build, serve, scan;  // the commands that accept it
};

// Names are compared whole, so --seed and --seeds cannot be confused and the order of rows does
// not matter. --help and --version have no row because parse_options handles them before the
// lookup.
constexpr OptionSpec kOptions[] = {
    {"--seed", Takes::value, true, false, false},         {"--res", Takes::value, true, false, true},
    {"--size", Takes::value, true, false, true},          {"--band-angle", Takes::value, true, false, true},
    {"--climate-angle", Takes::value, true, false, true}, {"--stamps", Takes::nothing, true, false, false},
    {"--out", Takes::value, true, false, false},          {"--export", Takes::nothing, true, false, false},
    {"--height16", Takes::value, true, false, false},     {"--weights", Takes::value, true, false, false},
    {"--flip-rows", Takes::nothing, true, false, false},  {"--plain", Takes::nothing, true, false, false},
    {"--host", Takes::value, false, true, false},         {"--port", Takes::value, false, true, false},
    {"--cache-mb", Takes::value, false, true, false},     {"--catalogue", Takes::value, false, true, false},
    {"--seeds", Takes::value, false, false, true},        {"--check", Takes::nothing, false, false, true},
};

bool accepts(const OptionSpec& option, Command command) {
    switch (command) {
        case Command::build: return option.build;
        case Command::serve: return option.serve;
        case Command::scan: return option.scan;
    }
    // Reached only by a value that no case names; such a command accepts no option.
    return false;
}

const char* command_name(Command command) {
    switch (command) {
        case Command::build: return "a world build";
        case Command::serve: return "serve";
        case Command::scan: return "scan";
    }
    return "";
}

// The result points into the constant table, so it stays valid for the whole run; an unknown name
// gives nullptr.
const OptionSpec* find_option(std::string_view name) {
    for (const OptionSpec& known : kOptions)
        if (name == known.name) return &known;
    return nullptr;
}

// Sets `field` to the choice named `value`.
template <typename T>
bool choose(T& field, const std::string& value, std::initializer_list<std::pair<const char*, T>> choices,
            std::string& why) {
    // Collects the names passed over, so the list is complete just when nothing matched: "flat"
    // for --height16 gives "'flat' is not fixed or stretch". The field is left unchanged in that
    // case.
    std::string names;
    for (const auto& [name, choice] : choices) {
        if (value == name) {
            field = choice;
            return true;
        }
        names += names.empty() ? name : std::string(" or ") + name;
    }
    why = "'" + value + "' is not " + names;
    return false;
}

// Applies one option; false with `why` set when its value is refused.
bool apply(Options& o, std::string_view name, const std::string& value, std::string& why) {
    WorldParams& w = o.world;
    // Stores a parsed value, or leaves the field as it was when the parser returned none. The
    // parsers receive why so that they can explain a refusal.
    auto set = [&](auto& field, auto parsed) {
        if (!parsed) return false;
        field = *parsed;
        return true;
    };
    if (name == "--seed") return set(w.seed, parse_seed(value, why));
    if (name == "--res") return set(w.res, parse_res(value, machine_memory(), why));
    if (name == "--size") return set(w.size, parse_float(value, kMinSize, kMaxSize, why));
    if (name == "--band-angle") return set(w.band_angle, parse_float(value, kMinAngle, kMaxAngle, why));
    if (name == "--climate-angle") return set(w.climate_angle, parse_float(value, kMinAngle, kMaxAngle, why));
    if (name == "--port") return set(o.port, parse_int(value, 0, 65535, why));
    // The upper bound, 1 << 20, is the 1048576 that the usage text states; the two must change
    // together.
    if (name == "--cache-mb") return set(o.cache_mb, parse_int(value, 16, 1 << 20, why));
    if (name == "--seeds") return set(o.seeds, parse_seed_range(value, why));
    // The conditional chain picks the member to switch on. Its last branch takes whatever name is
    // left, at present --flip-rows, so a switch added to this test but not to the chain would set
    // flip_rows instead.
    if (name == "--stamps" || name == "--export" || name == "--flip-rows" || name == "--plain" || name == "--check") {
        (name == "--stamps"    ? w.stamps
         : name == "--export"  ? o.export_maps
         : name == "--plain"   ? o.files.plain
         : name == "--check"   ? o.check_only
                               : o.files.flip_rows) = true;
        return true;
    }
    if (name == "--height16")
        return choose(o.files.height16, value,
                      {{"fixed", ExportOptions::Height16::fixed}, {"stretch", ExportOptions::Height16::stretch}}, why);
    if (name == "--weights")
        return choose(o.files.weights, value,
                      {{"planes", ExportOptions::Weights::planes}, {"rgba", ExportOptions::Weights::rgba}}, why);
    // Only options that take free text get this far, and "--host=" is refused here. A name without
    // a branch would pass through to the final return and be accepted without effect.
    if (value.empty()) {
        why = "needs a non-empty value";
        return false;
    }
    if (name == "--host") o.host = value;
    if (name == "--catalogue") o.catalogue = value;
    if (name == "--out") {
        // With an error code, a failure to find the current directory becomes a refusal with a
        // message instead of an exception.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(value, error);
        if (error) {
            why = error.message();
            return false;
        }
        // Normalising works on the text alone: "a/../b" given in /home/u becomes /home/u/b,
        // without looking at links on the disk.
        o.out = absolute.lexically_normal().string();
    }
    return true;
}

}  // namespace

ParsedOptions parse_options(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    Options o;
    std::string why;
    // Prints one line to err and returns a result without options, which makes main exit with
    // kUsageError.
    auto refuse = [&](const std::string& message) {
        std::fprintf(err, "kiln-world: %s (see kiln-world --help)\n", message.c_str());
        return ParsedOptions{std::nullopt, kUsageError};
    };
    int i = 1;
    // The command word counts only as the first argument. In "--seed 5 serve" the last word is
    // refused as an unknown option; with no command word, o.command keeps its default.
    if (i < argc && (std::string_view(argv[i]) == "serve" || std::string_view(argv[i]) == "scan")) {
        o.command = std::string_view(argv[i]) == "serve" ? Command::serve : Command::scan;
        ++i;
    }
    bool out_given = false, seeds_given = false;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Arguments are handled in order, so a bad option before --help is refused first, and
        // "--out --help" takes --help as the folder name.
        if (arg == "--help" || arg == "-h") {
            print_usage(out);
            return {std::nullopt, 0};
        }
        if (arg == "--version") {
            // Asks the loaded library whether it accepts the interface this tool was built for.
            // The exit code is 0 even when the answer is REFUSED, so a script has to read the
            // text.
            std::fprintf(out, "kiln-world %s, libKilnNative %s, interface %d (%s by the loaded library)\n",
                         kToolVersion, kLibraryVersion, kInterfaceVersion,
                         KilnNative_VersionCheck(kInterfaceVersion) ? "accepted" : "REFUSED");
            return {std::nullopt, 0};
        }
        // Splits at the first equals sign, so "--out=a=b" gives the value "a=b". Without one,
        // equals is npos and substr returns the whole argument as the name.
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // A stray word or a single-dash argument finds no row and is refused like a misspelt
        // option.
        const OptionSpec* known = arg.starts_with("--") ? find_option(name) : nullptr;
        if (!known) return refuse("unknown option '" + std::string(arg) + "'");
        if (!accepts(*known, o.command))
            return refuse(std::string(name) + " is not an option of " + command_name(o.command));
        std::string value;
        if (known->takes == Takes::nothing) {
            // "--stamps=no" is refused here; otherwise it would switch the stamps on.
            if (equals != std::string_view::npos) return refuse(std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            // Takes the next argument whatever it looks like, so a value may start with a dash, as
            // a negative angle does. Advancing i keeps the loop from reading it again as an
            // option.
            value = argv[++i];
        } else {
            return refuse("missing value after " + std::string(name));
        }
        // An option given twice is applied twice, so the later value wins.
        if (!apply(o, name, value, why)) return refuse(std::string(name) + ": " + why);
        out_given = out_given || name == "--out";
        seeds_given = seeds_given || name == "--seeds";
    }
    // This can be tested only after the loop, since --seeds may stand anywhere among the options.
    if (o.command == Command::scan && !seeds_given) return refuse("scan needs --seeds FIRST:END");
    // Sends the default folder through the same step as a given one, so that it too becomes an
    // absolute path. The out_given test avoids doing this again for a folder that apply has
    // already resolved.
    if (!out_given) apply(o, "--out", o.out, why);
    return {o, 0};
}
