// The head of one HTTP request, collected within fixed limits before httplib
// parses it (httplib keeps reading a line until it ends, however long).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct HeadLimits {
    size_t request_line;  // bytes, CRLF included
    size_t header_line;   // bytes, CRLF included
    size_t head;          // request line, header lines and the blank line
};

// Fed the bytes of a connection in pieces until the blank line that ends a
// head. Refuses, as soon as it can tell, a line or head over its limit, a
// line that does not end in CRLF, a malformed or folded header line, and a
// request with a body (no route takes one).
class RequestHead {
public:
    enum class State { reading, done, refused };

    explicit RequestHead(const HeadLimits& limits) : limits_(limits) {}

    // Takes bytes from the start of `data` and returns how many it used: all
    // of them while reading, fewer once the head has ended (the rest belong
    // to the next request on the connection).
    size_t feed(std::string_view data);

    State state() const { return state_; }
    bool started() const { return seen_ > 0; }
    // When refused: 400, 413, 414 or 431, and why.
    int status() const { return status_; }
    const std::string& reason() const { return reason_; }
    // When done: the head as httplib is to see it. Range headers are left
    // out: every answer is the whole body with 200.
    const std::string& text() const { return text_; }

private:
    void end_line();
    void header(std::string_view line);
    void refuse(int status, std::string reason);

    const HeadLimits limits_;
    State state_ = State::reading;
    size_t seen_ = 0;  // bytes of the head so far
    bool in_headers_ = false;
    std::string line_;  // the line being read
    std::string text_;
    int status_ = 0;
    std::string reason_;
};
