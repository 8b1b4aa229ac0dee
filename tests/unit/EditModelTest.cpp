// The editing of the output area without its window: the selection, undo and
// its growing typing step, the caret's moves at the ends of the text and on
// empty lines, Shift extending a selection, and what each change reports to
// the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/EditModel.h"

namespace {

using Range = std::pair<int, int>;

EditModel WithText(std::wstring_view text, int anchor, int caret) {
    EditModel model;
    model.SetText(text);
    model.Select(anchor, caret);
    return model;
}

void TypeText(EditModel& model, std::wstring_view text) {
    for (wchar_t c : text) model.Type(c);
}

// Lines centred in a view `width` columns wide, one column a character; a
// line wider than the view starts at its left edge, as in the output area.
class CentredColumns : public TextLayout {
public:
    CentredColumns(const EditModel& model, int width, int pageLines)
        : buffer_(model.Buffer()), width_(width), pageLines_(pageLines) {}

    int PageLines() const override { return pageLines_; }
    int CaretX(int position) const override {
        const int line = buffer_.LineOf(position);
        return Left(line) + position - buffer_.LineStart(line);
    }
    int PositionInLine(int line, int x) const override {
        return buffer_.LineStart(line) + std::clamp(x - Left(line), 0, buffer_.LineLength(line));
    }

private:
    int Left(int line) const { return std::max(0, (width_ - buffer_.LineLength(line)) / 2); }

    const TextBuffer& buffer_;
    int width_;
    int pageLines_;
};

TEST(EditModel, TypedCharactersAreUndoneTogetherUntilSomethingElseHappens) {
    // Each case starts from "abc" with the caret at its end, edits, and undoes once.
    const struct {
        const char* name;
        std::function<void(EditModel&)> edit;
        std::wstring afterUndo;
        Range selectionAfterUndo;
    } cases[] = {
        {"characters typed in a row", [](EditModel& m) { TypeText(m, L"123"); }, L"abc", {3, 3}},
        {"typing over a selection puts the selection back",
         [](EditModel& m) {
             m.Select(0, 2);
             TypeText(m, L"xy");
         },
         L"abc",
         {0, 2}},
        {"a caret move ends the step",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.Move(CaretMove::PreviousCharacter, false);
             m.Move(CaretMove::NextCharacter, false);
             TypeText(m, L"2");
         },
         L"abc1",
         {4, 4}},
        {"selecting where the caret already is ends the step",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.Select(4, 4);
             TypeText(m, L"2");
         },
         L"abc1",
         {4, 4}},
        {"Backspace ends the step",
         [](EditModel& m) {
             TypeText(m, L"12");
             m.Erase(CaretMove::PreviousCharacter);
             TypeText(m, L"3");
         },
         L"abc1",
         {4, 4}},
        {"an undoable insertion at the caret joins the typing",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.ReplaceSelection(L"xyz", EditBy::User);
         },
         L"abc",
         {3, 3}},
        {"an undoable insertion elsewhere starts a step of its own",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.Replace(0, 0, L"Q", EditBy::User);
         },
         L"abc1",
         {0, 0}},
        {"forgetting the step starts a new one",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.ForgetUndo();
             TypeText(m, L"2");
         },
         L"abc1",
         {4, 4}},
        {"an edit that changes nothing leaves the step growing",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.Erase(CaretMove::NextCharacter);  // at the end of the text
             TypeText(m, L"2");
         },
         L"abc",
         {3, 3}},
        {"typing after an undo starts a new step",
         [](EditModel& m) {
             TypeText(m, L"1");
             m.Undo();
             TypeText(m, L"2");
         },
         L"abc",
         {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = WithText(L"abc", 3, 3);
        c.edit(model);
        ASSERT_TRUE(model.CanUndo());
        model.Undo();
        EXPECT_EQ(model.Buffer().Text(), c.afterUndo);
        EXPECT_EQ(model.Selection(), c.selectionAfterUndo);
    }
}

