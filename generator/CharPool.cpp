#include "generator/CharPool.h"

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

}  // namespace

std::string BuildPool(const TOptionSet& options) {
    std::string pool;
    for (const CharGroup& group : kGroups) {
        if (!(options.*group.enabled)) continue;
        for (unsigned code = group.first; code <= group.last; ++code) pool += static_cast<char>(code);
    }
    if (InUse(kOther, options)) pool += options.Other;
    return pool;
}
