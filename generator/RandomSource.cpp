#include "generator/RandomSource.h"

#include <chrono>

namespace {

constexpr std::uint32_t kMultiplier = 134775813;  // 0x08088405
constexpr std::uint32_t kIncrement = 1;

std::uint32_t g_seed = 0;
TClock g_clock = &SystemUtcTimeOfDay;

}  // namespace

TTimeOfDay SystemUtcTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = duration_cast<milliseconds>(now - floor<days>(now)).count();
    const auto ms = static_cast<unsigned>(sinceMidnight);
    return {ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
}

void SetClock(TClock clock) { g_clock = clock ? clock : &SystemUtcTimeOfDay; }

void SeedFromClock() {
    const TTimeOfDay t = g_clock();
    g_seed = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

std::uint32_t DrawBelow(std::uint32_t n) {
    g_seed = g_seed * kMultiplier + kIncrement;  // wraps modulo 2^32
    return static_cast<std::uint32_t>((std::uint64_t{g_seed} * n) >> 32);
}

std::uint32_t Seed() { return g_seed; }
void SetSeed(std::uint32_t seed) { g_seed = seed; }
