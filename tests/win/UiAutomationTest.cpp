// What UI Automation clients get from the output area, read in this process
// from its provider as uiautomationcore.dll would read it: a document named
// "пароли", the Value pattern over the whole text, the Text pattern's ranges
// by characters, words, lines, format and the whole text, with the selection
// and where the lines stand, scrolled into view and found from a point; the
// events it raises and where the caret is when they are raised; its
// disconnection when the area goes; and, through the system's own client on
// another thread, that every call reaches it on the window's thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "tests/win/ProgramWindows.h"
#include "ui/OutputMemo.h"
#include "ui/ResourceIds.h"
#include "win/Com.h"
#include "win/RefCount.h"
#include "win/Text.h"
#include "win/UiAutomation.h"

namespace {

using wintest::Pump;

constexpr auto kStart = uia::TextPatternRangeEndpoint_Start;
constexpr auto kEnd = uia::TextPatternRangeEndpoint_End;

template <class T>
struct Releaser {
    void operator()(T* object) const {
        if (object) object->Release();
    }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser<T>>;

std::wstring Take(HRESULT result, BSTR text) {
    std::wstring taken = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"<none>";
    SysFreeString(text);
    return taken;
}

std::wstring TextOf(uia::ITextRangeProvider* range) {
    BSTR text = nullptr;
    const HRESULT result = range->GetText(-1, &text);
    return Take(result, text);
}

// Where a range's text is on the screen: one rectangle a line in view.
std::vector<RECT> RectanglesOf(uia::ITextRangeProvider* range) {
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(range->GetBoundingRectangles(&array), S_OK);
    std::vector<RECT> rectangles;
    if (!array) return rectangles;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    std::vector<double> numbers;
    for (LONG index = low; index <= high; ++index) {
        double number = 0;
        SafeArrayGetElement(array, &index, &number);
        numbers.push_back(number);
    }
    SafeArrayDestroy(array);
    EXPECT_EQ(numbers.size() % 4, 0u);
    for (std::size_t i = 0; i + 3 < numbers.size(); i += 4) {
        const auto at = [&](std::size_t k) { return static_cast<LONG>(numbers[i + k]); };
        rectangles.push_back({at(0), at(1), at(0) + at(2), at(1) + at(3)});
    }
    return rectangles;
}

// The published id of the Document control type (UIA_DocumentControlTypeId),
// written out here so that a wrong one in the program does not hide behind it.
constexpr long kDocumentControlType = 50030;

class UiAutomationTest : public wintest::ProgramWindowsTest {
protected:
    HWND Memo() const { return GetDlgItem(mainForm->Handle(), ID_OutputArea); }
    uia::IRawElementProviderSimple* Provider() const { return mainForm->outputArea.AutomationProvider(); }

    template <class Pattern>
    Ref<Pattern> PatternOf(int id) const {
        IUnknown* pattern = nullptr;
        EXPECT_EQ(Provider()->GetPatternProvider(id, &pattern), S_OK);
        return Ref<Pattern>(static_cast<Pattern*>(pattern));
    }
    Ref<uia::IValueProvider> Value() const { return PatternOf<uia::IValueProvider>(uia::kValuePatternId); }
    Ref<uia::ITextProvider> Text() const { return PatternOf<uia::ITextProvider>(uia::kTextPatternId); }

    std::wstring ValueText() const {
        BSTR text = nullptr;
        const HRESULT result = Value()->get_Value(&text);
        return Take(result, text);
    }
    std::wstring MemoText() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Memo())) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(Memo(), text.data(), static_cast<int>(text.size()))));
        return text;
    }
    void Generate() {
        mainForm->GenerateClick();
        Pump();
    }
    // The one range GetSelection gives.
    Ref<uia::ITextRangeProvider> Selection() const {
        SAFEARRAY* ranges = nullptr;
        EXPECT_EQ(Text()->GetSelection(&ranges), S_OK);
        if (!ranges) return nullptr;
        LONG low = 0, high = -1;
        SafeArrayGetLBound(ranges, 1, &low);
        SafeArrayGetUBound(ranges, 1, &high);
        EXPECT_EQ(high - low + 1, 1);
        IUnknown* range = nullptr;
        if (high >= low) SafeArrayGetElement(ranges, &low, &range);
        SafeArrayDestroy(ranges);
        return Ref<uia::ITextRangeProvider>(static_cast<uia::ITextRangeProvider*>(range));
    }
    // An empty range at `position`, through the caret.
    Ref<uia::ITextRangeProvider> At(int position) const {
        SendMessageW(Memo(), EM_SETSEL, static_cast<WPARAM>(position), position);
        return Selection();
    }
};

struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
};

TEST_F(UiAutomationTest, OutputAreaIsAFocusableDocumentNamedPasswords) {
    uia::ProviderOptions options{};
    EXPECT_EQ(Provider()->get_ProviderOptions(&options), S_OK);
    EXPECT_EQ(options, uia::ProviderOptions_ServerSideProvider | uia::ProviderOptions_UseComThreading);

    const auto property = [this](int id) {
        Variant value;
        EXPECT_EQ(Provider()->GetPropertyValue(id, &value), S_OK) << id;
        if (value.vt == VT_BSTR) return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
        if (value.vt == VT_I4) return std::to_wstring(value.lVal);
        if (value.vt == VT_BOOL) return std::wstring(value.boolVal ? L"true" : L"false");
        return std::wstring(value.vt == VT_EMPTY ? L"<empty>" : L"<other>");
    };
    // The focus starts on the digits box and goes to the area with Generate.
    const struct {
        int property;
        std::wstring before, after;
    } rows[] = {
        // Many lines and a scroll bar: a document, as the system calls a multi-line EDIT.
        {uia::kControlTypePropertyId, std::to_wstring(kDocumentControlType), std::to_wstring(kDocumentControlType)},
        {uia::kNamePropertyId, win::Widen(cp1251::Literal(u8"пароли").view()), win::Widen(cp1251::Literal(u8"пароли").view())},
        {uia::kIsKeyboardFocusablePropertyId, L"true", L"true"},
        {uia::kHasKeyboardFocusPropertyId, L"false", L"true"},
        {30012 /* class name: the window's to tell */, L"<empty>", L"<empty>"},
    };
    for (const auto& row : rows) EXPECT_EQ(property(row.property), row.before) << row.property;
    Generate();
    for (const auto& row : rows) EXPECT_EQ(property(row.property), row.after) << row.property;

    // The two patterns, and no other.
    EXPECT_TRUE(Value());
    EXPECT_TRUE(Text());
    EXPECT_FALSE(PatternOf<IUnknown>(10000 /* Invoke */));
    // The patterns are one COM object with the element.
    IUnknown* same = nullptr;
    ASSERT_EQ(Value()->QueryInterface(uia::kIidRawElementProviderSimple, reinterpret_cast<void**>(&same)), S_OK);
    EXPECT_EQ(same, static_cast<IUnknown*>(Provider()));
    same->Release();
}

