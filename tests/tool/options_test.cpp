// Strict command-line parsing: every refused form says why and which range
// is accepted; accepted forms set exactly their field.
#include "options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "query_params.h"
#include "version.h"

namespace {

// What one call of the parser gave back, with the texts it printed to its two streams.
struct Parsed {
    ParsedOptions result;
    std::string out, err;
};

// Runs the parser inside the test process, with memory streams in place of stdout and stderr. args
// is a copy so that the program name can go in front; argv points into its strings, so args must
// not change once the pointers are collected.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "kiln-world");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    char *out_text = nullptr, *err_text = nullptr;
    size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    Parsed p{parse_options(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
    // The buffer pointers are only sure to be current after a flush or close, so the texts are
    // copied after fclose. The buffers come from malloc and are the caller's to free.
    std::fclose(out);
    std::fclose(err);
    p.out = out_text;
    p.err = err_text;
    std::free(out_text);
    std::free(err_text);
    return p;
}

// The largest res on the command line: what fits in this machine's memory.
std::string machine_max_res() { return std::to_string(max_res_for(machine_memory().bytes)); }

TEST(Options, RefusesWhatIsNotExactlyItsForm) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;  // part of the error
    };
    // 2147483647 still fits an int32, so it is refused for its memory: its square times 18 bytes
    // per texel is 83010348254383570962, more than 64 bits can hold. One more, 2147483648, is
    // refused as out of range. A minus sign is refused as a matter of form, so -4 is 'not a whole
    // number'. A seed range may end at 4294967296 although the largest seed is 4294967295, because
    // END is exclusive.
    const Case cases[] = {
        {"fractional res",
         {"--res", "512.5"},
         "--res: '512.5' is not a whole number (accepted: 1 to " + machine_max_res() + ")"},
        {"hex res", {"--res", "0x200"}, "'0x200' is not a whole number"},
        {"exponent res", {"--res", "1e3"}, "'1e3' is not a whole number"},
        {"res zero", {"--res", "0"}, "--res: '0' is out of range (accepted: 1 to " + machine_max_res() + ")"},
        {"res beyond memory",
         {"--res", "2147483647"},
         "--res: '2147483647' needs 83010348254383570962 bytes for the maps, more than the machine's " +
             std::to_string(machine_memory().bytes) + " bytes of memory (accepted: 1 to " + machine_max_res() + ")"},
        {"res beyond int32",
         {"--res", "2147483648"},
         "'2147483648' is out of range (accepted: 1 to " + machine_max_res() + ")"},
        {"negative res", {"--res", "-4"}, "'-4' is not a whole number"},
        {"res with a space", {"--res", " 64"}, "not a whole number"},
        {"infinite size",
         {"--size", "inf"},
         "--size: 'inf' is not a decimal number such as -12.5 (accepted: 1 to 1000000)"},
        {"NaN size", {"--size", "nan"}, "--size: 'nan'"},
        {"exponent size", {"--size", "4e3"}, "--size: '4e3'"},
        {"size too large", {"--size", "1000000.5"}, "'1000000.5' is out of range (accepted: 1 to 1000000)"},
        {"infinite band angle",
         {"--band-angle=-inf"},
         "--band-angle: '-inf' is not a decimal number such as -12.5 (accepted: -360 to 360)"},
        {"NaN climate angle", {"--climate-angle", "NaN"}, "--climate-angle: 'NaN'"},
        {"angle beyond a turn", {"--climate-angle", "360.01"}, "is out of range (accepted: -360 to 360)"},
        {"seed beyond 32 bits", {"--seed", "4294967296"}, "is out of range (accepted: 0 to 4294967295)"},
        {"negative seed", {"--seed", "-1"}, "'-1' is not a whole number (accepted: 0 to 4294967295)"},
        {"unknown option", {"--colour", "red"}, "unknown option '--colour'"},
        {"unknown option without value", {"--bogus"}, "unknown option '--bogus'"},
        {"bare word", {"world"}, "unknown option 'world'"},
        {"missing value", {"--seed"}, "missing value after --seed"},
        {"flag given a value", {"--export=1"}, "--export takes no value"},
        {"empty folder", {"--out="}, "--out: needs a non-empty value"},
        {"server option on a build", {"--port", "80"}, "--port is not an option of a world build"},
        {"build option on serve", {"serve", "--res", "64"}, "--res is not an option of serve"},
        {"port out of range", {"serve", "--port", "65536"}, "out of range (accepted: 0 to 65535)"},
        {"cache below its floor", {"serve", "--cache-mb", "15"}, "out of range (accepted: 16 to 1048576)"},
        {"cache on a build", {"--cache-mb", "64"}, "--cache-mb is not an option of a world build"},
        {"unknown height coding", {"--height16", "linear"}, "--height16: 'linear' is not fixed or stretch"},
        {"unknown weight layout", {"--weights=RGBA"}, "--weights: 'RGBA' is not planes or rgba"},
        {"scan without seeds", {"scan", "--res", "64"}, "scan needs --seeds FIRST:END"},
        {"one seed on a scan", {"scan", "--seed", "7"}, "--seed is not an option of scan"},
        {"seed range on a build", {"--seeds", "0:9"}, "--seeds is not an option of a world build"},
        {"empty seed range", {"scan", "--seeds", "9:9"}, "--seeds: '9:9' is empty (END is one past the last seed)"},
        {"reversed seed range", {"scan", "--seeds", "9:8"}, "--seeds: '9:8' is reversed"},
        {"seed range without colon", {"scan", "--seeds", "9"}, "'9' is not a range FIRST:END"},
        {"seed range past 32 bits",
         {"scan", "--seeds", "0:4294967297"},
         "end '4294967297' is out of range (accepted: 0 to 4294967296)"},
        {"catalogue on a build", {"--catalogue", "c.sqlite"}, "--catalogue is not an option of a world build"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.result.options) << c.name;
        EXPECT_EQ(p.result.exit_code, kUsageError) << c.name;
        // The message may stand anywhere in the error, while rfind with position 0 on the next
        // line matches only at the very start, so the program name has to come first.
        EXPECT_NE(p.err.find(c.message), std::string::npos) << c.name << ": " << p.err;
        EXPECT_EQ(p.err.rfind("kiln-world: ", 0), 0u) << c.name;
    }
}

