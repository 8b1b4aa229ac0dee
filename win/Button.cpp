#include "win/Button.h"

#include "win/ButtonCaption.h"

namespace win {

void Button::Command(WORD code) {
    switch (code) {
    case BN_CLICKED:
    case BN_DOUBLECLICKED:  // a quick second click is a second press, not a double-click
        Click();
        break;
    }
}

bool Button::Notify(const NMHDR& header, LRESULT& result) {
    if (header.code != NM_CUSTOMDRAW || !GivenColors().text) return false;
    result = DrawButtonWithCaptionColor(reinterpret_cast<const NMCUSTOMDRAW&>(header), *GivenColors().text);
    return true;
}

void CheckBox::SetChecked(bool checked) const {
    if (checked == Checked()) return;
    Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
    if (OnClick) OnClick();
}

void CheckBox::Command(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

}  // namespace win
