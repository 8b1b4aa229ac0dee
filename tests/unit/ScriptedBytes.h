#pragma once
// Random bytes as a test wants them: scripted first, then a fixed pattern
// that never ends, and failing from a chosen call of Fill on.
#include <cstdint>
#include <utility>
#include <vector>

#include "common/RandomBytes.h"

class ScriptedBytes : public TRandomBytes {
public:
    explicit ScriptedBytes(std::vector<std::uint8_t> script = {}) : script_(std::move(script)) {}

    // The words in the order DrawBelow takes them (four bytes each, little-endian).
    static ScriptedBytes Words(const std::vector<std::uint32_t>& words) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
        return ScriptedBytes(std::move(bytes));
    }

    // The calls of Fill from this one on (counted from 1) fail; 0: none fails.
    int failFromCall = 0;
    int calls = 0;

    bool Fill(std::span<std::uint8_t> bytes) override {
        ++calls;
        if (failFromCall && calls >= failFromCall) return false;
        for (std::uint8_t& byte : bytes) {
            byte = given_ < script_.size() ? script_[given_] : Pattern(given_);
            ++given_;
        }
        return true;
    }

private:
    // The bytes past the script: fixed, but with no order a draw would follow.
    static std::uint8_t Pattern(std::uint64_t at) {
        std::uint64_t x = (at >> 3) * 0x9E3779B97F4A7C15u;
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9u;
        x ^= x >> 29;
        return static_cast<std::uint8_t>(x >> (8 * (at & 7)));
    }

    std::vector<std::uint8_t> script_;
    std::uint64_t given_ = 0;
};

// The word that DrawBelow(n) keeps and turns into `position`: the middle of
// the words that give it, far from those it throws away (n up to 2^30).
constexpr std::uint32_t WordFor(std::uint32_t position, std::uint32_t n) {
    return static_cast<std::uint32_t>(((2 * std::uint64_t{position} + 1) << 32) / (2 * std::uint64_t{n}));
}

// The bytes that make DrawBelow give these positions, each below its n.
inline ScriptedBytes Drawing(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& positionsOfN) {
    std::vector<std::uint32_t> words;
    for (const auto& [position, n] : positionsOfN) words.push_back(WordFor(position, n));
    return ScriptedBytes::Words(words);
}
