// The stand-in chain for faces whose font Wine's Uniscribe faults on, run
// against a system made up here (which face it gives for each asked, and
// with what GPOS table), and the form's cache of fonts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "win/Font.h"
#include "win/Form.h"
#include "win/Text.h"

namespace {

// A GPOS table whose 'mkmk' for `script` runs one mark-to-mark lookup:
// header, ScriptList (one script, its default LangSys naming feature 0),
// FeatureList (one feature, lookup 0) and LookupList (one lookup, type 6).
std::vector<std::uint8_t> MarkToMarkFor(const char (&script)[5]) {
    std::vector<std::uint8_t> table = {
        0, 1, 0, 0, 0, 10, 0, 30, 0, 44,                          // version, lists at 10, 30, 44
        0, 1, 0, 0, 0, 0, 0, 8, 0, 4, 0, 0, 0, 0, 0xFF, 0xFF, 0, 1, 0, 0,  // script, default LangSys
        0, 1, 'm', 'k', 'm', 'k', 0, 8, 0, 0, 0, 1, 0, 0,         // feature 'mkmk' -> lookup 0
        0, 1, 0, 4, 0, 6, 0, 0, 0, 0,                             // lookup 0: mark-to-mark
    };
    std::copy(script, script + 4, table.begin() + 12);
    return table;
}

struct System {
    std::set<std::wstring> faulting = {};        // faces whose font Wine faults on
    std::set<std::wstring> givenAsAnother = {};  // faces the system gives another font for
    UINT charset = RUSSIAN_CHARSET;          // of every font it gives
    const char* faultScript = "cyrl";        // where the faulting fonts attach marks to marks
};

struct Case {
    const char* what;
    win::FontDesc desc;
    System system;
    const wchar_t* expectedFace;
    std::vector<std::wstring> expectedAsked;
};

const win::FontDesc kFixed{L"Courier New", 13, false, false, RUSSIAN_CHARSET, true};
const win::FontDesc kProportional{L"MS Sans Serif", 11, false, false, RUSSIAN_CHARSET};

class FontStandInTest : public ::testing::TestWithParam<Case> {};

TEST_P(FontStandInTest, TakesTheFirstFaceFreeOfTheFaultElseTheLast) {
    const auto& c = GetParam();
    std::vector<std::wstring> asked;
    const auto given = [&](HFONT font) {
        LOGFONTW named{};
        GetObjectW(font, sizeof named, &named);
        asked.push_back(named.lfFaceName);
        win::GivenFont answer;
        answer.face = c.system.givenAsAnother.count(named.lfFaceName) ? L"Liberation Sans" : named.lfFaceName;
        answer.charset = c.system.charset;
        if (c.system.faulting.count(answer.face)) {
            char script[5] = {};
            std::copy(c.system.faultScript, c.system.faultScript + 4, script);
            answer.gpos = MarkToMarkFor(script);
        }
        return answer;
    };
    const HFONT font = win::CreateFontFreeOfFault(c.desc, 96, given);
    ASSERT_TRUE(font) << c.what;
    LOGFONTW made{};
    ASSERT_TRUE(GetObjectW(font, sizeof made, &made));
    DeleteObject(font);
    EXPECT_EQ(win::Narrow(made.lfFaceName), win::Narrow(c.expectedFace)) << c.what;
    EXPECT_EQ(asked, c.expectedAsked) << c.what;
    EXPECT_EQ(made.lfHeight, -c.desc.height) << c.what;
    EXPECT_EQ(made.lfCharSet, c.desc.charset) << c.what;
    EXPECT_EQ((made.lfPitchAndFamily & 3) == FIXED_PITCH, c.desc.fixedPitch) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, FontStandInTest,
    ::testing::Values(
        Case{"the face named is free of the fault", kFixed, {}, L"Courier New", {L"Courier New"}},
        Case{"the first fixed-pitch stand-in", kFixed, {{L"Courier New"}}, L"Liberation Mono",
             {L"Courier New", L"Liberation Mono"}},
        Case{"every stand-in before the last faults", kFixed,
             {{L"Courier New", L"Liberation Mono", L"Courier", L"Tahoma"}}, L"System",
             {L"Courier New", L"Liberation Mono", L"Courier", L"Tahoma"}},
        Case{"the last too, said to fault", kFixed,
             {{L"Courier New", L"Liberation Mono", L"Courier", L"Tahoma", L"System"}}, L"System",
             {L"Courier New", L"Liberation Mono", L"Courier", L"Tahoma"}},
        Case{"the proportional stand-in", kProportional, {{L"MS Sans Serif"}}, L"Tahoma",
             {L"MS Sans Serif", L"Tahoma"}},
        Case{"a stand-in given as another font is passed over", kProportional,
             {{L"MS Sans Serif"}, {L"Tahoma"}}, L"System", {L"MS Sans Serif", L"Tahoma"}},
        Case{"a stand-in whose font faults is passed over", kProportional, {{L"MS Sans Serif", L"Tahoma"}},
             L"System", {L"MS Sans Serif", L"Tahoma"}},
        // Digits and signs are shaped under the script of the font's character set.
        Case{"faults only under the Greek script, in a Greek font", kProportional,
             {{L"MS Sans Serif"}, {}, GREEK_CHARSET, "grek"}, L"Tahoma", {L"MS Sans Serif", L"Tahoma"}},
        Case{"faults only under the Greek script, in a Cyrillic font", kProportional,
             {{L"MS Sans Serif"}, {}, RUSSIAN_CHARSET, "grek"}, L"MS Sans Serif", {L"MS Sans Serif"}},
        Case{"faults under the Latin script, in a Cyrillic font", kProportional,
             {{L"MS Sans Serif"}, {}, RUSSIAN_CHARSET, "latn"}, L"Tahoma", {L"MS Sans Serif", L"Tahoma"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The last stand-in as the system gives it: where it is the face asked for,
// a bitmap font with no GPOS table, so that nothing can fault on it.
TEST(FontStandIn, TheLastStandInHasNoPositioningWhereTheSystemGivesIt) {
    LOGFONTW asked{};
    asked.lfHeight = -11;
    asked.lfCharSet = RUSSIAN_CHARSET;
    wcscpy(asked.lfFaceName, L"System");
    const HFONT font = CreateFontIndirectW(&asked);
    ASSERT_TRUE(font);
    const win::GivenFont given = win::Given(font);
    DeleteObject(font);
    if (given.face == L"System") {
        EXPECT_TRUE(given.gpos.empty());
    }
    EXPECT_FALSE(win::FaultsUnderWine(given)) << win::Narrow(given.face);
}

// A form keeps one font for each description: two that differ only in pitch
// get fonts of their own.
class BareForm : public win::Form {
    win::FormDesign Design() const override { return {"", 100, 100, {L"MS Sans Serif", 11}}; }
    void BuildControls() override {}
};

TEST(FormFonts, DescriptionsThatDifferOnlyInPitchGetFontsOfTheirOwn) {
    BareForm form;
    const win::FontDesc proportional{L"Courier New", 13, false, false, RUSSIAN_CHARSET, false};
    win::FontDesc fixed = proportional;
    fixed.fixedPitch = true;
    const HFONT a = form.Font(proportional);
    const HFONT b = form.Font(fixed);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(form.Font(proportional), a);
    EXPECT_EQ(form.Font(fixed), b);
    LOGFONTW fromA{}, fromB{};
    GetObjectW(a, sizeof fromA, &fromA);
    GetObjectW(b, sizeof fromB, &fromB);
    EXPECT_NE(fromA.lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_EQ(fromB.lfPitchAndFamily & 3, FIXED_PITCH);
}

}  // namespace
