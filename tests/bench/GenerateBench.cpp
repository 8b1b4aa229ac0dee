// How long one Generate command takes in the core alone, at the top of the
// count range, into an output area that keeps the lines in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"

namespace {

class MemoryOutput : public TOutputArea {
public:
    std::vector<std::string> lines;
    void ClearOutput() override { lines.clear(); }
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void FinishOutput() override {}
};

void BM_Generate1024x1024(benchmark::State& state) {
    TOptionSet options;
    options.CB_LB = options.CB_RS = options.CB_RB = true;
    options.CB_Iskl = state.range(0) != 0;
    // Without repeats a password cannot be longer than the pool: fill it up to 1024.
    options.CB_O = true;
    options.Other = std::string(1024 - 126, '#');
    options.KSimv = 1024;
    options.KStrok = 1024;
    MemoryOutput output;
    for (auto _ : state) {
        GeneratePasswords(options, output, [](const std::string&) {});
        benchmark::DoNotOptimize(output.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * options.KSimv * options.KStrok);
}
BENCHMARK(BM_Generate1024x1024)->Arg(0)->Arg(1)->ArgName("exclude")->Unit(benchmark::kMillisecond);

void BM_GenerateAllGroupsNoRepeats(benchmark::State& state) {
    TOptionSet options;  // the everyday case: 126 letters and digits, every one once
    options.CB_LB = options.CB_RS = options.CB_RB = options.CB_Iskl = true;
    options.KSimv = 126;
    options.KStrok = 1024;
    MemoryOutput output;
    for (auto _ : state) {
        GeneratePasswords(options, output, [](const std::string&) {});
        benchmark::DoNotOptimize(output.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * options.KSimv * options.KStrok);
}
BENCHMARK(BM_GenerateAllGroupsNoRepeats)->Unit(benchmark::kMillisecond);

void BM_PoolAllGroups(benchmark::State& state) {
    TOptionSet options;
    options.CB_LB = options.CB_RS = options.CB_RB = true;
    for (auto _ : state) benchmark::DoNotOptimize(GetSimv(options));
}
BENCHMARK(BM_PoolAllGroups);

}  // namespace

BENCHMARK_MAIN();
