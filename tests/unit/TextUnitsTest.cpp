// The units a screen reader reads the output area by, apart from its window:
// here, that a character is a caret stop, so a character beyond the basic
// plane (a surrogate pair) is read, and stepped over, as one.
#include <gtest/gtest.h>

#include <utility>

#include "common/TextUnits.h"

namespace {

using Range = std::pair<int, int>;

TEST(TextUnits, ACharacterIsACaretStopAndASurrogatePairIsOne) {
    TextBuffer text;
    text.Replace(0, 0, L"a\xD83D\xDD11\r\nb");  // a0, U+1F511 at 1 and 2, CR3 LF4, b5, end 6
    const struct {
        int at;
        Range character;
    } enclosing[] = {{0, {0, 1}}, {1, {1, 3}}, {2, {1, 3}}, {3, {3, 5}}, {5, {5, 6}}, {6, {6, 6}}};
    for (const auto& e : enclosing)
        EXPECT_EQ(EnclosingUnit(text, TextUnit::Character, e.at), e.character) << e.at;

    const struct {
        int from, count;
        int moved, to;
    } moves[] = {{0, 1, 1, 1}, {0, 2, 2, 3}, {1, 1, 1, 3}, {6, -3, -3, 1}, {3, -1, -1, 1}, {0, 9, 4, 6}};
    for (const auto& m : moves) {
        int position = m.from;
        EXPECT_EQ(MoveByUnits(text, TextUnit::Character, position, m.count), m.moved) << m.from << " " << m.count;
        EXPECT_EQ(position, m.to) << m.from << " " << m.count;
    }
}

}  // namespace
