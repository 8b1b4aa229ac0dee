#include "generator/PoolPositions.h"

#include <bit>

namespace {

constexpr std::size_t kWordBits = 64;

}  // namespace

PoolPositions::PoolPositions(std::size_t size)
    : free_((size + kWordBits - 1) / kWordBits, ~std::uint64_t{0}), tree_(free_.size() + 1, 0) {
    if (size % kWordBits != 0) free_.back() = (std::uint64_t{1} << (size % kWordBits)) - 1;
    // Built bottom-up in one sweep: each node passes its sum to its parent.
    const std::size_t words = free_.size();
    for (std::size_t i = 1; i <= words; ++i) {
        tree_[i] += static_cast<std::uint32_t>(std::popcount(free_[i - 1]));
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= words) tree_[parent] += tree_[i];
    }
    topStep_ = words ? std::bit_floor(words) : 0;
}

void PoolPositions::Count(std::size_t word, std::int32_t change) {
    for (std::size_t i = word + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(tree_[i]) + change);
}

std::size_t PoolPositions::Take(std::size_t index) {
    // The word that holds the index-th free position, and its rank in there.
    std::size_t word = 0;
    for (std::size_t step = topStep_; step > 0; step >>= 1) {
        if (word + step < tree_.size() && tree_[word + step] <= index) {
            word += step;
            index -= tree_[word];
        }
    }
    std::uint64_t bits = free_[word];
    for (; index > 0; --index) bits &= bits - 1;
    const std::size_t bit = static_cast<std::size_t>(std::countr_zero(bits));
    free_[word] &= ~(std::uint64_t{1} << bit);
    Count(word, -1);
    const std::size_t position = word * kWordBits + bit;
    taken_.push_back(position);
    return position;
}

void PoolPositions::FreeAll() {
    for (const std::size_t position : taken_) {
        free_[position / kWordBits] |= std::uint64_t{1} << (position % kWordBits);
        Count(position / kWordBits, +1);
    }
    // The positions taken spell a password: they are wiped, not only forgotten.
    WipeBytes(taken_.data(), taken_.size() * sizeof(std::size_t));
    taken_.clear();
}
