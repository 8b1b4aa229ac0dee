#pragma once
#include <functional>

#include "win/Control.h"

namespace win {

// A push button. Pressing it, by mouse, Space, or a dialog key of its form,
// runs OnClick. It tells its parent when it gains and loses the focus
// (BS_NOTIFY), so that the form can move the default look.
class Button : public Control {
public:
    std::function<void()> OnClick;

    void Click() const {
        if (OnClick) OnClick();
    }
    // Drawn with the heavy border of the button that Enter presses.
    void ShowAsDefault(bool isDefault) const {
        Send(BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    void Command(WORD code) override;
    // A text colour given at creation colours the caption.
    bool Notify(const NMHDR& header, LRESULT& result) override;

protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD BaseStyle() const override { return WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY; }
};

// A two-state check box. OnClick runs on every change of the state: by the
// user, and by SetChecked when the state really changes.
class CheckBox : public Control {
public:
    std::function<void()> OnClick;

    bool Checked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
    void SetChecked(bool checked) const;
    void Command(WORD code) override;

protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD BaseStyle() const override { return WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX; }
};

// A frame with an optional caption around other controls; never takes focus.
class GroupBox : public Control {
protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD BaseStyle() const override { return WS_CHILD | WS_VISIBLE | BS_GROUPBOX; }
};

}  // namespace win
