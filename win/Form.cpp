#include "win/Form.h"

#include <algorithm>
#include <stdexcept>

#include "win/Application.h"
#include "win/Button.h"
#include "win/HighContrast.h"
#include "win/Text.h"
#include "win/WindowClass.h"

namespace win {

namespace {

// A fixed border with the system menu, minimise and close, no maximise.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

ATOM Form::ClassAtom() {
    const WindowClasses& classes = App().Classes();
    return ClassAtomOf<Form>({classes.formClass, 0, IDC_ARROW, classes.icon, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
}

namespace {

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

Form::~Form() {
    // The derived form's controls are gone by now: no message may reach them.
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    for (auto& [desc, font] : fonts_) DeleteObject(font);
}

void Form::Create(HWND owner) {
    const ATOM atom = ClassAtom();
    const FormDesign design = Design();
    dpi_ = ScreenDpi();
    keyPreview_ = design.keyPreview;
    RECT frame{0, 0, Scale(design.clientWidth), Scale(design.clientHeight)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
    hwnd_ = CreateWindowExW(0, MAKEINTATOM(atom), Widen(design.caption).c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("Error creating window");
    FitClientArea(Scale(design.clientWidth), Scale(design.clientHeight));
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font(design.font)), FALSE);
    BuildControls();
    try {
        FormCreate();
    } catch (...) {
        App().HandleException();
    }
}

// The frame that AdjustWindowRectEx foretells is not always the one the
// window gets (Wine 10 scaling a program that is unaware of the screen's
// resolution foretells a taller one): the client area is measured and the
// window corrected by the difference, so that the layout fits exactly.
void Form::FitClientArea(int width, int height) {
    RECT client;
    if (!GetClientRect(hwnd_, &client)) return;
    const int dx = width - client.right, dy = height - client.bottom;
    if (dx == 0 && dy == 0) return;
    RECT window;
    GetWindowRect(hwnd_, &window);
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::DestroyHandle() {
    if (!hwnd_) return;
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

Form* Form::FromHandle(HWND window) {
    if (!window || GetClassLongPtrW(window, GCW_ATOM) != ClassAtom()) return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
            const WORD code = HIWORD(wParam);
            auto* button = dynamic_cast<Button*>(control);
            if (button && (code == BN_SETFOCUS || code == BN_KILLFOCUS))
                FocusedButtonChanged(code == BN_SETFOCUS ? button : nullptr);
            else
                control->Command(code);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        LRESULT result = 0;
        if (Control* control = ControlOf(header.hwndFrom))
            if (control->Notify(header, result)) return result;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam)))
            if (HBRUSH brush = control->PaintColors(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_ACTIVATE:
        // Like a dialog, the window remembers which control had the focus.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) savedFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_SYSCOMMAND:
        // Minimising the main window minimises the program, the other
        // windows with it, to its one taskbar button.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && this == App().MainForm()) {
            App().Minimize();
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // A high-contrast scheme turned on or off changes the colours our
        // controls paint with.
        RereadHighContrast();
        if (message == WM_SYSCOLORCHANGE) {
            // Windows tells top-level windows only; common controls learn of
            // new colours from their parent.
            for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
        }
        if (message == WM_SYSCOLORCHANGE || wParam == SPI_SETHIGHCONTRAST)
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam && this == App().MainForm()) {
            FormEndSession();
            App().EndSession();
        }
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Form::Show(int showCommand) {
    if (!shownBefore_) {
        shownBefore_ = true;
        RECT frame;
        GetWindowRect(hwnd_, &frame);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        const int left = std::max(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2);
        const int top = std::max(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2);
        SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hwnd_, showCommand);
}

void Form::ShowInFront() {
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    if (!Visible()) Show(SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    BringWindowToTop(hwnd_);
}

void Form::Close() {
    CloseAction action = this == App().MainForm() ? CloseAction::Free : CloseAction::Hide;
    FormClose(action);
    if (action == CloseAction::Free)
        App().Terminate();
    else
        Hide();
}

void Form::Place(Control& control, const CreateArgs& args) {
    control.Create(hwnd_, DpiScale{dpi_}, args);
    controls_.push_back(&control);
}

HFONT Form::Font(const FontDesc& desc) {
    HFONT& font = fonts_[FontKey{desc.face, desc.height, desc.bold, desc.underline, desc.charset, desc.fixedPitch}];
    if (!font) font = CreateFontFor(desc, dpi_);
    return font;
}

Control* Form::ControlOf(HWND window) const {
    for (Control* control : controls_)
        if (control->Handle() == window) return control;
    return nullptr;
}

Control* Form::FocusedControl() const {
    const HWND focus = GetFocus();
    for (Control* control : controls_)
        if (control->Contains(focus)) return control;
    return nullptr;
}

void Form::FocusControl(const Control& control) {
    savedFocus_ = control.FocusHandle();
    control.Focus();
}

void Form::RestoreFocus() {
    if (savedFocus_ && IsWindow(savedFocus_) && IsWindowEnabled(savedFocus_) && IsWindowVisible(savedFocus_)) {
        SetFocus(savedFocus_);
        return;
    }
    for (Control* control : focusOrder_)
        if (control->CanFocus()) {
            control->Focus();
            return;
        }
}

void Form::SelectNext(bool forward) {
    if (focusOrder_.empty()) return;
    const auto count = static_cast<std::ptrdiff_t>(focusOrder_.size());
    const Control* current = FocusedControl();
    auto at = std::find(focusOrder_.begin(), focusOrder_.end(), current);
    std::ptrdiff_t index = at == focusOrder_.end() ? (forward ? -1 : count) : at - focusOrder_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((forward ? index + 1 : index - 1) % count + count) % count;
        Control* candidate = focusOrder_[static_cast<std::size_t>(index)];
        if (candidate->CanFocus()) {
            if (candidate != current) {
                FocusControl(*candidate);
                candidate->EnteredFromKeyboard();
            }
            return;
        }
    }
}

bool Form::PreTranslateKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const auto key = static_cast<WORD>(message.wParam);
    if (keyPreview_ && FormKeyDown(key)) return true;
    const bool shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL), alt = KeyHeld(VK_MENU);
    switch (key) {
    case VK_TAB:
        if (focusOrder_.empty()) return false;
        if (!control && !alt) SelectNext(!shift);
        return true;  // never a tab character in a text box
    case VK_RETURN:
        if (!defaultButton_) return false;
        if (!shift && !control && !alt) {
            const Control* focused = FocusedControl();
            auto* button = dynamic_cast<const Button*>(focused);
            (button ? button : defaultButton_)->Click();
        }
        return true;  // never a line break
    case VK_ESCAPE:
        if (!cancelButton_) return false;
        if (!shift && !control && !alt) cancelButton_->Click();
        return true;
    }
    return false;
}

void Form::FocusedButtonChanged(const Button* gained) {
    for (Control* control : controls_)
        if (auto* button = dynamic_cast<Button*>(control))
            button->ShowAsDefault(gained ? button == gained : button == defaultButton_);
}

}  // namespace win
