#pragma once
// Option sets in failure messages, key by key as the settings file would hold them.
#include <ostream>

#include "common/Overloaded.h"
#include "generator/OptionSet.h"

inline void PrintTo(const TOptionSet& options, std::ostream* out) {
    ForEachOption(Overloaded{
        [&](const TTextOption& option) { *out << option.key << "=\"" << options.*option.field << "\" "; },
        [&](const auto& option) { *out << option.key << "=" << options.*option.field << " "; },
    });
}
