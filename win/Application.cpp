#include "win/Application.h"

#include <stdexcept>

#include "win/CaughtException.h"
#include "win/Text.h"
#include "win/UiAutomation.h"
#include "win/WindowClass.h"

namespace win {

namespace {

// A caption, system menu and minimise box give the taskbar button its menu
// while the window carries it (a minimised start); with no size the window
// itself is never seen.
constexpr DWORD kApplicationStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;

// The code under which our own message loop hands messages to the filter
// (modal loops use MSGF_DIALOGBOX, menus MSGF_MENU, ...).
constexpr int kOwnLoop = MSGF_USER + 1;

LRESULT CALLBACK FilterMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX || code == kOwnLoop) {
        try {
            const MSG& message = *reinterpret_cast<const MSG*>(lParam);
            Form* form = Form::FromHandle(GetAncestor(message.hwnd, GA_ROOT));
            if (form && form->PreTranslateKey(message)) return TRUE;
        } catch (...) {
            App().HandleException();
            return TRUE;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int StartupShowCommand() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWNORMAL;
}

}  // namespace

Application& App() {
    static Application application;
    return application;
}

void Application::SetTitle(std::string cp1251) {
    title_ = std::move(cp1251);
    if (hwnd_) SetWindowTextW(hwnd_, Widen(title_).c_str());
}

HWND Application::Handle() {
    if (hwnd_) return hwnd_;
    const ATOM atom = ClassAtomOf<Application>({classes_.applicationClass, 0, IDC_ARROW, classes_.icon});
    CreateWindowExW(0, MAKEINTATOM(atom), Widen(title_).c_str(), kApplicationStyle, GetSystemMetrics(SM_CXSCREEN) / 2,
                    GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("Error creating window");
    messageFilter_ = SetWindowsHookExW(WH_MSGFILTER, &FilterMessage, nullptr, GetCurrentThreadId());
    return hwnd_;
}

LRESULT Application::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_RESTORE:
            Restore();
            return 0;
        }
        break;
    case WM_CLOSE:  // Close on the taskbar button
        if (mainForm_) mainForm_->Close();
        return 0;
    case WM_SETFOCUS:
        // Activated itself (the taskbar, or the active form was hidden): it
        // takes no input, so a form takes over.
        if (!IsIconic(hwnd_)) ActivateLastForm();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Application::BecomeMainForm(Form& form) {
    mainForm_ = &form;
    // Owned, it would have no button of its own.
    const HWND window = form.Handle();
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

void Application::Minimize() {
    if (!mainForm_) return;
    // Hiding the windows moves the activation on: remember where it was.
    lastActive_ = GetLastActivePopup(hwnd_);
    hiddenForms_.clear();
    for (const auto& form : forms_)
        if (form.get() != mainForm_ && form->Visible()) {
            hiddenForms_.push_back(form->Handle());
            form->Hide();
        }
    ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
}

void Application::Restore() {
    if (!mainForm_) return;
    // After a minimised start the button is this window's: it goes, the
    // main window's comes.
    if (IsWindowVisible(hwnd_)) {
        ShowWindow(hwnd_, SW_RESTORE);
        ShowWindow(hwnd_, SW_HIDE);
    }
    if (!mainForm_->Visible())
        mainForm_->Show(SW_SHOWNORMAL);
    else if (IsIconic(mainForm_->Handle()))
        ShowWindow(mainForm_->Handle(), SW_RESTORE);
    for (const HWND form : hiddenForms_)
        if (IsWindow(form)) ShowWindow(form, SW_SHOWNA);
    hiddenForms_.clear();
    ActivateLastForm();
    lastActive_ = nullptr;
}

void Application::ActivateLastForm() const {
    HWND form = lastActive_ ? lastActive_ : GetLastActivePopup(hwnd_);
    if (form == hwnd_ || !IsWindowVisible(form) || !IsWindowEnabled(form))
        form = mainForm_ ? mainForm_->Handle() : nullptr;
    if (form && IsWindowVisible(form)) SetForegroundWindow(form);
}

void Application::Run() {
    Handle();
    switch (StartupShowCommand()) {
    case SW_SHOWMAXIMIZED:
        mainForm_->Show(SW_SHOWMAXIMIZED);
        break;
    case SW_SHOWMINNOACTIVE:
        // Only a taskbar button for now, this window's; restoring it shows
        // the main window normally.
        ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
        break;
    default:
        mainForm_->Show(SW_SHOWNORMAL);
        break;
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        try {
            if (CallMsgFilterW(&message, kOwnLoop)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } catch (...) {
            HandleException();
        }
    }
    DestroyForms();
    // Before the process ends ("UiaDisconnectAllProviders").
    uia::Events().DisconnectAllProviders();
}

void Application::HandleException() const {
    ShowMessage(ErrorBoxText(CaughtExceptionText("Unknown error")), MB_OK | MB_ICONSTOP);
}

std::string ErrorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

int Application::ShowMessage(const std::string& text, UINT flags) const {
    HWND owner = GetActiveWindow();
    if (!owner && mainForm_) owner = mainForm_->Handle();
    return ::MessageBoxW(owner, Widen(text).c_str(), Widen(title_).c_str(), flags);
}

void Application::DestroyForms() {
    for (auto& form : forms_) form->Hide();
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) (*form)->DestroyHandle();
    forms_.clear();
    hiddenForms_.clear();
    mainForm_ = nullptr;
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    if (messageFilter_) UnhookWindowsHookEx(messageFilter_);
    messageFilter_ = nullptr;
}

void Application::EndSession() {
    // Windows is waiting in SendMessage for our answer to WM_ENDSESSION, and
    // inside a sent message COM refuses the outgoing calls that disconnect
    // UI Automation's providers (RPC_E_CANTCALLOUT_ININPUTSYNCCALL,
    // "UiaDisconnectProvider"). So the answer goes first; the session may
    // end any time after it, and the program ends at once anyway.
    ReplyMessage(0);
    DestroyForms();
    uia::Events().DisconnectAllProviders();
    ExitProcess(0);
}

}  // namespace win
