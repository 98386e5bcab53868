// kiln-world serve as a browser sees it: exact map bytes, refusals with
// reasons, builds that never overlap, and a clean stop on a signal.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <cstring>
#include <thread>

#include "exports.h"
#include "query_params.h"
#include "viewer_process.h"
#include "world.h"

namespace {

TEST(Server, AnswersTheExactMapsOfTheWorld) {
    Viewer viewer;
    // The port stays -1 when the viewer never printed its address, and a client could reach
    // nothing there, so the test ends here instead of failing on each request.
    ASSERT_GT(viewer.port(), 0);
    httplib::Client client("127.0.0.1", viewer.port());
    const WorldParams p = world(31, 129);  // res 2^7 + 1: no power of two needed
    const World w = build_world(p);
    // The reference world is built in this process and the viewer builds its own from the query,
    // so the bytes can agree only if the query carries the parameters over.
    std::string query = "?";
    query += query_of(p);
    struct Case {
        const char* map;
        std::string bytes;
    } const cases[] = {{"height", bytes_of(w.height)},
                       {"biome", bytes_of(w.biome)},
                       {"topology", bytes_of(w.topology)},
                       {"splat", bytes_of(w.splat)}};
    for (const Case& c : cases) {
        const auto r = client.Get(std::string("/raw/") + c.map + query);
        ASSERT_TRUE(r) << c.map;
        EXPECT_EQ(r->status, 200) << c.map;
        // A plain comparison keeps a mismatch from printing the maps: the splat alone has 8 * 129
        // * 129 = 133128 values.
        EXPECT_TRUE(r->body == c.bytes) << c.map;
    }
    const auto json = client.Get("/world.json" + query);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(json->body.find("\"seed\": 31"), std::string::npos);
    const auto png = client.Get("/export/height16.png" + query);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    // A PNG file starts with the byte 0x89, so its letters begin at position 1.
    EXPECT_EQ(png->body.substr(1, 3), "PNG");
}

TEST(Server, RefusesBadRequestsWithTheReason) {
    Viewer viewer;
    httplib::Client client("127.0.0.1", viewer.port());
    const std::string good = "seed=1&res=16&size=4000&band_angle=30&climate_angle=120";
    // A texel costs 18 bytes over the four maps. 6689 * 6689 * 18 = 805368978 is just over the
    // limit of 805306368, while 6688 gives 805128192 and would fit, so the first case sits right
    // at the edge. In the last case %65 is the letter e: the key must be decoded before repeats
    // are looked for, and a repeat is refused even when its value is the same.
    struct Case {
        const char* name;
        std::string path;
        int status;
        const char* body;  // start of the answer
    } const cases[] = {
        {"res beyond the cache", "/raw/height?seed=1&res=6689&size=4000&band_angle=30&climate_angle=120", 400,
         "res: '6689' needs 805368978 bytes for the maps, more than the viewer's 805306368-byte world cache"},
        {"NaN size", "/world.json?seed=1&res=16&size=nan&band_angle=30&climate_angle=120", 400, "size: 'nan'"},
        {"missing angle", "/raw/splat?seed=1&res=16&size=4000&band_angle=30", 400, "climate_angle: missing"},
        {"unknown map", "/raw/alpha?" + good, 404, "nothing at /raw/alpha"},
        {"unknown path", "/etc/passwd", 404, "nothing at /etc/passwd"},
        {"climbing out", "/export/..%2f..%2fetc%2fpasswd?" + good, 404, ""},
        {"unknown export", "/export/secret.txt?" + good, 404, "no file named 'secret.txt'"},
        {"alpha without stamps", "/export/alpha.raw?" + good, 404, "no file named 'alpha.raw'"},
        {"identical repeat", "/raw/height?" + good + "&seed=1", 400, "seed: given more than once"},
        {"encoded repeat", "/raw/height?" + good + "&se%65d=1", 400, "seed: given more than once"},
    };
    for (const Case& c : cases) {
        const auto r = client.Get(c.path);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
        // A search backwards from position 0 can match only at the start, so this tests a prefix
        // and leaves the rest of the answer free.
        EXPECT_EQ(r->body.rfind(c.body, 0), 0u) << c.name << ": " << r->body;
    }
    // The same viewer must still serve its page after all the refusals.
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("viewer.js"), std::string::npos);
}

TEST(Server, ConcurrentRequestsGetTheSameWorldsAsOneAtATime) {
    // The terrain masks are process-wide: overlapping builds of different
    // seeds would mix them.
    Viewer viewer;
    const WorldParams worlds[] = {world(1, 96), world(2, 96), world(3, 96)};
    // The references are built one after another before any thread starts, so they cannot overlap
    // themselves.
    std::string expected[3];
    for (int k = 0; k < 3; ++k) {
        const World w = build_world(worlds[k]);
        expected[k] = bytes_of(w.splat);  // splat reads the masks last
    }
    // httplib sets up its parsers on first use, unseen by ThreadSanitizer:
    // once here, before the threads start.
    ASSERT_TRUE(httplib::Client("127.0.0.1", viewer.port()).Get("/"));
    std::string got[6];
    std::vector<std::thread> threads;
    // Six requests for three worlds: threads 0 and 3 ask for the same one, so both equal and
    // different worlds are wanted at once.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", viewer.port());
            // Each thread writes only its own slot, so no lock is needed. A failed request leaves
            // the slot empty, which the comparison after the joins reports.
            if (auto r = client.Get("/raw/splat?" + query_of(worlds[t % 3]))) got[t] = r->body;
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 6; ++t) EXPECT_TRUE(got[t] == expected[t % 3]) << "request " << t;
}

TEST(Server, StopsCleanlyOnEitherSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        Viewer viewer;
        ASSERT_GT(viewer.port(), 0);
        // stop() gives -1 for a process that the signal itself ended, so 0 shows that the viewer
        // caught it and left by its own exit.
        EXPECT_EQ(viewer.stop(signal), 0) << strsignal(signal);
        EXPECT_NE(viewer.output().find("viewer stopped"), std::string::npos) << strsignal(signal);
    }
}

TEST(Server, SaysWhenItCannotListen) {
    Viewer first;
    const std::string port = std::to_string(first.port());
    Viewer second({"--port", port});  // the later --port wins
    EXPECT_EQ(second.port(), -1);
    // Signal 0 delivers nothing, so stop() only waits for the exit code of a process that ends by
    // itself.
    EXPECT_EQ(second.stop(0), 1);
    // The constructor has already read this line while looking for the address; output() still
    // returns it from what was kept.
    EXPECT_NE(second.output().find("kiln-world: cannot listen on 127.0.0.1 port " + port), std::string::npos);
}

}  // namespace
