/*
 * Puts limits on connections, time and request heads around httplib. A connection normally gets
 * its own thread, which asks for a place in the shared counts; without one it answers 503,
 * otherwise it serves requests in turn until the client, a deadline, the request limit or a stop
 * ends it. A request's head is read and checked here first, and only a complete one reaches
 * httplib, through a stream that replays the head and sends the answer. Sockets are used without
 * blocking, and the waiting is done in one polling function that watches deadline and stop.
 */
#include "guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so that a stopping server is noticed.
constexpr auto kSlice = std::chrono::milliseconds(200);

// A refused connection is read for at most this long and this much after
// its answer, so that closing it does not reset the answer away.
constexpr auto kDrainTime = std::chrono::seconds(1);
// Checked between reads of up to 4096 bytes, so the last read may go slightly past it.
constexpr size_t kDrainBytes = size_t{64} << 10;

// One thread per connection: the counts in admit() bound them, and a
// connection refused there costs its thread a moment only.
class ConnectionThreads : public httplib::TaskQueue {
public:
    // Threads cannot join themselves, so each one that ends leaves its iterator in finished_ and
    // the next call joins it here. Such a thread has at most the release of the mutex left to do,
    // so the join is short.
    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        for (auto it : finished_) {
            it->join();
            threads_.erase(it);
        }
        finished_.clear();
        threads_.emplace_back();
        // A list, because its iterators stay valid while other threads are added and erased. The
        // mutex is held until *it is assigned, so even a thread that ends at once cannot report
        // itself before its handle is in place.
        const auto it = std::prev(threads_.end());
        try {
            *it = std::thread([this, fn, it] {
                fn();
                std::lock_guard done(mutex_);
                finished_.push_back(it);
            });
        } catch (const std::system_error&) {
            threads_.erase(it);
            fn();  // no thread to be had: serve it here, holding up the accept loop
        }
    }
    void shutdown() override {
        std::list<std::thread> running;
        {
            std::lock_guard lock(mutex_);
            // Takes over all threads, finished or not, so each is joined exactly once. finished_
            // is cleared because its iterators now point into `running`.
            running.splice(running.end(), threads_);
            finished_.clear();
        }
        // Joined without the mutex: an ending thread needs it to report itself, and holding it
        // here would deadlock. enqueue() must not be called afterwards, since those late reports
        // refer to a list that is gone.
        for (std::thread& t : running) t.join();
    }

private:
    std::mutex mutex_;
    std::list<std::thread> threads_;
    std::vector<std::list<std::thread>::iterator> finished_;
};

enum class Wait { ready, timed_out, stopping };

// Waits in slices: 450 ms left means polls of 200, 200 and 50 ms, with the stop checked before
// each. `ready` also covers a hang-up or socket error, which the caller's next recv or send then
// reports. A failing poll counts as timed out, except when a signal interrupted it.
template <typename Stopping>
Wait wait_for(socket_t sock, short events, Clock::time_point deadline, Stopping stopping) {
    for (;;) {
        if (stopping()) return Wait::stopping;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return Wait::timed_out;
        // Rounds up, since 0.3 ms cut to 0 would make poll return at once and spin until the
        // deadline.
        const auto slice = std::chrono::ceil<std::chrono::milliseconds>(std::min<Clock::duration>(left, kSlice));
        pollfd p{sock, events, 0};
        const int n = poll(&p, 1, static_cast<int>(slice.count()));
        if (n > 0) return Wait::ready;
        if (n < 0 && errno != EINTR) return Wait::timed_out;
    }
}

void address_of(const sockaddr_storage& a, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

template <typename GetName>
void ip_and_port(socket_t sock, GetName get_name, std::string& ip, int& port) {
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    // These values remain when the call fails or the address is neither IPv4 nor IPv6, so all such
    // connections count as one client with an empty address.
    port = -1;
    ip.clear();
    if (get_name(sock, reinterpret_cast<sockaddr*>(&a), &length) == 0) address_of(a, ip, port);
}

const char* reason_phrase(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        default:
            return "Service Unavailable";
    }
}

// Answers `status` without waiting on the client, then (if `drain`) reads
// what it still sends for a moment so that closing does not reset the answer.
void refuse(socket_t sock, int status, const std::string& message, bool drain = true) {
    const std::string body = message + "\n";
    const std::string answer =
        "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) +
        "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n" + (status == 503 ? "Retry-After: 5\r\n" : "") + "\r\n" + body;
    (void)send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Ends the sending side, so the client sees the answer is complete and can close; its close
    // then ends the loop below with a recv of 0.
    shutdown(sock, SHUT_WR);
    if (!drain) return;
    const auto until = Clock::now() + kDrainTime;
    char chunk[4096];
    for (size_t drained = 0; drained < kDrainBytes;) {
        // Does not watch for a stop, so a stopping server may wait out kDrainTime here.
        if (wait_for(sock, POLLIN, until, [] { return false; }) != Wait::ready) break;
        const ssize_t got = recv(sock, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got <= 0) break;
        drained += static_cast<size_t>(got);
    }
}

// What httplib reads and writes for one request: the checked head, then
// nothing more to read; writes go out before the answer's deadline.
class AnswerStream : public httplib::Stream {
public:
    AnswerStream(socket_t sock, const std::string& head, Clock::time_point deadline, std::function<bool()> stopping)
        : sock_(sock), head_(head), deadline_(deadline), stopping_(std::move(stopping)) {}

