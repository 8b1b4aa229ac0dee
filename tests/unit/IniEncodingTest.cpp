#include <gtest/gtest.h>

#include <string>

#include "settings/IniEncoding.h"

namespace {

template <std::size_t N>
std::string Raw(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

struct DecodeCase {
    const char* what;
    TIniForm form;
    std::string bytes;
    std::string cp1251;
};

// A character that cp1251 has not is one "?", whatever form holds it and
// however many bytes or units it takes there.
TEST(IniEncoding, CharacterOutsideCp1251IsOneQuestionMark) {
    const DecodeCase cases[] = {
        {"UTF-8, three bytes", TIniForm::Utf8, "a\xE4\xB8\xAD" "b", "a?b"},
        {"UTF-8, four bytes", TIniForm::Utf8, "a\xF0\x9F\x98\x80" "b", "a?b"},
        {"UTF-16 LE, one unit", TIniForm::Utf16Le, Raw("a\0\x2D\x4E" "b\0"), "a?b"},
        {"UTF-16 LE, surrogate pair", TIniForm::Utf16Le, Raw("a\0\x3D\xD8\x00\xDE" "b\0"), "a?b"},
        {"UTF-16 BE, surrogate pair", TIniForm::Utf16Be, Raw("\0a\xD8\x3D\xDE\x00\0b"), "a?b"},
        {"UTF-16 LE, two pairs", TIniForm::Utf16Le, Raw("\x3D\xD8\x00\xDE\xFF\xDB\xFF\xDF"), "??"},
        {"UTF-16 LE, pair at the end", TIniForm::Utf16Le, Raw("a\0\x3D\xD8\x00\xDE"), "a?"},
        {"UTF-16 LE, lone high half", TIniForm::Utf16Le, Raw("\x3D\xD8" "b\0"), "?b"},
        {"UTF-16 LE, lone low half", TIniForm::Utf16Le, Raw("a\0\x00\xDE"), "a?"},
        {"UTF-16 LE, two high halves", TIniForm::Utf16Le, Raw("\x3D\xD8\x3D\xD8\x00\xDE"), "??"},
        {"UTF-8, broken sequence", TIniForm::Utf8, "a\xE4\xB8" "b\x80", "a?b?"},
        {"UTF-8, overlong form of =", TIniForm::Utf8, "a\xC0\xBD" "b", "a?b"},
        {"UTF-8, encoded surrogate half", TIniForm::Utf8, "a\xED\xA0\x80" "b", "a?b"},
        {"UTF-8, past U+10FFFF", TIniForm::Utf8, "a\xF4\x90\x80\x80" "b", "a?b"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeIniText(c.form, c.bytes), c.cp1251) << c.what;
}

// Every cp1251 byte, 0x98 (which names no character) included, comes back
// from every form, so a value written to a file reads back byte for byte.
TEST(IniEncoding, EveryByteComesBackFromEveryForm) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    for (const TIniForm form : {TIniForm::Ansi, TIniForm::Utf8, TIniForm::Utf16Le, TIniForm::Utf16Be})
        EXPECT_EQ(DecodeIniText(form, EncodeIniText(form, everyByte)), everyByte) << static_cast<int>(form);
    EXPECT_EQ(EncodeIniText(TIniForm::Utf8, "\x98"), "\xC2\x98");
    EXPECT_EQ(EncodeIniText(TIniForm::Utf16Le, "\x98\xE0"), Raw("\x98\x00\x30\x04"));
}

}  // namespace
