#pragma once
// Exactly even draws that use up no more randomness than they give out, over
// a word of any width (64 bits in the programs, 16 in the tests, which try
// every input).
//
// The state is a value v, uniform in [0, m) and independent of every result
// given so far. It is topped up a byte at a time (v = 256 v + byte, m = 256 m)
// until m is at least 2^(width - 8). A draw among n then splits [0, m) into
// q = floor(m / n) full rows of n and a remainder:
// - v in the rows (v < q n): the result is v mod n, and v / n, uniform in
//   [0, q) whatever the result, is kept with m = q;
// - v in the remainder: v - q n, uniform in [0, m - q n), is kept and the draw
//   tries again.
// Every step maps its inputs one to one onto (result, new state), so each
// result comes from exactly as many byte strings as any other, and the
// randomness a result does not use stays in v for the next draw: a draw among
// n costs log2 n bits, and the remainder, below n out of at least 2^(width -
// 8), is hit once in 2^24 draws or less in the programs.
//
// Consecutive bounds whose product fits in half a word are drawn as one draw
// among the product and split by its digits in mixed radix (the first bound's
// digit lowest), a one-to-one map as well: one draw of the whole word per
// several positions, the rest in half-word divisions, which a 32-bit
// processor does in one instruction.
#include <concepts>
#include <cstddef>
#include <limits>
#include <span>

template <std::unsigned_integral Word, std::unsigned_integral Half>
    requires(std::numeric_limits<Half>::digits * 2 == std::numeric_limits<Word>::digits)
class ExactDraws {
public:
    // The state's range after a top-up, and so the largest bound of DrawBelow.
    static constexpr Word kFullRange = Word{1} << (std::numeric_limits<Word>::digits - 8);
    // The largest product of bounds that DrawBelowEach draws at once.
    static constexpr Word kMaxBatch = std::numeric_limits<Half>::max();

    // A number from 0 to n - 1, each exactly as likely, for n from 1 to
    // kFullRange; `nextByte()` gives the next random byte when the state
    // needs one (and may throw: the state is then still uniform). n = 1
    // takes nothing.
    template <class NextByte>
    Word DrawBelow(Word n, NextByte& nextByte) {
        if (n == 1) return 0;
        for (;;) {
            while (range_ < kFullRange) {
                value_ = static_cast<Word>(value_ << 8 | nextByte());
                range_ = static_cast<Word>(range_ << 8);
            }
            // v is in the rows exactly when its own row, v / n, is below q.
            const Word rows = range_ / n;
            const Word row = value_ / n;
            if (row < rows) {
                const auto result = static_cast<Word>(value_ - row * n);
                value_ = row;
                range_ = rows;
                return result;
            }
            const auto kept = static_cast<Word>(rows * n);
            value_ = static_cast<Word>(value_ - kept);
            range_ = static_cast<Word>(range_ - kept);
        }
    }

    // positions[i] from 0 to bounds[i] - 1 for each i, each exactly as likely
    // and independent of the others (bounds from 1 to kMaxBatch, as many
    // positions as bounds).
    template <class NextByte>
    void DrawBelowEach(std::span<const Half> bounds, std::span<Half> positions, NextByte& nextByte) {
        std::size_t i = 0;
        while (i < bounds.size()) {
            Word product = bounds[i];
            std::size_t end = i + 1;
            while (end < bounds.size() && product * bounds[end] <= kMaxBatch) product *= bounds[end++];
            auto digits = static_cast<Half>(DrawBelow(product, nextByte));
            for (; i < end; ++i) {
                positions[i] = static_cast<Half>(digits % bounds[i]);
                digits = static_cast<Half>(digits / bounds[i]);
            }
        }
    }

    // Forgets the state, so that nothing of it stays in memory.
    void Wipe() {
        volatile Word* value = &value_;
        *value = 0;
        range_ = 1;
    }

private:
    Word value_ = 0;
    Word range_ = 1;  // v is uniform in [0, range_); 1: nothing held
};