TEST(EditModel, UndoPutsBackWhatWasReplacedSelectsItAndRedoesWhenRepeated) {
    EditModel model = WithText(L"one\r\ntwo", 2, 6);
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo().text);
    EXPECT_EQ(model.Buffer().Text(), L"one\r\ntwo");

    model.ReplaceSelection(L"X\nY", EditBy::User);
    EXPECT_EQ(model.Buffer().Text(), L"onX\r\nYwo");
    EXPECT_EQ(model.Selection(), Range(6, 6));
    model.Undo();
    EXPECT_EQ(model.Buffer().Text(), L"one\r\ntwo");
    EXPECT_EQ(model.Selection(), Range(2, 6));
    EXPECT_EQ(model.SelectedText(), L"e\r\nt");
    model.Undo();
    EXPECT_EQ(model.Buffer().Text(), L"onX\r\nYwo");
    EXPECT_EQ(model.Selection(), Range(2, 6));
    EXPECT_EQ(model.Buffer().LineCount(), 2);
}

// The program's edit leaves the user's step pointing at text that has moved:
// undoing it then would cut into the program's text.
TEST(EditModel, AnEditByTheProgramCannotBeUndoneAndDropsTheUserStep) {
    EditModel model = WithText(L"abc", 3, 3);
    TypeText(model, L"123");
    ASSERT_TRUE(model.CanUndo());
    model.Replace(0, model.Buffer().Length(), L"x", EditBy::Program);
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo().text);
    EXPECT_EQ(model.Buffer().Text(), L"x");

    model.SetText(L"new\ntext");
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(model.Buffer().Text(), L"new\r\ntext");
    EXPECT_EQ(model.Selection(), Range(0, 0));
}

