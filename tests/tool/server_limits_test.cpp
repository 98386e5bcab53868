// kiln-world serve against hostile clients: ranges past the end, endless
// lines and bodies, clients that trickle bytes, readers that never read.
// Every loop is bounded; the server must answer, cut or refuse each one.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "guarded_server.h"
#include "loopback.h"
#include "query_params.h"
#include "viewer_process.h"
#include "world.h"

namespace {

using namespace std::chrono_literals;

// RSS is only measured without the sanitizers, whose shadow memory and
// quarantine of freed blocks it would count.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

size_t resident_bytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) << 10;
    return 0;
}

// A raw connection, for what a well-behaved client would never send.
class Connection {
public:
    // A small `receive_buffer` makes a reader that lets answers pile up.
    explicit Connection(int port, int receive_buffer = 0) : fd_(connect_loopback(port, receive_buffer)) {
        const timeval five{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &five, sizeof five);
    }
    ~Connection() { close(fd_); }

    // False once the server has stopped taking bytes.
    bool send_all(std::string_view bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads one piece if any arrives within `wait`; true once the server has
    // closed. Reading no more than that leaves the rest of an answer waiting.
    bool receive(std::chrono::milliseconds wait) {
        pollfd p{fd_, POLLIN, 0};
        if (closed_ || poll(&p, 1, static_cast<int>(wait.count())) <= 0) return closed_;
        char chunk[65536];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return closed_ = true;
        got_.append(chunk, static_cast<size_t>(n));
        return false;
    }
    // Reads until the server closes, for at most `limit`; true if it did.
    bool read_to_end(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!receive(100ms) && std::chrono::steady_clock::now() < until) {
        }
        return closed_;
    }
    // The answer's status code, 0 before its status line has come.
    int status() const {
        return got_.size() >= 12 && got_.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(got_.substr(9, 3)) : 0;
    }
    const std::string& received() const { return got_; }

private:
    const int fd_;
    std::string got_;
    bool closed_ = false;
};

// The status of `path` once the server has let go of connections or worlds
// that clients just dropped: asked again for up to ten seconds until 200.
int status_once_let_go(int port, const std::string& path) {
    int status = 0;
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        if (attempt) std::this_thread::sleep_for(100ms);
        const auto r = httplib::Client("127.0.0.1", port).Get(path);
        status = r ? r->status : 0;
    }
    return status;
}

TEST(ServerLimits, AnswersAnyRangeWithTheWholeBody) {
    Viewer viewer;
    httplib::Client client("127.0.0.1", viewer.port());
    const WorldParams p = world(5, 64);
    std::string query = "?";
    query += query_of(p);
    ASSERT_EQ(build_world(p).height.size() * 2, 8192u);
    const char* const ranges[] = {"bytes=8200-8327", "bytes=8192-", "bytes=-0",      "bytes=8000-9000", "bytes=0-99",
                                  "bytes=100-",      "bytes=-100",  "bytes=0-1,5-6", "bytes=9-3",       "bytes=abc"};
    for (const std::string& path : {"/raw/height" + query, "/export/height16.png" + query, std::string("/")}) {
        const auto whole = client.Get(path);
        ASSERT_TRUE(whole && whole->status == 200) << path;
        for (const char* range : ranges) {
            const auto r = client.Get(path, {{"Range", range}});
            ASSERT_TRUE(r) << path << " " << range;
            EXPECT_EQ(r->status, 200) << path << " " << range;
            EXPECT_FALSE(r->has_header("Content-Range")) << path << " " << range;
            EXPECT_TRUE(r->body == whole->body) << path << " " << range;
        }
    }
    // Thirty such requests ran, more than the server has threads for if any
    // of them had left one looping.
    const auto after = client.Get("/raw/height" + query);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, bytes_of(build_world(p).height));
}

