#pragma once
#include <windows.h>

#include <string_view>

namespace win {

// Puts `text` on the clipboard, as Unicode text, together with the formats
// that keep it out of Windows' clipboard history, the cloud clipboard and
// the processing of clipboard monitors, as password managers do. False where
// nothing was put there (another program holds the clipboard, or memory ran
// out); the text never goes without those formats.
bool CopyPrivateText(HWND owner, std::wstring_view text);

}  // namespace win
