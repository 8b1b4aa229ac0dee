// LoadSettings and SaveSettings on settings files of 1 KB, 16 MB and 100 MB
// (blank lines, with the section at the very end, where a reader must go
// through all of them): time, and the heap's peak above the file itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "HeapPeak.h"
#include "settings/Settings.h"

namespace {

constexpr double kMegabyte = 1 << 20;

// What SaveSettings writes: every key, Other included.
TOptionSet Choices() {
    TOptionSet options;
    options.CB_LS = false;
    options.CB_N = options.CB_O = options.CB_S = true;
    options.KSimv = options.KStrok = 12;
    options.Other = "@#$%&()[]{}";
    return options;
}

// The file in memory, as the disk would give it: a copy at every read.
class Store final : public TIniFileStore {
public:
    explicit Store(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
    std::string FileName() const override { return "Vantrel.ini"; }
    std::optional<std::string> Read() const override { return *bytes_; }
    bool Update(const std::function<std::string(const std::string&)>& edit) override {
        const std::string current = *bytes_;
        std::string updated = edit(current);
        benchmark::DoNotOptimize(updated.data());
        return true;  // the file stays as it was, so each run saves into the same file
    }

private:
    std::shared_ptr<std::string> bytes_;
};

std::shared_ptr<std::string> FileOf(std::size_t size) {
    const std::string section = "[Option]\r\nCB_S=1\r\nCB_N=1\r\nCB_O=1\r\nKSimv=8\r\nKStrok=10\r\nOther=abc\r\n";
    auto bytes = std::make_shared<std::string>();
    bytes->reserve(size);
    while (bytes->size() + 2 + section.size() <= size) *bytes += "\r\n";
    *bytes += section;
    return bytes;
}

void Report(benchmark::State& state, std::size_t fileSize) {
    state.counters["file_MB"] = static_cast<double>(fileSize) / kMegabyte;
    state.counters["peak_MB"] = static_cast<double>(heap::PeakAboveReset()) / kMegabyte;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}

void BM_LoadSettings(benchmark::State& state) {
    const auto file = FileOf(static_cast<std::size_t>(state.range(0)));
    heap::ResetPeak();
    for (auto _ : state) benchmark::DoNotOptimize(LoadSettings(std::make_unique<Store>(file)));
    Report(state, file->size());
}

void BM_SaveSettings(benchmark::State& state) {
    const auto file = FileOf(static_cast<std::size_t>(state.range(0)));
    const TOptionSet options = Choices();
    TIniFile settings(std::make_unique<Store>(file));
    heap::ResetPeak();
    for (auto _ : state) SaveSettings(options, settings);
    Report(state, file->size());
}

BENCHMARK(BM_LoadSettings)->Arg(1 << 10)->Arg(16 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSettings)->Arg(1 << 10)->Arg(16 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
