// Bounds-checked reading of a file's bytes, for the checks that run on a
// picture file before the decoder sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace texture {

// Reads integers from a byte span front to back. Reading past the end yields
// zeros and clears ok(), so a check can read a whole header and test once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes, size_t pos = 0) : bytes_(bytes), pos_(pos) {
        if (pos_ > bytes_.size()) fail();
    }

    bool ok() const { return ok_; }
    bool at_end() const { return pos_ >= bytes_.size(); }
    size_t pos() const { return pos_; }
    size_t remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }

    uint8_t u8() {
        if (pos_ >= bytes_.size()) {
            fail();
            return 0;
        }
        return bytes_[pos_++];
    }
    uint32_t u16be() {
        const uint32_t hi = u8();
        return hi << 8 | u8();
    }
    uint32_t u16le() {
        const uint32_t lo = u8();
        return lo | static_cast<uint32_t>(u8()) << 8;
    }
    uint32_t u32be() {
        const uint32_t hi = u16be();
        return hi << 16 | u16be();
    }
    uint32_t u32le() {
        const uint32_t lo = u16le();
        return lo | u16le() << 16;
    }
    void seek(size_t pos) { pos_ = pos; }
    // Skips n bytes; false (and not ok) when fewer remain.
    bool skip(uint64_t n) {
        if (n > remaining()) {
            pos_ = bytes_.size();
            fail();
            return false;
        }
        pos_ += static_cast<size_t>(n);
        return true;
    }

private:
    void fail() { ok_ = false; }

    std::span<const uint8_t> bytes_;
    size_t pos_;
    bool ok_ = true;
};

}  // namespace texture
