#pragma once
// The positions of a pool still free within one password, when repeats are
// excluded: the n-th free position is found and taken in O(log size), so a
// password costs O(length x log size) however long the pool, instead of a
// copy of the pool and a shift of it at every draw.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Wiped.h"

class PoolPositions {
public:
    explicit PoolPositions(std::size_t size);

    // Takes the `index`-th (from 0) of the free positions, in ascending
    // order, and returns it; the positions behind it move forward by one, as
    // in a pool that the character is removed from. `index` must be below
    // the number of free positions.
    std::size_t Take(std::size_t index);

    // Frees again every position taken since the last call.
    void FreeAll();

private:
    void Count(std::size_t word, std::int32_t change);

    std::vector<std::uint64_t> free_;  // a bit per position: set while free
    std::vector<std::uint32_t> tree_;  // Fenwick tree of the free positions per word, from 1
    std::size_t topStep_ = 0;          // the largest power of two within tree_'s range
    WipedVector<std::size_t> taken_;
};
