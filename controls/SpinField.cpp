#include "controls/SpinField.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "controls/SpinButton.h"
#include "win/AnnotatedName.h"
#include "win/Application.h"
#include "win/Text.h"
#include "win/Tooltip.h"
#include "win/WindowClass.h"

namespace win {

namespace {

constexpr wchar_t kSpinFieldClass[] = L"VantrelSpinField";
constexpr UINT_PTR kEditSubclassId = 1;
constexpr UINT_PTR kRepeatTimerId = 1;
constexpr UINT kFirstRepeatDelayMs = 400;
constexpr UINT kRepeatIntervalMs = 100;
constexpr int kStepUp = +1;
constexpr int kStepDown = -1;
// The default beep of refused characters.
constexpr UINT kDefaultBeep = 0;

}  // namespace

ATOM SpinField::ClassAtom() { return ClassAtomOf<SpinField>({kSpinFieldClass}); }

SpinField::~SpinField() {
    clientObjects_.LetClientsGo();
    // The form destroys the windows after its controls are gone: from here on
    // their messages must no longer reach this object.
    if (edit_ && IsWindow(edit_)) {
        ForgetTextBoxName();
        RemoveWindowSubclass(edit_, &SpinField::EditProc, kEditSubclassId);
    }
    if (hwnd_ && IsWindow(hwnd_)) {
        timer_.killTimer(hwnd_, kRepeatTimerId);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    }
}

HWND SpinField::CreateHandle(HWND parent, const CreateArgs& args, RECT px) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND field = CreateWindowExW(WS_EX_CLIENTEDGE, MAKEINTATOM(ClassAtom()), L"",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | args.style, px.left, px.top,
                                       px.right - px.left, px.bottom - px.top, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), instance, this);
    if (!field) return nullptr;
    // The text box fills the client area left of the button.
    const RECT button = ButtonRect();
    edit_ = CreateWindowExW(0, L"EDIT", Widen(args.text).c_str(), WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL,
                            0, 0, button.left, button.bottom, field,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextBoxId)), instance, nullptr);
    if (!edit_) {
        DestroyWindow(field);
        return nullptr;
    }
    SendMessageW(edit_, EM_SETLIMITTEXT, spin::kMaxLength, 0);
    SetWindowSubclass(edit_, &SpinField::EditProc, kEditSubclassId, reinterpret_cast<DWORD_PTR>(this));
    NameTextBox();
    return field;
}

void SpinField::NameTextBox() {
    if (!edit_ || AccessibleName().empty()) return;
    if (SUCCEEDED(AnnotateName(edit_, OneLine(Widen(AccessibleName()))))) textBoxNamed_ = true;
}

void SpinField::ForgetTextBoxName() {
    if (!textBoxNamed_) return;
    textBoxNamed_ = false;
    ClearAnnotatedName(edit_);
}

void SpinField::SetHint(std::string_view cp1251) {
    hint_ = cp1251;
    // Owned by the form, the tooltip goes when the form's window goes.
    const HWND tip = CreateTooltipWindow(Parent(), 0);
    std::wstring hint = Widen(cp1251);
    // The pointer may rest on the text box or on the button: both are tools.
    for (const HWND tool : {hwnd_, edit_}) {
        TTTOOLINFOW info = ToolInfo(hwnd_, tool);
        info.lpszText = hint.data();  // copied by the tooltip
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

RECT SpinField::ButtonRect() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // A square as high as the inside of the border, at its right end.
    return {client.right - client.bottom, 0, client.right, client.bottom};
}

std::int32_t SpinField::Value() const { return spin::Read(Window(edit_).Text()); }

void SpinField::SetValue(std::int32_t value) const { Window(edit_).SetText(spin::Show(value)); }

std::string SpinField::ShownText() const { return Window(edit_).Text(); }

void SpinField::SetShownText(std::string_view cp1251) const { Window(edit_).SetText(cp1251); }

void SpinField::EnteredFromKeyboard() { Window(edit_).Send(EM_SETSEL, 0, -1); }

void SpinField::Step(int direction) const {
    const Window edit(edit_);
    edit.SetText(spin::Stepped(edit.Text(), direction));
    // Selected, the new number is replaced by what is typed next.
    if (GetFocus() == edit_) edit.Send(EM_SETSEL, 0, -1);
}

void SpinField::FocusLeft(HWND gainer) const {
    // Only a move to another control of the same window counts as leaving:
    // switching to another window comes back to the field unchanged.
    if (!gainer || Contains(gainer) || GetAncestor(gainer, GA_ROOT) != GetAncestor(hwnd_, GA_ROOT)) return;
    const Window edit(edit_);
    if (const auto ranged = spin::TextOnLeave(edit.Text())) edit.SetText(*ranged);
}

LRESULT CALLBACK SpinField::EditProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self) {
    try {
        return reinterpret_cast<SpinField*>(self)->HandleEditMessage(message, wParam, lParam);
    } catch (...) {
        App().HandleException();
        return 0;
    }
}

