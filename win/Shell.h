#pragma once
#include <windows.h>

#include <string>

namespace win {

// Asks the Windows shell to open a target (cp1251), such as an http: or
// mailto: address, with the default action of its scheme. Whether it could is
// not examined.
void ShellOpen(HWND owner, const std::string& target);

}  // namespace win
