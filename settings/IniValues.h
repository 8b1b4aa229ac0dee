#pragma once
// How the settings file spells integers and booleans.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a stored integer (see ParseInteger): hexadecimal numbers take up to
// 32 bits, read as two's complement.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The decimal text written for an integer: "-" for negatives, no "+", no
// leading zeros.
std::string IniIntegerText(std::int32_t value);

// "1" for true, "0" for false.
std::string IniBoolText(bool value);
