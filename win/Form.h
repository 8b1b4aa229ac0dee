#pragma once
// Base of the program's windows: one window procedure for all of them, the
// close operation, the focus order and the dialog keys Tab, Enter and Escape.
//
// The dialog keys are handled here rather than by IsDialogMessage, which
// would Tab through the controls in stacking order (our layouts stack them
// otherwise), and would let a multi-line box keep Enter and Escape.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "win/Control.h"
#include "win/Font.h"
#include "win/Window.h"

namespace win {

class Button;

// What the close operation does with a window once its close handler has run:
// the main window is freed, which ends the program; any other is hidden.
enum class CloseAction { Hide, Free };

struct FormDesign {
    std::string caption;  // cp1251
    int clientWidth;      // pixels at 96 dots per inch
    int clientHeight;
    FontDesc font;
    bool keyPreview = false;  // FormKeyDown sees every key before the focused control
};

class Form : public Window {
public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // Builds the hidden window with all its controls, then runs FormCreate;
    // an error in FormCreate is shown and creation goes on.
    void Create(HWND owner);

    // Shows the window; the first showing centres it on the whole desktop.
    void Show(int showCommand = SW_SHOWNORMAL);
    // Makes the window visible if it is hidden and brings it to the front.
    void ShowInFront();
    void Hide() const { ShowWindow(hwnd_, SW_HIDE); }
    // Destroys the window while the whole form, controls included, still exists.
    void DestroyHandle();
    // The close operation: close handler, then hide, or end the program for
    // the main window. An error from the handler abandons the close.
    void Close();

    int Scale(int pixels) const { return DpiScale{dpi_}(pixels); }
    // The dots per inch the window is laid out for.
    int Dpi() const { return dpi_; }
    HFONT Font(const FontDesc& desc);

    Control* FocusedControl() const;
    void FocusControl(const Control& control);

    // Tab, Enter and Escape, and the key preview; true when the key was used.
    bool PreTranslateKey(const MSG& message);
    // The form behind a top-level window of this program, or nullptr.
    static Form* FromHandle(HWND window);

protected:
    virtual FormDesign Design() const = 0;
    virtual void BuildControls() = 0;
    virtual void FormCreate() {}
    virtual void FormClose(CloseAction& /*action*/) {}
    // Key preview; true when the key is used up.
    virtual bool FormKeyDown(WORD /*key*/) { return false; }
    // Windows is ending the session; the program ends right after this.
    virtual void FormEndSession() {}
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // After the controls were placed and given fonts anew at another
    // resolution: what a window sizes by its text is fitted again.
    virtual void Relaid() {}

    // Creates the control in this window and takes it into the form's care.
    void Place(Control& control, const CreateArgs& args);
    void SetFocusOrder(std::vector<Control*> order) { focusOrder_ = std::move(order); }
    void SetDefaultButton(Button& button) { defaultButton_ = &button; }
    void SetCancelButton(Button& button) { cancelButton_ = &button; }

private:
    // Sizes the window so that its client area is the layout's at the window's scale.
    void FitClientArea();
    void ChangeDpi(int dpi, const RECT& suggested);
    static ATOM ClassAtom();
    template <class T>
    friend LRESULT CALLBACK WindowProcOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    Control* ControlOf(HWND window) const;
    void SelectNext(bool forward);
    // A button gained the focus (or, with nullptr, lost it): the default look moves.
    void FocusedButtonChanged(const Button* gained);
    void RestoreFocus();

    int dpi_ = 96;
    int clientWidth_ = 0;  // of the layout, at 96 dots per inch
    int clientHeight_ = 0;
    FontDesc formFont_{};
    bool keyPreview_ = false;
    bool shownBefore_ = false;
    HWND savedFocus_ = nullptr;
    // Every field of a FontDesc: descriptions that differ in any one get fonts of their own.
    using FontKey = std::tuple<std::wstring, int, bool, bool, BYTE, bool>;
    std::map<FontKey, HFONT> fonts_;
    std::vector<Control*> controls_;
    std::vector<Control*> focusOrder_;
    Button* defaultButton_ = nullptr;
    Button* cancelButton_ = nullptr;
};

}  // namespace win
