#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"
#include "generator/RandomSource.h"
#include "RecordingOutput.h"
#include "ScriptedBytes.h"
#ifdef _WIN32
#include "win/SystemRandom.h"
using SystemRandom = win::SystemRandom;
#else
#include "posix/SystemRandom.h"
using SystemRandom = posix::SystemRandom;
#endif

namespace {

class GenerateTest : public ::testing::Test {
protected:
    std::vector<std::string> Run(const TOptionSet& options, TRandomBytes& bytes) {
        GeneratePasswords(options, bytes, output, output.Warner());
        return output.calls;
    }
    // With bytes that follow a fixed pattern.
    std::vector<std::string> Run(const TOptionSet& options) {
        ScriptedBytes pattern;
        return Run(options, pattern);
    }

    static std::string FromPositions(std::string pool, const std::vector<int>& positions, bool remove) {
        std::string password;
        for (int at : positions) {
            password += pool.at(at);
            if (remove) pool.erase(at, 1);
        }
        return password;
    }

    RecordingOutput output;
};

// The call of Fill half-way through the blocks that `draws` draws below `n`
// take, a second call at least (n - 1, n - 2, ... with `falling`).
int HalfWayCall(std::uint32_t n, std::uint32_t length, std::uint32_t count, bool falling) {
    std::uint64_t units = 0;
    for (std::uint32_t i = 0; i < length; ++i) units += Log2Units(falling ? n - i : n);
    const std::uint64_t bytes = units * count / kLog2UnitsPerBit / 8;
    const auto blocks = static_cast<int>((bytes + RandomSource::kBlockBytes - 1) / RandomSource::kBlockBytes);
    return (blocks + 1) / 2 + 1;
}

TOptionSet StartOptions(int ksimv, int kstrok, bool iskl = false) {
    TOptionSet options;  // digits and a-z, as the window starts
    options.KSimv = ksimv;
    options.KStrok = kstrok;
    options.CB_Iskl = iskl;
    return options;
}

// The options with the field of other characters ticked and holding `other`;
// with `only`, the other characters are the whole pool.
TOptionSet WithOther(TOptionSet options, std::string other, bool only = false) {
    if (only) options.CB_N = options.CB_LS = false;
    options.CB_O = true;
    options.Other = std::move(other);
    return options;
}

const std::string kWarnEmpty = kWarnNoCharacters.str();
const std::string kWarnShort = kWarnPoolTooShort.str();
const std::string kWarnNoRandom = kWarnNoRandomBytes.str();

TEST_F(GenerateTest, WorkedExampleWithRepeatsAllowed) {
    const std::string p0 = BuildPool(StartOptions(5, 2));
    ScriptedBytes draws = Drawing({{{17, 36}, {9, 36}, {12, 36}, {0, 36}, {25, 36}},
                                   {{16, 36}, {3, 36}, {18, 36}, {29, 36}, {3, 36}}});
    EXPECT_EQ(Run(StartOptions(5, 2), draws),
              (std::vector<std::string>{"clear", "line:" + FromPositions(p0, {17, 9, 12, 0, 25}, false),
                                        "line:" + FromPositions(p0, {16, 3, 18, 29, 3}, false), "finish"}));
    EXPECT_EQ(output.Lines(), (std::vector<std::string>{"h9c0p", "g3it3"}));
}

// Each draw is below the length of what is left of the pool.
TEST_F(GenerateTest, WorkedExampleWithRepeatsExcluded) {
    const std::string p0 = BuildPool(StartOptions(5, 2));
    ScriptedBytes draws = Drawing({{{17, 36}, {9, 35}, {12, 34}, {0, 33}, {22, 32}},
                                   {{16, 36}, {3, 35}, {17, 34}, {26, 33}, {2, 32}}});
    EXPECT_EQ(Run(StartOptions(5, 2, true), draws),
              (std::vector<std::string>{"clear", "line:" + FromPositions(p0, {17, 9, 12, 0, 22}, true),
                                        "line:" + FromPositions(p0, {16, 3, 17, 26, 2}, true), "finish"}));
}

// Small pools are copied and shortened, large ones keep count of their free
// positions: either way a drawn position counts among those still free.
TEST_F(GenerateTest, ExclusionTakesEachDrawAmongThePositionsLeft) {
    TOptionSet small = WithOther(StartOptions(5, 1, true), "abcde", true);
    TOptionSet large = small;
    large.Other.clear();
    for (int i = 0; i < 2000; ++i) large.Other += static_cast<char>('!' + i % 90);
    large.KSimv = 4;
    const std::string& l = large.Other;
    const struct {
        const char* name;
        TOptionSet options;
        std::vector<ScriptedDraw> draws;
        std::string password;
    } cases[] = {
        {"small pool", small, {{4, 5}, {0, 4}, {2, 3}, {1, 2}, {0, 1}}, "eadcb"},
        {"large pool, always the last left", large, {{1999, 2000}, {1998, 1999}, {1997, 1998}, {1996, 1997}},
         {l[1999], l[1998], l[1997], l[1996]}},
        {"large pool, always the first left", large, {{0, 2000}, {0, 1999}, {0, 1998}, {0, 1997}}, l.substr(0, 4)},
        {"large pool, from the middle on either side", large, {{1000, 2000}, {1000, 1999}, {999, 1998}, {1001, 1997}},
         {l[1000], l[1001], l[999], l[1004]}},
    };
    for (const auto& c : cases) {
        output.calls.clear();
        ScriptedBytes draws = Drawing({c.draws});
        Run(c.options, draws);
        EXPECT_EQ(output.Lines(), std::vector<std::string>{c.password}) << c.name;
    }
}

TEST_F(GenerateTest, WarningsAndOrderOfCalls) {
    TOptionSet none = StartOptions(5, 3);
    none.CB_N = none.CB_LS = false;
    TOptionSet oneChar = WithOther(StartOptions(2, 3, true), "#", true);
    const struct {
        const char* name;
        TOptionSet options;
        std::vector<std::string> calls;
    } cases[] = {
        {"empty pool: warning only, nothing else touched", none, {"warn:" + kWarnEmpty}},
        {"pool shorter than the length: cleared, warned once, finished", oneChar, {"clear", "warn:" + kWarnShort, "finish"}},
        {"one over the pool length", StartOptions(37, 4, true), {"clear", "warn:" + kWarnShort, "finish"}},
        {"zero passwords: no check, no warning", StartOptions(37, 0, true), {"clear", "finish"}},
        {"negative passwords", StartOptions(5, -3), {"clear", "finish"}},
        {"zero length: empty lines", StartOptions(0, 3), {"clear", "line:", "line:", "line:", "finish"}},
        {"negative length with exclusion: empty lines", StartOptions(-7, 2, true), {"clear", "line:", "line:", "finish"}},
    };
    for (const auto& c : cases) {
        output.calls.clear();
        EXPECT_EQ(Run(c.options), c.calls) << c.name;
    }
}

TEST_F(GenerateTest, EmptyPoolAsksForNoBytes) {
    TOptionSet none = StartOptions(5, 3);
    none.CB_N = none.CB_LS = false;
    ScriptedBytes bytes;
    Run(none, bytes);
    EXPECT_EQ(bytes.calls, 0);
}

// When the system gives no random bytes, at the first block or any later
// one, the output area keeps what it holds: no password, not a part of the
// list, only the warning. A command that draws nothing needs no bytes.
TEST_F(GenerateTest, NoRandomBytesLeaveTheOutputAreaAsItWas) {
    const TOptionSet largePool = WithOther(StartOptions(1024, 64, true), std::string(2000, '#'));
    const struct {
        const char* name;
        TOptionSet options;
        int failFromCall;
        std::vector<std::string> calls;
    } cases[] = {
        {"the first block", StartOptions(5, 10), 1, {"warn:" + kWarnNoRandom}},
        {"half-way through the list", StartOptions(1024, 1024), HalfWayCall(36, 1024, 1024, false), {"warn:" + kWarnNoRandom}},
        {"half-way, repeats excluded", StartOptions(36, 1024, true), HalfWayCall(36, 36, 1024, true), {"warn:" + kWarnNoRandom}},
        {"half-way, repeats excluded from a large pool", largePool, HalfWayCall(2036, 64, 1024, true), {"warn:" + kWarnNoRandom}},
        {"nothing to draw: zero passwords", StartOptions(5, 0), 1, {"clear", "finish"}},
        {"nothing to draw: empty passwords", StartOptions(0, 2), 1, {"clear", "line:", "line:", "finish"}},
        {"the pool too short warns before any draw", StartOptions(37, 2, true), 1, {"clear", "warn:" + kWarnShort, "finish"}},
    };
    for (const auto& c : cases) {
        ASSERT_GE(c.failFromCall, 1) << c.name;
        if (std::string(c.name).starts_with("half-way")) {
            ASSERT_GE(c.failFromCall, 2) << c.name;
        }
        output.calls.clear();
        ScriptedBytes failing;
        failing.failFromCall = c.failFromCall;
        EXPECT_EQ(Run(c.options, failing), c.calls) << c.name;
        if (c.calls.size() == 1) {
            EXPECT_EQ(failing.calls, c.failFromCall) << c.name << ": asked for bytes until the failing call";
        }
    }
}

// A Generate asks the system for the information its passwords hold (log2 n
// bits for each draw among n) and the few bytes the source's state keeps at
// the end; a small one asks for what it needs, not a block.
TEST_F(GenerateTest, AsksTheSystemForThePasswordsInformation) {
    const TOptionSet one = WithOther(StartOptions(1024, 1024), "#", true);
    const TOptionSet large = WithOther(StartOptions(1024, 64, true), std::string(70000, '#'));
    const struct {
        const char* name;
        TOptionSet options;
        std::uint32_t poolSize;
    } cases[] = {
        {"10 x 12 from 36", StartOptions(12, 10), 36},
        {"1024 x 1024 from 36", StartOptions(1024, 1024), 36},
        {"36 x 1024 from 36 without repeats", StartOptions(36, 1024, true), 36},
        {"64 x 1024 from 70,036 without repeats", large, 70036},
        {"a pool of one: nothing to draw", one, 1},
    };
    for (const auto& c : cases) {
        ScriptedBytes bytes;
        Run(c.options, bytes);
        double information = 0;
        for (std::int32_t i = 0; i < c.options.KSimv; ++i)
            information += std::log2(static_cast<double>(c.options.CB_Iskl ? c.poolSize - i : c.poolSize));
        information *= c.options.KStrok / 8.0;
        EXPECT_GE(static_cast<double>(bytes.given), information) << c.name;
        EXPECT_LE(static_cast<double>(bytes.given), information * 1.0001 + 9) << c.name;
        EXPECT_LE(bytes.calls, static_cast<int>(information / RandomSource::kBlockBytes) + 1) << c.name;
    }
}

TEST_F(GenerateTest, TwoCommandsWithTheSystemsBytesGiveDifferentLists) {
    SystemRandom system;
    Run(StartOptions(16, 8), system);
    const auto first = output.Lines();
    output.calls.clear();
    Run(StartOptions(16, 8), system);
    ASSERT_EQ(output.Lines().size(), 8u);
    EXPECT_NE(output.Lines(), first);  // equal with probability 36^-128
}

TEST_F(GenerateTest, ExclusionWithWholePoolGivesPermutations) {
    const TOptionSet options = StartOptions(36, 20, true);
    std::string sortedPool = BuildPool(options);
    std::sort(sortedPool.begin(), sortedPool.end());
    Run(options);
    ASSERT_EQ(output.Lines().size(), 20u);
    for (std::string line : output.Lines()) {
        std::sort(line.begin(), line.end());
        EXPECT_EQ(line, sortedPool);
    }
}

TEST_F(GenerateTest, ExclusionRemovesPositionsNotValues) {
    TOptionSet options = StartOptions(11, 10, true);
    options.CB_LS = false;
    options.CB_O = true;
    options.Other = "0";
    Run(options);
    ASSERT_EQ(output.Lines().size(), 10u);
    for (std::string line : output.Lines()) {
        std::sort(line.begin(), line.end());
        EXPECT_EQ(line, "00123456789");
    }
}

TEST_F(GenerateTest, WithoutExclusionLengthMayExceedPool) {
    TOptionSet options = StartOptions(4, 2);
    options.CB_N = options.CB_LS = false;
    options.CB_O = true;
    options.Other = "\xB9";  // №
    Run(options);
    EXPECT_EQ(output.Lines(), (std::vector<std::string>{"\xB9\xB9\xB9\xB9", "\xB9\xB9\xB9\xB9"}));
}

TEST_F(GenerateTest, FullRangeIsServedAndLargerCountsAreCapped) {
    const struct {
        int ksimv, kstrok;
        std::size_t lines, length;
    } cases[] = {
        {1024, 1024, 1024, 1024},
        {1, 1024, 1024, 1},
        {9999, 2, 2, 1024},
        {3, 9999, 1024, 3},
        {2000, 2000, 1024, 1024},
    };
    for (const auto& c : cases) {
        output.calls.clear();
        Run(StartOptions(c.ksimv, c.kstrok));
        const auto lines = output.Lines();
        ASSERT_EQ(lines.size(), c.lines) << c.ksimv << " x " << c.kstrok;
        EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.size() == c.length; }))
            << c.ksimv << " x " << c.kstrok;
    }
}

