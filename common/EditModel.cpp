#include "common/EditModel.h"

#include <algorithm>

namespace {

constexpr wchar_t kDeleteCharacter = 0x7F;  // what Ctrl+Backspace types

}  // namespace

std::pair<int, int> EditModel::Selection() const { return {std::min(anchor_, caret_), std::max(anchor_, caret_)}; }

std::wstring_view EditModel::SelectedText() const {
    const auto [start, end] = Selection();
    return std::wstring_view(buffer_.Text()).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

EditChange EditModel::Select(int anchor, int caret) {
    anchor_ = buffer_.Clamp(anchor);
    caret_ = buffer_.Clamp(caret);
    typing_ = false;
    return {.selection = true};
}

EditChange EditModel::SelectAll() { return Select(0, buffer_.Length()); }

EditChange EditModel::SelectWord(int position) {
    position = buffer_.Clamp(position);
    // At the end of a line the word is the one before it; elsewhere the one
    // holding the character behind the position.
    const bool lineEnd = position == buffer_.LineEnd(buffer_.LineOf(position));
    return Select(buffer_.WordStart(lineEnd ? position : buffer_.Next(position)), buffer_.WordEnd(position));
}

EditChange EditModel::DragByWords(int wordStart, int wordEnd, int position) {
    position = buffer_.Clamp(position);
    if (position < wordStart) {
        const bool lineEnd = position == buffer_.LineEnd(buffer_.LineOf(position));
        return Select(wordEnd, buffer_.WordStart(lineEnd ? position : buffer_.Next(position)));
    }
    if (position > wordEnd) return Select(wordStart, buffer_.WordEnd(position));
    return Select(wordStart, wordEnd);
}

EditChange EditModel::MoveTo(int position, bool extend) { return Select(extend ? anchor_ : position, position); }

EditChange EditModel::Move(CaretMove move, bool extend) { return MoveTo(Target(move), extend); }

EditChange EditModel::Move(VerticalMove move, bool extend, const TextLayout& layout) {
    int lines = 0;
    switch (move) {
    case VerticalMove::LineUp:
        lines = -1;
        break;
    case VerticalMove::LineDown:
        lines = 1;
        break;
    case VerticalMove::PageUp:
        lines = -layout.PageLines();
        break;
    case VerticalMove::PageDown:
        lines = layout.PageLines();
        break;
    }
    const int line = std::clamp(buffer_.LineOf(caret_) + lines, 0, buffer_.LineCount() - 1);
    return MoveTo(layout.PositionInLine(line, layout.CaretX(caret_)), extend);
}

int EditModel::Target(CaretMove move) const {
    const int line = buffer_.LineOf(caret_);
    switch (move) {
    case CaretMove::PreviousCharacter:
        return buffer_.Previous(caret_);
    case CaretMove::NextCharacter:
        return buffer_.Next(caret_);
    case CaretMove::PreviousWord:
        if (caret_ == buffer_.LineStart(line)) return line > 0 ? buffer_.LineEnd(line - 1) : caret_;
        return buffer_.WordStart(caret_);
    case CaretMove::NextWord:
        if (caret_ == buffer_.LineEnd(line)) return line + 1 < buffer_.LineCount() ? buffer_.LineStart(line + 1) : caret_;
        return buffer_.WordEnd(caret_);
    case CaretMove::LineStart:
        return buffer_.LineStart(line);
    case CaretMove::LineEnd:
        return buffer_.LineEnd(line);
    case CaretMove::TextStart:
        return 0;
    case CaretMove::TextEnd:
        return buffer_.Length();
    }
    return caret_;
}

EditChange EditModel::Replace(int start, int end, std::wstring_view text, EditBy by) {
    start = buffer_.Clamp(start);
    end = buffer_.Clamp(end);
    if (end < start) std::swap(start, end);
    if (start == end && text.empty()) return {};
    const bool undoable = by == EditBy::User;
    // An insertion right behind what was typed joins the typing's step.
    const bool growing = undoable && typing_ && canUndo_ && start == end && start == undo_.position + undo_.inserted;
    WipedWString removed;
    if (undoable && !growing)
        removed = std::wstring_view(buffer_.Text()).substr(static_cast<std::size_t>(start),
                                                            static_cast<std::size_t>(end - start));
    const int after = buffer_.Replace(start, end, text);
    if (growing) {
        undo_.inserted += after - start;
    } else if (undoable) {
        undo_.position = start;
        undo_.inserted = after - start;
        undo_.removed = std::move(removed);
        canUndo_ = true;
    } else {
        ForgetUndo();  // as an edit control does: the old step's positions no longer hold
    }
    anchor_ = caret_ = after;
    typing_ = false;
    return {.text = true, .selection = true, .byUser = undoable};
}

EditChange EditModel::ReplaceSelection(std::wstring_view text, EditBy by) {
    const auto [start, end] = Selection();
    return Replace(start, end, text, by);
}

EditChange EditModel::Type(wchar_t character) {
    // Enter and Tab are control characters too: the box holds one password
    // a line, and typing never breaks one.
    if (character < L' ' || character == kDeleteCharacter) return {};
    const EditChange change = ReplaceSelection(std::wstring_view(&character, 1), EditBy::User);
    typing_ = true;
    return change;
}

EditChange EditModel::Erase(CaretMove towards) {
    if (HasSelection()) return ReplaceSelection(L"", EditBy::User);
    return Replace(caret_, Target(towards), L"", EditBy::User);
}

void EditModel::SetText(std::wstring_view text) {
    buffer_.Replace(0, buffer_.Length(), text);
    anchor_ = caret_ = 0;
    ForgetUndo();
    typing_ = false;
}

void EditModel::ForgetUndo() {
    canUndo_ = false;
    undo_.removed.Forget();
}

EditChange EditModel::Undo() {
    if (!canUndo_) return {};
    const int position = undo_.position;
    WipedWString current(std::wstring_view(buffer_.Text()).substr(static_cast<std::size_t>(position),
                                                                  static_cast<std::size_t>(undo_.inserted)));
    const int after = buffer_.Replace(position, position + undo_.inserted, undo_.removed);
    undo_.inserted = after - position;
    undo_.removed = std::move(current);
    anchor_ = position;
    caret_ = after;
    typing_ = false;
    return {.text = true, .selection = true, .byUser = true};
}
