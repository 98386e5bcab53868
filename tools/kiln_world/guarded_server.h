// An httplib server that no client can make hold unbounded memory or a
// thread for long: it reads each request head itself, within limits and a
// deadline, bounds the connections each client and all clients may hold,
// and gives every answer a deadline.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "request_head.h"

struct ServerLimits {
    HeadLimits head{8192, 8192, 32768};
    // From the connection's opening or the previous answer to the end of
    // the next request's head; an idle connection is closed silently.
    std::chrono::seconds head_deadline{10};
    // From the end of a head to the last byte of its answer, building the
    // world included (a res 4096 splat map of 128 MiB needs a reader of
    // about 1 MiB/s).
    std::chrono::seconds answer_deadline{120};
    int connections_per_client = 12;  // by address; more are answered 503
    int connections = 48;             // from all clients together
    int requests_per_connection = 100;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(const ServerLimits& limits = {});

private:
    // Runs on a thread of its own for each accepted connection.
    bool process_and_close_socket(socket_t sock) override;
    void serve_requests(socket_t sock);
    bool admit(const std::string& client);
    void leave(const std::string& client);
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

    const ServerLimits limits_;
    std::mutex mutex_;  // guards the counts
    std::map<std::string, int> per_client_;
    int connections_ = 0;
    std::atomic<int> draining_{0};  // refused connections being read before closing
};
