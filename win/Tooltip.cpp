#include "win/Tooltip.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "win/Form.h"
#include "win/Text.h"

namespace win {

namespace {

// Longest hint text the tooltip hands back.
constexpr int kMaxHintChars = 1024;

// A control as the tooltip knows it: by its window, under its form.
TTTOOLINFOW ToolOf(const Control& control) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // the size every version of the common controls accepts
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = control.Owner()->Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    return tool;
}

}  // namespace

Tooltip::~Tooltip() {
    // The tooltip is owned by the form's window, and went with it if that went first.
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
}

void Tooltip::CreateFor(HWND owner) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    // Always: the hint shows even while the window is not the active one.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (!tip_) throw std::runtime_error("Error creating window");
    // A maximum width makes the tooltip break its text at the line breaks.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
}

void Tooltip::SetHint(const Control& control, std::string_view cp1251) {
    if (!tip_) CreateFor(control.Owner()->Handle());
    std::wstring text = Widen(cp1251);
    TTTOOLINFOW tool = ToolOf(control);
    tool.lpszText = text.data();
    // Removing a control that has no hint yet does nothing.
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string Tooltip::Hint(const Control& control) const {
    if (!tip_) return {};
    std::wstring text(kMaxHintChars, L'\0');
    TTTOOLINFOW tool = ToolOf(control);
    tool.lpszText = text.data();
    SendMessageW(tip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(wcslen(text.c_str()));
    return Narrow(text);
}

}  // namespace win
