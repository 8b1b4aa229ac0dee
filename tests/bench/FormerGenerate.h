#pragma once
// The Generate command as it was with the former random source, kept for the
// benchmarks only, as the reference the system's generator is timed against.
#include <chrono>
#include <cstdint>

#include "generator/OptionSet.h"
#include "generator/OutputArea.h"

// The former source: a 32-bit linear congruential generator (multiplier
// 134775813, increment 1) seeded with the milliseconds since midnight UTC,
// each draw the high half of the new state times n.
class FormerClockSeededLcg {
public:
    FormerClockSeededLcg() {
        using namespace std::chrono;
        const auto now = system_clock::now();
        state_ = static_cast<std::uint32_t>(duration_cast<milliseconds>(now - floor<days>(now)).count());
    }
    std::uint32_t DrawBelow(std::uint32_t n) {
        state_ = state_ * 134775813u + 1;
        return static_cast<std::uint32_t>((std::uint64_t{state_} * n) >> 32);
    }

private:
    std::uint32_t state_;
};

// Fills `output` with options.KStrok passwords of options.KSimv characters
// from the former source, each appended as soon as it is drawn.
void FormerGenerate(const TOptionSet& options, TOutputArea& output);
