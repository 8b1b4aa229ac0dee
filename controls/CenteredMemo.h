#pragma once
// A multi-line text box whose lines are centred and never wrapped: a line
// wider than the box starts at its left edge and the view follows the caret
// sideways. It answers the edit-control messages that readers of a memo use
// (WM_GETTEXT, WM_SETTEXT, EM_GETSEL, EM_SETSEL, EM_REPLACESEL,
// EM_GETFIRSTVISIBLELINE, EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH,
// EM_LINEFROMCHAR, EM_SCROLLCARET, EM_UNDO, WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR)
// and is edited with the keyboard, the mouse and its context menu like one.
//
// Why our own and not EDIT or RichEdit: EDIT wraps centred lines wider than
// the box and measures every line anew on each change, and RichEdit brings a
// DLL and a document model for one column of short lines. This box measures
// only the lines it shows, so a megabyte of text is taken in milliseconds and
// stays quick to scroll.
//
// Its text, selection, undo and caret moves are an EditModel; the window
// answers messages, paints, scrolls and places the caret on the screen.
#include <windows.h>
#include <uxtheme.h>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/EditModel.h"
#include "common/TextBuffer.h"
#include "controls/LineMetrics.h"
#include "controls/MemoAccessible.h"
#include "controls/MemoAutomation.h"
#include "win/ClientObjects.h"
#include "win/Control.h"

namespace win {

class CenteredMemo : public Control, private TextLayout {
public:
    ~CenteredMemo() override;

    // The text, the selection and the undo step, as the user edits them.
    const EditModel& Model() const { return model_; }
    // Selection from `anchor` to the caret, as EM_SETSEL.
    void Select(int anchor, int caret);
    // Replaces the characters [start, end) and puts the caret behind the new
    // text. Screen readers are not told: the caller tells them once, with
    // TellValueChanged, when its series of changes is done.
    void Replace(int start, int end, std::wstring_view text);
    // Replaces the whole text as the user's typing does: the change can be
    // undone, and screen readers are told at once of the new value.
    void SetValueAsUser(std::wstring_view text);
    // Shows the first line, scrolled fully to the left.
    void ShowTextStart();
    // The first and the last line in view.
    std::pair<int, int> ShownLines();
    // Scrolls the characters [start, end) into view: their lines with the
    // first at the top or the last at the bottom, and sideways their start
    // with as much of the rest of its line as fits.
    void ShowRange(int start, int end, bool atTop);
    // The caret position in view nearest to a point of the client area, which
    // may lie outside it; the view is laid out first.
    int ShownPositionAt(POINT client);
    // Where the characters [start, end) of one line are painted, in client
    // coordinates and cut to the part in view; empty when none is in view.
    RECT PaintedRect(int start, int end);
    // Tells screen readers, through both Active Accessibility and UI
    // Automation, that the whole text is new, and the caret with it.
    void TellValueChanged();
    // What WM_GETOBJECT hands to screen readers for the client area.
    Accessible* AccessibleObject() { return clientObjects_.AccessibleObject(); }
    // What WM_GETOBJECT hands to UI Automation; made at the first call, and
    // null once the window let its clients go (WM_DESTROY).
    MemoAutomation* AutomationProvider() { return clientObjects_.Provider(); }

protected:
    HWND CreateHandle(HWND parent, const CreateArgs& args, RECT pixels) override;

private:
    template <class T>
    friend LRESULT CALLBACK WindowProcOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    // Editing (CenteredMemo.cpp).
    // Brings the view and screen readers up to date with a change; with
    // `wholeValue` a change by the user made the whole text anew.
    void Follow(EditChange change, bool wholeValue = false);
    // Tells of a change to the text, and of the new value where `wholeValue`.
    void TellTextChanged(bool wholeValue);
    // Puts the system caret in its place at once, for magnifiers and for
    // clients that read it, and tells UI Automation clients of a new caret
    // or selection; nothing is told where nothing moved.
    void TellSelectionChanged();
    void SetWholeText(std::wstring_view text);
    // Copies the selection, kept out of clipboard history and the cloud
    // clipboard; false where nothing was put on the clipboard.
    bool Copy() const;
    // Removes the selection only once it is on the clipboard.
    void Cut();
    void Paste();
    void ShowContextMenu(POINT screen);

    // Keyboard and mouse (CenteredMemoInput.cpp).
    void Typed(wchar_t character);
    void KeyDown(WPARAM key);
    void MouseDown(POINT client, bool extend);
    void MouseMove(POINT client);
    void DoubleClick(POINT client);
    void Wheel(int delta);
    void ScrollBarAction(WORD action);

    // The view (CenteredMemoView.cpp).
    void SetFont(HFONT font, bool redraw);
    void Layout();
    void Settle();
    void ChangedView();
    void TextChanged();
    void FocusChanged();
    void ScrollCaretIntoView();
    void ScrollTo(int firstLine);
    void UpdateScrollBar();
    void PlaceCaret();
    void Paint();
    void PaintContent(HDC dc) const;
    void PaintLine(HDC dc, int line, int selStart, int selEnd) const;
    void PaintBorder(HRGN region);
    int VisibleLines() const;
    // The caret position nearest to a point of the client area, as the view stands.
    int PositionAt(POINT client) const;
    int MaxFirstLine() const;
    const LineMetrics& Metrics(int line) const;
    int LineLeft(const LineMetrics& metrics) const;
    POINT PointOf(int position) const;
    // Where the lines stand, for the model's vertical moves: in client pixels.
    int PageLines() const override { return VisibleLines(); }
    int CaretX(int position) const override { return PointOf(position).x; }
    int PositionInLine(int line, int x) const override;

    EditModel model_;

    HFONT font_ = nullptr;
    HDC measure_ = nullptr;  // a memory DC holding the font, for measuring text
    HTHEME theme_ = nullptr;
    int lineHeight_ = 1;
    int averageWidth_ = 1;  // of a letter, as an edit control reckons it
    int margin_ = 0;
    mutable std::unordered_map<int, LineMetrics> metrics_;  // of lines lately shown, until the text changes
    RECT format_{};  // where the lines go, in client coordinates
    int firstLine_ = 0;
    int xOffset_ = 0;  // pixels the view is scrolled to the right
    int caretWidth_ = 1;
    int wheelRest_ = 0;
    bool focused_ = false;
    bool selecting_ = false;  // the left button is down and drags the selection
    std::optional<std::pair<int, int>> wordDrag_;  // the word double-clicked, while the drag goes by words
    bool caretToView_ = false;  // Settle is to bring the caret into view
    bool invalid_ = false;      // a repaint has been asked for
    SCROLLINFO shownScroll_{};  // what the scroll bar was last told
    // What screen readers are handed, made when first asked for.
    ClientObjectsOf<MemoAutomation> clientObjects_{*this, [this] { return NewMemoAccessible(*this); },
                                                 [this] { return new MemoAutomation(*this); }};
    // The anchor and the caret that UI Automation clients last heard of;
    // none after a change by the program, which is told as a whole.
    std::pair<int, int> toldSelection_{-1, -1};
};

}  // namespace win
