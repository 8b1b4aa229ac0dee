// How long one Generate command takes in the core alone, at the top of the
// count range, into an output area that keeps the lines in memory: with the
// system's generator, and beside it with the source the program had before.
// First, the bytes each Generate asks of the system against the information
// its passwords hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"
#include "posix/SystemRandom.h"
#include "tests/bench/FormerGenerate.h"

namespace {

class MemoryOutput : public TOutputArea {
public:
    std::vector<std::string> lines;
    void ClearOutput() override { lines.clear(); }
    void AppendLine(std::string_view line) override { lines.emplace_back(line); }
    void FinishOutput() override {}
};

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

// Counts what the program asks of its random bytes, on the way to the system's.
class CountingBytes : public TRandomBytes {
public:
    explicit CountingBytes(TRandomBytes& source) : source_(source) {}
    bool Fill(std::span<std::uint8_t> bytes) override {
        asked += bytes.size();
        ++calls;
        return source_.Fill(bytes);
    }
    std::uint64_t asked = 0;
    int calls = 0;

private:
    TRandomBytes& source_;
};

// `passwords` x `characters` from a pool of `size` positions (a start choice
// or that many other characters).
TOptionSet PoolOf(std::size_t size, bool noRepeats, std::int32_t characters, std::int32_t passwords) {
    TOptionSet options;
    options.CB_Iskl = noRepeats;
    options.KSimv = characters;
    options.KStrok = passwords;
    if (size == 10 || size == 36) {
        options.CB_LS = size == 36;
    } else if (size == 126) {
        options.CB_LS = options.CB_LB = options.CB_RS = options.CB_RB = true;
    } else {
        options.CB_N = options.CB_LS = false;
        options.CB_O = true;
        options.Other.assign(size, '#');
    }
    return options;
}

// The bytes each Generate asks of the system, counted on their way, against
// log2 of what it draws: log2 n bits for each character among n, n falling
// by one at each character without repeats.
void PrintBytesAgainstInformation() {
    std::printf("Bytes asked of the system against the information in the passwords\n\n");
    std::printf("| Generate | pool | repeats | bytes asked | calls | information, bytes | ratio |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|\n");
    const struct {
        std::size_t pool;
        std::int32_t characters, passwords;
    } cases[] = {
        {36, 12, 10},    {1, 1024, 1024},      {2, 1024, 1024},       {3, 1024, 1024},
        {10, 1024, 1024}, {36, 1024, 1024},    {126, 1024, 1024},     {1000, 1024, 1024},
        {2000, 1024, 1024}, {65537, 1024, 1024}, {1 << 20, 1024, 1024}, {(1 << 24) + 126, 1024, 1024},
    };
    for (const bool noRepeats : {false, true}) {
        for (const auto& c : cases) {
            const std::int32_t characters = noRepeats ? std::min<std::int32_t>(c.characters, c.pool) : c.characters;
            const TOptionSet options = PoolOf(c.pool, noRepeats, characters, c.passwords);
            const std::size_t pool = BuildPool(options).size();
            CountingBytes counting(g_system);
            MemoryOutput output;
            GeneratePasswords(options, counting, output, [](const std::string&) {});
            double bits = 0;
            for (std::int32_t i = 0; i < characters; ++i)
                bits += std::log2(static_cast<double>(noRepeats ? pool - i : pool));
            const double information = bits * c.passwords / 8;
            std::printf("| %d x %d | %zu | %s | %llu | %d | %.0f | ", c.passwords, characters, pool,
                        noRepeats ? "no" : "yes", static_cast<unsigned long long>(counting.asked), counting.calls,
                        information);
            if (information > 0)
                std::printf("%.4f |\n", static_cast<double>(counting.asked) / information);
            else
                std::printf("- |\n");
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    PrintBytesAgainstInformation();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
