// The text of the centred memo: lines found by their starts, edits that keep
// those starts right, line breaks always CR LF, and the caret stops and word
// boundaries that the keyboard uses.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/TextBuffer.h"

namespace {

// The lines of a text, found the slow and obvious way.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, L"\r\n") == 0) {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

void ExpectLinesMatch(const TextBuffer& buffer) {
    const std::vector<std::wstring> lines = SplitLines(std::wstring(buffer.Text()));
    ASSERT_EQ(buffer.LineCount(), static_cast<int>(lines.size())) << "text: " << testing::PrintToString(buffer.Text());
    int start = 0;
    for (int line = 0; line < buffer.LineCount(); ++line) {
        const std::wstring& expected = lines[static_cast<std::size_t>(line)];
        EXPECT_EQ(buffer.LineStart(line), start) << line;
        EXPECT_EQ(std::wstring(buffer.LineText(line)), expected) << line;
        EXPECT_EQ(buffer.LineEnd(line), start + static_cast<int>(expected.size())) << line;
        for (int p = start; p <= buffer.LineEnd(line); ++p) EXPECT_EQ(buffer.LineOf(p), line) << p;
        start += static_cast<int>(expected.size()) + 2;
    }
}

TEST(TextBuffer, EmptyTextHasOneEmptyLine) {
    const TextBuffer buffer;
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.LineCount(), 1);
    EXPECT_EQ(buffer.LineStart(0), 0);
    EXPECT_EQ(buffer.LineLength(0), 0);
    EXPECT_EQ(buffer.LineOf(0), 0);
}

TEST(TextBuffer, LinesAreSeparatedByCrLfAndATrailingBreakMakesAnEmptyLastLine) {
    TextBuffer buffer;
    EXPECT_EQ(buffer.Replace(0, 0, L"ab\r\ncde\r\n"), 9);
    EXPECT_EQ(buffer.LineCount(), 3);
    EXPECT_EQ(buffer.LineText(0), L"ab");
    EXPECT_EQ(buffer.LineText(1), L"cde");
    EXPECT_EQ(buffer.LineStart(2), 9);
    EXPECT_EQ(buffer.LineLength(2), 0);
    ExpectLinesMatch(buffer);
}

TEST(TextBuffer, LoneCrAndLoneLfBecomeCrLf) {
    TextBuffer buffer;
    buffer.Replace(0, 0, L"a\nb\rc\r\nd\n\re");
    EXPECT_EQ(buffer.Text(), L"a\r\nb\r\nc\r\nd\r\n\r\ne");
    ExpectLinesMatch(buffer);
    EXPECT_EQ(WithCrLf(L"\r"), L"\r\n");
    EXPECT_EQ(WithCrLf(L"x\n"), L"x\r\n");
    EXPECT_EQ(WithCrLf(L"plain"), L"plain");
}

TEST(TextBuffer, EditsKeepEveryLineStartRight) {
    TextBuffer buffer;
    buffer.Replace(0, 0, L"one\r\ntwo\r\nthree\r\nfour");
    // Joining lines by deleting the breaks between them.
    buffer.Replace(5, 12, L"");  // "two\r\nth" goes
    EXPECT_EQ(buffer.Text(), L"one\r\nree\r\nfour");
    ExpectLinesMatch(buffer);
    // Splitting a line and adding lines in the middle.
    buffer.Replace(6, 6, L"X\r\nY\r\n");
    EXPECT_EQ(buffer.Text(), L"one\r\nrX\r\nY\r\nee\r\nfour");
    ExpectLinesMatch(buffer);
    // Replacing everything.
    buffer.Replace(0, buffer.Length(), L"");
    EXPECT_EQ(buffer.LineCount(), 1);
    ExpectLinesMatch(buffer);
}

