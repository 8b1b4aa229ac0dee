#pragma once
// The INI text of the settings file: finding keys' values and setting them,
// in one pass over the file's bytes, the way Windows' private-profile
// functions read such a file, and without touching any other byte.
//
// - A file with a byte-order mark (UTF-8, UTF-16 LE or BE) is read and written
//   in that form; values reach the program as cp1251. Otherwise it is cp1251.
// - A line ends at LF, a CR before it belonging to the line end; where no LF
//   follows any more, at CR.
// - A line whose first non-blank character is "[" and that holds a "]"
//   starts a section named by the text between them (to the last "]"),
//   trimmed.
// - A line with "=" is a key: the name before the first "=", the value after
//   it, both trimmed of blanks (space, tab, CR, VT, FF). A line without "="
//   names a key without a value: it reads as missing, hides later lines of
//   its name, and a write gives it its value. Lines starting with ";" are
//   comments.
// - Section and key names match without regard to ASCII letter case; of
//   duplicates, the first section of a name and its first key of a name count.
// - A value wholly in matching quotes ("..." or '...') is read without them.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TIniKeyValue {
    std::string key;    // cp1251
    std::string value;  // cp1251
};

// The stored value of each of `keys` in `section` of `file`, in the order of
// `keys`; nullopt for a key or section that is missing.
std::vector<std::optional<std::string>> FindIniValues(std::string_view file, std::string_view section,
                                                      std::span<const std::string> keys);

// `file` with every key of `values` set in `section`. An existing key keeps
// its line, its name's spelling, the blanks before the value and its line
// end; only the value changes. Missing keys go after the section's last key,
// in the order given; a missing section goes at the end. New lines end as the
// file's first line does (CR LF in a file that has none). Every other byte
// stays. A value is written so that FindIniValues gives it back exactly, up to
// its first line break, which a one-line value cannot hold: a value that
// blanks or quotes would lose is put in double quotes.
std::string WithIniValues(std::string_view file, std::string_view section, std::span<const TIniKeyValue> values);
