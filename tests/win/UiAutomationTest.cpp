// What UI Automation clients get from the output area, read in this process
// from its provider as uiautomationcore.dll would read it: an edit named
// "пароли", the Value pattern over the whole text, and the Text pattern's
// ranges by characters, lines and the whole text, with the selection.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "common/Cp1251.h"
#include "tests/win/ProgramWindows.h"
#include "ui/ResourceIds.h"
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

class UiAutomationTest : public wintest::ProgramWindowsTest {
protected:
    HWND Memo() const { return GetDlgItem(form1->Handle(), ID_Memo1); }
    uia::IRawElementProviderSimple* Provider() const { return form1->Memo1.AutomationProvider(); }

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
        form1->But_StartClick();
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

TEST_F(UiAutomationTest, OutputAreaIsAFocusableEditNamedPasswords) {
    uia::ProviderOptions options{};
    EXPECT_EQ(Provider()->get_ProviderOptions(&options), S_OK);
    EXPECT_EQ(options, uia::ProviderOptions_ServerSideProvider);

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
        {uia::kControlTypePropertyId, std::to_wstring(uia::kEditControlTypeId), std::to_wstring(uia::kEditControlTypeId)},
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
        {13, uia::TextUnit_Line, L"fg"},     {0, uia::TextUnit_Format, L"ab\r\n"},  {6, uia::TextUnit_Page, kLines},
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
    EXPECT_EQ(line->AddToSelection(), uia::kInvalidOperation);
}

TEST_F(UiAutomationTest, ProviderAndRangesHeldPastTheWindowAnswerThatItIsGone) {
    Generate();
    uia::IRawElementProviderSimple* provider = Provider();
    provider->AddRef();
    auto value = Value();
    auto range = At(3);
    win::App().DestroyForms();
    Form2 = nullptr;
    Form1 = nullptr;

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

TEST_F(UiAutomationTest, WmGetObjectForUiAutomationIsAnsweredAndLeavesActiveAccessibilityAlone) {
    Generate();
    // Whatever this system's uiautomationcore makes of the provider, asking
    // for it in either form of the id must not bring the window down.
    for (const LPARAM id : {static_cast<LPARAM>(uia::kRootObjectId),
                            static_cast<LPARAM>(static_cast<DWORD>(uia::kRootObjectId))})
        SendMessageW(Memo(), WM_GETOBJECT, 0, id);
    Pump();
    EXPECT_NE(SendMessageW(Memo(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
    EXPECT_EQ(ValueText(), MemoText());
}

}  // namespace
