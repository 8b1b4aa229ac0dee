// vantrel_gui_bench: how long Vantrel11.exe takes from a press of Generate
// until its output area holds the end state (every password, the focus, the
// caret before the first character, the first line in view), and how much
// memory the process needed, at the corners of the count range. The same run
// fills the naive output area it started with (line by line into a visible
// centred edit control) as the baseline, and with a full output area it
// scrolls, selects all and copies through the clipboard. Given the program
// built with its former Generate command (Vantrel11Former.exe, the
// clock-seeded source), it presses 1024 x 1024 in the two by turns and
// compares them, with the time that BCryptGenRandom alone takes, in this
// process, for the bytes the program asks for them.
//
//   vantrel_gui_bench <Vantrel11.exe> [--presses N] [--no-baseline]
//                     [--former <Vantrel11Former.exe> [--compare-only]]
//
// Generate is pressed with BM_CLICK on the button, posted to the program; the
// counts are typed into the count fields with WM_SETTEXT. A benchmark, not a
// test: it exits with 1 only when the program did the wrong thing.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/bench/gui/AppDriver.h"
#include "tests/bench/gui/NaiveOutput.h"
#include "tests/bench/gui/Stopwatch.h"
#include "tests/bench/gui/UserActions.h"

namespace {

struct Case {
    int characters, passwords;
};
constexpr Case kCases[] = {{5, 10}, {1024, 10}, {10, 1024}, {1024, 1024}};
constexpr Case kFull = {1024, 1024};
constexpr int kDefaultPresses = 5;

// Targets for the full output area under Wine on the development machine.
constexpr double kTargetMs = 1000;
constexpr double kTargetSpeedUp = 20;
constexpr double kTargetPeakMb = 64;

constexpr double kMb = 1024.0 * 1024.0;

bool failed = false;

void Fail(const char* what) {
    std::printf("  WRONG: %s\n", what);
    failed = true;
}

// The start window's choices: digits and Latin small letters.
bool IsPoolCharacter(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z'); }

void CheckPasswords(const std::wstring& text, const Case& c) {
    int lines = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(L"\r\n", at), text.size());
        ++lines;
        if (end - at != static_cast<std::size_t>(c.characters) ||
            !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end),
                         IsPoolCharacter)) {
            Fail("a line is not a password of the asked length from the pool");
            return;
        }
        if (end == text.size()) break;
        at = end + 2;
    }
    if (lines != c.passwords) Fail("wrong number of passwords");
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintSteps(const char* what, const StepTimes& times) {
    std::printf("  %-34s %5d steps, slowest %7.1f ms, mean %6.1f ms\n", what, times.steps, times.slowestMs,
                times.steps ? times.totalMs / times.steps : 0.0);
}

// Scrolling, select all and copy on the full output area, and the clipboard's count.
void UseFullArea(const AppDriver& app) {
    std::printf("\nWith %d x %d in the output area:\n", kFull.characters, kFull.passwords);
    PrintSteps("scroll bar, page by page:", ScrollBarPages(app));
    PrintSteps("mouse wheel, notch by notch:", WheelNotches(app));
    PrintSteps("Page Down key:", PageDownKeys(app));
    std::printf("  %-34s %7.1f ms\n", "select all and copy:", SelectAllAndCopy(app));
    const ClipboardText clip = ReadClipboard();
    const std::size_t characters = static_cast<std::size_t>(kFull.characters) * kFull.passwords;
    const std::size_t breaks = static_cast<std::size_t>(kFull.passwords) - 1;
    std::printf("  %-34s %zu characters, %zu line breaks (expected %zu and %zu)\n", "clipboard:", clip.characters,
                clip.lineBreaks, characters, breaks);
    if (!clip.present) Fail("no text on the clipboard");
    if (clip.characters != characters || clip.lineBreaks != breaks || clip.loneBreaks)
        Fail("the clipboard does not hold the passwords");
    if (clip.text != app.MemoText()) Fail("the clipboard differs from the output area");
}

