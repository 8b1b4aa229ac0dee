#include "win/Control.h"

#include <stdexcept>

#include "win/HighContrast.h"
#include "win/Text.h"

namespace win {

Control::~Control() {
    if (brush_) DeleteObject(brush_);
}

void Control::Create(HWND parent, const DpiScale& scale, const CreateArgs& args) {
    id_ = args.id;
    bounds_ = args.bounds;
    colors_ = args.colors;
    if (colors_.background) brush_ = CreateSolidBrush(*colors_.background);
    hwnd_ = CreateHandle(parent, args, scale(args.bounds));
    if (!hwnd_) throw std::runtime_error("Error creating window");
    // Windows puts a new child below its older siblings; the layouts are
    // written with the later control lying above.
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (args.font) Send(WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    Created(args);
}

void Control::Rescale(const DpiScale& scale) {
    const RECT px = scale(bounds_);
    SetWindowPos(hwnd_, nullptr, px.left, px.top, px.right - px.left, px.bottom - px.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

HWND Control::CreateHandle(HWND parent, const CreateArgs& args, RECT px) {
    return CreateWindowExW(BaseExStyle(), WindowClass(), Widen(args.text).c_str(),
                           BaseStyle() | WS_CLIPSIBLINGS | args.style, px.left,
                           px.top, px.right - px.left, px.bottom - px.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleW(nullptr), nullptr);
}

bool Control::Contains(HWND window) const { return window && (window == hwnd_ || IsChild(hwnd_, window)); }

bool Control::CanFocus() const {
    const HWND target = FocusHandle();
    return IsWindowVisible(target) && IsWindowEnabled(target) && IsWindowEnabled(hwnd_);
}

void Control::Focus() const { SetFocus(FocusHandle()); }

HBRUSH Control::PaintColors(HDC dc) {
    // Under a high-contrast scheme the scheme's colours stand for ours.
    if (HighContrastOn() || (!colors_.background && !colors_.text)) return nullptr;
    if (colors_.text) SetTextColor(dc, *colors_.text);
    if (colors_.background) {
        SetBkColor(dc, *colors_.background);
        return brush_;
    }
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace win
