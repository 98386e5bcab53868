/*
 * Cuts incoming bytes into lines, which may arrive in any number of pieces, checks them and
 * gathers the accepted ones. feed() fills line_ and applies the limits, end_line() judges a
 * complete line, and header() looks at one field. A refusal or the closing blank line changes
 * state_, which stops the loop in feed() and makes later calls use nothing.
 */
#include "request_head.h"

#include <algorithm>
#include <cctype>

namespace {

bool is_token_char(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

size_t RequestHead::feed(std::string_view data) {
    size_t used = 0;
    while (used < data.size() && state_ == State::reading) {
        const size_t end = data.find('\n', used);
        const size_t take = (end == std::string_view::npos ? data.size() : end + 1) - used;
        line_.append(data.substr(used, take));
        used += take;
        // Blank lines before the request line and dropped Range lines count too, so they use up
        // the head limit as well.
        seen_ += take;
        const size_t line_limit = in_headers_ ? limits_.header_line : limits_.request_line;
        // Checked before the line is complete, so an endless line is refused without waiting for
        // its newline. A line of exactly the limit passes.
        if (line_.size() > line_limit)
            refuse(in_headers_ ? 431 : 414,
                   in_headers_ ? "a header line is longer than " + std::to_string(line_limit) + " bytes"
                               : "the request line is longer than " + std::to_string(line_limit) + " bytes");
        else if (seen_ > limits_.head)
            refuse(431, "the request head is longer than " + std::to_string(limits_.head) + " bytes");
        else if (end != std::string_view::npos)
            end_line();
    }
    return used;
}

void RequestHead::end_line() {
    std::string line;
    line.swap(line_);
    if (line.size() < 2 || line[line.size() - 2] != '\r') return refuse(400, "lines must end with CRLF");
    const std::string_view content(line.data(), line.size() - 2);
    if (!in_headers_) {
        if (content.empty()) return;  // a blank line before the request line is allowed
        text_ = line;
        in_headers_ = true;
        return;
    }
    if (content.empty()) {
        text_ += line;
        state_ = State::done;
        return;
    }
    header(content);
    // header() may have refused the line, so the state is looked at again before the line is kept.
    if (state_ == State::reading && !same_name(content.substr(0, content.find(':')), "Range")) text_ += line;
}

void RequestHead::header(std::string_view line) {
    const size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    // A folded line starts with a space or tab, which is no token character, so it fails here; so
    // does a space before the colon.
    if (colon == std::string_view::npos || name.empty() ||
        !std::all_of(name.begin(), name.end(), [](char c) { return is_token_char(static_cast<unsigned char>(c)); }))
        return refuse(400, "malformed header line");
    const std::string_view value = trimmed(line.substr(colon + 1));
    // Only the exact text 0 counts as no body; "00" is refused.
    if (same_name(name, "Transfer-Encoding") || (same_name(name, "Content-Length") && value != "0"))
        refuse(413, "requests take no body");
}

void RequestHead::refuse(int status, std::string reason) {
    state_ = State::refused;
    status_ = status;
    reason_ = std::move(reason);
}
