#include "settings/IniValues.h"

#include "common/Integer.h"

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    return ParseInteger(text, HexRange::TwosComplement);
}

std::string IniIntegerText(std::int32_t value) { return std::to_string(value); }

std::string IniBoolText(bool value) { return value ? "1" : "0"; }
