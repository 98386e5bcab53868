// Chosen bits of a topology map held as planes of one bit per cell, 64 cells
// to a word: the stages after the classification grow and fill them a word
// at a time, reading a few planes of 2 bytes a cell-row's word instead of the
// map's 4 bytes a cell. The planes are taken from the map's rows once and
// written back into them once.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "image_processing/line_bits.h"
#include "noise/simd_level.h"

namespace image_processing {

class BitPlanes;
void extract_planes_avx512(BitPlanes& planes, int32_t row, const int32_t* cells);
void write_back_planes_avx512(const BitPlanes& planes, int32_t row, int32_t* cells);

class BitPlanes {
public:
    // A plane for each bit of `tracked`, and one whose bit says that the cell
    // holds some other bit.
    BitPlanes(int32_t res, int32_t tracked) : res_(res), words_(line_bits::words_for(res)), tracked_(tracked) {
        plane_of_.fill(-1);
        for (int32_t b = 0; b < 32; ++b) {
            if (((tracked >> b) & 1) != 0) {
                bit_of_[static_cast<size_t>(planes_)] = static_cast<int32_t>(1u << b);
                plane_of_[static_cast<size_t>(b)] = static_cast<int8_t>(planes_++);
            }
        }
        data_ = std::make_unique_for_overwrite<uint64_t[]>(static_cast<size_t>(res) * row_words());
    }

    int32_t res() const { return res_; }
    int32_t words() const { return words_; }
    int32_t tracked() const { return tracked_; }
    int32_t plane_count() const { return planes_; }
    int32_t bit_of(int32_t plane) const { return bit_of_[static_cast<size_t>(plane)]; }

    // Plane k of row r (k == plane_count(): the other bits).
    uint64_t* plane_row(int32_t k, int32_t r) {
        return data_.get() + static_cast<size_t>(r) * row_words() + static_cast<size_t>(k) * words_;
    }
    const uint64_t* plane_row(int32_t k, int32_t r) const {
        return data_.get() + static_cast<size_t>(r) * row_words() + static_cast<size_t>(k) * words_;
    }
    // The plane of one tracked bit.
    uint64_t* row(int32_t bit, int32_t r) { return plane_row(plane_index(bit), r); }
    const uint64_t* row(int32_t bit, int32_t r) const { return plane_row(plane_index(bit), r); }
    const uint64_t* others(int32_t r) const { return plane_row(planes_, r); }

    // out = the cells of row r holding any bit of `mask` (tracked bits only);
    // returns whether any does.
    bool gather(int32_t mask, int32_t r, uint64_t* out) const {
        std::fill(out, out + words_, uint64_t{0});
        for (int32_t k = 0; k < planes_; ++k) {
            if ((bit_of(k) & mask) == 0) continue;
            const uint64_t* p = plane_row(k, r);
            for (int32_t w = 0; w < words_; ++w) out[w] |= p[w];
        }
        uint64_t any = 0;
        for (int32_t w = 0; w < words_; ++w) any |= out[w];
        return any != 0;
    }

    // Sets `bit` on the cells of row r under a set bit of hits that hold a
    // bit of `qualifies`.
    void mark(int32_t r, const uint64_t* hits, int32_t qualifies, int32_t bit) {
        std::array<const uint64_t*, 32> sources{};
        int32_t n = 0;
        for (int32_t k = 0; k < planes_; ++k) {
            if ((bit_of(k) & qualifies) != 0) sources[static_cast<size_t>(n++)] = plane_row(k, r);
        }
        uint64_t* target = row(bit, r);
        for (int32_t w = 0; w < words_; ++w) {
            uint64_t q = 0;
            for (int32_t j = 0; j < n; ++j) q |= sources[static_cast<size_t>(j)][w];
            target[w] |= hits[w] & q;
        }
    }

    // Row r's planes from its cells.
    void extract(int32_t r, const int32_t* cells) {
        if (noise::simd_level() == noise::SimdLevel::Avx512) return extract_planes_avx512(*this, r, cells);
        for (int32_t k = 0; k < planes_; ++k) line_bits::flag_cells(cells, res_, bit_of(k), plane_row(k, r));
        line_bits::flag_cells(cells, res_, ~tracked_, plane_row(planes_, r));
    }

    // Row r's cells with their tracked bits as the planes hold them; the
    // other bits as they are.
    void write_back(int32_t r, int32_t* cells) const {
        if (noise::simd_level() == noise::SimdLevel::Avx512) return write_back_planes_avx512(*this, r, cells);
        for (int32_t c = 0; c < res_; ++c) cells[c] &= ~tracked_;
        for (int32_t k = 0; k < planes_; ++k) {
            const int32_t bit = bit_of(k);
            line_bits::for_each_set(plane_row(k, r), words_, [&](int32_t c) { cells[c] |= bit; });
        }
    }

private:
    size_t row_words() const { return static_cast<size_t>(planes_ + 1) * static_cast<size_t>(words_); }
    int32_t plane_index(int32_t bit) const {
        return plane_of_[static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(bit)))];
    }

    int32_t res_, words_, tracked_;
    int32_t planes_ = 0;
    std::array<int8_t, 32> plane_of_{};   // by bit position; -1 for an untracked bit
    std::array<int32_t, 32> bit_of_{};    // by plane
    std::unique_ptr<uint64_t[]> data_;    // by row, then plane, then word
};

}  // namespace image_processing
