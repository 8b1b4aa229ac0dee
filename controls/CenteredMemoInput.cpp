// The centred memo under the keyboard and the mouse, as an edit control
// behaves: typing, Ctrl+C, V, X and Z, arrows, Home and End, pages, word
// jumps with Ctrl, Shift to select, Delete and Insert; clicks, drags, double
// clicks, the wheel and the scroll bar.
#include "controls/CenteredMemo.h"

namespace win {

namespace {

// Control characters that WM_CHAR brings for Ctrl+letter.
constexpr wchar_t kCtrlC = 0x03;
constexpr wchar_t kCtrlV = 0x16;
constexpr wchar_t kCtrlX = 0x18;
constexpr wchar_t kCtrlZ = 0x1A;

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void CenteredMemo::KeyDown(WPARAM key) {
    if (KeyHeld(VK_MENU)) return;
    Settle();
    const bool shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL);
    const auto move = [&](CaretMove plain, CaretMove withControl) {
        Follow(model_.Move(control ? withControl : plain, shift));
    };
    const auto moveVertically = [&](VerticalMove vertical) { Follow(model_.Move(vertical, shift, *this)); };
    switch (key) {
    case VK_LEFT:
        move(CaretMove::PreviousCharacter, CaretMove::PreviousWord);
        break;
    case VK_RIGHT:
        move(CaretMove::NextCharacter, CaretMove::NextWord);
        break;
    case VK_UP:
        moveVertically(VerticalMove::LineUp);
        break;
    case VK_DOWN:
        moveVertically(VerticalMove::LineDown);
        break;
    case VK_PRIOR:
        moveVertically(VerticalMove::PageUp);
        break;
    case VK_NEXT:
        moveVertically(VerticalMove::PageDown);
        break;
    case VK_HOME:
        move(CaretMove::LineStart, CaretMove::TextStart);
        break;
    case VK_END:
        move(CaretMove::LineEnd, CaretMove::TextEnd);
        break;
    case VK_DELETE:
        if (shift && control) break;
        // Shift+Delete cuts a selection; without one it deletes backwards, as Backspace does.
        if (shift && model_.HasSelection()) {
            Cut();
            break;
        }
        Follow(model_.Erase(shift     ? CaretMove::PreviousCharacter
                            : control ? CaretMove::LineEnd
                                      : CaretMove::NextCharacter));
        break;
    case VK_INSERT:
        if (shift)
            Paste();
        else if (control)
            Copy();
        break;
    case 'A':
        if (control) Follow(model_.SelectAll());
        break;
    }
}

void CenteredMemo::Typed(wchar_t character) {
    switch (character) {
    case kCtrlC:
        Copy();
        return;
    case kCtrlV:
        Paste();
        return;
    case kCtrlX:
        Cut();
        return;
    case kCtrlZ:
        Follow(model_.Undo());
        return;
    case VK_BACK:
        if (KeyHeld(VK_CONTROL)) return;
        Follow(model_.Erase(CaretMove::PreviousCharacter));
        return;
    }
    Follow(model_.Type(character));
}

void CenteredMemo::MouseDown(POINT client, bool extend) {
    Settle();
    if (!focused_) SetFocus(hwnd_);
    selecting_ = true;
    wordDrag_.reset();
    SetCapture(hwnd_);
    Follow(model_.MoveTo(PositionAt(client), extend));
}

void CenteredMemo::MouseMove(POINT client) {
    if (!selecting_ || GetCapture() != hwnd_) return;
    Settle();
    // A point beyond the view selects a character out of view, and bringing
    // the caret into view then scrolls towards the pointer. After a double
    // click the drag goes by whole words, as in the system's edit control, so
    // the pointer's least move keeps the word.
    const int position = PositionAt(client);
    Follow(wordDrag_ ? model_.DragByWords(wordDrag_->first, wordDrag_->second, position)
                     : model_.MoveTo(position, true));
}

void CenteredMemo::DoubleClick(POINT client) {
    Settle();
    Follow(model_.SelectWord(PositionAt(client)));
    wordDrag_ = model_.Selection();
    selecting_ = true;
    SetCapture(hwnd_);
}

void CenteredMemo::Wheel(int delta) {
    Settle();
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    const int lines = perNotch == WHEEL_PAGESCROLL ? VisibleLines() : static_cast<int>(perNotch);
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ %= WHEEL_DELTA;
    ScrollTo(firstLine_ - notches * lines);
}

void CenteredMemo::ScrollBarAction(WORD action) {
    Settle();
    switch (action) {
    case SB_LINEUP:
        ScrollTo(firstLine_ - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(firstLine_ + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(firstLine_ - VisibleLines());
        break;
    case SB_PAGEDOWN:
        ScrollTo(firstLine_ + VisibleLines());
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(MaxFirstLine());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_VERT, &info);
        ScrollTo(info.nTrackPos);
        break;
    }
    }
}

}  // namespace win
