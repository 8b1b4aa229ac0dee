#pragma once
// The program keeps all text as cp1251 bytes; Windows is spoken to in UTF-16.
// These are the only conversions between the two, always through code page
// 1251 whatever the system's own code page is.
#include <string>
#include <string_view>

#include "common/Wiped.h"

namespace win {

std::wstring Widen(std::string_view cp1251);
// The same for a password: the result wipes what it held when it goes.
WipedWString WidenWiped(std::string_view cp1251);
// A character that cp1251 cannot hold becomes "?".
std::string Narrow(std::wstring_view utf16);

}  // namespace win
