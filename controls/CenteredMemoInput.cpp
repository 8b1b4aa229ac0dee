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
constexpr wchar_t kDeleteCharacter = 0x7F;  // Ctrl+Backspace

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void CenteredMemo::KeyDown(WPARAM key) {
    if (KeyHeld(VK_MENU)) return;
    Settle();
    const bool shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL);
    const int line = buffer_.LineOf(caret_);
    switch (key) {
    case VK_LEFT:
        if (!control)
            MoveCaret(buffer_.Previous(caret_), shift);
        else if (caret_ == buffer_.LineStart(line))
            MoveCaret(line > 0 ? buffer_.LineEnd(line - 1) : caret_, shift);
        else
            MoveCaret(buffer_.WordStart(caret_), shift);
        break;
    case VK_RIGHT:
        if (!control)
            MoveCaret(buffer_.Next(caret_), shift);
        else if (caret_ == buffer_.LineEnd(line))
            MoveCaret(line + 1 < buffer_.LineCount() ? buffer_.LineStart(line + 1) : caret_, shift);
        else
            MoveCaret(buffer_.WordEnd(caret_), shift);
        break;
    case VK_UP:
        MoveVertically(-1, shift);
        break;
    case VK_DOWN:
        MoveVertically(1, shift);
        break;
    case VK_PRIOR:
        MoveVertically(-VisibleLines(), shift);
        break;
    case VK_NEXT:
        MoveVertically(VisibleLines(), shift);
        break;
    case VK_HOME:
        MoveCaret(control ? 0 : buffer_.LineStart(line), shift);
        break;
    case VK_END:
        MoveCaret(control ? buffer_.Length() : buffer_.LineEnd(line), shift);
        break;
    case VK_DELETE:
        if (shift && control) break;
        if (anchor_ != caret_) {
            if (shift) Copy();
            ReplaceSelection(L"", true);
        } else if (shift) {
            ReplaceRange(buffer_.Previous(caret_), caret_, L"", true);
        } else {
            ReplaceRange(caret_, control ? buffer_.LineEnd(line) : buffer_.Next(caret_), L"", true);
        }
        break;
    case VK_INSERT:
        if (shift)
            Paste();
        else if (control)
            Copy();
        break;
    case 'A':
        if (control) Select(0, buffer_.Length());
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
        Copy();
        ReplaceSelection(L"", true);
        return;
    case kCtrlZ:
        Undo();
        return;
    case VK_BACK:
        if (KeyHeld(VK_CONTROL)) return;
        if (anchor_ == caret_)
            ReplaceRange(buffer_.Previous(caret_), caret_, L"", true);
        else
            ReplaceSelection(L"", true);
        return;
    }
    // Enter and Tab never reach the text: the memo holds one password a line.
    if (character < L' ' || character == kDeleteCharacter) return;
    ReplaceSelection(std::wstring_view(&character, 1), true);
    typing_ = true;
}

void CenteredMemo::MoveCaret(int position, bool extend) { Select(extend ? anchor_ : position, position); }

void CenteredMemo::MoveVertically(int lines, bool extend) {
    // To the character nearest the caret's place on screen, lines up or down.
    POINT at = PointOf(caret_);
    at.y += lines * lineHeight_;
    MoveCaret(PositionAt(at), extend);
}

void CenteredMemo::MouseDown(POINT client, bool extend) {
    Settle();
    if (!focused_) SetFocus(hwnd_);
    selecting_ = true;
    SetCapture(hwnd_);
    const int position = PositionAt(client);
    Select(extend ? anchor_ : position, position);
}

void CenteredMemo::MouseMove(POINT client) {
    if (!selecting_ || GetCapture() != hwnd_) return;
    Settle();
    // A point beyond the view selects a character out of view, and bringing
    // the caret into view then scrolls towards the pointer.
    Select(anchor_, PositionAt(client));
}

void CenteredMemo::DoubleClick(POINT client) {
    Settle();
    // The word of the character under the pointer, with the blanks behind it.
    const int position = PositionAt(client);
    const bool lineEnd = position == buffer_.LineEnd(buffer_.LineOf(position));
    Select(buffer_.WordStart(lineEnd ? position : buffer_.Next(position)), buffer_.WordEnd(position));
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
