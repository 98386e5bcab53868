// GuardedServer in this process with short limits, for the ones the viewer's
// own limits make too slow to wait for: the answer deadline and stopping
// while clients hold connections.
#include "guarded_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "loopback.h"

namespace {

using namespace std::chrono_literals;

constexpr size_t kBigAnswer = size_t{64} << 20;  // far more than socket buffers hold

// A server with `limits` on a free port, answering /big with kBigAnswer bytes.
class Served {
public:
    explicit Served(const ServerLimits& limits) : server_(limits) {
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kBigAnswer, "application/octet-stream",
                                     [](size_t, size_t length, httplib::DataSink& sink) {
                                         static const std::string zeros(1 << 16, '\0');
                                         return sink.write(zeros.data(), std::min(length, zeros.size()));
                                     });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Served() { stop(); }
    void stop() {
        if (!thread_.joinable()) return;
        while (!server_.is_running()) std::this_thread::sleep_for(10ms);
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    GuardedServer server_;
    int port_ = -1;
    std::thread thread_;
};

// A client that asks for /big and then reads nothing.
int slow_reader(int port) {
    const int fd = connect_loopback(port, 4096);
    const std::string request = "GET /big HTTP/1.1\r\nHost: a\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
}

// Everything the server still sends, read as fast as it comes, until it
// closes or `limit` passes; the byte count, or -1 if it never closed.
ssize_t drain(int fd, std::chrono::seconds limit) {
    ssize_t total = 0;
    char chunk[65536];
    for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return total;
        total += n;
    }
    return -1;
}

TEST(GuardedServer, CutsAnAnswerAtItsDeadline) {
    ServerLimits limits;
    limits.answer_deadline = 1s;
    Served served(limits);
    const int fd = slow_reader(served.port());
    std::this_thread::sleep_for(2 * limits.answer_deadline);
    const ssize_t got = drain(fd, 30s);
    close(fd);
    EXPECT_GE(got, 0) << "the server never closed the connection";
    EXPECT_LT(static_cast<size_t>(got), kBigAnswer) << "the whole answer went out";
}

TEST(GuardedServer, StopsWhileClientsHoldConnections) {
    // A slow reader and a client that sends half a head: stop() must not
    // wait for their deadlines (the defaults: 10 s and 120 s).
    Served served{ServerLimits{}};
    const int reader = slow_reader(served.port());
    const int half = connect_loopback(served.port(), 4096);
    send(half, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
    std::this_thread::sleep_for(200ms);
    served.stop();  // a hang here fails the test by its timeout
    EXPECT_GE(drain(reader, 30s), 0);
    close(reader);
    close(half);
}

}  // namespace