TEST_F(UiAutomationTest, ValueIsTheWholeTextAndSetValueEditsItAsTheUserWould) {
    BOOL readOnly = TRUE;
    EXPECT_EQ(Value()->get_IsReadOnly(&readOnly), S_OK);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(ValueText(), L"");
    Generate();
    const std::wstring generated = MemoText();
    ASSERT_EQ(generated.size(), 10 * 5 + 9 * 2u);
    EXPECT_EQ(ValueText(), generated);

    const struct {
        const wchar_t* set;
        const wchar_t* text;  // as the area holds it
    } cases[] = {
        {L"Жук\r\nabc", L"Жук\r\nabc"},
        {L"a\nb\rc", L"a\r\nb\r\nc"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        const std::wstring before = MemoText();
        EXPECT_EQ(Value()->SetValue(c.set), S_OK) << c.set;
        EXPECT_EQ(MemoText(), c.text);
        EXPECT_EQ(ValueText(), c.text);
        // The user's edit: Undo brings the text before it back.
        EXPECT_TRUE(SendMessageW(Memo(), EM_CANUNDO, 0, 0)) << c.set;
        SendMessageW(Memo(), EM_UNDO, 0, 0);
        EXPECT_EQ(MemoText(), before) << c.set;
        SendMessageW(Memo(), EM_UNDO, 0, 0);
    }
    // Not while the area is disabled.
    EnableWindow(Memo(), FALSE);
    EXPECT_EQ(Value()->SetValue(L"x"), uia::kElementNotEnabled);
    EXPECT_EQ(MemoText(), L"");
    EnableWindow(Memo(), TRUE);
}

TEST_F(UiAutomationTest, LineRangesAreThePasswords) {
    Generate();
    const std::wstring text = MemoText();
    uia::ITextRangeProvider* document = nullptr;
    ASSERT_EQ(Text()->get_DocumentRange(&document), S_OK);
    EXPECT_EQ(TextOf(document), text);
    document->Release();

    for (int line = 0; line < 10; ++line) {
        const int start = static_cast<int>(SendMessageW(Memo(), EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        // From anywhere in the line.
        for (const int offset : {0, 2, 5}) {
            const auto range = At(start + offset);
            ASSERT_TRUE(range);
            EXPECT_EQ(range->ExpandToEnclosingUnit(uia::TextUnit_Line), S_OK);
            // The password and its line break, the last one without.
            EXPECT_EQ(TextOf(range.get()), text.substr(static_cast<std::size_t>(line) * 7, line < 9 ? 7 : 5))
                << line << " " << offset;
        }
    }
}

TEST_F(UiAutomationTest, VisibleRangeFollowsScrollIntoView) {
    std::wstring text;
    for (int line = 0; line < 100; ++line) text += std::to_wstring(1000 + line) + L"\r\n";
    ASSERT_EQ(Value()->SetValue(text.c_str()), S_OK);
    const auto visible = [this] {
        SAFEARRAY* ranges = nullptr;
        EXPECT_EQ(Text()->GetVisibleRanges(&ranges), S_OK);
        LONG index = 0;
        IUnknown* range = nullptr;
        if (ranges) SafeArrayGetElement(ranges, &index, &range);
        SafeArrayDestroy(ranges);
        const std::wstring shown = range ? TextOf(static_cast<uia::ITextRangeProvider*>(range)) : L"<none>";
        if (range) range->Release();
        return shown;
    };
    const struct {
        int line;
        BOOL atTop;
        int first;  // the first line in view after
    } cases[] = {{50, TRUE, 50}, {20, TRUE, 20}, {90, TRUE, -1 /* as far as the text goes */}, {60, FALSE, -1}};
    for (const auto& c : cases) {
        const auto range = At(c.line * 6);
        range->ExpandToEnclosingUnit(uia::TextUnit_Line);
        EXPECT_EQ(range->ScrollIntoView(c.atTop), S_OK);
        const int first = static_cast<int>(SendMessageW(Memo(), EM_GETFIRSTVISIBLELINE, 0, 0));
        if (c.first >= 0) {
            EXPECT_EQ(first, c.first) << c.line;
        }
        EXPECT_LE(first, c.line) << c.line;
        // The range in view starts at the first line and holds the line scrolled to.
        const std::wstring shown = visible();
        EXPECT_EQ(shown.substr(0, 4), std::to_wstring(1000 + first)) << c.line;
        EXPECT_NE(shown.find(std::to_wstring(1000 + c.line)), std::wstring::npos) << c.line;
        // Scrolled to the bottom: the line is the last one in view.
        if (!c.atTop) {
            EXPECT_EQ(shown.substr(shown.size() - 4), std::to_wstring(1000 + c.line));
        }
    }
}

// Over "ab", "cde", "" and "fg", at the positions of a0 b1 CR2 LF3 c4 d5 e6 CR7 LF8 CR9 LF10 f11 g12, end 13.
constexpr wchar_t kLines[] = L"ab\r\ncde\r\n\r\nfg";

TEST_F(UiAutomationTest, EmptyRangesMoveByCharactersLinesAndTheWholeText) {
    ASSERT_EQ(Value()->SetValue(kLines), S_OK);
    const struct {
        int from;
        uia::TextUnit unit;
        int count, moved;
        int to;
    } cases[] = {
        {0, uia::TextUnit_Character, 2, 2, 2},      {2, uia::TextUnit_Character, 1, 1, 4},
        {0, uia::TextUnit_Character, 100, 10, 13},  {13, uia::TextUnit_Character, -1, -1, 12},
        {4, uia::TextUnit_Character, -1, -1, 2},    {0, uia::TextUnit_Character, -1, 0, 0},
        {5, uia::TextUnit_Line, 1, 1, 9},           {5, uia::TextUnit_Line, -1, -1, 4},
        {4, uia::TextUnit_Line, -1, -1, 0},         {0, uia::TextUnit_Line, -1, 0, 0},
        {5, uia::TextUnit_Line, 5, 3, 13},          {9, uia::TextUnit_Line, 1, 1, 11},
        {5, uia::TextUnit_Document, 1, 1, 13},      {5, uia::TextUnit_Document, -3, -1, 0},
        {5, uia::TextUnit_Paragraph, 1, 1, 9},      {5, uia::TextUnit_Word, -1, -1, 4},
        {5, uia::TextUnit_Character, 0, 0, 5},
    };
    for (const auto& c : cases) {
        const auto range = At(c.from);
        ASSERT_TRUE(range);
        int moved = 12345;
        EXPECT_EQ(range->Move(c.unit, c.count, &moved), S_OK);
        EXPECT_EQ(moved, c.moved) << c.from << " " << c.unit << " " << c.count;
        // Still empty, at the expected place: the text from there to the end.
        EXPECT_EQ(TextOf(range.get()), L"") << c.from << " " << c.unit << " " << c.count;
        const auto there = At(c.to);
        int order = 99;
        EXPECT_EQ(range->CompareEndpoints(kStart, there.get(), kStart, &order), S_OK);
        EXPECT_EQ(order, 0) << c.from << " " << c.unit << " " << c.count;
    }
}

TEST_F(UiAutomationTest, RangesExpandToTheirUnitAndMoveUnitByUnit) {
    ASSERT_EQ(Value()->SetValue(kLines), S_OK);
    const struct {
        int at;
        uia::TextUnit unit;
        const wchar_t* text;
    } expansions[] = {
        {5, uia::TextUnit_Character, L"d"},  {2, uia::TextUnit_Character, L"\r\n"}, {13, uia::TextUnit_Character, L""},
        {5, uia::TextUnit_Line, L"cde\r\n"}, {7, uia::TextUnit_Line, L"cde\r\n"},   {9, uia::TextUnit_Line, L"\r\n"},
        {13, uia::TextUnit_Line, L"fg"},     {6, uia::TextUnit_Page, kLines},
        {6, uia::TextUnit_Document, kLines},
    };
    for (const auto& e : expansions) {
        const auto range = At(e.at);
        EXPECT_EQ(range->ExpandToEnclosingUnit(e.unit), S_OK);
        EXPECT_EQ(TextOf(range.get()), e.text) << e.at << " " << e.unit;
    }

    // A line range, its line break included, steps from line to line, the
    // empty one too, and stops at either end.
    const auto line = At(5);
    line->ExpandToEnclosingUnit(uia::TextUnit_Line);
    const struct {
        int count, moved;
        const wchar_t* text;
    } steps[] = {{1, 1, L"\r\n"},       {1, 1, L"fg"},       {1, 0, L"fg"},
                 {-10, -3, L"ab\r\n"}, {-1, 0, L"ab\r\n"}, {2, 2, L"\r\n"}};
    for (const auto& s : steps) {
        int moved = 99;
        EXPECT_EQ(line->Move(uia::TextUnit_Line, s.count, &moved), S_OK);
        EXPECT_EQ(moved, s.moved) << s.count;
        EXPECT_EQ(TextOf(line.get()), s.text) << s.count;
    }
    // So does a character range, over a line break as one character.
    const auto character = At(0);
    character->ExpandToEnclosingUnit(uia::TextUnit_Character);
    const struct {
        int count, moved;
        const wchar_t* text;
    } characterSteps[] = {{1, 1, L"b"}, {1, 1, L"\r\n"}, {1, 1, L"c"}, {8, 6, L"g"}, {-2, -2, L"\r\n"}};
    for (const auto& s : characterSteps) {
        int moved = 99;
        EXPECT_EQ(character->Move(uia::TextUnit_Character, s.count, &moved), S_OK);
        EXPECT_EQ(moved, s.moved) << s.count;
        EXPECT_EQ(TextOf(character.get()), s.text) << s.count;
    }
}

TEST_F(UiAutomationTest, EndpointsMoveAndCompare) {
    ASSERT_EQ(Value()->SetValue(kLines), S_OK);
    const auto range = At(5);
    range->ExpandToEnclosingUnit(uia::TextUnit_Line);  // "cde\r\n", 4 to 9
    const struct {
        uia::TextPatternRangeEndpoint endpoint;
        uia::TextUnit unit;
        int count, moved;
        const wchar_t* text;
    } steps[] = {
        {kEnd, uia::TextUnit_Line, 1, 1, L"cde\r\n\r\n"},
        {kStart, uia::TextUnit_Character, 1, 1, L"de\r\n\r\n"},
        {kEnd, uia::TextUnit_Character, -2, -2, L"de"},
        {kStart, uia::TextUnit_Line, 2, 2, L""},  // past the end, which comes along
        {kStart, uia::TextUnit_Document, -1, -1, L"ab\r\ncde\r\n\r\n"},
        {kEnd, uia::TextUnit_Document, 5, 1, kLines},
    };
    for (const auto& s : steps) {
        int moved = 99;
        EXPECT_EQ(range->MoveEndpointByUnit(s.endpoint, s.unit, s.count, &moved), S_OK);
        EXPECT_EQ(moved, s.moved) << s.text;
        EXPECT_EQ(TextOf(range.get()), s.text);
    }

    uia::ITextRangeProvider* copy = nullptr;
    ASSERT_EQ(range->Clone(&copy), S_OK);
    BOOL same = FALSE;
    EXPECT_EQ(range->Compare(copy, &same), S_OK);
    EXPECT_TRUE(same);
    int moved = 0;
    copy->MoveEndpointByUnit(kStart, uia::TextUnit_Line, 1, &moved);  // "cde\r\n\r\nfg"
    EXPECT_EQ(range->Compare(copy, &same), S_OK);
    EXPECT_FALSE(same);
    const struct {
        uia::TextPatternRangeEndpoint mine, theirs;
        int sign;
    } orders[] = {{kStart, kStart, -1}, {kEnd, kEnd, 0}, {kEnd, kStart, 1}, {kStart, kEnd, -1}};
    for (const auto& o : orders) {
        int order = 99;
        EXPECT_EQ(range->CompareEndpoints(o.mine, copy, o.theirs, &order), S_OK);
        EXPECT_EQ((order > 0) - (order < 0), o.sign) << o.mine << " " << o.theirs;
    }
    EXPECT_EQ(copy->MoveEndpointByRange(kEnd, range.get(), kStart), S_OK);  // the start comes along
    EXPECT_EQ(TextOf(copy), L"");
    copy->Release();

    BSTR some = nullptr;
    EXPECT_EQ(range->GetText(3, &some), S_OK);
    EXPECT_EQ(Take(S_OK, some), L"ab\r");
}

TEST_F(UiAutomationTest, SelectionIsTheAreasSelectionBothWays) {
    Generate();
    const std::wstring text = MemoText();
    uia::SupportedTextSelection supported{};
    EXPECT_EQ(Text()->get_SupportedTextSelection(&supported), S_OK);
    EXPECT_EQ(supported, uia::SupportedTextSelection_Single);

    const struct {
        int anchor, caret;
    } selections[] = {{3, 17}, {17, 3}, {9, 9}, {0, -1}};
    for (const auto& s : selections) {
        SendMessageW(Memo(), EM_SETSEL, static_cast<WPARAM>(s.anchor), s.caret);
        DWORD start = 0, end = 0;
        SendMessageW(Memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const auto range = Selection();
        ASSERT_TRUE(range);
        EXPECT_EQ(TextOf(range.get()), text.substr(start, end - start)) << s.anchor << " " << s.caret;
    }

    // Selecting a range selects its text in the area.
    const auto line = At(10);
    line->ExpandToEnclosingUnit(uia::TextUnit_Line);
    EXPECT_EQ(line->Select(), S_OK);
    DWORD start = 0, end = 0;
    SendMessageW(Memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(end, 14u);
}

TEST_F(UiAutomationTest, ProviderAndRangesHeldPastTheWindowAnswerThatItIsGone) {
    Generate();
    uia::IRawElementProviderSimple* provider = Provider();
    provider->AddRef();
    auto value = Value();
    auto range = At(3);
    win::App().DestroyForms();
    helpWindow = nullptr;
    mainWindow = nullptr;

    Variant name;
    EXPECT_EQ(provider->GetPropertyValue(uia::kNamePropertyId, &name), uia::kElementNotAvailable);
    EXPECT_EQ(name.vt, VT_EMPTY);
    IUnknown* pattern = nullptr;
    EXPECT_EQ(provider->GetPatternProvider(uia::kValuePatternId, &pattern), uia::kElementNotAvailable);
    EXPECT_EQ(pattern, nullptr);
    BSTR text = nullptr;
    EXPECT_EQ(value->get_Value(&text), uia::kElementNotAvailable);
    EXPECT_EQ(value->SetValue(L"x"), uia::kElementNotAvailable);
    EXPECT_EQ(range->GetText(-1, &text), uia::kElementNotAvailable);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(range->ExpandToEnclosingUnit(uia::TextUnit_Line), uia::kElementNotAvailable);
    range.reset();
    value.reset();
    EXPECT_EQ(provider->Release(), 0u);
}

// Words are what the area's own Ctrl+Right and Ctrl+Left step over: the
// letters and the blanks behind them, and a line break.
constexpr wchar_t kWords[] = L"one two  three\r\n  four";

TEST_F(UiAutomationTest, WordsAreWhatCtrlArrowsStepOver) {
    ASSERT_EQ(Value()->SetValue(kWords), S_OK);
    const struct {
        int at;
        const wchar_t* word;
    } expansions[] = {
        {0, L"one "},  {2, L"one "}, {3, L"one "},     {4, L"two  "}, {8, L"two  "}, {9, L"three"},
        {13, L"three"}, {14, L"\r\n"}, {16, L"  "}, {18, L"four"},  {21, L"four"},  {22, L""},
    };
    for (const auto& e : expansions) {
        const auto range = At(e.at);
        EXPECT_EQ(range->ExpandToEnclosingUnit(uia::TextUnit_Word), S_OK);
        EXPECT_EQ(TextOf(range.get()), e.word) << e.at;
    }

    // From every caret position, a step by a word lands where the keys put the caret.
    SetFocus(Memo());
    const int length = static_cast<int>(wcslen(kWords));
    for (int from = 0; from <= length; ++from) {
        if (from == 15) continue;  // inside the line break
        for (const int step : {1, -1}) {
            SendMessageW(Memo(), EM_SETSEL, static_cast<WPARAM>(from), from);
            wintest::HoldKeys({VK_CONTROL});
            wintest::PressKey(*mainForm, step > 0 ? VK_RIGHT : VK_LEFT);
            wintest::HoldKeys({});
            DWORD caret = 0;
            SendMessageW(Memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);

            const auto range = At(from);
            int moved = 99;
            EXPECT_EQ(range->Move(uia::TextUnit_Word, step, &moved), S_OK);
            EXPECT_EQ(moved, static_cast<int>(caret) == from ? 0 : step) << from << " " << step;
            const auto there = At(static_cast<int>(caret));
            int order = 99;
            EXPECT_EQ(range->CompareEndpoints(kStart, there.get(), kStart, &order), S_OK);
            EXPECT_EQ(order, 0) << from << " " << step << " keys to " << caret;
        }
    }
}

// What GetAttributeValue tells, FindAttribute finds: all the text is not read-only.
TEST_F(UiAutomationTest, FindAttributeFindsWhatGetAttributeValueTells) {
    ASSERT_EQ(Value()->SetValue(kWords), S_OK);
    const auto line = At(3);
    line->ExpandToEnclosingUnit(uia::TextUnit_Line);
    Variant told;
    ASSERT_EQ(line->GetAttributeValue(uia::kIsReadOnlyAttributeId, &told), S_OK);
    ASSERT_EQ(told.vt, VT_BOOL);
    const struct {
        VARIANT_BOOL sought;
        BOOL backward;
        const wchar_t* found;
    } cases[] = {{told.boolVal, FALSE, L"one two  three\r\n"},
                 {told.boolVal, TRUE, L"one two  three\r\n"},
                 {static_cast<VARIANT_BOOL>(~told.boolVal), FALSE, L"<none>"}};
    for (const auto& c : cases) {
        VARIANT sought;
        sought.vt = VT_BOOL;
        sought.boolVal = c.sought;
        uia::ITextRangeProvider* found = nullptr;
        EXPECT_EQ(line->FindAttribute(uia::kIsReadOnlyAttributeId, sought, c.backward, &found), S_OK);
        EXPECT_EQ(found ? TextOf(found) : L"<none>", c.found) << c.sought << " " << c.backward;
        if (found) found->Release();
    }
}

// Text in one format throughout: a format run is the whole text. A unit that
// is no TextUnit at all is refused, and the range stays as it was.
TEST_F(UiAutomationTest, AFormatIsTheWholeTextAndUnitsOutOfRangeAreRefused) {
    ASSERT_EQ(Value()->SetValue(kLines), S_OK);
    const auto format = At(5);
    EXPECT_EQ(format->ExpandToEnclosingUnit(uia::TextUnit_Format), S_OK);
    EXPECT_EQ(TextOf(format.get()), kLines);
    const auto caret = At(5);
    int moved = 99;
    EXPECT_EQ(caret->Move(uia::TextUnit_Format, 1, &moved), S_OK);
    EXPECT_EQ(moved, 1);
    const auto end = At(13);
    int order = 99;
    EXPECT_EQ(caret->CompareEndpoints(kStart, end.get(), kStart, &order), S_OK);
    EXPECT_EQ(order, 0);

    for (const int unit : {-1, 7, 1000}) {
        const auto range = At(5);
        range->ExpandToEnclosingUnit(uia::TextUnit_Character);  // "d"
        const auto asked = static_cast<uia::TextUnit>(unit);
        EXPECT_EQ(range->ExpandToEnclosingUnit(asked), E_INVALIDARG) << unit;
        moved = 99;
        EXPECT_EQ(range->Move(asked, 1, &moved), E_INVALIDARG) << unit;
        EXPECT_EQ(moved, 0) << unit;
        moved = 99;
        EXPECT_EQ(range->MoveEndpointByUnit(kEnd, asked, 1, &moved), E_INVALIDARG) << unit;
        EXPECT_EQ(moved, 0) << unit;
        EXPECT_EQ(TextOf(range.get()), L"d") << unit;
    }
}

// A character beyond the basic plane (U+1F511, the surrogate pair D83D DD11)
// is one character to a screen reader, as it is to the caret.
TEST_F(UiAutomationTest, ACharacterBeyondTheBasicPlaneIsOneCharacter) {
    const std::wstring key = L"\xD83D\xDD11";
    ASSERT_EQ(Value()->SetValue((L"a" + key + L"b").c_str()), S_OK);  // a0, the key at 1 and 2, b3
    for (const int at : {1, 2}) {
        const auto character = At(at);
        EXPECT_EQ(character->ExpandToEnclosingUnit(uia::TextUnit_Character), S_OK);
        EXPECT_EQ(TextOf(character.get()), key) << at;
    }
    const auto range = At(0);
    range->ExpandToEnclosingUnit(uia::TextUnit_Character);
    int moved = 0;
    EXPECT_EQ(range->Move(uia::TextUnit_Character, 1, &moved), S_OK);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(TextOf(range.get()), key);
    EXPECT_EQ(range->Move(uia::TextUnit_Character, 1, &moved), S_OK);
    EXPECT_EQ(TextOf(range.get()), L"b");
    // Right from before the key takes the caret behind it.
    SetFocus(Memo());
    SendMessageW(Memo(), EM_SETSEL, 1, 1);
    wintest::PressKey(*mainForm, VK_RIGHT);
    DWORD caret = 0;
    SendMessageW(Memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 3u);
}

// The area has one selection: on an empty range, Add and Remove move the
// caret there; a range that holds text is refused, and the selection stays.
TEST_F(UiAutomationTest, AddAndRemoveFromSelectionOnlyMoveTheCaret) {
    ASSERT_EQ(Value()->SetValue(kWords), S_OK);
    enum Method { kAdd, kRemove };
    const struct {
        int anchor, caret;  // the selection before
        Method method;
        int start, end;     // the range
        HRESULT result;
        DWORD selStart, selEnd;  // the selection after
    } cases[] = {
        {3, 3, kAdd, 9, 9, S_OK, 9, 9},
        {0, 7, kRemove, 2, 2, S_OK, 2, 2},
        {0, 7, kAdd, 0, 0, S_OK, 0, 0},
        {4, 4, kAdd, 5, 7, uia::kInvalidOperation, 4, 4},
        {0, 3, kAdd, 2, 7, uia::kInvalidOperation, 0, 3},
        {0, 3, kAdd, 0, 3, uia::kInvalidOperation, 0, 3},
        {0, 7, kRemove, 4, 7, uia::kInvalidOperation, 0, 7},
        {0, 7, kRemove, 0, 7, uia::kInvalidOperation, 0, 7},
        {0, 3, kRemove, 5, 7, uia::kInvalidOperation, 0, 3},
    };
    for (const auto& c : cases) {
        auto range = At(c.start);
        range->MoveEndpointByRange(kEnd, At(c.end).get(), kStart);
        SendMessageW(Memo(), EM_SETSEL, static_cast<WPARAM>(c.anchor), c.caret);
        EXPECT_EQ(c.method == kAdd ? range->AddToSelection() : range->RemoveFromSelection(), c.result)
            << c.method << " " << c.start << ".." << c.end;
        DWORD start = 99, end = 99;
        SendMessageW(Memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.selStart) << c.method << " " << c.start << ".." << c.end;
        EXPECT_EQ(end, c.selEnd) << c.method << " " << c.start << ".." << c.end;
    }
}

// A long line, one a little wider than the box and a short one.
std::wstring WideText() { return L"short\r\n" + std::wstring(200, L'x') + L"END\r\nabc"; }

TEST_F(UiAutomationTest, ScrollIntoViewBringsARangeIntoViewSideways) {
    ASSERT_EQ(Value()->SetValue(WideText().c_str()), S_OK);
    SetFocus(Memo());
    RECT client;
    GetClientRect(Memo(), &client);
    MapWindowPoints(Memo(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const struct {
        int caret;  // where the view is before: the line's start or its end
        int start, end;
        BOOL atTop;
    } cases[] = {{0, 207, 210, TRUE}, {210, 7, 10, FALSE}, {0, 200, 210, FALSE}, {210, 0, 5, TRUE}};
    for (const auto& c : cases) {
        auto range = At(c.start);
        range->MoveEndpointByRange(kEnd, At(c.end).get(), kStart);
        SendMessageW(Memo(), EM_SETSEL, static_cast<WPARAM>(c.caret), c.caret);
        Pump();
        EXPECT_EQ(range->ScrollIntoView(c.atTop), S_OK);
        // In view, and whole: as wide as its characters are.
        const auto shown = RectanglesOf(range.get());
        ASSERT_EQ(shown.size(), 1u) << c.start;
        EXPECT_GE(shown[0].left, client.left) << c.start;
        EXPECT_LE(shown[0].right, client.right) << c.start;
        EXPECT_GT(shown[0].right - shown[0].left, (c.end - c.start) * 2) << c.start;
    }
}

TEST_F(UiAutomationTest, RangeFromPointLaysOutFirstAndKeepsToTheVisibleText) {
    std::wstring text;
    for (int line = 0; line < 100; ++line) text += std::to_wstring(1000 + line) + L"\r\n";
    ASSERT_EQ(Value()->SetValue(text.c_str()), S_OK);
    SendMessageW(Memo(), EM_SETSEL, 0, 0);
    Pump();
    RECT box;
    GetWindowRect(Memo(), &box);
    const LONG middle = (box.left + box.right) / 2;
    const auto lineAt = [this](POINT screen) {
        Ref<uia::ITextRangeProvider> range;
        uia::ITextRangeProvider* found = nullptr;
        EXPECT_EQ(Text()->RangeFromPoint({static_cast<double>(screen.x), static_cast<double>(screen.y)}, &found), S_OK);
        range.reset(found);
        if (!range) return std::wstring(L"<none>");
        range->ExpandToEnclosingUnit(uia::TextUnit_Line);
        return TextOf(range.get()).substr(0, 4);
    };
    // The caret moved by the program scrolls the view only when it is laid
    // out: asked at once, the answer is about the view that follows.
    SendMessageW(Memo(), EM_SETSEL, 80 * 6, 80 * 6);
    const std::wstring top = lineAt({middle, box.top + GetSystemMetrics(SM_CYEDGE) + 3});
    const int first = static_cast<int>(SendMessageW(Memo(), EM_GETFIRSTVISIBLELINE, 0, 0));
    ASSERT_GT(first, 0);
    EXPECT_EQ(top, std::to_wstring(1000 + first));

    // On the box's border, beyond its text: the nearest text in view.
    SAFEARRAY* ranges = nullptr;
    ASSERT_EQ(Text()->GetVisibleRanges(&ranges), S_OK);
    LONG index = 0;
    IUnknown* visible = nullptr;
    SafeArrayGetElement(ranges, &index, &visible);
    SafeArrayDestroy(ranges);
    ASSERT_TRUE(visible);
    const std::wstring shown = TextOf(static_cast<uia::ITextRangeProvider*>(visible));
    visible->Release();
    const std::wstring lastShown = shown.substr(shown.rfind(L"10", shown.size() - 3), 4);
    const struct {
        POINT point;
        std::wstring line;
    } cases[] = {
        {{middle, box.top}, std::to_wstring(1000 + first)},
        {{middle, box.bottom - 1}, lastShown},
        {{box.left, box.top}, std::to_wstring(1000 + first)},
    };
    for (const auto& c : cases) EXPECT_EQ(lineAt(c.point), c.line) << c.point.x << "," << c.point.y;
}

TEST_F(UiAutomationTest, RangeFromPointKeepsToTheCharactersInViewSideways) {
    ASSERT_EQ(Value()->SetValue(WideText().c_str()), S_OK);
    SetFocus(Memo());
    SendMessageW(Memo(), EM_SETSEL, 210, 210);  // the end of the long line: its start is out of view
    Pump();
    RECT box;
    GetWindowRect(Memo(), &box);
    const auto endRange = At(207);
    endRange->MoveEndpointByRange(kEnd, At(210).get(), kStart);
    const auto end = RectanglesOf(endRange.get());
    ASSERT_EQ(end.size(), 1u);
    const RECT line = end[0];
    uia::ITextRangeProvider* found = nullptr;
    ASSERT_EQ(Text()->RangeFromPoint({static_cast<double>(box.left), static_cast<double>((line.top + line.bottom) / 2)},
                                     &found),
              S_OK);
    ASSERT_TRUE(found);
    found->ExpandToEnclosingUnit(uia::TextUnit_Character);
    EXPECT_EQ(RectanglesOf(found).size(), 1u) << "a character in view";
    found->Release();
}

// A point outside the element, the area's window, is refused; one just
// inside each edge is answered.
TEST_F(UiAutomationTest, RangeFromPointRefusesAPointOutsideEachEdge) {
    ASSERT_EQ(Value()->SetValue(L"abc\r\ndef"), S_OK);
    RECT box;
    GetWindowRect(Memo(), &box);
    const double middleX = (box.left + box.right) / 2.0, middleY = (box.top + box.bottom) / 2.0;
    const struct {
        const char* where;
        uia::UiaPoint point;
        HRESULT result;
    } cases[] = {
        {"left of the left edge", {box.left - 1.0, middleY}, E_INVALIDARG},
        {"on the left edge", {static_cast<double>(box.left), middleY}, S_OK},
        {"right of the right edge", {static_cast<double>(box.right), middleY}, E_INVALIDARG},
        {"on the right edge", {box.right - 1.0, middleY}, S_OK},
        {"above the top edge", {middleX, box.top - 1.0}, E_INVALIDARG},
        {"on the top edge", {middleX, static_cast<double>(box.top)}, S_OK},
        {"below the bottom edge", {middleX, static_cast<double>(box.bottom)}, E_INVALIDARG},
        {"on the bottom edge", {middleX, box.bottom - 1.0}, S_OK},
        {"far beyond a corner", {box.left - 300.0, box.top - 40.0}, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        uia::ITextRangeProvider* found = nullptr;
        EXPECT_EQ(Text()->RangeFromPoint(c.point, &found), c.result) << c.where;
        EXPECT_EQ(found != nullptr, c.result == S_OK) << c.where;
        if (found) found->Release();
    }
}

// The output area as drawn: its client area painted into a bitmap.
class Painted {
public:
    explicit Painted(HWND window) {
        GetClientRect(window, &client_);
        const HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
        background_ = GetPixel(dc_, 1, 1);
    }
    ~Painted() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // The smallest rectangle holding every pixel of text among `columns` and `rows`.
    RECT Ink(RECT within) const {
        RECT ink{within.right, within.bottom, within.left, within.top};
        IntersectRect(&within, &within, &client_);
        for (int y = within.top; y < within.bottom; ++y)
            for (int x = within.left; x < within.right; ++x)
                if (GetPixel(dc_, x, y) != background_) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    }
    const RECT& Client() const { return client_; }

private:
    RECT client_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    COLORREF background_ = 0;
};

TEST_F(UiAutomationTest, BoundingRectanglesAreWhereTheLinesArePainted) {
    // Centred lines of different widths: a rectangle on the wrong line or
    // the wrong side shows.
    std::wstring text = L"a\r\nbbbbbbbbbb\r\nccc\r\n\r\n";
    for (int line = 0; line < 50; ++line) text += L"dd\r\n";
    ASSERT_EQ(Value()->SetValue(text.c_str()), S_OK);
    SendMessageW(Memo(), EM_SETSEL, 0, 0);
    // [start, end), with the caret and the view brought back to the top.
    const auto range = [this](int start, int end) {
        auto made = At(start);
        made->MoveEndpointByRange(kEnd, At(end).get(), kStart);
        SendMessageW(Memo(), EM_SETSEL, 0, 0);
        return made;
    };

    // The whole second line: one rectangle round its ink, in screen coordinates.
    const auto b = RectanglesOf(range(3, 15).get());
    ASSERT_EQ(b.size(), 1u);
    RECT line = b[0];
    MapWindowPoints(nullptr, Memo(), reinterpret_cast<POINT*>(&line), 2);
    const Painted painted(Memo());
    const LONG width = line.right - line.left;
    const LONG letter = width / 10;
    ASSERT_GT(letter, 2);
    const RECT ink = painted.Ink({line.left - letter, line.top, line.right + letter, line.bottom});
    EXPECT_NEAR(ink.left, line.left, letter / 2);
    EXPECT_NEAR(ink.right, line.right, letter / 2);
    // Only this line reaches its first letter's place, and only between its top and bottom.
    const RECT first = painted.Ink({line.left, 0, line.left + letter, painted.Client().bottom});
    EXPECT_GE(first.top, line.top);
    EXPECT_LE(first.bottom, line.bottom);
    EXPECT_LT(first.top, first.bottom);

    const struct {
        int start, end;
        std::size_t rectangles;
    } cases[] = {
        {5, 7, 1},             // two letters
        {5, 5, 0},             // nothing: an empty range
        {0, 22, 3},            // four lines, but the empty fourth has no characters
        {1, 3, 0},             // a line break alone
        {200, 203, 0},         // scrolled out of view
    };
    for (const auto& c : cases) {
        const auto rectangles = RectanglesOf(range(c.start, c.end).get());
        EXPECT_EQ(rectangles.size(), c.rectangles) << c.start << " " << c.end;
    }
    // Two letters: the second and third of the line's ten.
    const auto two = RectanglesOf(range(5, 7).get());
    ASSERT_EQ(two.size(), 1u);
    EXPECT_NEAR(two[0].left, b[0].left + 2 * letter, 1);
    EXPECT_NEAR(two[0].right, b[0].left + 4 * letter, 1);
    EXPECT_EQ(two[0].top, b[0].top);
    EXPECT_EQ(two[0].bottom, b[0].bottom);
}

// Counts the events the output area raises, with a client always listening
// or never; notes each disconnection and each WM_GETOBJECT passed on, which
// goes on to the system's UI Automation unless `answer` is set.
class CountedEvents final : public uia::EventSink {
public:
    explicit CountedEvents(bool listening) : listening_(listening), previous_(uia::SetEventSink(this)) {}
    ~CountedEvents() override { uia::SetEventSink(previous_); }
    CountedEvents(const CountedEvents&) = delete;
    CountedEvents& operator=(const CountedEvents&) = delete;

    LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                     uia::IRawElementProviderSimple* provider) override {
        handedOut.push_back({window, wParam, lParam, provider});
        return answer ? *answer : previous_->ReturnRawElementProvider(window, wParam, lParam, provider);
    }
    bool ClientsAreListening() override { return listening_; }
    void RaiseEvent(uia::IRawElementProviderSimple* provider, int eventId) override {
        raised.push_back({provider, eventId});
        if (eventId == uia::kTextSelectionChangedEventId) {
            // Where a magnifier finds the caret when it hears of the move.
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            GetGUIThreadInfo(GetCurrentThreadId(), &info);
            caretWhenTold = info.rcCaret;
        }
    }
    void RaisePropertyChanged(uia::IRawElementProviderSimple* provider, int propertyId, const VARIANT&,
                              const VARIANT& after) override {
        raised.push_back({provider, propertyId});
        if (propertyId == uia::kValueValuePropertyId && after.vt == VT_BSTR)
            lastValue.assign(after.bstrVal, SysStringLen(after.bstrVal));
    }

    // As the system's does, asks the provider first which element it is.
    HRESULT DisconnectProvider(uia::IRawElementProviderSimple* provider) override {
        disconnected.push_back(provider);
        uia::ProviderOptions options{};
        answersWhenDisconnected.push_back(provider->get_ProviderOptions(&options));
        return answersWhenDisconnected.back();
    }
    void DisconnectAllProviders() override { ++allDisconnected; }

    int Count(int id) const {
        return static_cast<int>(std::count_if(raised.begin(), raised.end(), [id](const auto& e) { return e.id == id; }));
    }

    struct Raised {
        uia::IRawElementProviderSimple* provider;
        int id;
    };
    struct HandedOut {
        HWND window;
        WPARAM wParam;
        LPARAM lParam;
        uia::IRawElementProviderSimple* provider;
    };
    std::vector<Raised> raised;
    std::vector<HandedOut> handedOut;
    std::optional<LRESULT> answer;
    std::vector<HRESULT> answersWhenDisconnected;
    std::wstring lastValue;
    RECT caretWhenTold{};
    std::vector<uia::IRawElementProviderSimple*> disconnected;
    int allDisconnected = 0;

private:
    bool listening_;
    uia::EventSink* previous_;
};

// The object ids of WM_GETOBJECT, as they may arrive: on 64-bit Windows a
// negative id sign-extended or not.
constexpr LPARAM SignExtended(LONG id) { return static_cast<LPARAM>(id); }
constexpr LPARAM ZeroExtended(LONG id) { return static_cast<LPARAM>(static_cast<DWORD>(id)); }

// Every id but Active Accessibility's client object reaches UI Automation as
// it came, for the output area and for both count fields; the client object
// is the control's own.
TEST_F(UiAutomationTest, EveryObjectIdButTheClientObjectsGoesToUiAutomationUnchanged) {
    const struct {
        HWND window;
        uia::IRawElementProviderSimple* provider;
    } controls[] = {
        {Memo(), Provider()},
        {mainForm->lengthField.Handle(), mainForm->lengthField.AutomationProvider()},
        {mainForm->countField.Handle(), mainForm->countField.AutomationProvider()},
    };
    const struct {
        WPARAM wParam;
        LPARAM lParam;
    } asked[] = {
        {0, SignExtended(uia::kRootObjectId)}, {0, ZeroExtended(uia::kRootObjectId)},
        {0, SignExtended(OBJID_WINDOW)},       {0, ZeroExtended(OBJID_CARET)},
        {0, SignExtended(OBJID_VSCROLL)},      {0, SignExtended(OBJID_NATIVEOM)},
        {0x1234, SignExtended(OBJID_QUERYCLASSNAMEIDX)},
        {7, 42 /* an id of the client's own choosing */},
    };
    CountedEvents events(true);
    events.answer = 0;
    for (const auto& control : controls) {
        for (const auto& ask : asked) {
            events.handedOut.clear();
            SendMessageW(control.window, WM_GETOBJECT, ask.wParam, ask.lParam);
            ASSERT_EQ(events.handedOut.size(), 1u) << ask.lParam;
            const auto& passed = events.handedOut[0];
            EXPECT_EQ(passed.window, control.window) << ask.lParam;
            EXPECT_EQ(passed.wParam, ask.wParam) << ask.lParam;
            EXPECT_EQ(passed.lParam, ask.lParam) << ask.lParam;
            EXPECT_EQ(passed.provider, control.provider) << ask.lParam;
        }
        for (const LPARAM client : {SignExtended(OBJID_CLIENT), ZeroExtended(OBJID_CLIENT)}) {
            events.handedOut.clear();
            EXPECT_GT(SendMessageW(control.window, WM_GETOBJECT, 0, client), 0) << client;
            EXPECT_TRUE(events.handedOut.empty()) << client;
        }
    }
}

// What UI Automation answers for another id is the answer; where it has
// none, the window's default procedure answers.
TEST_F(UiAutomationTest, AnotherObjectIdGetsUiAutomationsAnswerBeforeTheDefaultOne) {
    CountedEvents events(true);
    constexpr LRESULT kUiAutomationsAnswer = 0x4c2;
    for (const LONG id : {OBJID_WINDOW, OBJID_CARET, uia::kRootObjectId}) {
        events.answer = kUiAutomationsAnswer;
        EXPECT_EQ(SendMessageW(Memo(), WM_GETOBJECT, 0, SignExtended(id)), kUiAutomationsAnswer) << id;
        events.answer = 0;
        EXPECT_EQ(SendMessageW(Memo(), WM_GETOBJECT, 0, SignExtended(id)),
                  DefWindowProcW(Memo(), WM_GETOBJECT, 0, SignExtended(id)))
            << id;
    }
    // The system's UI Automation, asked as its own client asks, hands out a
    // reference to the provider.
    events.answer.reset();
    EXPECT_NE(SendMessageW(Memo(), WM_GETOBJECT, 0, SignExtended(uia::kRootObjectId)), 0);
    Pump();
}

// An Active Accessibility client still gets the area's own object, with its
// name and role, through the system.
TEST_F(UiAutomationTest, AnActiveAccessibilityClientStillGetsTheAreasOwnObject) {
    // The program's thread is a single-threaded apartment, as WinMain makes it.
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(apartment)) << std::hex << apartment;
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(Memo(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_TRUE(object);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT named = object->get_accName(self, &name);
    EXPECT_EQ(named, S_OK) << std::hex << named;
    EXPECT_EQ(Take(named, name), win::Widen(cp1251::Literal(u8"пароли").view()));
    Variant role;
    EXPECT_EQ(object->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    object->Release();
    CoUninitialize();
}

TEST_F(UiAutomationTest, EventsTellEachCaretMoveEachEditAndEachGenerate) {
    CountedEvents events(true);
    const auto press = [this](std::initializer_list<int> held, WORD key) {
        wintest::HoldKeys(held);
        wintest::PressKey(*mainForm, key);
        wintest::HoldKeys({});
    };
    const auto type = [this](wchar_t character) {
        SendMessageW(Memo(), WM_CHAR, character, 1);
        Pump();
    };
    // A keystroke tells of the edit; the new Value, the whole text, goes with
    // the event only when the whole text is new.
    const struct {
        const char* what;
        std::function<void()> act;
        int selectionMoves, textChanges, newValues;
    } steps[] = {
        {"Generate", [this] { Generate(); }, 1, 1, 1},
        {"Down", [&] { press({}, VK_DOWN); }, 1, 0, 0},
        {"End", [&] { press({}, VK_END); }, 1, 0, 0},
        {"End again", [&] { press({}, VK_END); }, 0, 0, 0},
        {"Shift+Left", [&] { press({VK_SHIFT}, VK_LEFT); }, 1, 0, 0},
        {"typing x", [&] { type(L'x'); }, 1, 1, 0},
        {"typing y", [&] { type(L'y'); }, 1, 1, 0},
        // Delete with nothing selected takes the line break behind the
        // caret, which stays where it was.
        {"Delete", [&] { press({}, VK_DELETE); }, 0, 1, 0},
        {"Ctrl+End", [&] { press({VK_CONTROL}, VK_END); }, 1, 0, 0},
        {"Delete with nothing behind the caret", [&] { press({}, VK_DELETE); }, 0, 0, 0},
        {"nothing replaced by nothing", [this] { SendMessageW(Memo(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"")); }, 0, 0, 0},
        {"nothing replaced by nothing, undoably", [this] { SendMessageW(Memo(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"")); }, 0, 0, 0},
        {"Generate again", [this] { Generate(); }, 1, 1, 1},
        {"setting the value", [this] { Value()->SetValue(L"abc"); }, 1, 1, 1},
        {"setting the same value", [this] { Value()->SetValue(L"abc"); }, 0, 0, 0},
        {"setting the same text", [this] { SetWindowTextW(Memo(), L"abc"); }, 0, 0, 0},
    };
    for (const auto& step : steps) {
        events.raised.clear();
        events.lastValue = L"<none>";
        step.act();
        EXPECT_EQ(events.Count(uia::kTextSelectionChangedEventId), step.selectionMoves) << step.what;
        EXPECT_EQ(events.Count(uia::kTextChangedEventId), step.textChanges) << step.what;
        EXPECT_EQ(events.Count(uia::kValueValuePropertyId), step.newValues) << step.what;
        EXPECT_EQ(events.lastValue, step.newValues ? MemoText() : L"<none>") << step.what;
        for (const auto& e : events.raised) EXPECT_EQ(e.provider, Provider()) << step.what;
    }
}

// Where the pointer drags over the same character, nothing is told.
TEST_F(UiAutomationTest, ADragTellsOfTheSelectionOnlyWhenItChanges) {
    ASSERT_EQ(Value()->SetValue(L"abcdefgh"), S_OK);
    Pump();
    // The middle of a character, in the area's client coordinates.
    const auto pointAt = [this](int position) {
        auto character = At(position);
        character->ExpandToEnclosingUnit(uia::TextUnit_Character);
        const auto shown = RectanglesOf(character.get());
        POINT point{};
        if (!shown.empty()) point = {(shown[0].left + shown[0].right) / 2, (shown[0].top + shown[0].bottom) / 2};
        ScreenToClient(Memo(), &point);
        return MAKELPARAM(point.x, point.y);
    };
    const LPARAM second = pointAt(1), fifth = pointAt(4);
    SendMessageW(Memo(), EM_SETSEL, 0, 0);
    CountedEvents events(true);
    const auto mouse = [this](UINT message, LPARAM at) {
        SendMessageW(Memo(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    };
    const struct {
        const char* what;
        UINT message;
        LPARAM at;
        int told;
    } steps[] = {
        {"press", WM_LBUTTONDOWN, second, 1}, {"still", WM_MOUSEMOVE, second, 0},
        {"still again", WM_MOUSEMOVE, second, 0}, {"on", WM_MOUSEMOVE, fifth, 1},
        {"still there", WM_MOUSEMOVE, fifth, 0},  {"back", WM_MOUSEMOVE, second, 1},
        {"release", WM_LBUTTONUP, second, 0},
    };
    for (const auto& step : steps) {
        events.raised.clear();
        mouse(step.message, step.at);
        EXPECT_EQ(events.Count(uia::kTextSelectionChangedEventId), step.told) << step.what;
    }
}

// The system caret is where the caret is when clients hear that it moved,
// not only after the area has painted.
TEST_F(UiAutomationTest, TheSystemCaretHasMovedWhenTheMoveIsTold) {
    Generate();
    const auto range = At(3);
    CountedEvents events(true);
    const HWND memo = Memo();
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"End", [memo] { SendMessageW(memo, WM_KEYDOWN, VK_END, 1); }},
        {"Down", [memo] { SendMessageW(memo, WM_KEYDOWN, VK_DOWN, 1); }},
        {"Home", [memo] { SendMessageW(memo, WM_KEYDOWN, VK_HOME, 1); }},
        {"a selection by the program", [memo] { SendMessageW(memo, EM_SETSEL, 20, 17); }},
        {"a selection through a range", [&range] { range->Select(); }},
    };
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    for (const auto& step : steps) {
        ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
        const RECT before = info.rcCaret;
        events.raised.clear();
        step.act();
        ASSERT_EQ(events.Count(uia::kTextSelectionChangedEventId), 1) << step.what;
        // Before any paint, and where it stays once the area has painted.
        ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
        const RECT now = info.rcCaret;
        Pump();
        ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
        EXPECT_FALSE(EqualRect(&before, &info.rcCaret)) << step.what << ": the caret has moved";
        EXPECT_TRUE(EqualRect(&now, &info.rcCaret)) << step.what;
        EXPECT_TRUE(EqualRect(&events.caretWhenTold, &info.rcCaret)) << step.what;
    }
}

TEST_F(UiAutomationTest, NothingIsRaisedWhileNoClientListens) {
    CountedEvents events(false);
    Generate();
    const std::wstring generated = MemoText();
    wintest::PressKey(*mainForm, VK_DOWN);
    SendMessageW(Memo(), WM_CHAR, L'x', 1);
    Pump();
    EXPECT_EQ(MemoText().size(), generated.size() + 1);
    EXPECT_TRUE(events.raised.empty());
}

// A window of its own holding an output area, so that the two can go in
// either order.
class MemoOnlyForm : public win::Form {
public:
    TOutputMemo output;

protected:
    win::FormDesign Design() const override {
        return {"memo", 200, 120, {L"MS Sans Serif", 11, false, false, RUSSIAN_CHARSET}};
    }
    void BuildControls() override { Place(output, {ID_OutputArea, {8, 8, 180, 100}, ""}); }
};

TEST(UiAutomationDisconnection, AProviderOutlivingItsAreaIsDisconnectedOnceAndAnswersThatItIsGone) {
    const struct {
        const char* how;
        std::function<void(std::unique_ptr<MemoOnlyForm>&)> end;
    } ways[] = {
        {"the window goes first", [](std::unique_ptr<MemoOnlyForm>& form) { form->DestroyHandle(), form.reset(); }},
        {"the object goes while its window stands", [](std::unique_ptr<MemoOnlyForm>& form) { form.reset(); }},
    };
    for (const auto& way : ways) {
        CountedEvents events(true);
        auto form = std::make_unique<MemoOnlyForm>();
        form->Create(nullptr);
        uia::IRawElementProviderSimple* provider = form->output.AutomationProvider();
        provider->AddRef();
        way.end(form);
        EXPECT_EQ(events.disconnected, std::vector<uia::IRawElementProviderSimple*>{provider}) << way.how;
        // It still answered when UI Automation was told to let its clients go.
        EXPECT_EQ(events.answersWhenDisconnected, std::vector<HRESULT>{S_OK}) << way.how;
        Variant name;
        EXPECT_EQ(provider->GetPropertyValue(uia::kNamePropertyId, &name), uia::kElementNotAvailable) << way.how;
        EXPECT_EQ(provider->Release(), 0u) << way.how;
    }
}

// Asks the area for its objects right after it has handled WM_DESTROY.
LRESULT CALLBACK AskWhileDestroyed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR answers) {
    if (message != WM_DESTROY) return DefSubclassProc(window, message, wParam, lParam);
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    for (const LONG id : {uia::kRootObjectId, static_cast<LONG>(OBJID_CLIENT)})
        reinterpret_cast<std::vector<LRESULT>*>(answers)->push_back(
            SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(id)));
    return result;
}

TEST(UiAutomationDisconnection, WmGetObjectIsNoLongerAnsweredOnceTheAreaIsDestroyed) {
    CountedEvents events(true);
    MemoOnlyForm form;
    form.Create(nullptr);
    EXPECT_NE(SendMessageW(form.output.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
    std::vector<LRESULT> answers;
    ASSERT_TRUE(SetWindowSubclass(form.output.Handle(), &AskWhileDestroyed, 1, reinterpret_cast<DWORD_PTR>(&answers)));
    form.DestroyHandle();
    EXPECT_EQ(answers, (std::vector<LRESULT>{0, 0}));
}

// Changes the area's text right after it has handled WM_DESTROY, as a late
// message or the program's own code might.
LRESULT CALLBACK ChangeWhileDestroyed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR memo) {
    if (message != WM_DESTROY) return DefSubclassProc(window, message, wParam, lParam);
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    auto& output = *reinterpret_cast<TOutputMemo*>(memo);
    output.ClearOutput();
    output.AppendLine("late");
    output.FinishOutput();
    return result;
}

TEST(UiAutomationDisconnection, AChangeAfterTheAreaIsDestroyedMakesNoProvider) {
    // Whether or not a client had asked for one before: a provider made after
    // the clients were let go would never be disconnected nor released.
    for (const bool askedBefore : {false, true}) {
        CountedEvents events(true);
        MemoOnlyForm form;
        form.Create(nullptr);
        if (askedBefore) {
            ASSERT_NE(form.output.AutomationProvider(), nullptr);
        }
        ASSERT_TRUE(SetWindowSubclass(form.output.Handle(), &ChangeWhileDestroyed, 1,
                                      reinterpret_cast<DWORD_PTR>(&form.output)));
        form.DestroyHandle();
        EXPECT_EQ(form.output.AutomationProvider(), nullptr) << "asked before: " << askedBefore;
        EXPECT_EQ(events.disconnected.size(), askedBefore ? 1u : 0u) << "asked before: " << askedBefore;
    }
}

TEST_F(UiAutomationTest, TheRunEndsWithEveryProviderDisconnected) {
    CountedEvents events(true);
    uia::IRawElementProviderSimple* const provider = Provider();
    PostQuitMessage(0);
    win::App().Run();
    helpWindow = nullptr;
    mainWindow = nullptr;
    EXPECT_EQ(events.disconnected, std::vector<uia::IRawElementProviderSimple*>{provider});
    EXPECT_EQ(events.allDisconnected, 1);
}

// Stands between UI Automation and the output area's provider and notes the
// thread of every call it passes on.
class ThreadRecorder final : public uia::IRawElementProviderSimple {
public:
    explicit ThreadRecorder(uia::IRawElementProviderSimple* provider) : provider_(provider) { provider_->AddRef(); }
    ThreadRecorder(const ThreadRecorder&) = delete;
    ThreadRecorder& operator=(const ThreadRecorder&) = delete;

    std::vector<DWORD> Threads() {
        const std::lock_guard<std::mutex> hold(lock_);
        return threads_;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return win::com::Query({{IID_IUnknown, this}, {uia::kIidRawElementProviderSimple, this}}, iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return references_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return references_.Release([this] { delete this; }); }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(uia::ProviderOptions* options) override {
        Note();
        return provider_->get_ProviderOptions(options);
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(int patternId, IUnknown** pattern) override {
        Note();
        return provider_->GetPatternProvider(patternId, pattern);
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(int propertyId, VARIANT* value) override {
        Note();
        return provider_->GetPropertyValue(propertyId, value);
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(uia::IRawElementProviderSimple** host) override {
        Note();
        return provider_->get_HostRawElementProvider(host);
    }

private:
    ~ThreadRecorder() { provider_->Release(); }
    void Note() {
        const std::lock_guard<std::mutex> hold(lock_);
        threads_.push_back(GetCurrentThreadId());
    }

    win::RefCount references_;
    uia::IRawElementProviderSimple* provider_;
    std::mutex lock_;
    std::vector<DWORD> threads_;
};

// What a client on a thread of its own reads through uiautomationcore.dll.
struct ClientRead {
    HWND window = nullptr;
    HRESULT found = E_FAIL;
    long controlType = 0;
    std::wstring name;
    std::vector<int> runtimeId;

    static DWORD WINAPI Run(void* self) {
        static_cast<ClientRead*>(self)->Read();
        return 0;
    }
    void Read() {
        using NodeFromHandle = HRESULT WINAPI(HWND, void**);
        using GetPropertyValue = HRESULT WINAPI(void*, int, VARIANT*);
        using NodeRelease = BOOL WINAPI(void*);
        const HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
        const auto function = [core](const char* name) { return reinterpret_cast<void*>(GetProcAddress(core, name)); };
        auto* const nodeFromHandle = reinterpret_cast<NodeFromHandle*>(function("UiaNodeFromHandle"));
        auto* const getPropertyValue = reinterpret_cast<GetPropertyValue*>(function("UiaGetPropertyValue"));
        auto* const nodeRelease = reinterpret_cast<NodeRelease*>(function("UiaNodeRelease"));
        if (!nodeFromHandle || !getPropertyValue || !nodeRelease) return;
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        void* node = nullptr;
        found = nodeFromHandle(window, &node);
        if (SUCCEEDED(found) && node) {
            Variant value;
            if (SUCCEEDED(getPropertyValue(node, uia::kControlTypePropertyId, &value)) && value.vt == VT_I4)
                controlType = value.lVal;
            VariantClear(&value);
            if (SUCCEEDED(getPropertyValue(node, uia::kNamePropertyId, &value)) && value.vt == VT_BSTR)
                name.assign(value.bstrVal, SysStringLen(value.bstrVal));
            VariantClear(&value);
            if (SUCCEEDED(getPropertyValue(node, kRuntimeIdPropertyId, &value)) && value.vt == (VT_ARRAY | VT_I4)) {
                LONG low = 0, high = -1;
                SafeArrayGetLBound(value.parray, 1, &low);
                SafeArrayGetUBound(value.parray, 1, &high);
                for (LONG index = low; index <= high; ++index) {
                    int part = 0;
                    SafeArrayGetElement(value.parray, &index, &part);
                    runtimeId.push_back(part);
                }
            }
            nodeRelease(node);
        }
        CoUninitialize();
    }
    static constexpr int kRuntimeIdPropertyId = 30000;
};

LRESULT CALLBACK HandOutRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR recorder) {
    if (message == WM_GETOBJECT && win::com::ObjectIdOf(lParam) == uia::kRootObjectId)
        return uia::Events().ReturnRawElementProvider(window, wParam, lParam,
                                                      reinterpret_cast<ThreadRecorder*>(recorder));
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(UiAutomationTest, TheSystemsClientOnAnotherThreadReachesTheProviderOnTheWindowsThreadOnly) {
    // The program's thread is a single-threaded apartment, as WinMain makes it.
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(apartment)) << std::hex << apartment;
    Generate();
    auto* const recorder = new ThreadRecorder(Provider());
    ASSERT_TRUE(SetWindowSubclass(Memo(), &HandOutRecorder, 1, reinterpret_cast<DWORD_PTR>(recorder)));

    ClientRead read;
    read.window = Memo();
    LoadLibraryW(L"uiautomationcore.dll");
    const HANDLE thread = CreateThread(nullptr, 0, &ClientRead::Run, &read, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The window's thread answers while the client waits on it; a client
    // that never comes back fails the test rather than hanging it.
    const ULONGLONG deadline = GetTickCount64() + 120'000;
    bool finished = false;
    while (!finished && GetTickCount64() < deadline) {
        finished = MsgWaitForMultipleObjects(1, &thread, FALSE, 1000, QS_ALLINPUT) == WAIT_OBJECT_0;
        Pump();
    }
    CloseHandle(thread);
    ASSERT_TRUE(finished);

    EXPECT_EQ(read.found, S_OK);
    EXPECT_EQ(read.controlType, kDocumentControlType);
    EXPECT_EQ(read.name, win::Widen(cp1251::Literal(u8"пароли").view()));
    // The runtime id of a window's element, which the host provider gives: 42 and the handle.
    EXPECT_EQ(read.runtimeId, (std::vector<int>{42, static_cast<int>(reinterpret_cast<INT_PTR>(Memo()))}));
    const std::vector<DWORD> threads = recorder->Threads();
    EXPECT_FALSE(threads.empty());
    for (const DWORD called : threads) EXPECT_EQ(called, GetCurrentThreadId());

    RemoveWindowSubclass(Memo(), &HandOutRecorder, 1);
    uia::Events().ReturnRawElementProvider(Memo(), 0, 0, nullptr);
    recorder->Release();
    CoUninitialize();
}

// The count fields to UI Automation: spinners, each with its number as a
// RangeValue within 1 to 1024 and as a Value, and the hint as help text.
class CountFieldAutomationTest : public UiAutomationTest {
protected:
    struct Field {
        win::SpinField& field;
        std::wstring name;
    };
    std::vector<Field> Fields() const {
        return {{mainForm->lengthField, win::Widen(cp1251::Literal(u8"количество символов в пароле").view())},
                {mainForm->countField, win::Widen(cp1251::Literal(u8"количество паролей").view())}};
    }
    static std::wstring Shown(const win::SpinField& field) { return win::Widen(field.ShownText()); }
    static Ref<uia::IRangeValueProvider> RangeOf(win::SpinField& field) {
        IUnknown* pattern = nullptr;
        EXPECT_EQ(field.AutomationProvider()->GetPatternProvider(uia::kRangeValuePatternId, &pattern), S_OK);
        return Ref<uia::IRangeValueProvider>(static_cast<uia::IRangeValueProvider*>(pattern));
    }
    static Ref<uia::IValueProvider> ValueOf(win::SpinField& field) {
        IUnknown* pattern = nullptr;
        EXPECT_EQ(field.AutomationProvider()->GetPatternProvider(uia::kValuePatternId, &pattern), S_OK);
        return Ref<uia::IValueProvider>(static_cast<uia::IValueProvider*>(pattern));
    }
    static double RangeValue(win::SpinField& field) {
        double value = -1;
        EXPECT_EQ(RangeOf(field)->get_Value(&value), S_OK);
        return value;
    }
};

// The published ids, written out so that a wrong one in the program does not hide behind it.
constexpr long kSpinnerControlType = 50016;
constexpr int kHelpTextProperty = 30013;

TEST_F(CountFieldAutomationTest, EachFieldIsASpinnerFrom1To1024WithItsHintAsHelp) {
    for (const Field& row : Fields()) {
        SCOPED_TRACE(row.field.Handle());
        uia::IRawElementProviderSimple* const provider = row.field.AutomationProvider();
        uia::ProviderOptions options{};
        EXPECT_EQ(provider->get_ProviderOptions(&options), S_OK);
        EXPECT_EQ(options, uia::ProviderOptions_ServerSideProvider | uia::ProviderOptions_UseComThreading);
        Variant type, name, help;
        EXPECT_EQ(provider->GetPropertyValue(uia::kControlTypePropertyId, &type), S_OK);
        EXPECT_EQ(type.vt, VT_I4);
        EXPECT_EQ(type.lVal, kSpinnerControlType);
        EXPECT_EQ(provider->GetPropertyValue(uia::kNamePropertyId, &name), S_OK);
        ASSERT_EQ(name.vt, VT_BSTR);
        EXPECT_EQ(std::wstring(name.bstrVal, SysStringLen(name.bstrVal)), row.name);
        EXPECT_EQ(provider->GetPropertyValue(kHelpTextProperty, &help), S_OK);
        ASSERT_EQ(help.vt, VT_BSTR);
        EXPECT_EQ(std::wstring(help.bstrVal, SysStringLen(help.bstrVal)),
                  win::Widen(cp1251::Literal(u8"Введи число от 1 до 1024").view()));
        // The two patterns, and no other.
        EXPECT_TRUE(RangeOf(row.field));
        EXPECT_TRUE(ValueOf(row.field));
        IUnknown* other = nullptr;
        EXPECT_EQ(provider->GetPatternProvider(uia::kTextPatternId, &other), S_OK);
        EXPECT_EQ(other, nullptr);

        const auto range = RangeOf(row.field);
        double minimum = 0, maximum = 0, small = 0, large = 0;
        BOOL readOnly = TRUE;
        EXPECT_EQ(range->get_Minimum(&minimum), S_OK);
        EXPECT_EQ(range->get_Maximum(&maximum), S_OK);
        EXPECT_EQ(range->get_SmallChange(&small), S_OK);
        EXPECT_EQ(range->get_LargeChange(&large), S_OK);
        EXPECT_EQ(range->get_IsReadOnly(&readOnly), S_OK);
        EXPECT_EQ(minimum, 1);
        EXPECT_EQ(maximum, 1024);
        EXPECT_EQ(small, 1);
        EXPECT_TRUE(std::isnan(large)) << "no larger step than one";
        EXPECT_FALSE(readOnly);
    }
}

// The value is the number as the field reads it, typed, stepped or set.
TEST_F(CountFieldAutomationTest, TheValueIsWhatTheFieldShows) {
    win::SpinField& field = mainForm->countField;
    const HWND box = field.FocusHandle();
    const struct {
        const char* what;
        std::function<void()> act;
        double number;
        const wchar_t* text;
    } steps[] = {
        {"as it starts", [] {}, 10, L"10"},
        {"typed", [box] { SetWindowTextW(box, L"77"); }, 77, L"77"},
        {"stepped up", [&field] { field.Step(+1); }, 78, L"78"},
        {"typed beyond the range, as the field reads it", [box] { SetWindowTextW(box, L"2000"); }, 2000, L"2000"},
        {"no number", [box] { SetWindowTextW(box, L"-"); }, 1, L"-"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(RangeValue(field), step.number) << step.what;
        BSTR text = nullptr;
        const HRESULT read = ValueOf(field)->get_Value(&text);
        EXPECT_EQ(Take(read, text), step.text) << step.what;
        EXPECT_EQ(Shown(field), step.text) << step.what;
    }
}

// A whole number of the range is set as a step sets it, and told; any other
// is refused and the field keeps its number.
TEST_F(CountFieldAutomationTest, SetValueTakesAWholeNumberOfTheRangeAndRefusesAnyOther) {
    win::SpinField& field = mainForm->lengthField;
    const auto range = RangeOf(field);
    CountedEvents events(true);
    const struct {
        double set;
        HRESULT result;
        const wchar_t* shown;
    } cases[] = {
        {1, S_OK, L"1"},      {1024, S_OK, L"1024"},    {37, S_OK, L"37"},
        {0, E_INVALIDARG, L"37"}, {1025, E_INVALIDARG, L"37"}, {-5, E_INVALIDARG, L"37"},
        {12.5, E_INVALIDARG, L"37"}, {std::numeric_limits<double>::quiet_NaN(), E_INVALIDARG, L"37"},
        {std::numeric_limits<double>::infinity(), E_INVALIDARG, L"37"},
    };
    for (const auto& c : cases) {
        events.raised.clear();
        EXPECT_EQ(range->SetValue(c.set), c.result) << c.set;
        Pump();
        EXPECT_EQ(Shown(field), c.shown) << c.set;
        EXPECT_EQ(RangeValue(field), std::stod(c.shown)) << c.set;
        // A new number is told as the RangeValue and the Value; a refusal tells nothing.
        const int told = c.result == S_OK ? 1 : 0;
        EXPECT_EQ(events.Count(uia::kRangeValueValuePropertyId), told) << c.set;
        EXPECT_EQ(events.Count(uia::kValueValuePropertyId), told) << c.set;
    }
    // What is saved is the number set.
    EXPECT_EQ(mainForm->ReadOptions().KSimv, 37);
}

// The Value pattern takes a text as the box takes it typed.
TEST_F(CountFieldAutomationTest, TheValuePatternTakesWhatTypingTakes) {
    win::SpinField& field = mainForm->countField;
    const auto value = ValueOf(field);
    const struct {
        const wchar_t* set;
        HRESULT result;
        const wchar_t* shown;
    } cases[] = {
        {L"12", S_OK, L"12"},  {L"-3", S_OK, L"-3"},        {L"+900", S_OK, L"+900"},
        {L"abc", E_INVALIDARG, L"+900"}, {L"12345", E_INVALIDARG, L"+900"}, {L"1 2", E_INVALIDARG, L"+900"},
        {L"", S_OK, L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value->SetValue(c.set), c.result) << c.set;
        EXPECT_EQ(Shown(field), c.shown) << c.set;
    }
}

TEST_F(CountFieldAutomationTest, AProviderHeldPastTheFieldAnswersThatItIsGone) {
    CountedEvents events(true);
    uia::IRawElementProviderSimple* provider = mainForm->countField.AutomationProvider();
    provider->AddRef();
    auto range = RangeOf(mainForm->countField);
    win::App().DestroyForms();
    helpWindow = nullptr;
    mainWindow = nullptr;
    // Let go while it still answered, once.
    EXPECT_EQ(events.disconnected, std::vector<uia::IRawElementProviderSimple*>{provider});
    EXPECT_EQ(events.answersWhenDisconnected, std::vector<HRESULT>{S_OK});
    Variant name;
    EXPECT_EQ(provider->GetPropertyValue(uia::kNamePropertyId, &name), uia::kElementNotAvailable);
    double value = 0;
    EXPECT_EQ(range->get_Value(&value), uia::kElementNotAvailable);
    EXPECT_EQ(range->SetValue(5), uia::kElementNotAvailable);
    range.reset();
    EXPECT_EQ(provider->Release(), 0u);
}

// Passes every call on to the system's UI Automation and notes what its
// UiaDisconnectProvider answered.
class SystemDisconnections final : public uia::EventSink {
public:
    SystemDisconnections() : system_(uia::SetEventSink(this)) {}
    ~SystemDisconnections() override { uia::SetEventSink(system_); }
    SystemDisconnections(const SystemDisconnections&) = delete;
    SystemDisconnections& operator=(const SystemDisconnections&) = delete;

    LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                     uia::IRawElementProviderSimple* provider) override {
        return system_->ReturnRawElementProvider(window, wParam, lParam, provider);
    }
    bool ClientsAreListening() override { return system_->ClientsAreListening(); }
    void RaiseEvent(uia::IRawElementProviderSimple* provider, int eventId) override {
        system_->RaiseEvent(provider, eventId);
    }
    void RaisePropertyChanged(uia::IRawElementProviderSimple* provider, int propertyId, const VARIANT& before,
                              const VARIANT& after) override {
        system_->RaisePropertyChanged(provider, propertyId, before, after);
    }
    HRESULT DisconnectProvider(uia::IRawElementProviderSimple* provider) override {
        answers.push_back(system_->DisconnectProvider(provider));
        return answers.back();
    }
    void DisconnectAllProviders() override { system_->DisconnectAllProviders(); }

    std::vector<HRESULT> answers;

private:
    uia::EventSink* system_;
};

// A client on a thread of its own that takes the output area's element
// through the system's UI Automation and holds it until told to let go,
// then reads its name once more.
struct HeldElement {
    HWND window = nullptr;
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HRESULT found = E_FAIL;
    HRESULT readAfter = S_OK;

    ~HeldElement() {
        CloseHandle(held);
        CloseHandle(letGo);
    }
    static DWORD WINAPI Run(void* self) {
        static_cast<HeldElement*>(self)->Hold();
        return 0;
    }
    void Hold() {
        using NodeFromHandle = HRESULT WINAPI(HWND, void**);
        using GetPropertyValue = HRESULT WINAPI(void*, int, VARIANT*);
        using NodeRelease = BOOL WINAPI(void*);
        const HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
        const auto function = [core](const char* name) { return reinterpret_cast<void*>(GetProcAddress(core, name)); };
        auto* const nodeFromHandle = reinterpret_cast<NodeFromHandle*>(function("UiaNodeFromHandle"));
        auto* const getPropertyValue = reinterpret_cast<GetPropertyValue*>(function("UiaGetPropertyValue"));
        auto* const nodeRelease = reinterpret_cast<NodeRelease*>(function("UiaNodeRelease"));
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        void* node = nullptr;
        if (nodeFromHandle && getPropertyValue && nodeRelease) found = nodeFromHandle(window, &node);
        SetEvent(held);
        if (SUCCEEDED(found) && node) {
            WaitForSingleObject(letGo, INFINITE);
            Variant name;
            readAfter = getPropertyValue(node, uia::kNamePropertyId, &name);
            nodeRelease(node);
        }
        CoUninitialize();
    }
};

// Pumps the window's messages until `object` is signalled; false after two minutes.
bool PumpUntil(HANDLE object) {
    const ULONGLONG deadline = GetTickCount64() + 120'000;
    while (GetTickCount64() < deadline) {
        if (MsgWaitForMultipleObjects(1, &object, FALSE, 1000, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
        Pump();
    }
    return false;
}

TEST_F(UiAutomationTest, TheSystemLetsGoOfAClientHoldingTheAreaWhenTheWindowCloses) {
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(apartment)) << std::hex << apartment;
    SystemDisconnections disconnections;
    LoadLibraryW(L"uiautomationcore.dll");
    HeldElement client;
    client.window = Memo();
    const HANDLE thread = CreateThread(nullptr, 0, &HeldElement::Run, &client, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    const bool held = PumpUntil(client.held);
    EXPECT_TRUE(held);
    EXPECT_EQ(client.found, S_OK);

    win::App().DestroyForms();
    helpWindow = nullptr;
    mainWindow = nullptr;
    SetEvent(client.letGo);
    const bool finished = PumpUntil(thread);
    CloseHandle(thread);
    ASSERT_TRUE(finished);

    ASSERT_FALSE(disconnections.answers.empty());
    for (const HRESULT answer : disconnections.answers) EXPECT_EQ(answer, S_OK) << std::hex << answer;
    // The element the client still holds is gone.
    EXPECT_TRUE(FAILED(client.readAfter)) << std::hex << client.readAfter;
    CoUninitialize();
}

}  // namespace