// Mixes --name=value and --name value in one call. The fractions 2500.5, -12.25 and .5 are exact
// in binary, so the floats can be compared with EXPECT_EQ.
TEST(Options, AcceptsBothSpellingsAndSetsTheField) {
    const Parsed p =
        parse({"--res=256", "--size", "2500.5", "--seed=4294967295", "--band-angle", "-12.25", "--climate-angle=.5",
               "--stamps", "--export", "--height16", "stretch", "--weights=rgba", "--flip-rows", "--plain"});
    ASSERT_TRUE(p.result.options) << p.err;
    const Options& o = *p.result.options;
    EXPECT_EQ(o.command, Command::build);
    EXPECT_EQ(o.world.res, 256);
    EXPECT_EQ(o.world.size, 2500.5f);
    EXPECT_EQ(o.world.seed, 4294967295u);
    EXPECT_EQ(o.world.band_angle, -12.25f);
    EXPECT_EQ(o.world.climate_angle, 0.5f);
    EXPECT_TRUE(o.world.stamps);
    EXPECT_TRUE(o.export_maps);
    // The last two fields are the choices of --flip-rows and --plain. Comparing the whole struct
    // would also show a field that was set by mistake.
    const ExportOptions files{ExportOptions::Height16::stretch, ExportOptions::Weights::rgba, true, true};
    EXPECT_TRUE(o.files == files);
    EXPECT_TRUE(parse({}).result.options->files == ExportOptions{}) << "defaults: fixed, planes, north first, framed";

    const Parsed s = parse({"serve", "--port=0", "--host", "0.0.0.0", "--cache-mb", "64"});
    ASSERT_TRUE(s.result.options) << s.err;
    EXPECT_EQ(s.result.options->command, Command::serve);
    EXPECT_EQ(s.result.options->port, 0);
    EXPECT_EQ(s.result.options->host, "0.0.0.0");
    EXPECT_EQ(s.result.options->cache_mb, 64);

    // END is exclusive, so this range holds the six seeds 4294967290 to 4294967295. The end is 2
    // to the power 32, one more than a 32-bit seed can hold, hence the uint64_t below.
    const Parsed scan = parse({"scan", "--seeds=4294967290:4294967296", "--res", "64", "--check"});
    ASSERT_TRUE(scan.result.options) << scan.err;
    EXPECT_EQ(scan.result.options->command, Command::scan);
    EXPECT_EQ(scan.result.options->seeds.first, 4294967290u);
    EXPECT_EQ(scan.result.options->seeds.end, uint64_t{1} << 32);
    EXPECT_EQ(scan.result.options->world.res, 64);
    EXPECT_TRUE(scan.result.options->check_only);
}