struct Result {
    double medianMs = 0;
    double worstMs = 0;
    double paintedMs = 0;
    MemoryUse memory;
};

Result RunCase(const std::wstring& exe, const Case& c, int presses) {
    AppDriver app(exe);
    app.SetCounts(c.characters, c.passwords);
    std::vector<double> endState, painted;
    for (int i = 0; i < presses; ++i) {
        const PressTiming timing = app.Generate(c.characters, c.passwords);
        endState.push_back(timing.endStateMs);
        painted.push_back(timing.paintedMs);
    }
    CheckPasswords(app.MemoText(), c);
    Result result{Median(endState), *std::max_element(endState.begin(), endState.end()), Median(painted),
                  app.Memory()};
    std::printf("%5d x %-5d %12.1f %10.1f %12.1f %14.1f %14.1f\n", c.characters, c.passwords, result.medianMs,
                result.worstMs, result.paintedMs, result.memory.peakWorkingSet / kMb,
                result.memory.peakPagefile / kMb);
    if (c.characters == kFull.characters && c.passwords == kFull.passwords) UseFullArea(app);
    return result;
}

// The bytes a Generate of `c` from the 36 start characters asks of the
// system: their information and the 8 bytes the source's state holds at the
// end (counted through the program's byte source by the core benchmark), in
// requests of 16 KB and the rest.
std::size_t BytesAskedFor(const Case& c) {
    const double bits = std::log2(36.0) * c.characters * c.passwords;
    return static_cast<std::size_t>(std::ceil(bits / 8)) + 8;
}

// Milliseconds that BCryptGenRandom of the RNG provider takes for `bytes`,
// asked as the program asks them: 16 KB at a time.
double GenRandomMs(std::size_t bytes) {
    BCRYPT_ALG_HANDLE provider = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&provider, BCRYPT_RNG_ALGORITHM, nullptr, 0)))
        throw std::runtime_error("no RNG provider");
    std::vector<UCHAR> block(16384);
    const Stopwatch clock;
    for (std::size_t left = bytes; left > 0;) {
        const auto size = static_cast<ULONG>(std::min(left, block.size()));
        if (!BCRYPT_SUCCESS(BCryptGenRandom(provider, block.data(), size, 0))) Fail("BCryptGenRandom failed");
        left -= size;
    }
    const double ms = clock.Milliseconds();
    BCryptCloseAlgorithmProvider(provider, 0);
    return ms;
}

// 1024 x 1024 in the program and in the former program by turns, each in a
// process of its own kept for all its presses. Each press waits for the end
// state (the text's length and lines among it); the text itself is not read
// back, so that this comparison also runs where reading 2 MB of text from
// the other process fails.
void CompareWithFormer(const std::wstring& exe, const std::wstring& former, int presses) {
    const Case& c = kFull;
    std::printf("\nBeside the former program (clock-seeded source), %d x %d from digits and a-z,\n"
                "%d presses each by turns; times from the press to the end state\n",
                c.characters, c.passwords, presses);
    AppDriver now(exe), before(former);
    now.SetCounts(c.characters, c.passwords);
    before.SetCounts(c.characters, c.passwords);
    std::vector<double> nowMs, beforeMs, genRandomMs;
    const std::size_t bytes = BytesAskedFor(c);
    for (int i = 0; i < presses; ++i) {
        nowMs.push_back(now.Generate(c.characters, c.passwords).endStateMs);
        beforeMs.push_back(before.Generate(c.characters, c.passwords).endStateMs);
        genRandomMs.push_back(GenRandomMs(bytes));
    }
    const double nowMedian = Median(nowMs), beforeMedian = Median(beforeMs), genRandom = Median(genRandomMs);
    std::printf("  %-44s median %7.1f ms, best %7.1f ms\n", "Vantrel11.exe (system's generator):", nowMedian,
                *std::min_element(nowMs.begin(), nowMs.end()));
    std::printf("  %-44s median %7.1f ms, best %7.1f ms\n", "Vantrel11Former.exe (former source):", beforeMedian,
                *std::min_element(beforeMs.begin(), beforeMs.end()));
    std::printf("  %-44s median %7.1f ms\n", ("BCryptGenRandom alone, " + std::to_string(bytes) + " bytes:").c_str(),
                genRandom);
    const double ratio = nowMedian / beforeMedian;
    std::printf("  ratio %.2f (target 1.5, at most 2): %s; without BCryptGenRandom's time %.2f\n", ratio,
                ratio <= 1.5 ? "met" : ratio <= 2 ? "within 2" : "MISSED", (nowMedian - genRandom) / beforeMedian);
}

