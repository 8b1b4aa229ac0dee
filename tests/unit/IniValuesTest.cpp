#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "settings/IniValues.h"

namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value;  // nullopt: does not parse
};

TEST(IniValues, IntegerReadingRule) {
    const IntegerCase cases[] = {
        // decimal
        {"0", 0}, {"7", 7}, {"007", 7}, {"+7", 7}, {"-7", -7}, {"-0", 0}, {"+0", 0},
        {"   12", 12}, {" -12", -12},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"00000000000000000002147483647", 2147483647},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"+2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
        // hexadecimal, every prefix
        {"$10", 16}, {"0x10", 16}, {"0X10", 16}, {"x10", 16}, {"X10", 16},
        {"$aBcD", 0xABCD}, {"  $1F", 31},
        {"$7FFFFFFF", 2147483647}, {"$80000000", INT32_MIN}, {"$FFFFFFFF", -1}, {"0xfffffffe", -2},
        {"$000000000FFFFFFFF", -1}, {"$100000000", std::nullopt},
        // not numbers
        {"", std::nullopt}, {"   ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {"$", std::nullopt}, {"0x", std::nullopt}, {"x", std::nullopt}, {"X", std::nullopt},
        {"-$10", std::nullopt}, {"+0x10", std::nullopt}, {"$-1", std::nullopt}, {"0x+1", std::nullopt},
        {"12abc", std::nullopt}, {"12 ", std::nullopt}, {"1 2", std::nullopt}, {"\t12", std::nullopt},
        {"--1", std::nullopt}, {"+-1", std::nullopt}, {"00x10", std::nullopt}, {"$1G", std::nullopt},
        {"0b101", std::nullopt}, {"1e3", std::nullopt}, {"1.0", std::nullopt}, {"true", std::nullopt},
        {"$ 10", std::nullopt}, {"- 1", std::nullopt}, {std::string("1\0", 2), std::nullopt},
        {"\xB9" "1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniValues, WrittenTexts) {
    const struct {
        std::int32_t value;
        const char* text;
    } integers[] = {{0, "0"}, {5, "5"}, {2000, "2000"}, {-5, "-5"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : integers) {
        EXPECT_EQ(IniIntegerText(c.value), c.text);
        EXPECT_EQ(ParseIniInteger(IniIntegerText(c.value)), c.value);
    }
    EXPECT_EQ(IniBoolText(true), "1");
    EXPECT_EQ(IniBoolText(false), "0");
}

}  // namespace
