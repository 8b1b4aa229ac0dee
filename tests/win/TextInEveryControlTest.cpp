// Text a user can type, or the program shows, in every control that holds
// text: each control takes it, lays it out, paints it and moves its caret
// through it. Wine's shaping once ended the program at the first digit
// followed by a Cyrillic letter in a font that positions marks on marks; a
// fault of that kind ends this test program.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "common/SpinRules.h"
#include "tests/win/ProgramWindows.h"
#include "ui/ResourceIds.h"
#include "win/Font.h"
#include "win/Text.h"
#include "win/Window.h"

namespace {

using cp1251::Literal;
using wintest::Pump;

// Digits against Cyrillic and Latin letters, at a run's start and end, with
// and without a blank between, and the signs of code page 1251 that Wine
// itemises as neither script.
const std::vector<std::string> kTexts = {
    Literal(u8"1д").str(),
    Literal(u8"д1").str(),
    Literal(u8"1 д").str(),
    Literal(u8"№5").str(),
    Literal(u8"1a").str(),
    Literal(u8"Ёж2024, «ёлка»—№7; Zebra-9: пароль!").str(),
    Literal(u8"0Я9я-+_(A)§±µ¶·€‰").str(),
};

class TextInEveryControlTest : public wintest::ProgramWindowsTest {
protected:
    // What the system gives for the control's font, for the failure message.
    static std::string FaceOf(HWND control) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        return win::Narrow(win::ResolvedFace(font));
    }

    // Lays the text out and paints it, then walks the caret over it as the
    // keyboard does, each step drawn before the next.
    static void LayOutAndWalk(HWND control) {
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SendMessageW(control, EM_SETSEL, 0, -1);
        for (WPARAM key : {VK_HOME, VK_RIGHT, VK_RIGHT, VK_END, VK_LEFT}) {
            SendMessageW(control, WM_KEYDOWN, key, 1);
            SendMessageW(control, WM_KEYUP, key, 0xC0000001);
            UpdateWindow(control);
        }
        Pump();
    }

    // Types the text character by character into the focused control.
    static void Type(HWND control, const std::string& text) {
        for (wchar_t c : win::Widen(text)) SendMessageW(control, WM_CHAR, c, 1);
        UpdateWindow(control);
        Pump();
    }

    HWND MainChild(int id) const { return GetDlgItem(mainForm->Handle(), id); }
    HWND HelpChild(int id) const { return GetDlgItem(helpForm->Handle(), id); }
    HWND CountFieldBox(int id) const { return GetDlgItem(MainChild(id), ID_SpinField_Edit); }
};

TEST_F(TextInEveryControlTest, EachTextIsShownAndWalkedInEveryTextControl) {
    SendMessageW(MainChild(ID_OtherBox), BM_CLICK, 0, 0);  // the other-characters field takes text only when enabled
    helpForm->ShowInFront();
    Pump();
    const struct {
        const char* name;
        HWND control;
    } controls[] = {
        {"the other-characters field", MainChild(ID_OtherField)},
        {"the length field's box", CountFieldBox(ID_LengthField)},
        {"the count field's box", CountFieldBox(ID_CountField)},
        {"the output area", MainChild(ID_OutputArea)},
        {"the help text", HelpChild(ID_HelpText)},
        {"the credit lines", HelpChild(ID_Credits)},
    };
    for (const auto& c : controls) {
        ASSERT_TRUE(IsWindow(c.control)) << c.name;
        for (const auto& text : kTexts) {
            win::Window(c.control).SetText(text);
            LayOutAndWalk(c.control);
            EXPECT_EQ(win::Window(c.control).Text(), text) << c.name << " in " << FaceOf(c.control);
        }
    }
}

// Passwords stay in columns: whatever face stands in under Wine, the boxes
// that show and take them keep a fixed-pitch font. (TMPF_FIXED_PITCH, for
// all its name, is set for a variable-pitch font.)
TEST_F(TextInEveryControlTest, TheBoxesForPasswordsKeepAFixedPitchFont) {
    for (int id : {ID_OutputArea, ID_OtherField}) {
        const HWND control = MainChild(id);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        const bool measured = GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        DeleteDC(dc);
        ASSERT_TRUE(measured) << "control " << id;
        EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "control " << id << " in " << FaceOf(control);
    }
}

// The boxes a user types into: the other-characters field takes every
// character; a count field takes only digits and signs, up to its length, so
// what it holds afterwards is the first of those, in the order typed.
TEST_F(TextInEveryControlTest, EachTextTypedIntoTheBoxesAUserTypesInto) {
    SendMessageW(MainChild(ID_OtherBox), BM_CLICK, 0, 0);
    const HWND other = MainChild(ID_OtherField);
    for (const auto& text : kTexts) {
        win::Window(other).SetText("");
        SetFocus(other);
        Type(other, text);
        LayOutAndWalk(other);
        EXPECT_EQ(win::Window(other).Text(), text) << "in " << FaceOf(other);
    }
    for (int field : {ID_LengthField, ID_CountField}) {
        const HWND box = CountFieldBox(field);
        for (const auto& text : kTexts) {
            win::Window(box).SetText("");
            SetFocus(box);
            Type(box, text);
            LayOutAndWalk(box);
            std::string accepted;
            for (char c : text)
                if (spin::AcceptsTyped(static_cast<unsigned char>(c))) accepted += c;
            accepted.resize(std::min<std::size_t>(accepted.size(), spin::kMaxLength));
            EXPECT_EQ(win::Window(box).Text(), accepted) << "field " << field << " in " << FaceOf(box);
        }
    }
}

}  // namespace
