#pragma once
#include "win/Control.h"

namespace win {

// Fixed text, possibly over several lines joined by CR LF; never takes focus.
class Label : public Control {
protected:
    DWORD BaseStyle() const override { return WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX; }
};

// Fixed text that reports clicks, for links.
class StaticText : public Label {
public:
    std::function<void()> OnClick;
    void Command(WORD code) override {
        if (code == STN_CLICKED && OnClick) OnClick();
    }

protected:
    DWORD BaseStyle() const override { return Label::BaseStyle() | SS_NOTIFY; }
};

}  // namespace win
