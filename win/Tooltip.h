#pragma once
// Hints: one tooltip window that shows a control's hint while the pointer
// rests on the control. A hint may hold several lines joined by CR LF.
#include <windows.h>

#include <string_view>

#include "win/Control.h"

namespace win {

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