TEST_F(GenerateTest, CappedCountStillChecksExclusionAgainstThePool) {
    // 2000 characters from a 36-character pool cannot be drawn without repeats.
    EXPECT_EQ(Run(StartOptions(2000, 5, true)), (std::vector<std::string>{"clear", "warn:" + kWarnShort, "finish"}));
}

TEST_F(GenerateTest, EveryPasswordCharacterComesFromThePool) {
    TOptionSet options = StartOptions(64, 64);
    options.CB_N = false;
    options.CB_RS = options.CB_RB = true;
    const std::string pool = BuildPool(options);
    const std::set<char> allowed(pool.begin(), pool.end());
    SystemRandom system;
    Run(options, system);
    std::set<char> seen;
    for (const auto& line : output.Lines()) seen.insert(line.begin(), line.end());
    EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), pool.size() / 2);  // not stuck on a few positions
}

// Large pools keep count of their free positions instead of shifting a copy:
// every draw must still pick the very character a shifted copy would give.
TEST_F(GenerateTest, ExclusionFromLargePoolsDrawsAsFromAShiftedCopy) {
    for (const std::size_t otherLength : {898u, 899u, 900u, 1000u, 4096u, 70000u}) {
        TOptionSet options = StartOptions(0, 3, true);
        options.CB_LB = options.CB_RS = options.CB_RB = options.CB_O = true;
        for (std::size_t i = 0; i < otherLength; ++i) options.Other += static_cast<char>('!' + i * 7 % 90);
        const std::string pool = BuildPool(options);
        for (const int length : {1, 64, 1024}) {
            options.KSimv = length;
            output = RecordingOutput();
            Run(options);
            ScriptedBytes sameBytes;
            RandomSource same(sameBytes);
            std::vector<std::uint32_t> bounds, drawn(static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i) bounds.push_back(static_cast<std::uint32_t>(pool.size()) - i);
            std::vector<std::string> expected;
            for (int line = 0; line < 3; ++line) {
                same.DrawBelowEach(bounds, drawn);
                std::string left = pool, password;
                for (const std::uint32_t at : drawn) {
                    password += left[at];
                    left.erase(at, 1);
                }
                expected.push_back(password);
            }
            EXPECT_EQ(output.Lines(), expected) << pool.size() << " x " << length;
        }
    }
}

}  // namespace
