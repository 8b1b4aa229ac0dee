#include "win/SpinField.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/ResourceIds.h"
#include "win/Application.h"
#include "win/Text.h"

namespace win {

namespace {
constexpr wchar_t kSpinFieldClass[] = L"VantrelSpinField";
}

HWND SpinField::CreateHandle(HWND parent, const CreateArgs& args, RECT px) {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &SpinField::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kSpinFieldClass;
        return RegisterClassExW(&wc);
    }();
    const HWND field = CreateWindowExW(WS_EX_CLIENTEDGE, MAKEINTATOM(atom), L"", WS_CHILD | WS_VISIBLE, px.left, px.top,
                                       px.right - px.left, px.bottom - px.top, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                                       GetModuleHandleW(nullptr), this);
    RECT inner;
    GetClientRect(field, &inner);
    edit_ = CreateWindowExW(0, L"EDIT", Widen(args.text).c_str(), WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL, 0,
                            0, inner.right - inner.bottom, inner.bottom, field,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_SpinField_Edit)), GetModuleHandleW(nullptr),
                            nullptr);
    SendMessageW(edit_, EM_SETLIMITTEXT, 4, 0);
    if (args.font) SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    return field;
}

LRESULT CALLBACK SpinField::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SpinField* field = nullptr;
    if (message == WM_NCCREATE) {
        field = static_cast<SpinField*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(field));
    } else {
        field = reinterpret_cast<SpinField*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!field || !field->hwnd_) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return field->HandleMessage(message, wParam, lParam);
    } catch (...) {
        App().HandleException();
        return 0;
    }
}

LRESULT SpinField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

std::int32_t SpinField::Value() const {
    const std::string text = Window(edit_).Text();
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return text.empty() || *end ? kMinValue : static_cast<std::int32_t>(value);
}

void SpinField::SetValue(std::int32_t value) const {
    Window(edit_).SetText(std::to_string(std::clamp(value, kMinValue, kMaxValue)));
}

}  // namespace win
