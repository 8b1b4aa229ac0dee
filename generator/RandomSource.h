#pragma once
// The positions every password is drawn at: each exactly as likely as every
// other, from the system's random bytes, of which the draws use no more than
// the positions' information (ExactDraws). One source serves one Generate
// command; what is left of its bytes is wiped when it goes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "common/RandomBytes.h"
#include "generator/ExactDraws.h"

// Thrown by a draw when its bytes could not be had: no position is drawn.
class NoRandomBytes : public std::exception {
public:
    const char* what() const noexcept override { return "no random bytes"; }
};

// log2 n in 1/65536 of a bit, rounded up, for n from 1 to 2^32 - 1: what a
// draw among n costs, summed to size the bytes asked of the system.
std::uint64_t Log2Units(std::uint32_t n);
inline constexpr std::uint64_t kLog2UnitsPerBit = 65536;

class RandomSource {
public:
    // `expectedBits`, in Log2Units, is what the draws to come will take (the
    // sum of Log2Units(n) over them); the source asks the system for that
    // and the bytes its state holds at the end, no more, a block at most at
    // a time. Without it every request is a block.
    explicit RandomSource(TRandomBytes& bytes, std::uint64_t expectedBits = kUnknown)
        : bytes_(bytes), expectedBytes_(BytesFor(expectedBits)) {}
    ~RandomSource();
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // A number from 0 to n - 1, each exactly as likely, for every n from 1 to
    // 2^32 - 1.
    std::uint32_t DrawBelow(std::uint32_t n);
    // positions[i] below bounds[i] for each i, each exactly as likely and
    // independent of the others, several bounds to a draw (bounds from 1).
    void DrawBelowEach(std::span<const std::uint32_t> bounds, std::span<std::uint32_t> positions);

    // Bytes asked of the system at once at most: one call per 25,000 or so
    // positions among 36. Larger blocks save little more: the system's
    // generator itself then costs nearly all.
    static constexpr std::size_t kBlockBytes = 16384;
    // Asked when the expected bytes are used up (by the rare draws tried again).
    static constexpr std::size_t kTopUpBytes = 16;
    static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

private:
    using Draws = ExactDraws<std::uint64_t, std::uint32_t>;
    // The bytes to ask for `bits` of draws: ceil(bits / 8) and the 8 that
    // the state may hold at the end.
    static std::uint64_t BytesFor(std::uint64_t bits);
    std::uint8_t NextByte();
    void Refill();

    TRandomBytes& bytes_;
    std::uint64_t expectedBytes_;  // still to ask for, as far as foreseen
    std::size_t next_ = 0;         // the first byte not yet used
    std::size_t filled_ = 0;       // the bytes the last request gave
    Draws draws_;
    std::array<std::uint8_t, kBlockBytes> block_;
};
