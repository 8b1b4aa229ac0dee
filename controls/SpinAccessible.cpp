#include "controls/SpinAccessible.h"

#include "common/Cp1251.h"
#include "controls/SpinField.h"
#include "win/Text.h"

namespace win {

namespace {

// In reading order: the text box that holds the number, then the button's halves.
constexpr long kTextBox = 1;
constexpr long kUp = 2;
constexpr long kDown = 3;
constexpr auto kUpName = cp1251::Literal(u8"вверх");
constexpr auto kDownName = cp1251::Literal(u8"вниз");
// The default action of a push button on Russian Windows.
constexpr auto kPress = cp1251::Literal(u8"Нажать");

spin::Half HalfOf(long child) { return child == kUp ? spin::Half::Up : spin::Half::Down; }

class SpinAccessible final : public Accessible {
public:
    explicit SpinAccessible(const SpinField& field) : Accessible(field.Handle()), field_(field) {}

private:
    long ChildCount() const override { return 3; }
    HWND ChildWindow(long child) const override { return child == kTextBox ? field_.FocusHandle() : nullptr; }
    long Role(long child) const override {
        switch (child) {
        case CHILDID_SELF: return ROLE_SYSTEM_SPINBUTTON;
        case kTextBox: return ROLE_SYSTEM_TEXT;
        }
        return ROLE_SYSTEM_PUSHBUTTON;
    }
    long State(long child) const override {
        if (child == kTextBox) {
            return WindowState() | STATE_SYSTEM_FOCUSABLE |
                   (GetFocus() == field_.FocusHandle() ? STATE_SYSTEM_FOCUSED : 0);
        }
        if (child == CHILDID_SELF || field_.PressedHalf() != HalfOf(child)) return WindowState();
        return WindowState() | STATE_SYSTEM_PRESSED;
    }
    std::wstring Name(long child) const override {
        if (child == CHILDID_SELF || child == kTextBox) return OneLine(Widen(field_.AccessibleName()));
        return Widen(child == kUp ? kUpName.view() : kDownName.view());
    }
    // The hint, for the field and for its text box.
    std::wstring Help(long child) const override {
        return child == CHILDID_SELF || child == kTextBox ? Widen(field_.Hint()) : std::wstring();
    }
    // The number, as the text box holds it.
    std::optional<std::wstring> Value(long child) const override {
        if (child != CHILDID_SELF && child != kTextBox) return std::nullopt;
        return Widen(Window(field_.FocusHandle()).Text());
    }
    RECT Location(long child) const override {
        if (child == CHILDID_SELF || child == kTextBox) return Accessible::Location(child);
        // Each half's bounds are the whole square: they meet on its diagonal.
        RECT button = field_.ButtonRect();
        MapWindowPoints(field_.Handle(), nullptr, reinterpret_cast<POINT*>(&button), 2);
        return button;
    }
    long ChildAt(POINT screen) const override {
        ScreenToClient(field_.Handle(), &screen);
        const RECT button = field_.ButtonRect();
        switch (spin::HalfAt(screen.x - button.left, screen.y - button.top, button.right - button.left)) {
        case spin::Half::Up: return kUp;
        case spin::Half::Down: return kDown;
        case spin::Half::None: break;
        }
        return screen.x < button.left ? kTextBox : CHILDID_SELF;
    }
    std::wstring DefaultAction(long child) const override {
        return child == kUp || child == kDown ? Widen(kPress.view()) : std::wstring();
    }
    void DoDefaultAction(long child) override { field_.Step(child == kUp ? +1 : -1); }

    const SpinField& field_;
};

}  // namespace

Accessible* NewSpinAccessible(const SpinField& field) { return new SpinAccessible(field); }

}  // namespace win
