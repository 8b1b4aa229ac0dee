#pragma once
// The forms a settings file takes on disk. Inside the program all text is
// cp1251; a file that starts with a byte-order mark holds its text in that
// form instead, the way Windows' own profile functions read and write it, and
// keeps that form through every save.
#include <cstddef>
#include <string>
#include <string_view>

enum class TIniForm { Ansi, Utf8, Utf16Le, Utf16Be };

struct TIniLayout {
    TIniForm form = TIniForm::Ansi;
    std::size_t bomBytes = 0;
};

// The form of a file's bytes, by its byte-order mark; plain cp1251 without one.
TIniLayout DetectIniForm(std::string_view file);

// cp1251 text as bytes of the given form (no byte-order mark). Every byte
// has its character, so DecodeIniText gives the text back exactly.
std::string EncodeIniText(TIniForm form, std::string_view cp1251);

// Bytes of the given form as cp1251; a character cp1251 has not (a surrogate
// pair being one character), and a broken sequence, read as one "?".
std::string DecodeIniText(TIniForm form, std::string_view bytes);
