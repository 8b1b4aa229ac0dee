#pragma once
// Hints: one tooltip window that shows a control's hint while the pointer
// rests on the control. A hint may hold several lines joined by CR LF.
#include <windows.h>
#include <commctrl.h>

#include <string_view>

#include "win/Control.h"

namespace win {

// A tooltip window owned by `owner`; `style` adds to TTS_NOPREFIX.
HWND CreateTooltipWindow(HWND owner, DWORD style);
// The description of a tool that is a whole window, `tool`, within `host`;
// the tooltip watches the tool's messages itself.
TTTOOLINFOW ToolInfo(HWND host, HWND tool);

class Tooltip {
public:
    Tooltip() = default;
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;
    ~Tooltip();

    // Sets or replaces the hint of a control that has been created.
    void SetHint(const Control& control, std::string_view cp1251);
    // The hint's text as the tooltip holds it.
    std::string Hint(const Control& control) const;

private:
    void CreateFor(HWND owner);

    HWND tip_ = nullptr;
};

}  // namespace win
