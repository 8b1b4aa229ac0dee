#pragma once
// How the settings file spells integers and booleans.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a stored integer: leading spaces, then either a decimal number with
// an optional sign that fits in 32 signed bits, or one of the prefixes "$",
// "0x", "0X", "x", "X" and up to 32 bits of hexadecimal digits, read as two's
// complement. Nothing may follow the digits. Anything else gives nullopt.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The decimal text written for an integer: "-" for negatives, no "+", no
// leading zeros.
std::string IniIntegerText(std::int32_t value);

// "1" for true, "0" for false.
std::string IniBoolText(bool value);
