#include "win/Form.h"

#include <algorithm>
#include <stdexcept>

#include "common/Placement.h"
#include "win/Application.h"
#include "win/Button.h"
#include "win/Dpi.h"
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

placement::Rect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM desktop) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<placement::Desktop*>(desktop)->monitors.push_back(
            {FromRect(info.rcMonitor), FromRect(info.rcWork)});
    return TRUE;
}

// The desktop as the system reports it: the rectangle around every monitor
// (whose corner is left of or above (0, 0) where a monitor lies there) and
// each monitor with its work area.
placement::Desktop ScreenLayout() {
    placement::Desktop desktop;
    desktop.bounds = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    desktop.bounds.right = desktop.bounds.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    desktop.bounds.bottom = desktop.bounds.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&desktop));
    return desktop;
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
    keyPreview_ = design.keyPreview;
    clientWidth_ = design.clientWidth;
    clientHeight_ = design.clientHeight;
    hwnd_ = CreateWindowExW(0, MAKEINTATOM(atom), Widen(design.caption).c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("Error creating window");
    // The resolution of the monitor the window was made on.
    dpi_ = WindowDpi(hwnd_);
    FitClientArea();
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font(design.font)), FALSE);
    formFont_ = design.font;
    BuildControls();
    try {
        FormCreate();
    } catch (...) {
        App().HandleException();
    }
}

// The frame that the system foretells is not always the one the window gets
// (Wine 10 scaling a program that is unaware of the screen's resolution
// foretells a taller one): the client area is measured and the window
// corrected by the difference, so that the layout fits exactly.
void Form::FitClientArea() {
    const int width = Scale(clientWidth_), height = Scale(clientHeight_);
    const RECT frame = FrameForClient({0, 0, width, height}, kFormStyle, 0, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    if (!GetClientRect(hwnd_, &client)) return;
    const int dx = width - client.right, dy = height - client.bottom;
    if (dx == 0 && dy == 0) return;
    RECT window;
    if (!GetWindowRect(hwnd_, &window)) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window moved to a monitor of another resolution (or the user changed
// the scaling): it takes the place Windows suggests and is laid out and
// given fonts anew, as a start at that resolution would make it. Nothing is
// drawn until it is whole.
void Form::ChangeDpi(int dpi, const RECT& suggested) {
    if (dpi <= 0 || !hwnd_) return;
    RECT before{};
    GetWindowRect(hwnd_, &before);
    // Redraw on again makes a window visible: only a visible one has it turned off.
    const bool visible = Visible();
    if (visible) Send(WM_SETREDRAW, FALSE);
    dpi_ = dpi;
    // Every font anew at the new resolution; each control keeps its face.
    std::map<HFONT, HFONT> renewed;
    for (auto& [key, font] : fonts_) {
        const auto& [face, height, bold, underline, charset, fixedPitch] = key;
        const HFONT fresh = CreateFontFor({face.c_str(), height, bold, underline, charset, fixedPitch}, dpi_);
        if (!fresh) continue;
        renewed[font] = fresh;
        font = fresh;
    }
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientArea();
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font(formFont_)), FALSE);
    for (Control* control : controls_) {
        control->Rescale(DpiScale{dpi_});
        const auto font = renewed.find(reinterpret_cast<HFONT>(control->Send(WM_GETFONT)));
        if (font != renewed.end()) control->Send(WM_SETFONT, reinterpret_cast<WPARAM>(font->second), FALSE);
    }
    Relaid();
    for (const auto& [old, fresh] : renewed) DeleteObject(old);
    if (!visible) return;
    Send(WM_SETREDRAW, TRUE);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Drawing was off while the window moved, so what it uncovered is
    // drawn now.
    RECT after{}, uncovered{};
    GetWindowRect(hwnd_, &after);
    if (!UnionRect(&uncovered, &before, &after) || EqualRect(&uncovered, &after)) return;
    RedrawWindow(nullptr, &before, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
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
    case WM_NCCREATE:
        ScaleNonClientArea(hwnd_);
        break;
    case kDpiChangedMessage:
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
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
        // windows with it, to its taskbar button; restoring brings them back.
        if (this == App().MainForm()) {
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                App().Minimize();
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(hwnd_)) {
                App().Restore();
                return 0;
            }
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
        if (GetWindowRect(hwnd_, &frame)) {
            const placement::Point corner =
                placement::CentredOnDesktop(frame.right - frame.left, frame.bottom - frame.top, ScreenLayout());
            SetWindowPos(hwnd_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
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
