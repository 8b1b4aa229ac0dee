// How long one Generate command takes in the core alone, at the top of the
// count range, into an output area that keeps the lines in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"
#include "generator/RandomSource.h"

namespace {

class MemoryOutput : public TOutputArea {
public:
    std::vector<std::string> lines;
    void ClearOutput() override { lines.clear(); }
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void FinishOutput() override {}
};

// Generate, timed on its own, into lines kept in memory.
void TimeGenerate(benchmark::State& state, const TOptionSet& options) {
    MemoryOutput output;
    for (auto _ : state) {
        GeneratePasswords(options, output, [](const std::string&) {});
        benchmark::DoNotOptimize(output.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * options.KSimv * options.KStrok);
}

void BM_Generate1024x1024(benchmark::State& state) {
    TOptionSet options;
    options.CB_LB = options.CB_RS = options.CB_RB = true;
    options.CB_Iskl = state.range(0) != 0;
    // Without repeats a password cannot be longer than the pool: fill it up to 1024.
    options.CB_O = true;
    options.Other = std::string(1024 - 126, '#');
    options.KSimv = 1024;
    options.KStrok = 1024;
    TimeGenerate(state, options);
}
BENCHMARK(BM_Generate1024x1024)->Arg(0)->Arg(1)->ArgName("exclude")->Unit(benchmark::kMillisecond);

void BM_GenerateAllGroupsNoRepeats(benchmark::State& state) {
    TOptionSet options;  // the everyday case: 126 letters and digits, every one once
    options.CB_LB = options.CB_RS = options.CB_RB = options.CB_Iskl = true;
    options.KSimv = 126;
    options.KStrok = 1024;
    TimeGenerate(state, options);
}
BENCHMARK(BM_GenerateAllGroupsNoRepeats)->Unit(benchmark::kMillisecond);

// Repeats excluded with a 16 MB Other: every password draws 1024 of about
// 16.8 million positions.
TOptionSet SixteenMegabyteOther(std::int32_t passwords) {
    TOptionSet options;
    options.CB_Iskl = options.CB_O = true;
    options.Other.resize(16u << 20);
    for (std::size_t i = 0; i < options.Other.size(); ++i) options.Other[i] = static_cast<char>(0x21 + i % 94);
    options.KSimv = 1024;
    options.KStrok = passwords;
    return options;
}

void BM_Generate1024x1024Exclusion16MbOther(benchmark::State& state) {
    const TOptionSet options = SixteenMegabyteOther(1024);
    MemoryOutput output;
    for (auto _ : state) GeneratePasswords(options, output, [](const std::string&) {});
    state.counters["per_password_ms"] =
        benchmark::Counter(static_cast<double>(options.KStrok) * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_Generate1024x1024Exclusion16MbOther)->Unit(benchmark::kMillisecond);

// The code before, for comparison: each password copies the pool and erases
// every drawn position from the copy. A full 1024 x 1024 takes minutes, so
// it runs two passwords; per_password_ms x 1024 is the whole command.
void BM_Generate1024x2Exclusion16MbOtherByErasing(benchmark::State& state) {
    const TOptionSet options = SixteenMegabyteOther(2);
    MemoryOutput output;
    for (auto _ : state) {
        const std::string fullPool = BuildPool(options);
        output.ClearOutput();
        SeedFromClock();
        std::string password(static_cast<std::size_t>(options.KSimv), ' ');
        std::string pool;
        for (std::int32_t line = 0; line < options.KStrok; ++line) {
            pool = fullPool;
            for (char& c : password) {
                const std::uint32_t at = DrawBelow(static_cast<std::uint32_t>(pool.size()));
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
