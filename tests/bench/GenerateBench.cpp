// How long one Generate command takes in the core alone, at the top of the
// count range, into an output area that keeps the lines in memory: with the
// system's generator, and beside it with the source the program had before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"
#include "generator/PoolPositions.h"
#include "posix/SystemRandom.h"

namespace {

class MemoryOutput : public TOutputArea {
public:
    std::vector<std::string> lines;
    void ClearOutput() override { lines.clear(); }
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void FinishOutput() override {}
};

// The former random source, kept here only as the reference the system's
// generator is timed against: a 32-bit linear congruential generator
// (multiplier 134775813, increment 1) seeded with the milliseconds since
// midnight UTC, each draw the high half of the new state times n.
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

// The Generate command as it was with the former source: each password
// appended as soon as it is drawn.
void FormerGenerate(const TOptionSet& options, TOutputArea& output) {
    const std::string fullPool = BuildPool(options);
    output.ClearOutput();
    FormerClockSeededLcg random;
    const auto fullSize = static_cast<std::uint32_t>(fullPool.size());
    std::string password(static_cast<std::size_t>(options.KSimv), ' ');
    std::string pool;
    std::optional<PoolPositions> positions;
    for (std::int32_t line = 0; line < options.KStrok; ++line) {
        if (!options.CB_Iskl) {
            for (char& c : password) c = fullPool[random.DrawBelow(fullSize)];
        } else if (fullSize <= 1024) {
            pool = fullPool;
            for (char& c : password) {
                const std::uint32_t at = random.DrawBelow(static_cast<std::uint32_t>(pool.size()));
                c = pool[at];
                pool.erase(at, 1);
            }
        } else {
            if (!positions) positions.emplace(fullPool.size());
            std::uint32_t left = fullSize;
            for (char& c : password) c = fullPool[positions->Take(random.DrawBelow(left--))];
            positions->FreeAll();
        }
        output.AppendLine(password);
    }
    output.FinishOutput();
}

posix::SystemRandom g_system;

void Generate(const TOptionSet& options, TOutputArea& output) {
    GeneratePasswords(options, g_system, output, [](const std::string&) {});
}

using GenerateFn = void (*)(const TOptionSet&, TOutputArea&);

// Generate, timed on its own, into lines kept in memory.
void TimeGenerate(benchmark::State& state, GenerateFn generate, const TOptionSet& options) {
    MemoryOutput output;
    for (auto _ : state) {
        generate(options, output);
        benchmark::DoNotOptimize(output.lines.data());
    }
    if (output.lines.size() != static_cast<std::size_t>(options.KStrok)) state.SkipWithError("not every password");
    state.SetItemsProcessed(state.iterations() * options.KSimv * options.KStrok);
}

// 1024 x 1024 from a pool of 1024: without repeats a password cannot be
// longer than the pool.
TOptionSet Full1024(bool noRepeats) {
    TOptionSet options;
    options.CB_LB = options.CB_RS = options.CB_RB = true;
    options.CB_Iskl = noRepeats;
    options.CB_O = true;
    options.Other = std::string(1024 - 126, '#');
    options.KSimv = 1024;
    options.KStrok = 1024;
    return options;
}

// 1024 x 1024 without repeats from a 1 MB pool, which keeps count of its free positions.
TOptionSet MegabytePoolNoRepeats() {
    TOptionSet options;
    options.CB_Iskl = options.CB_O = true;
    options.Other.resize(1u << 20);
    for (std::size_t i = 0; i < options.Other.size(); ++i) options.Other[i] = static_cast<char>(0x21 + i % 94);
    options.KSimv = 1024;
    options.KStrok = 1024;
    return options;
}

// The everyday case: 126 letters and digits, every one once.
TOptionSet AllGroupsNoRepeats() {
    TOptionSet options;
    options.CB_LB = options.CB_RS = options.CB_RB = options.CB_Iskl = true;
    options.KSimv = 126;
    options.KStrok = 1024;
    return options;
}

void BM_Generate1024x1024(benchmark::State& state, GenerateFn generate) {
    TimeGenerate(state, generate, Full1024(false));
}
void BM_Generate1024x1024NoRepeats(benchmark::State& state, GenerateFn generate) {
    TimeGenerate(state, generate, Full1024(true));
}
void BM_Generate1024x1024NoRepeats1MbPool(benchmark::State& state, GenerateFn generate) {
    TimeGenerate(state, generate, MegabytePoolNoRepeats());
}
void BM_GenerateAllGroupsNoRepeats(benchmark::State& state, GenerateFn generate) {
    TimeGenerate(state, generate, AllGroupsNoRepeats());
}
// Each case with the system's generator, then with the former source.
BENCHMARK_CAPTURE(BM_Generate1024x1024, system, &Generate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate1024x1024, former_lcg, &FormerGenerate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate1024x1024NoRepeats, system, &Generate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate1024x1024NoRepeats, former_lcg, &FormerGenerate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate1024x1024NoRepeats1MbPool, system, &Generate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate1024x1024NoRepeats1MbPool, former_lcg, &FormerGenerate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateAllGroupsNoRepeats, system, &Generate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateAllGroupsNoRepeats, former_lcg, &FormerGenerate)->Unit(benchmark::kMillisecond);

// Repeats excluded with a 16 MB Other: every password draws 1024 of about
// 16.8 million positions.
TOptionSet SixteenMegabyteOther(std::int32_t passwords) {
    TOptionSet options = MegabytePoolNoRepeats();
    options.Other.resize(16u << 20);
    for (std::size_t i = 0; i < options.Other.size(); ++i) options.Other[i] = static_cast<char>(0x21 + i % 94);
    options.KStrok = passwords;
    return options;
}

void BM_Generate1024x1024Exclusion16MbOther(benchmark::State& state) {
    const TOptionSet options = SixteenMegabyteOther(1024);
    MemoryOutput output;
    for (auto _ : state) Generate(options, output);
    state.counters["per_password_ms"] =
        benchmark::Counter(static_cast<double>(options.KStrok) * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_Generate1024x1024Exclusion16MbOther)->Unit(benchmark::kMillisecond);

// Large pools as they were drawn from before they kept count of their free
// positions: each password copies the pool and erases every drawn position
// from the copy. A full 1024 x 1024 takes minutes, so it runs two passwords;
// per_password_ms x 1024 is the whole command.
void BM_Generate1024x2Exclusion16MbOtherByErasing(benchmark::State& state) {
    const TOptionSet options = SixteenMegabyteOther(2);
    MemoryOutput output;
    for (auto _ : state) {
        const std::string fullPool = BuildPool(options);
        output.ClearOutput();
        FormerClockSeededLcg random;
        std::string password(static_cast<std::size_t>(options.KSimv), ' ');
        std::string pool;
        for (std::int32_t line = 0; line < options.KStrok; ++line) {
            pool = fullPool;
            for (char& c : password) {
                const std::uint32_t at = random.DrawBelow(static_cast<std::uint32_t>(pool.size()));
                c = pool[at];
                pool.erase(at, 1);
            }
            output.AppendLine(password);
        }
        output.FinishOutput();
    }
    state.counters["per_password_ms"] =
        benchmark::Counter(static_cast<double>(options.KStrok) * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_Generate1024x2Exclusion16MbOtherByErasing)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PoolAllGroups(benchmark::State& state) {
    TOptionSet options;
    options.CB_LB = options.CB_RS = options.CB_RB = true;
    for (auto _ : state) benchmark::DoNotOptimize(BuildPool(options));
}
BENCHMARK(BM_PoolAllGroups);

}  // namespace

BENCHMARK_MAIN();
