#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/IniEncoding.h"
#include "settings/IniText.h"

namespace {

// Bytes of a literal, zeros included.
template <std::size_t N>
std::string Raw(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, const std::string& key) {
    return FindIniValues(text, section, std::span(&key, 1)).front();
}

std::string WithIniValue(std::string_view text, std::string_view section, const std::string& key,
                         const std::string& value) {
    const TIniKeyValue change{key, value};
    return WithIniValues(text, section, std::span(&change, 1));
}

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
        {"lone CR is content while an LF follows", "[Option]\r\nOther=a\rb\r\n", "a\rb"},
        {"CR-only line ends", "[Next]\rOther=x\r[Option]\rA=1\rOther=abc\rB=2", "abc"},
        {"CR ends lines after the last LF", "[Next]\nOther=x\n[Option]\rOther=abc\r", "abc"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Option]\r\nOther=\xD0\xB0\xE2\x82\xAC\xE4\xB8\xAD\xD1\x8F\r\n", "\xE0\x88?\xFF"},
        {"UTF-16 LE", Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\n\0O\0t\0h\0e\0r\0=\0\x30\x04\x2D\x4E"),
         "\xE0?"},
        {"UTF-16 BE", Raw("\xFE\xFF\0[\0O\0p\0t\0i\0o\0n\0]\0\r\0\n\0O\0t\0h\0e\0r\0=\0'\x04\x10\0'"),
         "\xC0"},
        {"missing key", "[Option]\r\nOtherX=abc\r\n", std::nullopt},
        {"missing section", "[Options]\r\nOther=abc\r\n", std::nullopt},
        {"key before any section", "Other=abc\r\n[Option]\r\n", std::nullopt},
        {"key of another section", "[Option]\r\n[Next]\r\nOther=abc\r\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"commented out", "[Option]\r\n;Other=abc\r\n", std::nullopt},
        {"line without =", "[Option]\r\nOther\r\n", std::nullopt},
        {"line without = hides a later one", "[Option]\r\n Other \r\nOther=abc\r\n", std::nullopt},
        {"first key of duplicates", "[Option]\r\nOther=1\r\nOther=2\r\n", "1"},
        {"first section of duplicates", "[Option]\r\nX=1\r\n[Option]\r\nOther=2\r\n", std::nullopt},
        {"header without ] is none", "[Option\r\nOther=abc\r\n", std::nullopt},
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
        {"name, blanks and line end kept", "[OPTION]\r\n  oTHER = old \r\n", "new", "[OPTION]\r\n  oTHER = new\r\n"},
        {"key added after the section's last key", "[Option]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n", "abc",
         "[Option]\r\nA=1\r\nOther=abc\r\n\r\n[Next]\r\nB=2\r\n"},
        {"key added to an empty section", "[Option]\r\n[Next]\r\n", "abc", "[Option]\r\nOther=abc\r\n[Next]\r\n"},
        {"section added at the end, as the file ends lines", "; mine\n[Next]\r\nB=2", "abc",
         "; mine\n[Next]\r\nB=2\n[Option]\nOther=abc\n"},
        {"key added after a last line without line end", "[Option]\rA=1", "abc", "[Option]\rA=1\rOther=abc\r"},
        {"CR-only file", "[Option]\rOther=1\r[Next]\rB=2\r", "2", "[Option]\rOther=2\r[Next]\rB=2\r"},
        {"only the first duplicate changes", "[Option]\r\nOther=1\r\nOther=2\r\n[Option]\r\nOther=3\r\n", "x",
         "[Option]\r\nOther=x\r\nOther=2\r\n[Option]\r\nOther=3\r\n"},
        {"other lines keep their bytes", "junk \xFF\r\n[Option]\n  X = 1 \nOther=1\n", "2",
         "junk \xFF\r\n[Option]\n  X = 1 \nOther=2\n"},
        {"UTF-8 mark kept, value written as UTF-8", "\xEF\xBB\xBF[Option]\nOther=1\n", "\xE0\x88",
         "\xEF\xBB\xBF[Option]\nOther=\xD0\xB0\xE2\x82\xAC\n"},
        {"UTF-16 LE kept", Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\r\0\n\0"), "\xE0",
         Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\r\0\n\0O\0t\0h\0e\0r\0=\0\x30\x04\r\0\n\0")},
        {"UTF-16 BE section added, half a unit stays last", Raw("\xFE\xFF\0a\0\n\x41"), "1",
         Raw("\xFE\xFF\0a\0\n\0[\0O\0p\0t\0i\0o\0n\0]\0\n\0O\0t\0h\0e\0r\0=\0\x31\0\n\x41")},
        {"line without = gets its value, its blanks stay", "[Option]\r\n  Other  \r\nB=1\r\n", "new",
         "[Option]\r\n  Other  =new\r\nB=1\r\n"},
        {"header without ] is none", "[Option\r\nA=1\r\n", "v", "[Option\r\nA=1\r\n[Option]\r\nOther=v\r\n"},
        {"empty value stays a key", "[Option]\r\nOther=abc\r\n", "", "[Option]\r\nOther=\r\n"},
        {"blank at the edge quoted", "", " a", "[Option]\r\nOther=\" a\"\r\n"},
        {"quoted value quoted again", "", "'a'", "[Option]\r\nOther=\"'a'\"\r\n"},
        {"CR inside a value of a line that LF ends", "[Option]\nOther=x\n", "ab\rcd", "[Option]\nOther=ab\rcd\n"},
        {"CR inside a value, new file", "", "a\rb", "[Option]\r\nOther=a\rb\r\n"},
        {"CR at a value's end quoted", "[Option]\nOther=x\n", "a\r", "[Option]\nOther=\"a\r\"\n"},
        {"CR kept after = while a value follows", "[Option]\nOther=\rX\n", "1", "[Option]\nOther=\r1\n"},
        {"CR kept after = never joins the line end", "[Option]\nOther=\rX\n", "", "[Option]\nOther=\n"},
        {"CRs kept after = never join the line end", "[Option]\nOther= \r\rX\n", "", "[Option]\nOther= \n"},
        {"blanks kept after = stay before a CR LF end", "[Option]\r\nOther= \tX\r\n", "", "[Option]\r\nOther= \t\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithIniValue(c.before, "Option", "Other", c.value), c.after) << c.what;
}

TEST(IniText, EveryValueWithoutLfComesBack) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\n') everyByte += static_cast<char>(byte);
    const std::string values[] = {
        everyByte, "", " ", "  a  ", "\t", "\"", "''", "\"a\"", "'a'", "\" a '", "=", ";x", "[Option]",
        std::string(5000, '\xE9'), "\r", "a\r", "\ra", "a\rb", "\r\"a\"\r",
    };
    const std::string files[] = {"", "[Option]\r\nOther=old\r\nCB_S=1\r\n", "[Next]\nOther=else\n",
                                 "\xEF\xBB\xBF[Option]\nOther=old\n", Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\n\0")};
    for (const auto& file : files) {
        for (const auto& value : values) {
            const std::string written = WithIniValue(file, "Option", "Other", value);
            EXPECT_EQ(FindIniValue(written, "Option", "Other"), value) << value;
        }
    }
}

// A save changes only the keys it writes: every other byte, the line ends of
// the file and its byte-order mark stay, whatever form the file has.
TEST(IniText, FileKeepsItsFormAndEveryOtherByteThroughASave) {
    const std::vector<std::string> before = {
        "; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8", "[Next]", "CB_N=0", "", "  [ option ]  ", "  cb_n =\t0  ",
        "junk without equals", "KSimv=7", "CB_N=dup", "; trailing comment", "[Option]", "Other=second section", "[Last]", "X=Y"};
    const std::vector<std::string> after = {
        "; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8", "[Next]", "CB_N=0", "", "  [ option ]  ", "  cb_n =\t1",
        "junk without equals", "KSimv=12", "CB_N=dup", "Other=\xE0\xE1 c", "; trailing comment", "[Option]",
        "Other=second section", "[Last]", "X=Y"};
    const std::vector<TIniKeyValue> values = {{"CB_N", "1"}, {"KSimv", "12"}, {"Other", "\xE0\xE1 c"}};
    const struct {
        const char* name;
        TIniForm form;
        std::string bom;
        std::string lineEnd;
    } forms[] = {
        {"cp1251 CR LF", TIniForm::Ansi, "", "\r\n"},  {"cp1251 LF", TIniForm::Ansi, "", "\n"},
        {"cp1251 CR", TIniForm::Ansi, "", "\r"},        {"UTF-8 CR LF", TIniForm::Utf8, "\xEF\xBB\xBF", "\r\n"},
        {"UTF-8 LF", TIniForm::Utf8, "\xEF\xBB\xBF", "\n"}, {"UTF-16 LE CR LF", TIniForm::Utf16Le, "\xFF\xFE", "\r\n"},
        {"UTF-16 LE LF", TIniForm::Utf16Le, "\xFF\xFE", "\n"}, {"UTF-16 BE CR LF", TIniForm::Utf16Be, "\xFE\xFF", "\r\n"},
    };
    auto file = [](const auto& form, const std::vector<std::string>& lines, bool finalLineEnd) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i + 1 < lines.size() || finalLineEnd) text += lines[i] + form.lineEnd; else text += lines[i];
        return form.bom + EncodeIniText(form.form, text);
    };
    for (const auto& form : forms) {
        for (const bool finalLineEnd : {true, false}) {
            const std::string saved = WithIniValues(file(form, before, finalLineEnd), "Option", values);
            EXPECT_EQ(saved, file(form, after, finalLineEnd)) << form.name << finalLineEnd;
            std::vector<std::string> keys;
            for (const auto& value : values) keys.push_back(value.key);
            const auto read = FindIniValues(saved, "OPTION", keys);
            for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(read[i], values[i].value) << form.name;
            EXPECT_EQ(WithIniValues(saved, "Option", values), saved) << form.name << ": a second save changes nothing";
        }
    }
}

// A value written as it reads leaves its line as it was, even where the line
// could not be written again as it is: a CR inside the value, in a file whose
// lines end at CR or that holds no character cp1251 has.
TEST(IniText, UnchangedValueKeepsItsLine) {
    const std::string files[] = {
        "[Option]\nCB_S=1\nCB_O=1\nOther=ab\rcd\n",
        "[Option]\r\nOther = abc \r\nB=1\r\n",
        "[Option]\r\nOther=\"abc\"\r\n",
        "[Option]\rOther=a\r",
        "\xEF\xBB\xBF[Option]\nOther=\xF0\x9F\x98\x80 \xC0\xBD\n",
        Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\n\0O\0t\0h\0e\0r\0=\0a\0\r\0b\0\x3D\xD8\x00\xDE\n\0"),
        Raw("\xFE\xFF\0[\0O\0p\0t\0i\0o\0n\0]\0\n\0O\0t\0h\0e\0r\0=\xD8\x3D\xDE\x00\0\n"),
    };
    for (const auto& file : files) {
        const auto value = FindIniValue(file, "Option", "Other");
        ASSERT_TRUE(value.has_value()) << file;
        EXPECT_EQ(WithIniValue(file, "Option", "Other", *value), file);
    }
}

struct RefusedCase {
    const char* what;
    std::string before;
    std::string value;  // for Option/Other
};

// A changed value with a line break that would end its line is refused: the
// file is not written at all, rather than with the value cut.
TEST(IniText, ChangedValueThatALineBreakWouldCutIsRefused) {
    const RefusedCase cases[] = {
        {"LF", "[Option]\r\nOther=x\r\n", "a\nb"},
        {"CR LF", "", "a\r\nb"},
        {"LF at the end", "[Option]\nOther=x\n", "a\n"},
        {"CR in a file whose lines end at CR", "[Option]\rOther=x\r", "a\rb"},
        {"CR in a new key where lines end at CR", "[Option]\rA=1\r", "a\rb"},
        {"CR in the last line, no LF after it", "[Option]\nOther=x", "a\rb"},
        {"CR filling a line without = where lines end at CR", "[Option]\rOther\r", "a\rb"},
        {"LF in UTF-16", Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\n\0"), "a\nb"},
    };
    for (const auto& c : cases) {
        try {
            WithIniValue(c.before, "Option", "Other", c.value);
            ADD_FAILURE() << c.what << ": written";
        } catch (const EIniLineBreakInValue& error) {
            EXPECT_STREQ(error.what(), "the value of Other holds a line break") << c.what;
        }
    }
    const std::vector<TIniKeyValue> values = {{"CB_N", "1"}, {"Other", "a\nb"}};
    EXPECT_THROW(WithIniValues("[Option]\r\n", "Option", values), EIniLineBreakInValue) << "one refused value stops all";
}

}  // namespace
