#pragma once
#include <functional>

#include "win/Edit.h"

namespace win {

// A multi-line text the user can read, select and copy but not change.
// OnEnter runs each time it gains the keyboard focus.
class ReadOnlyMemo : public Memo {
public:
    std::function<void()> OnEnter;
    void Command(WORD code) override {
        if (code == EN_SETFOCUS && OnEnter) OnEnter();
    }

protected:
    DWORD BaseStyle() const override { return Memo::BaseStyle() | ES_READONLY; }
};

// As ReadOnlyMemo, drawn flat with a single-line border instead of the sunken
// edge, and left out of the Tab order.
class FlatReadOnlyMemo : public ReadOnlyMemo {
protected:
    DWORD BaseStyle() const override { return (ReadOnlyMemo::BaseStyle() & ~WS_TABSTOP) | WS_BORDER; }
    DWORD BaseExStyle() const override { return 0; }
};

}  // namespace win
