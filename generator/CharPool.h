#pragma once
#include <string>

#include "generator/OptionSet.h"

// The pool every password is drawn from, in cp1251 bytes, in group order:
// digits, a-z, A-Z, Russian small, Russian capitals, then Other as it stands
// but for its control characters (C0 and DEL), which never enter a password.
std::string BuildPool(const TOptionSet& options);
