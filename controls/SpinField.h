#pragma once
// A count field: a one-line text box for a whole number from 1 to 1024 with a
// diagonal spin button at its right end. The field is a window of its own
// class holding the text box (control id kTextBoxId) and drawing the
// button; it owns its whole behaviour: the typing filter, Up and Down, the
// button with its mouse repeat, bringing the number into range when the focus
// leaves, and its hint.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/SpinRules.h"
#include "controls/SpinAccessible.h"
#include "controls/SpinAutomation.h"
#include "win/ClientObjects.h"
#include "win/Control.h"

namespace win {

// The timer behind the button's repeat. Tests put stand-ins in its place to
// see which delays the field asks for and to deliver the ticks themselves.
struct RepeatTimerCalls {
    decltype(&::SetTimer) setTimer = ::SetTimer;
    decltype(&::KillTimer) killTimer = ::KillTimer;
};

class SpinField : public Control {
public:
    static constexpr int kTextBoxId = 3001;

    explicit SpinField(RepeatTimerCalls timer = {}) : timer_(timer) {}
    ~SpinField() override;

    // Shows `cp1251` while the pointer rests on the field, and gives it to
    // screen readers as the field's help; once, after creation.
    void SetHint(std::string_view cp1251);
    const std::string& Hint() const { return hint_; }

    // The number the text spells, not brought into range (1 for no number).
    std::int32_t Value() const;
    // Brings the number into range and shows it in decimal.
    void SetValue(std::int32_t value) const;
    // The text box's text, as typed, and a new one for it.
    std::string ShownText() const;
    void SetShownText(std::string_view cp1251) const;

    HWND FocusHandle() const override { return edit_; }
    // Entered by Tab or Shift+Tab: the whole text is selected, so typing replaces it.
    void EnteredFromKeyboard() override;

    // The button's square in the field's client area.
    RECT ButtonRect() const;
    // The half of the button held down by the mouse, or None.
    spin::Half PressedHalf() const { return hovering_ ? pressed_ : spin::Half::None; }
    // A step, +1 up or -1 down, as the arrow keys and the button make it.
    void Step(int direction) const;
    // What WM_GETOBJECT hands to screen readers for the client area.
    Accessible* AccessibleObject() { return clientObjects_.AccessibleObject(); }
    // What WM_GETOBJECT hands to UI Automation; made at the first call, and
    // null once the window let its clients go (WM_DESTROY).
    SpinAutomation* AutomationProvider() { return clientObjects_.Provider(); }

protected:
    HWND CreateHandle(HWND parent, const CreateArgs& args, RECT pixels) override;
    void AccessibleNameGiven() override { NameTextBox(); }

private:
    static ATOM ClassAtom();
    template <class T>
    friend LRESULT CALLBACK WindowProcOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The focus sits in the text box, a standard edit, which Windows
    // describes itself: it gets the field's name for screen readers.
    void NameTextBox();
    void ForgetTextBoxName();
    void FocusLeft(HWND gainer) const;
    void Paint(HDC dc) const;
    spin::Half HalfAt(LPARAM point) const;
    void Press(LPARAM point);
    void Track(LPARAM point);
    void Repeat();
    void EndPress();

    RepeatTimerCalls timer_;
    HWND edit_ = nullptr;
    spin::Half pressed_ = spin::Half::None;
    bool hovering_ = false;   // the pointer is over the pressed half
    bool repeating_ = false;  // the first delay is over
    bool textBoxNamed_ = false;
    std::string hint_;
    // What screen readers are handed, made when first asked for.
    ClientObjectsOf<SpinAutomation> clientObjects_{*this, [this] { return NewSpinAccessible(*this); },
                                                 [this] { return new SpinAutomation(*this); }};
};

}  // namespace win