// The parser hands on an absolute path with the dots worked out: /tmp/x/../y becomes /tmp/y, and
// without --out the folder is world in the current directory. It runs in this process, so cwd is
// the directory it resolves against.
TEST(Options, RelativeOutputFolderIsResolvedAgainstTheCurrentDirectory) {
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } const cases[] = {
        {{"--out", "maps/a"}, cwd + "/maps/a"},
        {{"--out", "/tmp/x/../y"}, "/tmp/y"},
        {{}, cwd + "/world"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        ASSERT_TRUE(p.result.options) << p.err;
        EXPECT_EQ(p.result.options->out, c.out);
    }
}

TEST(Options, HelpStatesEveryRangeAndUnitAndVersionTheInterface) {
    const Parsed help = parse({"--help"});
    // Empty options alone do not mean a refusal: help has none either, and exit code 0 tells the
    // two apart.
    EXPECT_FALSE(help.result.options);
    EXPECT_EQ(help.result.exit_code, 0);
    // The largest res of a build depends on this machine's memory and is computed, while 6688 is
    // fixed by the size of the viewer's world cache.
    for (const std::string& part :
         {std::string("0 to 4294967295"), std::string("metres, 1 to 1000000"), "1 to " + machine_max_res(),
          std::string("degrees, -360 to 360"), std::string("takes a res up to 6688"), std::string("0 to 65535"),
          std::string("--name=value"), std::string("exposes the viewer")})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;

    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.result.exit_code, 0);
    // The interface number is written out here and in the world.json test of exports_test.cpp, so
    // a new number has to be changed in both.
    EXPECT_NE(version.out.find(std::string("libKilnNative ") + kLibraryVersion +
                               ", interface 5 (accepted by the loaded library)"),
              std::string::npos)
        << version.out;
}

TEST(ServerQuery, RefusesAnyBadParameterByName) {
    // Each case below changes one entry of this query, so the error it gets can be traced to that
    // entry.
    const Query good = {{"seed", "7"}, {"res", "64"}, {"size", "4000"}, {"band_angle", "30"}, {"climate_angle", "120"}};
    struct Case {
        const char* name;
        const char* key;
        const char* value;  // null: leave the parameter out
        const char* message;
    };
    // 6689 is the first res past the cache: 6689 * 6689 * 18 = 805368978 bytes, against a budget
    // of 805306368. With 6688 the maps take 805128192 bytes and fit.
    const Case cases[] = {
        {"missing seed", "seed", nullptr, "seed: missing"},
        {"missing climate angle", "climate_angle", nullptr, "climate_angle: missing"},
        {"res beyond the cache", "res", "6689",
         "res: '6689' needs 805368978 bytes for the maps, more than the viewer's 805306368-byte world cache "
         "(accepted: 1 to 6688)"},
        {"non-finite size", "size", "inf",
         "size: 'inf' is not a decimal number such as -12.5 (accepted: 1 to 1000000)"},
        {"NaN angle", "band_angle", "nan",
         "band_angle: 'nan' is not a decimal number such as -12.5 (accepted: -360 to 360)"},
        {"empty value", "seed", "", "seed: '' is not a whole number (accepted: 0 to 4294967295)"},
        {"bad flag", "stamps", "2", "stamps: '2' is not 0, 1, false or true"},
        {"unknown parameter", "colour", "red", "unknown parameter 'colour'"},
    };
    for (const Case& c : cases) {
        Query q = good;
        // Query keeps repeated keys, so the old value has to go first or the case would fail as
        // given more than once. For stamps and colour, which good does not hold, erase removes
        // nothing and the pair is simply added.
        q.erase(c.key);
        if (c.value) q.emplace(c.key, c.value);
        const auto parsed = params_from_query(q);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.name;
        // Unlike the command-line cases above, the whole message has to match, with no program
        // name in front.
        EXPECT_EQ(std::get<std::string>(parsed), c.message) << c.name;
    }
    Query twice = good;
    // The second res has the same value as the first, so the repetition itself is refused, not a
    // conflict between values.
    twice.emplace("res", "64");
    ASSERT_TRUE(std::holds_alternative<std::string>(params_from_query(twice)));
    EXPECT_EQ(std::get<std::string>(params_from_query(twice)), "res: given more than once");
}

