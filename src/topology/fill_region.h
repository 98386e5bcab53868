// Scanline fill of a 4-connected region of a topology map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image_processing {

// Applies fill to every cell of the 4-connected region of cells for which
// fillable(value) holds that contains (col, row); when the start cell is not
// fillable, to the region of the cell to its right instead (nothing if that
// one is not fillable either). fill must leave the cell not fillable. Runs on
// the calling thread with its stack of run seeds on the heap.
template <typename Fillable, typename Fill>
void fill_region(int32_t* map, int32_t res, int32_t col, int32_t row, Fillable fillable, Fill fill) {
    struct Seed {
        int32_t x, y;
    };
    std::vector<Seed> stack;
    stack.push_back({col, row});

    // Seeds the run through (a, y) of the neighbouring line once per run.
    auto seed_neighbour = [&](const int32_t* cells, int32_t a, int32_t y, bool& seeded) {
        if (fillable(cells[a])) {
            if (!seeded) stack.push_back({a, y});
            seeded = true;
        } else {
            seeded = false;
        }
    };

    while (!stack.empty()) {
        const Seed seed = stack.back();
        stack.pop_back();
        const int32_t y = seed.y;
        int32_t* cells = map + static_cast<size_t>(y) * static_cast<size_t>(res);

        int32_t a = seed.x;
        while (a >= 0 && fillable(cells[a])) --a;
        ++a;

        bool above = false;
        bool below = false;
        while (a < res && fillable(cells[a])) {
            fill(cells[a]);
            if (y > 0) seed_neighbour(cells - res, a, y - 1, above);
            if (y < res - 1) seed_neighbour(cells + res, a, y + 1, below);
            ++a;
        }
    }
}

}  // namespace image_processing
