#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/IniText.h"

namespace {

struct FindCase {
    const char* what;
    std::string text;
    std::optional<std::string> value;  // of Option/Other
};

TEST(IniText, FindsValues) {
    const FindCase cases[] = {
        {"plain", "[Option]\r\nOther=abc\r\n", "abc"},
        {"LF endings", "[Option]\nOther=abc\n", "abc"},
        {"no final line break", "[Option]\r\nOther=abc", "abc"},
        {"empty value", "[Option]\r\nOther=\r\n", ""},
        {"names in other case", "[oPTION]\r\nOTHER=abc\r\n", "abc"},
        {"blanks around names and value", "  [ Option ]  \r\n \t Other \t=  a b \t\r\n", "a b"},
        {"double quotes dropped", "[Option]\r\nOther=\" a \"\r\n", " a "},
        {"single quotes dropped", "[Option]\r\nOther='a'\r\n", "a"},
        {"two quotes: empty", "[Option]\r\nOther=\"\"\r\n", ""},
        {"unmatched quotes kept", "[Option]\r\nOther=\"a'\r\n", "\"a'"},
        {"lone quote kept", "[Option]\r\nOther=\"\r\n", "\""},
        {"inner quotes kept", "[Option]\r\nOther=a\"b\"\r\n", "a\"b\""},
        {"only the first = separates", "[Option]\r\nOther==a=b\r\n", "=a=b"},
        {"lone CR is content", "[Option]\r\nOther=a\rb\r\n", "a\rb"},
        {"missing key", "[Option]\r\nOtherX=abc\r\n", std::nullopt},
        {"missing section", "[Options]\r\nOther=abc\r\n", std::nullopt},
        {"key before any section", "Other=abc\r\n[Option]\r\n", std::nullopt},
        {"key of another section", "[Option]\r\n[Next]\r\nOther=abc\r\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"commented out", "[Option]\r\n;Other=abc\r\n", std::nullopt},
        {"line without =", "[Option]\r\nOther\r\n", std::nullopt},
        {"first key of duplicates", "[Option]\r\nOther=1\r\nOther=2\r\n", "1"},
        {"first section of duplicates", "[Option]\r\nX=1\r\n[Option]\r\nOther=2\r\n", std::nullopt},
        {"header without ]", "[Option\r\nOther=abc\r\n", "abc"},
        {"text after ] ignored", "[Option] ; settings\r\nOther=abc\r\n", "abc"},
        {"cp1251 bytes", "[Option]\r\nOther=\xC0\xFF\xB9\r\n", "\xC0\xFF\xB9"},
        {"binary bytes", std::string("\x01\xFF[\0]\n[Option]\r\nOther=a\0b\r\n\x1A", 28), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(FindIniValue(c.text, "Option", "Other"), c.value) << c.what;
}

struct WriteCase {
    const char* what;
    std::string before;
    std::string value;  // for Option/Other
    std::string after;
};

TEST(IniText, WritesValues) {
    const WriteCase cases[] = {
        {"new file", "", "abc", "[Option]\r\nOther=abc\r\n"},
        {"value replaced in place", "[Option]\r\nA=1\r\nOther=old\r\nB=2\r\n", "new",
         "[Option]\r\nA=1\r\nOther=new\r\nB=2\r\n"},
        {"name keeps its spelling", "[OPTION]\r\n  oTHER = old \r\n", "new", "[OPTION]\r\noTHER=new\r\n"},
        {"key added after the section's last key", "[Option]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n", "abc",
         "[Option]\r\nA=1\r\nOther=abc\r\n\r\n[Next]\r\nB=2\r\n"},
        {"key added to an empty section", "[Option]\r\n[Next]\r\n", "abc", "[Option]\r\nOther=abc\r\n[Next]\r\n"},
        {"section added at the end", "; mine\n[Next]\nB=2", "abc",
         "; mine\r\n[Next]\r\nB=2\r\n[Option]\r\nOther=abc\r\n"},
        {"only the first duplicate changes", "[Option]\r\nOther=1\r\nOther=2\r\n[Option]\r\nOther=3\r\n", "x",
         "[Option]\r\nOther=x\r\nOther=2\r\n[Option]\r\nOther=3\r\n"},
        {"other lines keep their bytes", "junk \xFF\r\n[Option]\n  X = 1 \nOther=1\n", "2",
         "junk \xFF\r\n[Option]\r\n  X = 1 \r\nOther=2\r\n"},
        {"empty value stays a key", "[Option]\r\nOther=abc\r\n", "", "[Option]\r\nOther=\r\n"},
        {"blank at the edge quoted", "", " a", "[Option]\r\nOther=\" a\"\r\n"},
        {"quoted value quoted again", "", "'a'", "[Option]\r\nOther=\"'a'\"\r\n"},
        {"one-line value", "", "a\r\nb", "[Option]\r\nOther=a\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithIniValue(c.before, "Option", "Other", c.value), c.after) << c.what;
}

TEST(IniText, EveryOneLineValueComesBack) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n') everyByte += static_cast<char>(byte);
    const std::string values[] = {
        everyByte, "", " ", "  a  ", "\t", "\"", "''", "\"a\"", "'a'", "\" a '", "=", ";x", "[Option]",
        std::string(5000, '\xE9'),
    };
    const std::string files[] = {"", "[Option]\r\nOther=old\r\nCB_S=1\r\n", "[Next]\nOther=else\n"};
    for (const auto& file : files) {
        for (const auto& value : values) {
            const std::string written = WithIniValue(file, "Option", "Other", value);
            EXPECT_EQ(FindIniValue(written, "Option", "Other"), value) << value;
        }
    }
}

}  // namespace
