#include <gtest/gtest.h>

#include "generator/CharPool.h"

namespace {

TOptionSet Only(bool n, bool ls, bool lb, bool rs, bool rb, bool o = false, std::string other = {}) {
    TOptionSet options;
    options.CB_N = n;
    options.CB_LS = ls;
    options.CB_LB = lb;
    options.CB_RS = rs;
    options.CB_RB = rb;
    options.CB_O = o;
    options.Other = std::move(other);
    return options;
}

std::string Range(unsigned first, unsigned last) {
    std::string s;
    for (unsigned c = first; c <= last; ++c) s += static_cast<char>(c);
    return s;
}

const std::string kDigits = Range('0', '9');
const std::string kLatinSmall = Range('a', 'z');
const std::string kLatinCapital = Range('A', 'Z');
const std::string kRussianSmall = Range(0xE0, 0xFF);
const std::string kRussianCapital = Range(0xC0, 0xDF);

struct PoolCase {
    const char* name;
    TOptionSet options;
    std::string expected;
};

class PoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolTest, AssemblesGroupsInFixedOrder) { EXPECT_EQ(BuildPool(GetParam().options), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Groups, PoolTest,
    ::testing::Values(
        PoolCase{"nothing", Only(false, false, false, false, false), ""},
        PoolCase{"other_on_but_empty", Only(false, false, false, false, false, true, ""), ""},
        PoolCase{"other_off_is_ignored", Only(true, false, false, false, false, false, "xyz"), kDigits},
        PoolCase{"start_state", Only(true, true, false, false, false), kDigits + kLatinSmall},
        PoolCase{"all_five", Only(true, true, true, true, true),
                 kDigits + kLatinSmall + kLatinCapital + kRussianSmall + kRussianCapital},
        PoolCase{"russian_only_small_first", Only(false, false, false, true, true), kRussianSmall + kRussianCapital},
        PoolCase{"gap_closes", Only(true, false, true, false, true), kDigits + kLatinCapital + kRussianCapital},
        PoolCase{"repeat_kept", Only(true, false, false, false, false, true, "0"), kDigits + "0"},
        PoolCase{"other_verbatim_with_blanks", Only(false, false, true, false, false, true, " a a\xA8\xB8"),
                 kLatinCapital + " a a\xA8\xB8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Control characters in a stored Other never reach a password; what is
// around them does, in order.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, PoolTest,
    ::testing::Values(
        PoolCase{"cr", Only(false, false, false, false, false, true, "a\rb\r"), "ab"},
        PoolCase{"lf", Only(false, false, false, false, false, true, "a\nb"), "ab"},
        PoolCase{"crlf", Only(false, false, false, false, false, true, "a\r\nb"), "ab"},
        PoolCase{"nul", Only(false, false, false, false, false, true, std::string("a\0b", 3)), "ab"},
        PoolCase{"tab", Only(false, false, false, false, false, true, "a\tb"), "ab"},
        PoolCase{"every_c0_and_del", Only(true, false, false, false, false, true, Range(0x00, 0x1F) + "\x7F"),
                 kDigits},
        PoolCase{"only_controls_is_empty", Only(false, false, false, false, false, true, "\r\n\t"), ""},
        PoolCase{"blank_and_high_codes_stay", Only(false, false, false, false, false, true, " \x80\x98\xA0"),
                 " \x80\x98\xA0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoolPositions, AllGroupsOnHaveDocumentedPositionsAndNoYo) {
    const std::string pool = BuildPool(Only(true, true, true, true, true));
    ASSERT_EQ(pool.size(), 126u);
    EXPECT_EQ(pool[0], '0');
    EXPECT_EQ(pool[9], '9');
    EXPECT_EQ(pool[10], 'a');
    EXPECT_EQ(pool[35], 'z');
    EXPECT_EQ(pool[36], 'A');
    EXPECT_EQ(pool[61], 'Z');
    EXPECT_EQ(static_cast<unsigned char>(pool[62]), 0xE0u);   // а
    EXPECT_EQ(static_cast<unsigned char>(pool[93]), 0xFFu);   // я
    EXPECT_EQ(static_cast<unsigned char>(pool[94]), 0xC0u);   // А
    EXPECT_EQ(static_cast<unsigned char>(pool[125]), 0xDFu);  // Я
    EXPECT_EQ(pool.find('\xA8'), std::string::npos);          // Ё
    EXPECT_EQ(pool.find('\xB8'), std::string::npos);          // ё
}

TEST(PoolPositions, LengthIsSumOfGroupsAndOtherLength) {
    const std::string other(5000, 'a');
    EXPECT_EQ(BuildPool(Only(true, true, false, false, false, true, other)).size(), 36u + 5000u);
}

}  // namespace