TEST(TextBuffer, RandomEditsAgreeWithASimpleModel) {
    std::mt19937 random(7);
    const std::wstring pieces[] = {L"", L"a", L"bc", L"\r\n", L"x\r\ny", L"\r\n\r\n", L"long line of text"};
    TextBuffer buffer;
    std::wstring model;
    for (int round = 0; round < 400; ++round) {
        int start = std::uniform_int_distribution<int>(0, buffer.Length())(random);
        int end = std::uniform_int_distribution<int>(start, buffer.Length())(random);
        start = buffer.Clamp(start);
        end = buffer.Clamp(end);
        const std::wstring& piece = pieces[random() % std::size(pieces)];
        const int after = buffer.Replace(start, end, piece);
        model.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), piece);
        ASSERT_EQ(buffer.Text(), model);
        ASSERT_EQ(after, start + static_cast<int>(piece.size()));
    }
    ExpectLinesMatch(buffer);
}

TEST(TextBuffer, PositionsNeverFallInsideALineBreak) {
    TextBuffer buffer;
    buffer.Replace(0, 0, L"ab\r\ncd");
    EXPECT_EQ(buffer.Clamp(3), 2);  // between CR and LF: before the break
    EXPECT_EQ(buffer.Clamp(-5), 0);
    EXPECT_EQ(buffer.Clamp(99), 6);
    EXPECT_EQ(buffer.Next(2), 4);  // over the whole break
    EXPECT_EQ(buffer.Next(1), 2);
    EXPECT_EQ(buffer.Next(6), 6);
    EXPECT_EQ(buffer.Previous(4), 2);
    EXPECT_EQ(buffer.Previous(5), 4);
    EXPECT_EQ(buffer.Previous(0), 0);
    // A replacement that ends inside a break keeps the break whole.
    buffer.Replace(1, 3, L"Z");
    EXPECT_EQ(buffer.Text(), L"aZ\r\ncd");
}

// U+1F511 (a key) is the surrogate pair D83D DD11: one character, pasted
// from outside the basic plane, that the caret never splits.
constexpr wchar_t kKey[] = L"\xD83D\xDD11";

TEST(TextBuffer, ASurrogatePairIsOneCaretStop) {
    TextBuffer buffer;
    buffer.Replace(0, 0, std::wstring(L"a") + kKey + L"b\r\n" + kKey);  // a0 D1 D2 b3 CR4 LF5 D6 D7, end 8
    const struct {
        int position;
        int clamped, next, previous;
    } stops[] = {
        {0, 0, 1, 0}, {1, 1, 3, 0}, {2, 1, 3, 0},  // inside the pair: before it
        {3, 3, 4, 1}, {4, 4, 6, 3}, {6, 6, 8, 4},  {7, 6, 8, 4}, {8, 8, 8, 6},
    };
    for (const auto& s : stops) {
        EXPECT_EQ(buffer.Clamp(s.position), s.clamped) << s.position;
        EXPECT_EQ(buffer.Next(s.position), s.next) << s.position;
        EXPECT_EQ(buffer.Previous(s.position), s.previous) << s.position;
    }
    // A half without its partner is a character of its own.
    TextBuffer lone;
    lone.Replace(0, 0, L"\xD83Dx\xDD11");
    EXPECT_EQ(lone.Next(0), 1);
    EXPECT_EQ(lone.Clamp(1), 1);
    EXPECT_EQ(lone.Previous(3), 2);
}

TEST(TextBuffer, WordsEndAtBlanksAndNeverCrossALine) {
    TextBuffer buffer;
    buffer.Replace(0, 0, L"alpha  beta\r\ngamma");
    EXPECT_EQ(buffer.WordEnd(0), 7);   // over "alpha" and the blanks behind it
    EXPECT_EQ(buffer.WordEnd(7), 11);  // "beta" ends the line
    EXPECT_EQ(buffer.WordEnd(11), 11);
    EXPECT_EQ(buffer.WordStart(11), 7);
    EXPECT_EQ(buffer.WordStart(7), 0);  // back over the blanks and "alpha"
    EXPECT_EQ(buffer.WordStart(13), 13);
    EXPECT_EQ(buffer.WordStart(16), 13);
    EXPECT_EQ(buffer.WordEnd(15), 18);
}

}  // namespace
