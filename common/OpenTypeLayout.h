#pragma once
// Reads an OpenType layout table (GPOS or GSUB, as the font carries it) far
// enough to tell which features the font applies to text of one script.
// Every offset is checked against the table's size: a damaged table reads as
// one that names no feature.
#include <cstdint>
#include <span>
#include <string_view>

// True when a language system of `script` (an OpenType script tag such as
// "cyrl") names the feature `feature` (such as "mkmk"). Tags are four
// characters, blanks included ("nko ").
bool ScriptUsesFeature(std::span<const std::uint8_t> table, std::string_view script, std::string_view feature);