TEST(ServerLimits, RefusesHeadsOverTheLimitsAndBodies) {
    Viewer viewer;
    const HeadLimits limits = ServerLimits{}.head;
    std::string many_headers;
    while (many_headers.size() <= limits.head) many_headers += "X-Filler: " + std::string(1000, 'a') + "\r\n";
    struct Case {
        const char* name;
        std::string head;
        int status;
    } const cases[] = {
        {"request line at its limit", "GET /?" + std::string(limits.request_line - 17, 'a') + " HTTP/1.1\r\n\r\n", 200},
        {"request line over its limit", "GET /?" + std::string(limits.request_line - 16, 'a') + " HTTP/1.1\r\n\r\n",
         414},
        {"header line over its limit", "GET / HTTP/1.1\r\nX-Long: " + std::string(limits.header_line, 'a') + "\r\n\r\n",
         431},
        {"head over its limit", "GET / HTTP/1.1\r\n" + many_headers + "\r\n", 431},
        {"body on a GET", "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 413},
        {"body on a POST", "POST / HTTP/1.1\r\ncontent-length:  7 \r\n\r\npayload", 413},
        {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 413},
        {"folded header", "GET / HTTP/1.1\r\nX-A: 1\r\n 2\r\n\r\n", 400},
        {"space before a colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
        {"bare line feeds", "GET / HTTP/1.1\nHost: a\n\n", 400},
    };
    for (const Case& c : cases) {
        Connection connection(viewer.port());
        ASSERT_TRUE(connection.send_all(c.head + "GET / HTTP/1.1\r\nConnection: close\r\n\r\n")) << c.name;
        EXPECT_TRUE(connection.read_to_end(30s)) << c.name << ": still open";
        EXPECT_EQ(connection.status(), c.status) << c.name << ": " << connection.received().substr(0, 200);
    }
}

TEST(ServerLimits, StopsReadingEndlessLinesAndBodies) {
    Viewer viewer;
    ASSERT_TRUE(httplib::Client("127.0.0.1", viewer.port()).Get("/"));
    const size_t before = resident_bytes(viewer.pid());
    constexpr size_t kEndless = size_t{256} << 20;  // what a client may try to send
    const std::string filler(1 << 20, 'a');
    struct Case {
        const char* name;
        std::string start;
    } const cases[] = {
        {"request line", "GET /"},
        {"header line", "GET / HTTP/1.1\r\nX-Long: "},
        {"body", "POST / HTTP/1.1\r\nContent-Length: 268435456\r\n\r\n"},
    };
    for (const Case& c : cases) {
        Connection connection(viewer.port());
        size_t sent = 0;
        if (connection.send_all(c.start))
            while (sent < kEndless && connection.send_all(filler)) sent += filler.size();
        EXPECT_LT(sent, kEndless) << c.name << ": the server read it all";
        if (kMeasureMemory) {
            EXPECT_LT(resident_bytes(viewer.pid()), before + (size_t{16} << 20)) << c.name;
        }
    }
    const auto r = httplib::Client("127.0.0.1", viewer.port()).Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST(ServerLimits, CutsClientsThatTrickleBytesAndCapsTheirConnections) {
    // One byte every quarter second: a read timeout that restarts with each
    // byte would never fire.
    Viewer viewer;
    const ServerLimits limits;
    const int slow = limits.connections_per_client + 2;
    std::vector<std::unique_ptr<Connection>> clients;
    for (int k = 0; k < slow; ++k) {
        clients.push_back(std::make_unique<Connection>(viewer.port()));
        clients.back()->send_all("GET / HTTP/1.1\r\nX-Slow: ");
    }
    const auto rounds = 3 * limits.head_deadline / 250ms;
    for (int round = 0; round < rounds; ++round) {
        int open = 0;
        for (auto& c : clients)
            if (!c->receive(0ms)) {
                if (c->received().empty()) c->send_all("a");  // none once answered: that would reset the answer away
                ++open;
            }
        if (open == 0) break;
        std::this_thread::sleep_for(250ms);
    }
    int timed_out = 0, refused = 0;
    for (auto& c : clients) {
        EXPECT_TRUE(c->read_to_end(1s)) << "a slow client is still connected";
        timed_out += c->status() == 408;
        refused += c->status() == 503;
    }
    EXPECT_EQ(timed_out, limits.connections_per_client);
    EXPECT_EQ(refused, slow - limits.connections_per_client);
    // Each refused connection is drained a moment before its thread lets go.
    clients.clear();
    EXPECT_EQ(status_once_let_go(viewer.port(), "/"), 200);
}

TEST(ServerLimits, CacheLimitCountsWorldsHeldByAnswersInFlight) {
    for (const bool stamps : {false, true}) {
        WorldParams p = world(3, 24);
        p.stamps = stamps;
        EXPECT_EQ(world_bytes(p), build_world(p).bytes()) << "stamps " << stamps;
    }
    constexpr int kCacheMb = 64;
    Viewer viewer({"--cache-mb", std::to_string(kCacheMb)});
    const size_t cap = size_t{kCacheMb} << 20;
    ASSERT_TRUE(httplib::Client("127.0.0.1", viewer.port()).Get("/world.json?" + query_of(world(1, 16))));
    const size_t before = resident_bytes(viewer.pid());

    // Readers of 8 MiB splat maps that read only the status line: the rest
    // cannot all wait in socket buffers, so each answer holds its world.
    const int readers = 8;
    const size_t each = world_bytes(world(0, 1024));
    const int fit = static_cast<int>(cap / each);
    ASSERT_LT(fit, readers);
    std::vector<std::unique_ptr<Connection>> slow;
    for (int k = 0; k < readers; ++k) {
        slow.push_back(std::make_unique<Connection>(viewer.port(), 4096));
        slow.back()->send_all("GET /raw/splat?" + query_of(world(100 + k, 1024)) + " HTTP/1.1\r\n\r\n");
        for (int wait = 0; wait < 600 && slow.back()->status() == 0; ++wait) slow.back()->receive(100ms);
        EXPECT_EQ(slow.back()->status(), k < fit ? 200 : 503) << "reader " << k;
    }
    if (kMeasureMemory) {
        EXPECT_LT(resident_bytes(viewer.pid()), before + cap + (size_t{32} << 20));
    }
    // A world an answer holds is still served, from the cache.
    const auto held = httplib::Client("127.0.0.1", viewer.port()).Get("/world.json?" + query_of(world(100, 1024)));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->status, 200);

    slow.clear();  // the answers fail, and let go of their worlds
    EXPECT_EQ(status_once_let_go(viewer.port(), "/world.json?" + query_of(world(200, 1024))), 200);
}

}  // namespace