TEST(EditModel, EachChangeReportsWhatTheViewMustFollow) {
    const struct {
        const char* name;
        std::function<EditChange(EditModel&)> change;
        bool text, selection, byUser;
    } cases[] = {
        {"selecting where the caret already is", [](EditModel& m) { return m.Select(1, 1); }, false, true, false},
        {"a move that cannot go further", [](EditModel& m) { return m.Move(CaretMove::PreviousCharacter, false); },
         false, true, false},
        {"the program's edit", [](EditModel& m) { return m.Replace(0, 1, L"z", EditBy::Program); }, true, true, false},
        {"the user's edit", [](EditModel& m) { return m.Replace(0, 1, L"z", EditBy::User); }, true, true, true},
        {"typing", [](EditModel& m) { return m.Type(L'z'); }, true, true, true},
        {"an undo",
         [](EditModel& m) {
             m.Type(L'z');
             return m.Undo();
         },
         true, true, true},
        {"replacing nothing with nothing", [](EditModel& m) { return m.Replace(2, 2, L"", EditBy::User); }, false,
         false, false},
        {"an undo with nothing to undo", [](EditModel& m) { return m.Undo(); }, false, false, false},
        {"Backspace at the start of the text", [](EditModel& m) { return m.Erase(CaretMove::PreviousCharacter); },
         false, false, false},
        {"Enter", [](EditModel& m) { return m.Type(L'\r'); }, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = WithText(L"ab", 0, 0);
        const EditChange change = c.change(model);
        EXPECT_EQ(change.text, c.text);
        EXPECT_EQ(change.selection, c.selection);
        EXPECT_EQ(change.byUser, c.byUser);
    }
}

TEST(EditModel, ControlCharactersTypeNothingAndTextCharactersReplaceTheSelection) {
    EditModel model = WithText(L"ab", 1, 2);
    for (wchar_t c : {L'\r', L'\n', L'\t', L'\b', wchar_t{0x03}, wchar_t{0x16}, wchar_t{0x1A}, wchar_t{0x7F}}) {
        model.Type(c);
        EXPECT_EQ(model.Buffer().Text(), L"ab") << static_cast<int>(c);
    }
    EXPECT_EQ(model.Selection(), Range(1, 2));
    model.Type(L'Ж');
    model.Type(L' ');
    EXPECT_EQ(model.Buffer().Text(), L"aЖ ");
    EXPECT_EQ(model.Selection(), Range(3, 3));
}

TEST(EditModel, CaretMovesStopAtTheEndsOfTheTextAndOnEmptyLines) {
    // a0 b1 _2 c3 d4 | CR LF 5-6 | empty line at 7, CR LF 7-8 | e9 f10 | end 11
    const std::wstring text = L"ab cd\r\n\r\nef";
    const struct {
        int caret;
        CaretMove move;
        int expected;
    } cases[] = {
        {0, CaretMove::PreviousCharacter, 0},  {11, CaretMove::NextCharacter, 11},
        {5, CaretMove::NextCharacter, 7},      {9, CaretMove::PreviousCharacter, 7},
        {7, CaretMove::PreviousCharacter, 5},  {0, CaretMove::PreviousWord, 0},
        {7, CaretMove::PreviousWord, 5},       {9, CaretMove::PreviousWord, 7},
        {4, CaretMove::PreviousWord, 3},       {3, CaretMove::PreviousWord, 0},
        {0, CaretMove::NextWord, 3},           {5, CaretMove::NextWord, 7},
        {7, CaretMove::NextWord, 9},           {11, CaretMove::NextWord, 11},
        {4, CaretMove::LineStart, 0},          {7, CaretMove::LineStart, 7},
        {0, CaretMove::LineEnd, 5},            {7, CaretMove::LineEnd, 7},
        {10, CaretMove::LineEnd, 11},          {10, CaretMove::TextStart, 0},
        {0, CaretMove::TextEnd, 11},
    };
    for (const auto& c : cases) {
        EditModel model = WithText(text, c.caret, c.caret);
        model.Move(c.move, false);
        EXPECT_EQ(model.Selection(), Range(c.expected, c.expected))
            << "from " << c.caret << " by move " << static_cast<int>(c.move);
    }

    EditModel empty;
    for (CaretMove move : {CaretMove::PreviousCharacter, CaretMove::NextCharacter, CaretMove::PreviousWord,
                           CaretMove::NextWord, CaretMove::LineStart, CaretMove::LineEnd, CaretMove::TextStart,
                           CaretMove::TextEnd}) {
        empty.Move(move, true);
        EXPECT_EQ(empty.Selection(), Range(0, 0)) << static_cast<int>(move);
    }
    const CentredColumns layout(empty, 10, 3);
    for (VerticalMove move : {VerticalMove::LineUp, VerticalMove::LineDown, VerticalMove::PageUp, VerticalMove::PageDown}) {
        empty.Move(move, false, layout);
        EXPECT_EQ(empty.Selection(), Range(0, 0)) << static_cast<int>(move);
    }
}

TEST(EditModel, VerticalMovesKeepTheCaretsPlaceOnTheScreen) {
    // In ten columns: "abcdefgh" starts at column 1, "xy" at 4, the empty
    // line at 5, the long line at 0 and "q" at 4. A page is two lines.
    const std::wstring text = L"abcdefgh\r\nxy\r\n\r\n0123456789ab\r\nq";
    const struct {
        Range from;  // line and character in it
        VerticalMove move;
        Range to;
    } cases[] = {
        {{0, 2}, VerticalMove::LineDown, {1, 0}},  // left of "xy": its start
        {{1, 2}, VerticalMove::LineDown, {2, 0}},  // onto the empty line
        {{1, 1}, VerticalMove::LineUp, {0, 4}},    // the same place, another character
        {{0, 5}, VerticalMove::LineUp, {0, 5}},    // the first line: stays
        {{4, 1}, VerticalMove::LineDown, {4, 1}},  // the last line: stays
        {{3, 9}, VerticalMove::LineDown, {4, 1}},  // right of "q": its end
        {{3, 9}, VerticalMove::LineUp, {2, 0}},
        {{1, 0}, VerticalMove::PageDown, {3, 4}},
        {{3, 4}, VerticalMove::PageDown, {4, 0}},  // less than a page left: the last line
        {{1, 1}, VerticalMove::PageUp, {0, 4}},    // and the first
        {{4, 0}, VerticalMove::PageUp, {2, 0}},
    };
    for (const auto& c : cases) {
        EditModel model;
        model.SetText(text);
        const TextBuffer& buffer = model.Buffer();
        const int from = buffer.LineStart(c.from.first) + c.from.second;
        model.Select(from, from);
        model.Move(c.move, false, CentredColumns(model, 10, 2));
        const int to = buffer.LineStart(c.to.first) + c.to.second;
        EXPECT_EQ(model.Selection(), Range(to, to))
            << "from line " << c.from.first << " character " << c.from.second << " by move " << static_cast<int>(c.move);
    }
}

TEST(EditModel, ShiftExtendsTheSelectionFromItsAnchorAndAPlainMoveDropsIt) {
    EditModel model = WithText(L"one two\r\nthree", 0, 0);
    model.Move(CaretMove::LineEnd, true);
    EXPECT_EQ(model.Selection(), Range(0, 7));
    model.Move(CaretMove::PreviousWord, true);
    EXPECT_EQ(model.Selection(), Range(0, 4));
    model.Move(VerticalMove::LineDown, true, CentredColumns(model, 10, 2));
    EXPECT_EQ(model.Anchor(), 0);
    EXPECT_EQ(model.Buffer().LineOf(model.Caret()), 1);

    // Backwards from the anchor: the selection is still [start, end).
    model.Select(4, 4);
    model.Move(CaretMove::TextStart, true);
    EXPECT_EQ(model.Anchor(), 4);
    EXPECT_EQ(model.Caret(), 0);
    EXPECT_EQ(model.Selection(), Range(0, 4));
    EXPECT_EQ(model.SelectedText(), L"one ");
    model.MoveTo(7, true);
    EXPECT_EQ(model.Selection(), Range(4, 7));
    // A plain move goes from the caret and leaves no selection.
    model.Move(CaretMove::NextCharacter, false);
    EXPECT_EQ(model.Selection(), Range(9, 9));
    EXPECT_FALSE(model.HasSelection());
}

TEST(EditModel, SelectionsStayInsideTheTextAndOutOfLineBreaks) {
    EditModel model = WithText(L"ab\r\ncd", -3, 99);
    EXPECT_EQ(model.Anchor(), 0);
    EXPECT_EQ(model.Caret(), 6);
    model.Select(3, 3);  // between CR and LF
    EXPECT_EQ(model.Selection(), Range(2, 2));
    model.SelectAll();
    EXPECT_EQ(model.SelectedText(), L"ab\r\ncd");
    // A replacement over a range ending inside a break keeps the break whole.
    model.Replace(1, 3, L"", EditBy::User);
    EXPECT_EQ(model.Buffer().Text(), L"a\r\ncd");
}

TEST(EditModel, EraseTakesTheSelectionOrTheCharactersTowardsTheMove) {
    const struct {
        Range selection;  // anchor, caret
        CaretMove towards;
        std::wstring text;
        int caret;
    } cases[] = {
        {{4, 4}, CaretMove::PreviousCharacter, L"abcd", 2},  // Backspace takes the break as one
        {{2, 2}, CaretMove::NextCharacter, L"abcd", 2},      // Delete joins the lines
        {{0, 0}, CaretMove::LineEnd, L"\r\ncd", 0},          // Ctrl+Delete
        {{1, 5}, CaretMove::NextCharacter, L"ad", 1},
        {{5, 1}, CaretMove::PreviousCharacter, L"ad", 1},
        {{0, 0}, CaretMove::PreviousCharacter, L"ab\r\ncd", 0},
        {{6, 6}, CaretMove::NextCharacter, L"ab\r\ncd", 6},
    };
    for (const auto& c : cases) {
        EditModel model = WithText(L"ab\r\ncd", c.selection.first, c.selection.second);
        model.Erase(c.towards);
        EXPECT_EQ(model.Buffer().Text(), c.text) << c.selection.first << ".." << c.selection.second;
        EXPECT_EQ(model.Selection(), Range(c.caret, c.caret)) << c.selection.first << ".." << c.selection.second;
    }
}

// A character beyond the basic plane (U+1F511, the surrogate pair D83D DD11)
// is stepped over, erased and selected whole.
TEST(EditModel, ACharacterBeyondTheBasicPlaneIsNeverSplit) {
    const std::wstring text = L"a\xD83D\xDD11" L"b";  // a0 D1 D2 b3, end 4
    const struct {
        const char* what;
        std::function<void(EditModel&)> act;
        int caret;
        std::wstring after;
    } cases[] = {
        {"Right from before it", [](EditModel& m) { m.Move(CaretMove::NextCharacter, false); }, 3, text},
        {"Left from behind it", [](EditModel& m) { m.MoveTo(3, false), m.Move(CaretMove::PreviousCharacter, false); }, 1,
         text},
        {"a click between its halves", [](EditModel& m) { m.MoveTo(2, false); }, 1, text},
        {"Delete", [](EditModel& m) { m.Erase(CaretMove::NextCharacter); }, 1, L"ab"},
        {"Backspace", [](EditModel& m) { m.MoveTo(3, false), m.Erase(CaretMove::PreviousCharacter); }, 1, L"ab"},
    };
    for (const auto& c : cases) {
        EditModel model = WithText(text, 1, 1);
        c.act(model);
        EXPECT_EQ(model.Caret(), c.caret) << c.what;
        EXPECT_EQ(model.Buffer().Text(), c.after) << c.what;
    }
}

TEST(EditModel, ADoubleClickSelectsTheWordAndTheBlanksBehindIt) {
    // alpha0-4 blanks5-6 beta7-10 | CR LF | gamma13-17
    const struct {
        int position;
        Range word;
    } cases[] = {
        {0, {0, 7}}, {2, {0, 7}}, {5, {0, 7}}, {8, {7, 11}}, {11, {7, 11}}, {13, {13, 18}}, {18, {13, 18}}, {99, {13, 18}},
    };
    for (const auto& c : cases) {
        EditModel model = WithText(L"alpha  beta\r\ngamma", 0, 0);
        model.SelectWord(c.position);
        EXPECT_EQ(model.Selection(), c.word) << c.position;
    }
    EditModel empty;
    empty.SelectWord(0);
    EXPECT_EQ(empty.Selection(), Range(0, 0));
}

// After a double click on "beta" (7 to 11, up to the line break) a drag goes
// by whole words and never drops that word.
TEST(EditModel, ADragAfterADoubleClickGoesByWholeWords) {
    const struct {
        int position;
        std::pair<int, int> selection;  // anchor, caret
        const char* what;
    } cases[] = {
        {9, {7, 11}, "a move inside the word keeps it"},
        {7, {7, 11}, "at its start too"},
        {11, {7, 11}, "and at its end"},
        {15, {7, 18}, "to the right, up to the end of the pointer's word"},
        {2, {11, 0}, "to the left, from its end to the start of the pointer's word"},
    };
    for (const auto& c : cases) {
        EditModel model = WithText(L"alpha  beta\r\ngamma", 0, 0);
        model.SelectWord(8);
        ASSERT_EQ(model.Selection(), Range(7, 11));
        model.DragByWords(7, 11, c.position);
        EXPECT_EQ(std::make_pair(model.Anchor(), model.Caret()), c.selection) << c.what;
    }
}

}  // namespace
