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
//   comments. A value holds every byte of its line but its line end, so a
//   CR too where an LF ends the line.
// - Section and key names match without regard to ASCII letter case; of
//   duplicates, the first section of a name and its first key of a name count.
// - A value wholly in matching quotes ("..." or '...') is read without them.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A changed value that the file cannot hold: it has an LF, which ends every
// line, or a CR where the file's lines end at CR. what() names the key.
class EIniLineBreakInValue : public std::runtime_error {
public:
    explicit EIniLineBreakInValue(std::string_view key)
        : std::runtime_error("the value of " + std::string(key) + " holds a line break") {}
};

struct TIniKeyValue {
    std::string key;    // cp1251
    std::string value;  // cp1251
};

// The stored value of each of `keys` in `section` of `file`, in the order of
// `keys`; nullopt for a key or section that is missing.
std::vector<std::optional<std::string>> FindIniValues(std::string_view file, std::string_view section,
                                                      std::span<const std::string> keys);

// `file` with every key of `values` set in `section`. An existing key keeps
// its line, its name's spelling, the blanks around "=" (but a CR that would
// join the line end) and its line end; only the value changes, and a value
// that reads as it is leaves its line as it was. A line without "=" of the
// key keeps its bytes and gets "=" and the value at its end. Missing keys go
// after the section's last key, in the order given; a missing section goes at
// the end. New lines end as the file's first line does (CR LF in a file that
// has none). Every other byte stays. A value is written so that FindIniValues
// gives it back exactly: a value that blanks or quotes would lose is put in
// double quotes. A changed value that its line cannot hold (an LF, or a CR
// where the line does not end in LF) throws EIniLineBreakInValue.
std::string WithIniValues(std::string_view file, std::string_view section, std::span<const TIniKeyValue> values);
