#pragma once
// The editing of a multi-line text box, apart from its window: the text, the
// selection from an anchor to the caret, one step of undo that grows while
// the user types, and the caret's moves by characters, words, lines and
// pages. The window shows what this holds: it tells the model where lines
// stand on the screen (TextLayout) and follows each change the model reports
// (EditChange).
#include <string>
#include <string_view>
#include <utility>

#include "common/TextBuffer.h"

// What a change touched, for the view to follow.
struct EditChange {
    bool text = false;       // the characters changed: lines are laid out anew
    bool selection = false;  // the selection was set, perhaps where it was: the caret is brought into view
    bool byUser = false;     // the user's edit, or its undo: screen readers hear of it at once
};

// Who makes an edit. The user's edits can be undone; the program's cannot,
// and they drop the undo step, whose positions no longer hold.
enum class EditBy { Program, User };

// Caret moves within the text, as the arrows, Home and End take it with and
// without Ctrl.
enum class CaretMove {
    PreviousCharacter,  // a CR LF is one character, and so is a surrogate pair
    NextCharacter,
    PreviousWord,  // from the start of a line: to the end of the line before
    NextWord,      // from the end of a line: to the start of the line after
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
};

// Caret moves to another line, which keep the caret's place on the screen.
enum class VerticalMove { LineUp, LineDown, PageUp, PageDown };

// Where the view shows the lines, in its own units across: the vertical moves
// need it, and only the view knows it.
class TextLayout {
public:
    // Whole lines in a page.
    virtual int PageLines() const = 0;
    // How far across the caret stands before `position`.
    virtual int CaretX(int position) const = 0;
    // The caret position in `line` nearest to `x` across.
    virtual int PositionInLine(int line, int x) const = 0;

protected:
    ~TextLayout() = default;
};

class EditModel {
public:
    const TextBuffer& Buffer() const { return buffer_; }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    // The selected characters [start, end); empty at the caret.
    std::pair<int, int> Selection() const;
    bool HasSelection() const { return anchor_ != caret_; }
    std::wstring_view SelectedText() const;
    bool CanUndo() const { return canUndo_; }

    // Positions are brought into the text and out of the middle of a CR LF.
    EditChange Select(int anchor, int caret);
    EditChange SelectAll();
    // The word at `position` with the blanks behind it, as a double click selects.
    EditChange SelectWord(int position);
    // A drag after a double click on [wordStart, wordEnd): by whole words, from
    // that word to the word at `position`, never less than that word.
    EditChange DragByWords(int wordStart, int wordEnd, int position);
    // The caret to `position`; with `extend` the anchor stays, so the selection grows or shrinks.
    EditChange MoveTo(int position, bool extend);
    EditChange Move(CaretMove move, bool extend);
    EditChange Move(VerticalMove move, bool extend, const TextLayout& layout);

    // Replaces the characters [start, end) and puts the caret behind the new
    // text. Replacing nothing with nothing changes nothing, not even the undo step.
    EditChange Replace(int start, int end, std::wstring_view text, EditBy by);
    EditChange ReplaceSelection(std::wstring_view text, EditBy by);
    // A character the user types. Characters typed one after another are
    // undone together. Control characters are no text and change nothing.
    EditChange Type(wchar_t character);
    // The selection, or else the characters between the caret and where `towards` would move it.
    EditChange Erase(CaretMove towards);
    // The whole text anew, the caret before it and nothing to undo.
    void SetText(std::wstring_view text);
    // Puts back what the last edit replaced and selects it; undoing again redoes.
    EditChange Undo();
    // Drops the undo step and wipes the text it kept.
    void ForgetUndo();

private:
    // What Undo puts back: the text now at [position, position + inserted)
    // was `removed` before.
    struct UndoStep {
        int position = 0;
        int inserted = 0;
        WipedWString removed;
    };

    int Target(CaretMove move) const;

    TextBuffer buffer_;
    int anchor_ = 0;
    int caret_ = 0;
    UndoStep undo_;
    bool canUndo_ = false;
    bool typing_ = false;  // the undo step is still growing with each typed character
};
