#include "generator/CharPool.h"

#include <algorithm>

namespace {

struct CharGroup {
    bool TOptionSet::*enabled;
    unsigned char first;
    unsigned char last;
};

// Russian small letters come before the capitals although their codes are higher.
constexpr CharGroup kGroups[] = {
    {&TOptionSet::CB_N, '0', '9'},
    {&TOptionSet::CB_LS, 'a', 'z'},
    {&TOptionSet::CB_LB, 'A', 'Z'},
    {&TOptionSet::CB_RS, 0xE0, 0xFF},
    {&TOptionSet::CB_RB, 0xC0, 0xDF},
};

constexpr const TTextOption& kOther = TextOption(&TOptionSet::Other);

// Control characters (the C0 codes, among them CR, LF, NUL and TAB, and DEL)
// are no characters of a password: a line break would split one across two
// lines, a NUL would end it early where it is pasted, and the rest show as
// nothing or as a blank and cannot be typed into most password fields. The
// output area takes none of them from the keyboard for the same reason.
bool IsControl(unsigned char code) { return code < 0x20 || code == 0x7F; }

}  // namespace

std::string BuildPool(const TOptionSet& options) {
    std::string pool;
    for (const CharGroup& group : kGroups) {
        if (!(options.*group.enabled)) continue;
        for (unsigned code = group.first; code <= group.last; ++code) pool += static_cast<char>(code);
    }
    if (InUse(kOther, options)) {
        const std::size_t start = pool.size();
        pool.resize(start + options.Other.size());
        const auto end = std::remove_copy_if(options.Other.begin(), options.Other.end(), pool.begin() + start,
                                             [](char c) { return IsControl(static_cast<unsigned char>(c)); });
        pool.erase(end, pool.end());
    }
    return pool;
}
