#include "win/Tooltip.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "win/Text.h"

namespace win {

namespace {

// Longest hint text the tooltip hands back.
constexpr int kMaxHintChars = 1024;

// A control as the tooltip knows it: by its window, under its parent.
TTTOOLINFOW ToolOf(const Control& control) { return ToolInfo(control.Parent(), control.Handle()); }

}  // namespace

HWND CreateTooltipWindow(HWND owner, DWORD style) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    const HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | style,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    if (!tip) throw std::runtime_error("Error creating window");
    return tip;
}

TTTOOLINFOW ToolInfo(HWND host, HWND tool) {
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;  // the size every version of the common controls accepts
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = host;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    return info;
}

Tooltip::~Tooltip() {
    // The tooltip is owned by the form's window, and went with it if that went first.
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
}

void Tooltip::CreateFor(HWND owner) {
    // Always: the hint shows even while the window is not the active one.
    tip_ = CreateTooltipWindow(owner, TTS_ALWAYSTIP);
    // A maximum width makes the tooltip break its text at the line breaks.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
}

void Tooltip::SetHint(const Control& control, std::string_view cp1251) {
    if (!tip_) CreateFor(control.Parent());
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
