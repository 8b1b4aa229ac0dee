#pragma once
// A count field: a one-line text box for a whole number with a spin button.
#include <cstdint>

#include "win/Control.h"

namespace win {

class SpinField : public Control {
public:
    static constexpr std::int32_t kMinValue = 1;
    static constexpr std::int32_t kMaxValue = 1024;

    // The number the text spells, not brought into range.
    std::int32_t Value() const;
    // Brings the number into range and shows it in decimal.
    void SetValue(std::int32_t value) const;

    HWND FocusHandle() const override { return edit_; }

protected:
    HWND CreateHandle(HWND parent, const CreateArgs& args, RECT pixels) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND edit_ = nullptr;
};

}  // namespace win
