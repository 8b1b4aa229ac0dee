#pragma once
// The program's one grammar of whole numbers, shared by the settings file and
// the count fields: leading spaces, then either a decimal number with an
// optional sign that fits in 32 signed bits, or one of the prefixes "$", "0x",
// "0X", "x", "X" and hexadecimal digits (no sign). Nothing may follow the
// digits. Its two users differ only in how far hexadecimal numbers reach.
#include <cstdint>
#include <optional>
#include <string_view>

enum class HexRange {
    Signed,          // up to 7FFFFFFF; beyond that no number
    TwosComplement,  // up to FFFFFFFF, the upper half read as negative
};

// The number `text` spells, or nullopt when it spells none.
std::optional<std::int32_t> ParseInteger(std::string_view text, HexRange hexRange);
