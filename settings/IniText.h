#pragma once
// The INI text of the settings file as bytes: finding a key's value and
// setting it, the way Windows' private-profile functions treat such a file.
//
// - Lines end at LF; a CR before the LF belongs to the line ending.
// - A line whose first non-blank character is "[" starts a section named by
//   the text up to the last "]" (or to the end of the line), trimmed.
// - A line with "=" is a key: the name before the first "=", the value after
//   it, both trimmed of blanks (space, tab, CR, VT, FF). Lines starting with
//   ";" are comments; other lines are kept but mean nothing.
// - Section and key names match without regard to ASCII letter case; of
//   duplicates, the first section of a name and its first key of a name count.
// - A value wholly in matching quotes ("..." or '...') is read without them.
#include <optional>
#include <string>
#include <string_view>

// The value stored for `key` in `section`, or nullopt when either is missing.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// `text` with `key` in `section` set to `value`: an existing key's line is
// replaced in place, a missing key is added after the last key of its section,
// a missing section is added at the end. Every other line keeps its bytes;
// every line ends with CR LF. The value is written so that FindIniValue gives
// it back exactly, up to its first line break, which a one-line value cannot
// hold: a value that blanks or quotes would lose is put in double quotes.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);