LRESULT SpinField::HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        if (!spin::AcceptsTyped(static_cast<std::uint32_t>(wParam))) {
            MessageBeep(kDefaultBeep);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // The arrows step instead of moving the caret; auto-repeat repeats them.
        if (wParam == VK_UP || wParam == VK_DOWN) {
            Step(wParam == VK_UP ? kStepUp : kStepDown);
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(edit_, message, wParam, lParam);
        FocusLeft(reinterpret_cast<HWND>(wParam));
        return result;
    }
    case WM_NCDESTROY:
        ForgetTextBoxName();
        RemoveWindowSubclass(edit_, &SpinField::EditProc, kEditSubclassId);
        break;
    }
    return DefSubclassProc(edit_, message, wParam, lParam);
}

LRESULT SpinField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:  // the field's font is its text's
    case WM_GETFONT:
        return SendMessageW(edit_, message, wParam, lParam);
    case WM_SIZE: {
        // The text box keeps filling the client area left of the button.
        const RECT button = ButtonRect();
        SetWindowPos(edit_, nullptr, 0, 0, button.left, button.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(edit_);
        return 0;
    case WM_CTLCOLOREDIT:
        if (HBRUSH brush = PaintColors(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_ERASEBKGND:
        return 1;  // the text box and the button cover the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        Press(lParam);
        return 0;
    case WM_MOUSEMOVE:
        Track(lParam);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimerId) {
            Repeat();
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();
        EndPress();
        return 0;
    case WM_CAPTURECHANGED:
        EndPress();
        return 0;
    case WM_COMMAND:
        // Typed, pasted, stepped or set: the number changed.
        if (HIWORD(wParam) == EN_CHANGE) {
            NotifyValueChange(hwnd_);
            // A provider not yet handed out has no client to tell.
            if (SpinAutomation* const provider = clientObjects_.ProviderIfMade()) provider->ValueChanged();
        }
        break;
    case WM_GETOBJECT:
        if (const auto answer = clientObjects_.Answer(wParam, lParam)) return *answer;
        break;
    case WM_DESTROY:
        clientObjects_.LetClientsGo();
        break;
    case WM_SYSCOLORCHANGE:
        // Passed on as the window passes it to us: the text box is a control
        // of the system's.
        SendMessageW(edit_, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void SpinField::Paint(HDC dc) const { PaintSpinButton(dc, ButtonRect(), PressedHalf()); }

spin::Half SpinField::HalfAt(LPARAM point) const {
    const RECT button = ButtonRect();
    return spin::HalfAt(GET_X_LPARAM(point) - button.left, GET_Y_LPARAM(point) - button.top,
                        button.right - button.left);
}

void SpinField::Press(LPARAM point) {
    const spin::Half half = HalfAt(point);
    if (half == spin::Half::None) return;
    if (GetFocus() != edit_) Focus();
    pressed_ = half;
    hovering_ = true;
    repeating_ = false;
    SetCapture(hwnd_);
    InvalidateRect(hwnd_, nullptr, FALSE);
    Step(half == spin::Half::Up ? kStepUp : kStepDown);
    timer_.setTimer(hwnd_, kRepeatTimerId, kFirstRepeatDelayMs, nullptr);
}

void SpinField::Track(LPARAM point) {
    if (pressed_ == spin::Half::None) return;
    const bool over = HalfAt(point) == pressed_;
    if (over == hovering_) return;
    hovering_ = over;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void SpinField::Repeat() {
    if (!repeating_) {
        repeating_ = true;
        timer_.setTimer(hwnd_, kRepeatTimerId, kRepeatIntervalMs, nullptr);
    }
    // Off the pressed half the repeat pauses; the timer keeps running so
    // that it resumes as soon as the pointer is back.
    if (hovering_) Step(pressed_ == spin::Half::Up ? kStepUp : kStepDown);
}

void SpinField::EndPress() {
    if (pressed_ == spin::Half::None) return;
    timer_.killTimer(hwnd_, kRepeatTimerId);
    pressed_ = spin::Half::None;
    hovering_ = false;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace win
