#pragma once
// cp1251 is the program's one text encoding. This header lets Russian text be
// written readably as UTF-8 literals and turned into cp1251 bytes at compile
// time, and maps single cp1251 bytes to Unicode.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1251 {

// Unicode of the bytes 0x80-0xFF; 0 marks the one byte (0x98) with no character.
inline constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr char32_t ToUnicode(unsigned char byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kUpperHalf[byte - 0x80]};
}

// The cp1251 byte of a code point; -1 when cp1251 has no such character.
constexpr int FromUnicode(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
        if (kUpperHalf[i] != 0 && kUpperHalf[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

template <std::size_t N>
struct Text {
    char bytes[N]{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes, size}; }
    std::string str() const { return std::string(view()); }
    constexpr operator std::string_view() const { return view(); }
};

// UTF-8 literal -> cp1251 bytes. Evaluated at compile time, so a character
// outside cp1251 or a broken literal stops the build.
template <std::size_t N>
consteval Text<N> Literal(const char8_t (&utf8)[N]) {
    Text<N> out;
    for (std::size_t i = 0; i + 1 < N;) {
        const unsigned lead = utf8[i];
        char32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) cp = lead;
        else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
        else throw "not a UTF-8 literal of cp1251 characters";
        for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        const int byte = FromUnicode(cp);
        if (byte < 0) throw "character outside cp1251";
        out.bytes[out.size++] = static_cast<char>(byte);
        i += 1 + extra;
    }
    return out;
}

}  // namespace cp1251