int Run(const std::wstring& exe, int presses, bool baseline, const std::wstring& former, bool compareOnly) {
    if (compareOnly) {
        CompareWithFormer(exe, former, std::max(presses, 9));
        return failed ? 1 : 0;
    }
    std::printf("Vantrel11.exe, %d presses of Generate per case (BM_CLICK); times from the press\n", presses);
    std::printf("%-13s %12s %10s %12s %14s %14s\n", "chars x pwds", "end state ms", "worst ms", "painted ms",
                "peak WS MB", "peak commit MB");
    Result full;
    for (const Case& c : kCases) {
        const Result result = RunCase(exe, c, presses);
        if (c.characters == kFull.characters && c.passwords == kFull.passwords) full = result;
    }

    if (!former.empty()) CompareWithFormer(exe, former, std::max(presses, 9));

    double naiveFullMs = 0;
    if (baseline) {
        std::printf("\nBaseline: line by line into a visible centred edit control, in this process\n");
        NaiveOutput naive;
        for (const Case& c : kCases) {
            const double ms = naive.Fill(c.characters, c.passwords);
            std::printf("%5d x %-5d %12.1f ms   (%d screen lines for %d passwords)\n", c.characters, c.passwords, ms,
                        naive.ScreenLines(), c.passwords);
            if (c.characters == kFull.characters && c.passwords == kFull.passwords) naiveFullMs = ms;
        }
    }

    const double peakMb = std::max(full.memory.peakWorkingSet, full.memory.peakPagefile) / kMb;
    std::printf("\n%d x %d: %.1f ms to the end state (target under %.0f ms): %s\n", kFull.characters, kFull.passwords,
                full.medianMs, kTargetMs, full.worstMs < kTargetMs ? "met" : "MISSED");
    std::printf("%d x %d: peak memory %.1f MB (target under %.0f MB): %s\n", kFull.characters, kFull.passwords, peakMb,
                kTargetPeakMb, peakMb < kTargetPeakMb ? "met" : "MISSED");
    if (baseline) {
        const double speedUp = naiveFullMs / full.medianMs;
        std::printf("%d x %d: baseline %.1f ms / %.1f ms = %.0f times faster (target %.0f): %s\n", kFull.characters,
                    kFull.passwords, naiveFullMs, full.medianMs, speedUp, kTargetSpeedUp,
                    speedUp >= kTargetSpeedUp ? "met" : "MISSED");
    }
    return failed ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: vantrel_gui_bench <Vantrel11.exe> [--presses N] [--no-baseline] "
                     "[--former <Vantrel11Former.exe> [--compare-only]]\n");
        return 2;
    }
    int presses = kDefaultPresses;
    bool baseline = true;
    std::wstring former;
    bool compareOnly = false;
    for (int i = 2; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--no-baseline") == 0)
            baseline = false;
        else if (std::wcscmp(argv[i], L"--presses") == 0 && i + 1 < argc)
            presses = std::max(1, _wtoi(argv[++i]));
        else if (std::wcscmp(argv[i], L"--compare-only") == 0)
            compareOnly = true;
        else if (std::wcscmp(argv[i], L"--former") == 0 && i + 1 < argc)
            former = argv[++i];
    }
    try {
        return Run(argv[1], presses, baseline, former, compareOnly && !former.empty());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantrel_gui_bench: %s\n", error.what());
        return 1;
    }
}
