#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "generator/PoolPositions.h"

namespace {

// Against a list of the free positions that each take shortens, over sizes
// around the 64-position words, taking all or some, and freeing in between.
TEST(PoolPositions, TakesAsFromAShrinkingList) {
    std::mt19937 random(7);
    for (const std::size_t size : {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u, 4097u}) {
        PoolPositions positions(size);
        for (int round = 0; round < 4; ++round) {
            std::vector<std::size_t> left(size);
            std::iota(left.begin(), left.end(), 0);
            const std::size_t takes = round % 2 == 0 ? size : size / 3 + 1;
            for (std::size_t i = 0; i < takes; ++i) {
                const std::size_t index = random() % left.size();
                ASSERT_EQ(positions.Take(index), left[index]) << size << " round " << round << " take " << i;
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
            }
            positions.FreeAll();
        }
    }
}

}  // namespace
