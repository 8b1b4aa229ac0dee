#pragma once
// Random bytes as a test wants them: scripted first, then a fixed pattern
// that never ends, and failing from a chosen call of Fill on.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/RandomBytes.h"
#include "generator/RandomSource.h"

class ScriptedBytes : public TRandomBytes {
public:
    explicit ScriptedBytes(std::vector<std::uint8_t> script = {}) : script_(std::move(script)) {}

    // The calls of Fill from this one on (counted from 1) fail; 0: none fails.
    int failFromCall = 0;
    int calls = 0;
    std::vector<std::size_t> asked;  // the size of each request that was given
    std::uint64_t given = 0;         // the bytes given in all

    bool Fill(std::span<std::uint8_t> bytes) override {
        ++calls;
        if (failFromCall && calls >= failFromCall) return false;
        for (std::uint8_t& byte : bytes) {
            byte = given < script_.size() ? script_[given] : Pattern(given);
            ++given;
        }
        asked.push_back(bytes.size());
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
};

// A position and the bound it is drawn below.
using ScriptedDraw = std::pair<std::uint32_t, std::uint32_t>;

// The bytes that make RandomSource::DrawBelowEach give these positions, one
// list per call (a password). The draws are run backwards: the source's
// range follows from the bounds alone, so going forward gives where each
// byte is taken and each batch is drawn; then, from an end state of 0, a
// batch's result r and the state v it left become r + N v, and a byte taken
// is v mod 256, v / 256 the state before it.
inline ScriptedBytes Drawing(const std::vector<std::vector<ScriptedDraw>>& calls) {
    using Draws = ExactDraws<std::uint64_t, std::uint32_t>;
    struct Step {
        std::uint64_t bound = 0, result = 0;  // bound 0: a byte taken
    };
    std::vector<Step> steps;
    std::uint64_t range = 1;
    for (const auto& draws : calls) {
        for (std::size_t i = 0; i < draws.size();) {
            // The batch as DrawBelowEach makes it, its positions as the digits.
            std::uint64_t product = 1, result = 0;
            std::size_t end = i;
            while (end < draws.size() && product * draws[end].second <= Draws::kMaxBatch) {
                if (draws[end].first >= draws[end].second) throw std::invalid_argument("a position past its bound");
                result += product * draws[end].first;
                product *= draws[end++].second;
            }
            i = end;
            if (product == 1) continue;  // takes nothing
            for (; range < Draws::kFullRange; range <<= 8) steps.push_back({});
            steps.push_back({product, result});
            range /= product;
        }
    }
    std::vector<std::uint8_t> bytes;
    std::uint64_t state = 0;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->bound) {
            state = step->result + step->bound * state;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(state));
            state >>= 8;
        }
    }
    return ScriptedBytes(std::vector<std::uint8_t>(bytes.rbegin(), bytes.rend()));
}
