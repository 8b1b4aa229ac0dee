#include "win/Shell.h"

#include <shellapi.h>

#include "win/Text.h"

namespace win {

void ShellOpen(HWND owner, const std::string& target) {
    ShellExecuteW(owner, nullptr, Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace win