TEST(WorldParams, LargestResIsTheLargestWhoseMapsFit) {
    // A texel takes 18 bytes over the four maps: 2 for height, 4 for biome, 4 for topology and 8
    // for splat. The small budgets sit on both sides of a step: 17 bytes allow res 0, 18 and 71
    // allow 1, and 72 allow 2.
    for (const uint64_t bytes : {uint64_t{0}, uint64_t{17}, uint64_t{18}, uint64_t{71}, uint64_t{72},
                                 kServedWorldBytes, machine_memory().bytes, uint64_t{1} << 62}) {
        // Widened to 64 bits before squaring, since the largest budget allows a res of several
        // hundred million, whose square does not fit an int.
        const uint64_t res = static_cast<uint64_t>(max_res_for(bytes));
        EXPECT_LE(res * res * kWorldBytesPerTexel, bytes) << bytes;
        EXPECT_GT((res + 1) * (res + 1) * kWorldBytesPerTexel, bytes) << bytes;
    }
    EXPECT_EQ(max_res_for(kServedWorldBytes), 6688);
}

TEST(WorldParams, EveryOneMoreThanAPowerOfTwoThatFitsIsAccepted) {
    for (const MemoryBudget& budget : {machine_memory(), served_world_memory()}) {
        // Goes through 3, 5, 9, 17 and so on, as (3 - 1) * 2 + 1 = 5. Under the viewer's limit of
        // 6688 the last one tried is 4097. The 64-bit counter lets the step past the limit go
        // beyond the int range.
        for (int64_t res = 3; res <= max_res_for(budget.bytes); res = (res - 1) * 2 + 1) {
            std::string why;
            EXPECT_EQ(parse_res(std::to_string(res), budget, why), static_cast<int>(res)) << budget.description;
        }
    }
}

// Writes a world as a query and reads it back. The values sit at the ends of the accepted ranges
// or, like -359.99 and 1e-7, need enough digits in the text to come back as the same float.
TEST(ServerQuery, QueryOfReadsBackAsTheSameWorld) {
    for (const WorldParams& p : {WorldParams{}, WorldParams{4294967295u, 6688, 1000000.0f, -359.99f, 0.1f, true},
                                 WorldParams{0, 4097, 1.0f, 1e-7f, -360.0f, false}}) {
        Query q;
        const std::string text = query_of(p);
        for (size_t at = 0; at < text.size();) {
            // For the last pair find returns npos, and min turns that into the end of the text. In
            // seed=7&res=64 the first pass has eq 4 and amp 6 and takes the value 7; the second
            // has eq 10 and amp 13 and takes 64, and at 14 ends the loop.
            const size_t amp = std::min(text.find('&', at), text.size()), eq = text.find('=', at);
            q.emplace(text.substr(at, eq - at), text.substr(eq + 1, amp - eq - 1));
            at = amp + 1;
        }
        const auto parsed = params_from_query(q);
        // The streamed part is evaluated only when the assertion fails, which is when parsed holds
        // the error string; on success std::get<std::string> would throw.
        ASSERT_TRUE(std::holds_alternative<WorldParams>(parsed)) << text << ": " << std::get<std::string>(parsed);
        EXPECT_TRUE(std::get<WorldParams>(parsed) == p) << text;
    }
}

}  // namespace
