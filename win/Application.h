#pragma once
// The application object: the title, the windows it owns, the message loop
// with the dialog keys, and the default handler of errors.
//
// The forms' dialog keys reach them through a message filter hook: the modal
// loops of message boxes and dialog boxes hand it each message before they
// dispatch it, and our own loop does the same. So Escape, Tab and Enter work
// in a window that stays enabled while another one shows a message box.
//
// Its own window has no size and is never seen: it owns every form, so that
// side by side the forms can come in front of one another. The main window
// asks for a taskbar button of its own, so that the button's thumbnail,
// Peek and Alt+Tab show it; the application window carries the button only
// after a minimised start, until the main window is first shown. Minimising
// the main window hides the other forms, leaving only the button.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "win/Form.h"

namespace win {

// What other programs know a program's windows by: the class names of its
// application window and of its forms, and the icon group of its executable
// that both show.
struct WindowClasses {
    const wchar_t* applicationClass = nullptr;
    const wchar_t* formClass = nullptr;
    const wchar_t* icon = nullptr;
};

class Application {
public:
    void SetTitle(std::string cp1251);
    const std::string& Title() const { return title_; }

    // Before the first window is made: each class is registered once.
    void SetWindowClasses(const WindowClasses& classes) { classes_ = classes; }
    const WindowClasses& Classes() const { return classes_; }

    // The application window, made at first use.
    HWND Handle();

    // Creates a window of class T into `var`; the first one becomes the main window.
    template <class T>
    void CreateForm(T*& var) {
        auto form = std::make_unique<T>();
        var = form.get();
        forms_.push_back(std::move(form));
        var->Create(Handle());
        if (!mainForm_) BecomeMainForm(*var);
    }
    Form* MainForm() const { return mainForm_; }

    // Shows the main window as the program was started, runs the message
    // loop until Terminate, then destroys the windows.
    void Run();
    void Terminate() const { PostQuitMessage(0); }

    // Hides the other forms and minimises the main window to its taskbar button.
    void Minimize();
    // Back from the taskbar button: the main window (shown the first time,
    // after a minimised start) and the forms shown before come back, and the
    // one that was active last is active again.
    void Restore();

    // The default error handler: shows the error in progress (a std::exception
    // carries a cp1251 message) and returns, so the loop goes on.
    void HandleException() const;
    // A box captioned with the title; returns the button pressed.
    int ShowMessage(const std::string& text, UINT flags) const;

    // Windows ends the session: the windows go and the process ends now.
    [[noreturn]] void EndSession();

    // Destroys the forms and the application window; the next form created
    // is the main window again.
    void DestroyForms();

private:
    template <class T>
    friend LRESULT CALLBACK WindowProcOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ActivateLastForm() const;
    void BecomeMainForm(Form& form);

    HWND hwnd_ = nullptr;
    HHOOK messageFilter_ = nullptr;  // the forms' dialog keys, in every message loop of this thread
    HWND lastActive_ = nullptr;  // the active window when the program was minimised
    std::vector<HWND> hiddenForms_;  // the other forms that minimising hid
    std::string title_;
    WindowClasses classes_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
};

Application& App();

// An error's message as the error box shows it: with a full stop added when
// its last character sorts after ".".
std::string ErrorBoxText(std::string message);

}  // namespace win
