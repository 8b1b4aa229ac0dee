#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"
#include "generator/RandomSource.h"
#include "RecordingOutput.h"

namespace {

TTimeOfDay FixedClock() { return {12, 34, 56, 789}; }  // seed 45296789

class GenerateTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&FixedClock); }
    void TearDown() override { SetClock(nullptr); }

    std::vector<std::string> Run(const TOptionSet& options) {
        GeneratePasswords(options, output, output.Warner());
        return output.calls;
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

TOptionSet StartOptions(int ksimv, int kstrok, bool iskl = false) {
    TOptionSet options;  // digits and a-z, as the window starts
    options.KSimv = ksimv;
    options.KStrok = kstrok;
    options.CB_Iskl = iskl;
    return options;
}

const std::string kWarnEmpty = kWarnNoCharacters.str();
const std::string kWarnShort = kWarnPoolTooShort.str();

TEST_F(GenerateTest, WorkedExampleWithRepeatsAllowed) {
    const std::string p0 = BuildPool(StartOptions(5, 2));
    EXPECT_EQ(Run(StartOptions(5, 2)),
              (std::vector<std::string>{"clear", "line:" + FromPositions(p0, {17, 9, 12, 0, 25}, false),
                                        "line:" + FromPositions(p0, {16, 3, 18, 29, 3}, false), "finish"}));
    EXPECT_EQ(output.Lines(), (std::vector<std::string>{"h9c0p", "g3it3"}));
}

TEST_F(GenerateTest, WorkedExampleWithRepeatsExcluded) {
    const std::string p0 = BuildPool(StartOptions(5, 2));
    EXPECT_EQ(Run(StartOptions(5, 2, true)),
              (std::vector<std::string>{"clear", "line:" + FromPositions(p0, {17, 9, 12, 0, 22}, true),
                                        "line:" + FromPositions(p0, {16, 3, 17, 26, 2}, true), "finish"}));
}

TEST_F(GenerateTest, WarningsAndOrderOfCalls) {
    TOptionSet none = StartOptions(5, 3);
    none.CB_N = none.CB_LS = false;
    TOptionSet oneChar = StartOptions(2, 3, true);
    oneChar.CB_N = oneChar.CB_LS = false;
    oneChar.CB_O = true;
    oneChar.Other = "#";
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

TEST_F(GenerateTest, EmptyPoolLeavesTheSeedAlone) {
    TOptionSet none = StartOptions(5, 3);
    none.CB_N = none.CB_LS = false;
    SetSeed(777);
    Run(none);
    EXPECT_EQ(Seed(), 777u);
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

TEST_F(GenerateTest, SameMillisecondSameOutput) {
    Run(StartOptions(16, 8));
    const auto first = output.Lines();
    output.calls.clear();
    SetSeed(99);
    Run(StartOptions(16, 8));
    EXPECT_EQ(output.Lines(), first);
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
    Run(options);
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
            SetSeed(45296789);
            std::vector<std::string> expected;
            for (int line = 0; line < 3; ++line) {
                std::string left = pool, password;
                for (int i = 0; i < length; ++i) {
                    const std::uint32_t at = DrawBelow(static_cast<std::uint32_t>(left.size()));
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
