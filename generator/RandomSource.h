#pragma once
#include <cstdint>

// The program's one random source: a 32-bit linear congruential generator
// seeded from the UTC time of day at every Generate command.

struct TTimeOfDay {
    unsigned hour;
    unsigned minute;
    unsigned second;
    unsigned milliseconds;
};

using TClock = TTimeOfDay (*)();

// The UTC time of day of the system clock.
TTimeOfDay SystemUtcTimeOfDay();

// Replaces the clock behind SeedFromClock (tests use a fixed reading);
// nullptr restores the system clock.
void SetClock(TClock clock);

void SeedFromClock();
std::uint32_t DrawBelow(std::uint32_t n);

// The seed itself, for tests and for starting from a known state.
std::uint32_t Seed();
void SetSeed(std::uint32_t seed);
