#pragma once
#include "win/Control.h"

namespace win {

// A one-line text box. Entering it from the keyboard leaves its text
// unselected; it sets no length limit of its own.
class Edit : public Control {
protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    DWORD BaseStyle() const override { return WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL; }
    DWORD BaseExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created(const CreateArgs& args) override;
};

// A multi-line text box without a length limit of its own.
class Memo : public Edit {
protected:
    DWORD BaseStyle() const override { return WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE; }
};

}  // namespace win