    bool is_readable() const override { return read_ < head_.size(); }
    bool is_writable() const override { return wait_for(sock_, POLLOUT, deadline_, stopping_) == Wait::ready; }
    ssize_t read(char* ptr, size_t size) override {
        // Capped at what is left, so read_ never passes the end of the head. Once all is read this
        // returns 0, which means end of stream.
        const size_t n = std::min(size, head_.size() - read_);
        head_.copy(ptr, n, read_);
        read_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        for (size_t sent = 0; sent < size;) {
            // Checked before each send against one deadline for the whole answer, so a client that
            // takes a few bytes at a time gains no extra time. A partial send or a full buffer
            // simply comes back here.
            if (!is_writable()) return -1;
            const ssize_t n = send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
            if (n > 0) sent += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip_and_port(sock_, getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip_and_port(sock_, getsockname, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    const socket_t sock_;
    // Only a reference: the RequestHead that owns the text must outlive the stream.
    const std::string& head_;
    size_t read_ = 0;
    const Clock::time_point deadline_;
    const std::function<bool()> stopping_;
};

}  // namespace

GuardedServer::GuardedServer(const ServerLimits& limits) : limits_(limits) {
    // httplib takes ownership of the queue it gets here.
    new_task_queue = [] { return new ConnectionThreads; };
    // Only for the Keep-Alive header of answers: serve_requests applies them.
    set_keep_alive_timeout(limits.head_deadline.count());
    set_keep_alive_max_count(static_cast<size_t>(limits.requests_per_connection));
}

// Both limits are tested and both counts raised under one lock, so two connections cannot take the
// same last place. Each true must be paired with one leave().
bool GuardedServer::admit(const std::string& client) {
    std::lock_guard lock(mutex_);
    int& mine = per_client_[client];
    if (mine >= limits_.connections_per_client || connections_ >= limits_.connections) {
        // The lookup above created an entry of 0 for a new address. Dropping it keeps the map to
        // addresses with open connections, however many are refused.
        if (mine == 0) per_client_.erase(client);
        return false;
    }
    ++mine;
    ++connections_;
    return true;
}

void GuardedServer::leave(const std::string& client) {
    std::lock_guard lock(mutex_);
    if (--per_client_[client] == 0) per_client_.erase(client);
    --connections_;
}

// Runs on the connection's thread and closes the socket on both paths, so serve_requests() and
// refuse() must leave it open.
bool GuardedServer::process_and_close_socket(socket_t sock) {
    std::string client;
    int port = 0;
    ip_and_port(sock, getpeername, client, port);
    if (admit(client)) {
        serve_requests(sock);
        leave(client);
    } else {
        // Refusals beyond the connection limit are drained only as many at a
        // time as that limit: a flood of them must not pin a thread each.
        const bool drain = ++draining_ <= limits_.connections;
        refuse(sock, 503,
               "too many connections: at most " + std::to_string(limits_.connections_per_client) +
                   " from one address and " + std::to_string(limits_.connections) + " in all",
               drain);
        --draining_;
    }
    close(sock);
    return true;
}

void GuardedServer::serve_requests(socket_t sock) {
    const std::function<bool()> is_stopping = [this] { return stopping(); };
    std::string pending;  // bytes that came after the previous head
    for (int n = 0; n < limits_.requests_per_connection; ++n) {
        RequestHead head(limits_.head);
        // One deadline for the whole head, which arriving bytes do not extend. It also limits how
        // long a kept-alive connection may idle between requests.
        const auto deadline = Clock::now() + limits_.head_deadline;
        // Feeds what is left from the last read first, as a client may send several requests at
        // once. What feed() does not use stays for the next round.
        pending.erase(0, head.feed(pending));
        while (head.state() == RequestHead::State::reading) {
            const Wait w = wait_for(sock, POLLIN, deadline, is_stopping);
            if (w == Wait::stopping) return;
            if (w == Wait::timed_out) {
                // A client that has sent nothing of a new request is closed without an answer.
                if (head.started())
                    refuse(sock, 408,
                           "the request did not arrive within " + std::to_string(limits_.head_deadline.count()) + " s");
                return;
            }
            char chunk[4096];
            const ssize_t got = recv(sock, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
            // Readiness can prove false, so a recv that finds nothing goes back to waiting under
            // the same deadline.
            if (got < 0) continue;
            const size_t used = head.feed({chunk, static_cast<size_t>(got)});
            // Replaces `pending`, which relies on feed() having used up everything earlier while
            // the head was still incomplete.
            pending.assign(chunk + used, static_cast<size_t>(got) - used);
        }
        if (head.state() == RequestHead::State::refused) return refuse(sock, head.status(), head.reason());
        // The answer's time starts when the head is complete, so it includes the work of producing
        // the answer as well as sending it.
        AnswerStream stream(sock, head.text(), Clock::now() + limits_.answer_deadline, is_stopping);
        bool closed = false;
        // Tells httplib that this is the final request, so that it can announce the close: with a
        // limit of 100 this is n = 99.
        const bool last = n + 1 == limits_.requests_per_connection;
        if (!process_request(stream, last, closed, {}) || closed) return;
    }
}
