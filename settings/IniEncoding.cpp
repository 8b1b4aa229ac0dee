#include "settings/IniEncoding.h"

#include <array>
#include <cstdint>
#include <memory>

#include "common/Cp1251.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char kUnknown = '?';

// The character a cp1251 byte stands for in a file of another form. 0x98,
// the one byte that names no character, is carried as U+0098, as Windows'
// own conversion of code page 1251 carries it, so that every byte of a value
// comes back.
char32_t CharacterOf(char byte) {
    constexpr unsigned char kNoCharacter = 0x98;
    const auto value = static_cast<unsigned char>(byte);
    return value == kNoCharacter ? char32_t{kNoCharacter} : cp1251::ToUnicode(value);
}

// cp1251 byte + 1 of each character of the Basic Multilingual Plane; 0: none.
const std::array<std::uint16_t, 0x10000>& ByteOfCharacter() {
    static const auto table = [] {
        auto map = std::make_unique<std::array<std::uint16_t, 0x10000>>();
        map->fill(0);
        for (int byte = 0; byte < 0x100; ++byte)
            (*map)[CharacterOf(static_cast<char>(byte))] = static_cast<std::uint16_t>(byte + 1);
        return map;
    }();
    return *table;
}

void AppendCharacter(std::string& out, char32_t character) {
    const std::uint16_t byte = character < 0x10000 ? ByteOfCharacter()[character] : 0;
    out += byte ? static_cast<char>(byte - 1) : kUnknown;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighHalf(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowHalf(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string DecodeUtf8(std::string_view bytes) {
    // The smallest character that needs as many continuation bytes: a
    // smaller one in a longer sequence is a broken sequence too.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i++]);
        const std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4) {  // a continuation byte without its lead, or no UTF-8 at all
            out += kUnknown;
            continue;
        }
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        std::size_t got = 0;
        for (; got < extra && i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; ++got, ++i)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        if (got == extra && c >= kSmallest[extra] && c <= 0x10FFFF && !IsHighHalf(c) && !IsLowHalf(c))
            AppendCharacter(out, c);
        else
            out += kUnknown;
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // A surrogate pair is one character, outside the Basic Multilingual
        // Plane and so outside cp1251.
        if (IsHighHalf(unit) && i + 3 < bytes.size() && IsLowHalf(unitAt(i + 2))) i += 2;
        AppendCharacter(out, unit);
    }
    return out;
}

}  // namespace

TIniLayout DetectIniForm(std::string_view file) {
    if (file.starts_with(kUtf8Bom)) return {TIniForm::Utf8, kUtf8Bom.size()};
    if (file.starts_with(kUtf16LeBom)) return {TIniForm::Utf16Le, kUtf16LeBom.size()};
    if (file.starts_with(kUtf16BeBom)) return {TIniForm::Utf16Be, kUtf16BeBom.size()};
    return {};
}

std::string EncodeIniText(TIniForm form, std::string_view cp1251) {
    if (form == TIniForm::Ansi) return std::string(cp1251);
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char byte : cp1251) {
        const char32_t c = CharacterOf(byte);
        if (form == TIniForm::Utf8) {
            AppendUtf8(out, c);
            continue;
        }
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += form == TIniForm::Utf16Le ? low : high;
        out += form == TIniForm::Utf16Le ? high : low;
    }
    return out;
}

std::string DecodeIniText(TIniForm form, std::string_view bytes) {
    switch (form) {
    case TIniForm::Ansi: return std::string(bytes);
    case TIniForm::Utf8: return DecodeUtf8(bytes);
    case TIniForm::Utf16Le: return DecodeUtf16(bytes, false);
    case TIniForm::Utf16Be: return DecodeUtf16(bytes, true);
    }
    return {};
}
