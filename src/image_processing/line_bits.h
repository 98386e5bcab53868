// A line of map cells as one bit per cell, 64 cells per word, and the
// operations the dilation needs on such lines.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

namespace image_processing::line_bits {

inline constexpr int32_t kCellsPerWord = 64;

inline int32_t words_for(int32_t cells) { return (cells + kCellsPerWord - 1) / kCellsPerWord; }

namespace detail {

// Bit b set where (cells[b] & mask) != 0, for 64 cells. SSE2 is part of every
// x86-64 processor: sixteen cells compared per movemask.
inline uint64_t flag_word(const int32_t* cells, __m128i mask) {
    const __m128i zero = _mm_setzero_si128();
    uint64_t clear = 0;  // cells without a mask bit
    for (int32_t q = 0; q < 4; ++q) {
        __m128i v[4];
        for (int32_t k = 0; k < 4; ++k) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 16 * q + 4 * k));
            v[k] = _mm_cmpeq_epi32(_mm_and_si128(c, mask), zero);
        }
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
        clear |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(bytes))) << (16 * q);
    }
    return ~clear;
}

}  // namespace detail

// Sets bit k exactly where (cells[k] & mask) != 0, for the n cells; the bits
// past n in the last word are cleared. Returns whether any bit is set.
inline bool flag_cells(const int32_t* cells, int32_t n, int32_t mask, uint64_t* bits) {
    const __m128i lanes = _mm_set1_epi32(mask);
    uint64_t any = 0;
    int32_t w = 0;
    for (; (w + 1) * kCellsPerWord <= n; ++w) {
        bits[w] = detail::flag_word(cells + w * kCellsPerWord, lanes);
        any |= bits[w];
    }
    if (w * kCellsPerWord < n) {
        const int32_t first = w * kCellsPerWord;
        uint64_t word = 0;
        for (int32_t b = 0; b < n - first; ++b) word |= static_cast<uint64_t>((cells[first + b] & mask) != 0) << b;
        bits[w] = word;
        any |= word;
    }
    return any != 0;
}

// out = in moved `shift` cells toward higher (shift > 0) or lower (shift < 0)
// positions, ORed into out; cells moved past either end of the words drop off.
inline void or_shifted(const uint64_t* in, int32_t words, int64_t shift, uint64_t* out) {
    // Part-word shifts, the dilations' usual steps, without a branch per word.
    if (words > 0 && shift > 0 && shift < kCellsPerWord) {
        const int32_t s = static_cast<int32_t>(shift);
        out[0] |= in[0] << s;
        for (int32_t w = 1; w < words; ++w) out[w] |= (in[w] << s) | (in[w - 1] >> (kCellsPerWord - s));
        return;
    }
    if (words > 0 && shift < 0 && shift > -kCellsPerWord) {
        const int32_t s = static_cast<int32_t>(-shift);
        for (int32_t w = 0; w + 1 < words; ++w) out[w] |= (in[w] >> s) | (in[w + 1] << (kCellsPerWord - s));
        out[words - 1] |= in[words - 1] >> s;
        return;
    }
    const int64_t distance = shift < 0 ? -shift : shift;
    const int64_t whole = distance / kCellsPerWord;
    const int32_t part = static_cast<int32_t>(distance % kCellsPerWord);
    for (int64_t w = 0; w < words; ++w) {
        // Source words: the one `whole` words away and, for a part-word
        // shift, its neighbour that supplies the bits moving across.
        const int64_t near = shift > 0 ? w - whole : w + whole;
        const int64_t far = shift > 0 ? near - 1 : near + 1;
        auto word_at = [&](int64_t i) { return i >= 0 && i < words ? in[i] : uint64_t{0}; };
        uint64_t moved;
        if (part == 0) {
            moved = word_at(near);
        } else if (shift > 0) {
            moved = (word_at(near) << part) | (word_at(far) >> (kCellsPerWord - part));
        } else {
            moved = (word_at(near) >> part) | (word_at(far) << (kCellsPerWord - part));
        }
        out[w] |= moved;
    }
}

// Sets bit k of hits exactly where some bit of `bits` lies at most `radius`
// positions from k, for a line of n cells (bits past n clear on entry and on
// return). Grows the set in steps of 1, 2, 4, ... positions and a last
// partial step, so a radius costs log2(radius) sweeps; every position a step
// passes through lies between a source and a cell it reaches, so nothing
// needed drops off the ends. scratch holds words_for(n) words.
inline void spread(const uint64_t* bits, int32_t n, int32_t radius, uint64_t* hits, uint64_t* scratch) {
    const int32_t words = words_for(n);
    std::copy(bits, bits + words, hits);
    int64_t step = 1;
    for (int64_t reached = 0; reached < std::min<int64_t>(radius, n - 1); step *= 2) {
        const int64_t grow = std::min<int64_t>(step, radius - reached);
        std::copy(hits, hits + words, scratch);
        or_shifted(scratch, words, grow, hits);
        or_shifted(scratch, words, -grow, hits);
        reached += grow;
    }
    if (n % kCellsPerWord != 0) hits[words - 1] &= (uint64_t{1} << (n % kCellsPerWord)) - 1;
}

// The bits [begin, end) of a line, set or cleared.
template <typename Op>
void change_range(uint64_t* bits, int32_t begin, int32_t end, Op op) {
    while (begin < end) {
        const int32_t w = begin / kCellsPerWord;
        const int32_t first = begin % kCellsPerWord;
        const int32_t last = std::min(end - w * kCellsPerWord, kCellsPerWord);  // one past, within the word
        const uint64_t span = (last - first == kCellsPerWord ? ~uint64_t{0} : ((uint64_t{1} << (last - first)) - 1))
                              << first;
        bits[w] = op(bits[w], span);
        begin = w * kCellsPerWord + last;
    }
}
inline void set_range(uint64_t* bits, int32_t begin, int32_t end) {
    change_range(bits, begin, end, [](uint64_t word, uint64_t span) { return word | span; });
}
inline void clear_range(uint64_t* bits, int32_t begin, int32_t end) {
    change_range(bits, begin, end, [](uint64_t word, uint64_t span) { return word & ~span; });
}

// Calls visit(k) for every set bit k, ascending.
template <typename Visit>
void for_each_set(const uint64_t* bits, int32_t words, Visit visit) {
    for (int32_t w = 0; w < words; ++w) {
        for (uint64_t word = bits[w]; word != 0; word &= word - 1) {
            visit(w * kCellsPerWord + std::countr_zero(word));
        }
    }
}

}  // namespace image_processing::line_bits
