#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/SpinRules.h"

namespace {

using namespace spin;

// A text and the number it spells; kNoNumber for text that reads as 1.
struct ReadCase {
    const char* text;
    std::optional<std::int32_t> number;
};
constexpr std::optional<std::int32_t> kNoNumber = std::nullopt;

TEST(SpinRules, ReadsTheNumberTheTextSpellsOrOne) {
    const ReadCase cases[] = {
        // Decimal, with or without a sign, in range or not.
        {"5", 5}, {"1", 1}, {"1024", 1024}, {"0", 0}, {"-5", -5}, {"+5", 5}, {"007", 7}, {"2000", 2000},
        {"9999", 9999}, {"-999", -999}, {"-0", 0}, {"+0012", 12},
        // Blanks before the number are skipped; after it they are not allowed.
        {"  12", 12}, {" -3", -3}, {"   ", kNoNumber}, {"12 ", kNoNumber}, {"- 5", kNoNumber}, {"\t5", kNoNumber},
        // Hexadecimal prefixes, digits in either case; a sign is not allowed with them.
        {"$1F", 31}, {"$1f", 31}, {"x10", 16}, {"X10", 16}, {"0x1F", 31}, {"0XaB", 171}, {" $A", 10}, {"$0", 0},
        {"$1", 1}, {"-$5", kNoNumber}, {"+0x5", kNoNumber}, {"$", kNoNumber}, {"0x", kNoNumber}, {"x", kNoNumber},
        {"$G", kNoNumber}, {"0x1G", kNoNumber}, {"$-1", kNoNumber},
        // Decimal text does not take hexadecimal digits.
        {"1F", kNoNumber}, {"12ab", kNoNumber},
        // No number at all.
        {"", kNoNumber}, {"-", kNoNumber}, {"+", kNoNumber}, {"--", kNoNumber}, {"+-1", kNoNumber},
        {"5-5", kNoNumber}, {"1.5", kNoNumber}, {"1,5", kNoNumber}, {"abc", kNoNumber},
        {"\xC0", kNoNumber},  // a Russian letter
        // The edges of the signed 32-bit range; beyond them no number.
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", kNoNumber}, {"-2147483649", kNoNumber},
        {"$7FFFFFFF", INT_MAX}, {"$80000000", kNoNumber}, {"0xFFFFFFFF", kNoNumber},
        {"99999999999999999999999", kNoNumber}, {"00000000000000000000042", 42},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(Parse(c.text), c.number);
        EXPECT_EQ(Read(c.text), c.number ? *c.number : kMinValue);
    }
}

TEST(SpinRules, BringsIntoRangeAndShowsDecimal) {
    const struct {
        std::int64_t value;
        std::int32_t ranged;
        const char* shown;
    } cases[] = {
        {5, 5, "5"}, {1, 1, "1"}, {1024, 1024, "1024"}, {0, 1, "1"}, {-5, 1, "1"}, {1025, 1024, "1024"},
        {5000, 1024, "1024"}, {INT_MIN, 1, "1"}, {static_cast<std::int64_t>(INT_MAX) + 1, 1024, "1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BringIntoRange(c.value), c.ranged);
        EXPECT_EQ(Show(c.value), c.shown);
    }
}

TEST(SpinRules, StepsFromTheValueReadAndTidiesTheText) {
    const struct {
        const char* text;
        const char* up;
        const char* down;
    } cases[] = {
        {"5", "6", "4"},          {"1024", "1024", "1023"}, {"1", "2", "1"},     {"", "2", "1"},
        {"2000", "1024", "1024"}, {"0", "1", "1"},          {"-5", "1", "1"},    {"007", "8", "6"},
        {"+5", "6", "4"},         {"5-5", "2", "1"},        {"$1F", "32", "30"}, {"1023", "1024", "1022"},
        {"2147483647", "1024", "1024"}, {"-2147483648", "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(Stepped(c.text, +1), c.up);
        EXPECT_EQ(Stepped(c.text, -1), c.down);
    }
}

TEST(SpinRules, LeavingReplacesOnlyNumbersOutOfRange) {
    const struct {
        const char* text;
        std::optional<std::string> after;
    } cases[] = {
        {"0", "1"},           {"-5", "1"},           {"2000", "1024"},      {"1025", "1024"},
        {"1024", std::nullopt}, {"1", std::nullopt},   {"007", std::nullopt}, {"+5", std::nullopt},
        {"", std::nullopt},   {"-", std::nullopt},   {"5-5", std::nullopt}, {"12ab", std::nullopt},
        {"$1F", std::nullopt}, {"$FFF", "1024"},     {"-0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(TextOnLeave(c.text), c.after);
    }
}

TEST(SpinRules, TypingAcceptsDigitsSignsAndControlCharactersOnly) {
    std::string accepted;
    for (std::uint32_t c = 0; c < 0x500; ++c)
        if (AcceptsTyped(c) && c >= ' ') accepted += static_cast<char>(c);
    EXPECT_EQ(accepted, "+-0123456789");
    for (std::uint32_t control = 0; control < ' '; ++control) EXPECT_TRUE(AcceptsTyped(control)) << control;
    EXPECT_FALSE(AcceptsTyped(0x7F)) << "Ctrl+Backspace's DEL is not below 32";
    EXPECT_FALSE(AcceptsTyped(0x0430)) << "Cyrillic a";
}

TEST(SpinRules, DiagonalSplitsTheButtonAndBelongsToTheUpperHalf) {
    constexpr int kSize = 16;
    int up = 0, down = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Half half = HalfAt(x, y, kSize);
            ASSERT_NE(half, Half::None);
            (half == Half::Up ? up : down) += 1;
            // Mirroring across the diagonal swaps the halves, except on it.
            const Half mirrored = HalfAt(kSize - 1 - y, kSize - 1 - x, kSize);
            if (x + y == kSize - 1)
                EXPECT_EQ(half, Half::Up) << x << "," << y;
            else
                EXPECT_NE(half, mirrored) << x << "," << y;
        }
    EXPECT_EQ(up - down, kSize) << "the upper half has the diagonal's pixels more";
    const struct {
        int x, y;
        Half half;
    } cases[] = {
        {0, 0, Half::Up},       {15, 0, Half::Up},      {0, 15, Half::Up},     {15, 15, Half::Down},
        {7, 8, Half::Up},       {8, 8, Half::Down},     {1, 15, Half::Down},   {15, 1, Half::Down},
        {-1, 5, Half::None},    {5, -1, Half::None},    {16, 5, Half::None},   {5, 16, Half::None},
    };
    for (const auto& c : cases) EXPECT_EQ(HalfAt(c.x, c.y, kSize), c.half) << c.x << "," << c.y;
}

}  // namespace
