// kiln-world serve as a browser sees it: exact map bytes, refusals with
// reasons, builds that never overlap, and a clean stop on a signal.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <thread>

#include "exports.h"
#include "query_params.h"
#include "world.h"

extern char** environ;

namespace {

// A kiln-world serve process on a free port.
class Viewer {
public:
    explicit Viewer(std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {KILN_WORLD_BINARY, "serve", "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, KILN_WORLD_BINARY, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " KILN_WORLD_BINARY);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = fdopen(out[0], "r");
        const std::regex ready(R"(viewer at http://127\.0\.0\.1:(\d+)/)");
        std::smatch m;
        for (std::string line = next_line(); !line.empty(); line = next_line()) {
            seen_ += line;
            if (std::regex_search(line, m, ready)) {
                port_ = std::stoi(m[1]);
                break;
            }
        }
    }
    ~Viewer() {
        if (pid_ > 0) stop(SIGKILL);
        if (out_) fclose(out_);
    }
    int port() const { return port_; }
    // Sends `signal`, waits, and returns the exit code (-1: killed).
    int stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Everything printed, once it has ended.
    std::string output() {
        std::string all = seen_;
        for (std::string line = next_line(); !line.empty(); line = next_line()) all += line;
        return all;
    }

private:
    std::string next_line() {
        char line[512];
        return out_ && fgets(line, sizeof line, out_) ? line : "";
    }
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = -1;
    std::string seen_;
};

WorldParams world(uint32_t seed, int res) {
    WorldParams p;
    p.seed = seed;
    p.res = res;
    return p;
}

template <typename T>
std::string bytes_of(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

TEST(Server, AnswersTheExactMapsOfTheWorld) {
    Viewer viewer;
    ASSERT_GT(viewer.port(), 0);
    httplib::Client client("127.0.0.1", viewer.port());
    const WorldParams p = world(31, 129);  // res 2^7 + 1: no power of two needed
    const World w = build_world(p);
    const std::string query = std::string("?") + query_of(p);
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
        EXPECT_TRUE(r->body == c.bytes) << c.map;
    }
    const auto json = client.Get("/world.json" + query);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(json->body.find("\"seed\": 31"), std::string::npos);
    const auto png = client.Get("/export/height16.png" + query);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->body.substr(1, 3), "PNG");
}

TEST(Server, RefusesBadRequestsWithTheReason) {
    Viewer viewer;
    httplib::Client client("127.0.0.1", viewer.port());
    const std::string good = "seed=1&res=16&size=4000&band_angle=30&climate_angle=120";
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
    };
    for (const Case& c : cases) {
        const auto r = client.Get(c.path);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
        EXPECT_EQ(r->body.rfind(c.body, 0), 0u) << c.name << ": " << r->body;
    }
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
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", viewer.port());
            if (auto r = client.Get("/raw/splat?" + query_of(worlds[t % 3]))) got[t] = r->body;
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 6; ++t) EXPECT_TRUE(got[t] == expected[t % 3]) << "request " << t;
}

TEST(Server, StopsCleanlyOnEitherSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        Viewer viewer;
        ASSERT_GT(viewer.port(), 0);
        EXPECT_EQ(viewer.stop(signal), 0) << strsignal(signal);
        EXPECT_NE(viewer.output().find("viewer stopped"), std::string::npos) << strsignal(signal);
    }
}

TEST(Server, SaysWhenItCannotListen) {
    Viewer first;
    const std::string port = std::to_string(first.port());
    Viewer second({"--port", port});  // the later --port wins
    EXPECT_EQ(second.port(), -1);
    EXPECT_EQ(second.stop(0), 1);
    EXPECT_NE(second.output().find("kiln-world: cannot listen on 127.0.0.1 port " + port), std::string::npos);
}

}  // namespace
