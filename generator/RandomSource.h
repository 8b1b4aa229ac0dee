#pragma once
// The positions every password is drawn at: each exactly as likely as every
// other, from random bytes fetched a block at a time. One source serves one
// Generate command; what is left of its block is wiped when it goes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "common/RandomBytes.h"

// Thrown by DrawBelow when its bytes could not be had: no position is drawn.
class NoRandomBytes : public std::exception {
public:
    const char* what() const noexcept override { return "no random bytes"; }
};

class RandomSource {
public:
    explicit RandomSource(TRandomBytes& bytes) : bytes_(bytes) {}
    ~RandomSource();
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // A number from 0 to n - 1, each exactly as likely, for every n from 1 to
    // 2^32 - 1 (Lemire's multiply-and-shift, with rejection). Each try takes
    // the next four bytes as a little-endian word w; w x n lies in
    // [r x 2^32, (r + 1) x 2^32) for the result r, and the words whose
    // product's low 32 bits fall below 2^32 mod n are thrown away, so that
    // every r keeps exactly floor(2^32 / n) words. n = 1 takes a word and
    // gives 0; powers of two never throw a word away.
    std::uint32_t DrawBelow(std::uint32_t n);

    // Bytes fetched from the source at once: one call of the system per 4096
    // draws or so. Larger blocks save little more: the system's generator
    // itself then costs nearly all (about 2 ns a byte on Linux's).
    static constexpr std::size_t kBlockBytes = 16384;

private:
    std::uint32_t NextWord();
    void Refill();

    TRandomBytes& bytes_;
    std::size_t next_ = kBlockBytes;  // the first byte not yet used
    std::array<std::uint8_t, kBlockBytes> block_;
};
