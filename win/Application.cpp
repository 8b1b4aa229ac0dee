#include "win/Application.h"

#include <exception>
#include <stdexcept>

#include "win/Text.h"

namespace win {

namespace {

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

void Application::Run() {
    switch (StartupShowCommand()) {
    case SW_SHOWMAXIMIZED:
        mainForm_->Show(SW_SHOWMAXIMIZED);
        break;
    case SW_SHOWMINNOACTIVE:
        // Only the taskbar button for now; restoring shows the window normally.
        mainForm_->Show(SW_SHOWMINNOACTIVE);
        break;
    default:
        mainForm_->Show(SW_SHOWNORMAL);
        break;
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        try {
            Form* form = Form::FromHandle(GetAncestor(message.hwnd, GA_ROOT));
            if (form && form->PreTranslateKey(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } catch (...) {
            HandleException();
        }
    }
    DestroyForms();
}

void Application::HandleException() const {
    std::string text = "Unknown error";
    try {
        throw;
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
    }
    ShowMessage(ErrorBoxText(std::move(text)), MB_OK | MB_ICONSTOP);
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
    // Later windows are owned by the main window: they go first.
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) (*form)->DestroyHandle();
    forms_.clear();
}

void Application::EndSession() {
    DestroyForms();
    ExitProcess(0);
}

}  // namespace win
