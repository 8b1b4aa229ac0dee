// What screen readers and magnifiers get from the program's windows, read in
// this process from the objects that WM_GETOBJECT hands out: the output area
// as an editable text with the passwords as its value and the system caret,
// each object on its client area, the count fields as spin buttons with their
// text box and the two halves that step the number, the help window's links,
// the value-change events, and the standard controls left to the system's own
// descriptions.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "common/HelpLinks.h"
#include "tests/win/ProgramWindows.h"
#include "ui/HelpAuthor.h"
#include "ui/ResourceIds.h"
#include "win/Accessible.h"
#include "win/Text.h"

namespace {

using cp1251::Literal;
using wintest::Pump;

// A count field's children: its text box, then the two halves of its button.
constexpr long kTextBox = 1, kUp = 2, kDown = 3;
// IID_IAccessible as Windows publishes it, written out here rather than taken
// from a library: the program's own copy comes from its link, and a wrong one
// there must not hide behind the same wrong one here.
constexpr IID kPublishedIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

VARIANT Child(long id) {
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring Wide(std::string_view cp1251) { return win::Widen(cp1251); }

// The answers of one accessible object, as a screen reader asks for them.
struct Reader {
    IAccessible* object;

    long Role(long child = CHILDID_SELF) const {
        VARIANT role;
        EXPECT_EQ(object->get_accRole(Child(child), &role), S_OK);
        return role.vt == VT_I4 ? role.lVal : -1;
    }
    long State(long child = CHILDID_SELF) const {
        VARIANT state;
        EXPECT_EQ(object->get_accState(Child(child), &state), S_OK);
        return state.vt == VT_I4 ? state.lVal : -1;
    }
    static std::wstring Take(HRESULT result, BSTR text) {
        std::wstring taken = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"<none>";
        SysFreeString(text);
        return taken;
    }
    std::wstring Name(long child = CHILDID_SELF) const {
        BSTR text = nullptr;
        const HRESULT result = object->get_accName(Child(child), &text);
        return Take(result, text);
    }
    std::wstring Value(long child = CHILDID_SELF) const {
        BSTR text = nullptr;
        const HRESULT result = object->get_accValue(Child(child), &text);
        return Take(result, text);
    }
    std::wstring Help(long child = CHILDID_SELF) const {
        BSTR text = nullptr;
        const HRESULT result = object->get_accHelp(Child(child), &text);
        return Take(result, text);
    }
    std::wstring Description(long child = CHILDID_SELF) const {
        BSTR text = nullptr;
        const HRESULT result = object->get_accDescription(Child(child), &text);
        return Take(result, text);
    }
    std::wstring DefaultAction(long child = CHILDID_SELF) const {
        BSTR text = nullptr;
        const HRESULT result = object->get_accDefaultAction(Child(child), &text);
        return Take(result, text);
    }
    RECT Location(long child = CHILDID_SELF) const {
        long left = 0, top = 0, width = 0, height = 0;
        EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(child)), S_OK);
        return {left, top, left + width, top + height};
    }
    long ChildCount() const {
        long count = -1;
        EXPECT_EQ(object->get_accChildCount(&count), S_OK);
        return count;
    }
    // The child under a point of the screen; -1 for none.
    long HitTest(POINT screen) const {
        VARIANT child;
        const HRESULT result = object->accHitTest(screen.x, screen.y, &child);
        return result == S_OK && child.vt == VT_I4 ? child.lVal : -1;
    }
};

RECT WindowBounds(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    return bounds;
}

// A window's client area on the screen: where its OBJID_CLIENT object is.
RECT ClientBounds(HWND window) {
    RECT bounds;
    GetClientRect(window, &bounds);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void ExpectSameRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

// Value-change events of this process, as an out-of-context hook hears them
// in the message loop.
class ValueChanges {
public:
    ValueChanges() {
        heard_ = &events_;
        hook_ = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &Heard,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~ValueChanges() {
        UnhookWinEvent(hook_);
        heard_ = nullptr;
    }
    bool Hooked() const { return hook_ != nullptr; }
    int For(HWND window) const {
        int count = 0;
        for (const auto& event : events_)
            if (event.window == window && event.object == OBJID_CLIENT && event.child == CHILDID_SELF) ++count;
        return count;
    }
    void Clear() { events_.clear(); }

private:
    struct Event {
        HWND window;
        LONG object, child;
    };
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (heard_) heard_->push_back({window, object, child});
    }
    static inline std::vector<Event>* heard_ = nullptr;
    std::vector<Event> events_;
    HWINEVENTHOOK hook_ = nullptr;
};

class AccessibilityTest : public wintest::ProgramWindowsTest {
protected:
    HWND Child1(int id) const { return GetDlgItem(mainForm->Handle(), id); }
    HWND FieldEdit(int id) const { return GetDlgItem(Child1(id), ID_SpinField_Edit); }

    void Generate() {
        mainForm->GenerateClick();
        Pump();
    }

    std::wstring MemoText() const {
        const HWND memo = Child1(ID_OutputArea);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
        return text;
    }
};

TEST_F(AccessibilityTest, OutputAreaIsAnEditableTextWhoseValueIsThePasswords) {
    const Reader memo{mainForm->outputArea.AccessibleObject()};
    const HWND window = Child1(ID_OutputArea);
    EXPECT_EQ(memo.Role(), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(memo.Name(), Wide(Literal(u8"пароли")));
    EXPECT_EQ(memo.ChildCount(), 0);
    // Before Generate: empty, and the focus is on the digits box.
    EXPECT_EQ(memo.Value(), L"");
    EXPECT_EQ(memo.State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY |
                              STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE),
              STATE_SYSTEM_FOCUSABLE);
    ExpectSameRect(memo.Location(), ClientBounds(window), "before");

    // Russian letters only, so that the value shows the text's way from cp1251 to UTF-16.
    mainForm->digitsBox.SetChecked(false);
    mainForm->latinSmallBox.SetChecked(false);
    mainForm->russianCapitalBox.SetChecked(true);
    Generate();
    const std::wstring value = memo.Value();
    EXPECT_EQ(value, MemoText());
    ASSERT_EQ(value.size(), 10 * 5 + 9 * 2u);  // ten passwords of five letters, one a line
    for (std::size_t line = 0; line < 10; ++line) {
        const std::wstring password = value.substr(line * 7, 5);
        for (const wchar_t letter : password) EXPECT_TRUE(letter >= L'А' && letter <= L'Я') << line;
    }
    EXPECT_EQ(memo.State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    ExpectSameRect(memo.Location(), ClientBounds(window), "after");

    // The user's edits show in the value at once.
    SendMessageW(window, WM_CHAR, L'Ж', 1);
    EXPECT_EQ(memo.Value(), L"Ж" + value);
    // With the window moved, the location follows it.
    SetWindowPos(mainForm->Handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectSameRect(memo.Location(), ClientBounds(window), "moved");
    // Focus elsewhere: no longer focused.
    mainForm->FocusControl(mainForm->digitsBox);
    EXPECT_EQ(memo.State() & STATE_SYSTEM_FOCUSED, 0);
}

TEST_F(AccessibilityTest, GenerateAndEditsRaiseValueChangeEvents) {
    ValueChanges events;
    ASSERT_TRUE(events.Hooked());
    const HWND memo = Child1(ID_OutputArea);
    Pump();
    events.Clear();
    Generate();
    // The area is emptied and then filled: told at most twice, not once a password.
    EXPECT_GE(events.For(memo), 1);
    EXPECT_LE(events.For(memo), 2);

    events.Clear();
    SendMessageW(memo, WM_CHAR, L'7', 1);
    SendMessageW(memo, WM_CHAR, VK_BACK, 1);
    Pump();
    EXPECT_EQ(events.For(memo), 2);

    // Nothing replaced by nothing, and the text it already has, are no change.
    events.Clear();
    SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    SetWindowTextW(memo, MemoText().c_str());
    Pump();
    EXPECT_EQ(events.For(memo), 0);

    // A count field tells of its number's changes too, stepped or typed.
    const HWND field = Child1(ID_LengthField);
    events.Clear();
    mainForm->lengthField.Step(+1);
    SetWindowTextW(FieldEdit(ID_LengthField), L"42");
    Pump();
    EXPECT_EQ(events.For(field), 2);
}

TEST_F(AccessibilityTest, OutputAreaCarriesTheSystemCaretWhileItHasTheFocus) {
    Generate();
    const HWND memo = Child1(ID_OutputArea);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndCaret, memo);
    RECT client;
    GetClientRect(memo, &client);
    const RECT atStart = info.rcCaret;
    EXPECT_GE(atStart.left, client.left);
    EXPECT_LE(atStart.right, client.right);
    EXPECT_GE(atStart.top, client.top);
    EXPECT_LE(atStart.bottom, client.bottom);
    EXPECT_GT(atStart.bottom, atStart.top);

    // The caret moves with the text cursor, so a magnifier can follow it.
    SendMessageW(memo, WM_KEYDOWN, VK_END, 1);
    Pump();
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_GT(info.rcCaret.left, atStart.left);
    EXPECT_EQ(info.rcCaret.top, atStart.top);
    SendMessageW(memo, WM_KEYDOWN, VK_DOWN, 1);
    Pump();
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_GT(info.rcCaret.top, atStart.top);

    mainForm->FocusControl(mainForm->helpButton);
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_NE(info.hwndCaret, memo);
}

TEST_F(AccessibilityTest, CountFieldsAreSpinButtonsNamedByTheirLabels) {
    const struct {
        win::SpinField& field;
        int id;
        std::wstring name, value;
    } rows[] = {
        {mainForm->lengthField, ID_LengthField, Wide(Literal(u8"количество символов в пароле")), L"5"},
        {mainForm->countField, ID_CountField, Wide(Literal(u8"количество паролей")), L"10"},
    };
    for (const auto& row : rows) {
        const Reader spin{row.field.AccessibleObject()};
        EXPECT_EQ(spin.Role(), ROLE_SYSTEM_SPINBUTTON) << row.id;
        EXPECT_EQ(spin.Name(), row.name) << row.id;
        EXPECT_EQ(spin.Value(), row.value) << row.id;
        // The hint is the help of the field and of its text box, and no
        // description: that property is not for help.
        const std::wstring hint = Wide(Literal(u8"Введи число от 1 до 1024"));
        EXPECT_EQ(spin.Help(), hint) << row.id;
        EXPECT_EQ(spin.Help(kTextBox), hint) << row.id;
        EXPECT_EQ(spin.Help(kUp), L"<none>") << row.id;
        EXPECT_EQ(spin.Description(), L"<none>") << row.id;
        ExpectSameRect(spin.Location(), ClientBounds(Child1(row.id)), "field");
        ASSERT_EQ(spin.ChildCount(), 3) << row.id;

        RECT button = row.field.ButtonRect();
        MapWindowPoints(Child1(row.id), nullptr, reinterpret_cast<POINT*>(&button), 2);
        const struct {
            long child;
            std::wstring name;
        } halves[] = {{kUp, Wide(Literal(u8"вверх"))}, {kDown, Wide(Literal(u8"вниз"))}};
        for (const auto& half : halves) {
            EXPECT_EQ(spin.Role(half.child), ROLE_SYSTEM_PUSHBUTTON) << half.child;
            EXPECT_EQ(spin.Name(half.child), half.name);
            EXPECT_EQ(spin.DefaultAction(half.child), Wide(Literal(u8"Нажать")));
            EXPECT_EQ(spin.State(half.child) & (STATE_SYSTEM_PRESSED | STATE_SYSTEM_INVISIBLE), 0);
            ExpectSameRect(spin.Location(half.child), button, "half");
        }
        // The halves meet on the diagonal from the lower left to the upper right.
        const int last = button.right - button.left - 1;
        EXPECT_EQ(spin.HitTest({button.left + 1, button.top + 1}), kUp);
        EXPECT_EQ(spin.HitTest({button.left, button.top + last}), kUp);
        EXPECT_EQ(spin.HitTest({button.left + last, button.top + last}), kDown);
        EXPECT_EQ(spin.HitTest({button.right + 20, button.top}), -1);
    }
}

TEST_F(AccessibilityTest, DefaultActionsOfTheHalvesStepTheFieldWithinRange) {
    const struct {
        const wchar_t* text;
        long half;
        const wchar_t* after;
    } cases[] = {
        {L"5", kUp, L"6"},       {L"5", kDown, L"4"},   {L"1024", kUp, L"1024"}, {L"1", kDown, L"1"},
        {L"2000", kDown, L"1024"}, {L"0", kUp, L"1"},  {L"007", kUp, L"8"},     {L"", kUp, L"2"},
    };
    IAccessible* object = mainForm->countField.AccessibleObject();
    const Reader spin{object};
    const HWND edit = FieldEdit(ID_CountField);
    for (const auto& c : cases) {
        SetWindowTextW(edit, c.text);
        EXPECT_EQ(object->accDoDefaultAction(Child(c.half)), S_OK) << c.text;
        EXPECT_EQ(spin.Value(), c.after) << c.text << " " << c.half;
        EXPECT_EQ(mainForm->countField.Value(), std::stoi(c.after)) << c.text;
    }
    // Neither the field nor its text box has a default action, and there is no fourth child.
    SetWindowTextW(edit, L"7");
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->accDoDefaultAction(Child(kTextBox)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->accDoDefaultAction(Child(4)), E_INVALIDARG);
    EXPECT_EQ(spin.Value(), L"7");
}

// The window a child object speaks for; null for a simple child (a number).
HWND WindowOf(const VARIANT& child) {
    if (child.vt != VT_DISPATCH || !child.pdispVal) return nullptr;
    IAccessible* object = nullptr;
    HWND window = nullptr;
    if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        WindowFromAccessibleObject(object, &window);
        object->Release();
    }
    return window;
}

TEST_F(AccessibilityTest, NavigationLeadsFromTheFieldToItsTextBoxAndHalvesAndBetweenThem) {
    IAccessible* object = mainForm->lengthField.AccessibleObject();
    const HWND edit = FieldEdit(ID_LengthField);
    const struct {
        long from, direction, to;  // -1: nowhere; kTextBox: its own object
    } steps[] = {
        {CHILDID_SELF, NAVDIR_FIRSTCHILD, kTextBox}, {CHILDID_SELF, NAVDIR_LASTCHILD, kDown},
        {kTextBox, NAVDIR_NEXT, kUp},               {kUp, NAVDIR_PREVIOUS, kTextBox},
        {kUp, NAVDIR_NEXT, kDown},                  {kDown, NAVDIR_PREVIOUS, kUp},
        {kDown, NAVDIR_NEXT, -1},                   {kTextBox, NAVDIR_PREVIOUS, -1},
    };
    for (const auto& step : steps) {
        VARIANT end;
        const HRESULT result = object->accNavigate(step.direction, Child(step.from), &end);
        if (step.to < 0) {
            EXPECT_EQ(result, S_FALSE) << step.from << " " << step.direction;
            EXPECT_EQ(end.vt, VT_EMPTY);
        } else if (step.to == kTextBox) {
            EXPECT_EQ(result, S_OK) << step.from << " " << step.direction;
            EXPECT_EQ(WindowOf(end), edit) << step.from << " " << step.direction;
        } else {
            EXPECT_EQ(result, S_OK) << step.from << " " << step.direction;
            EXPECT_EQ(end.vt, VT_I4);
            EXPECT_EQ(end.lVal, step.to);
        }
        VariantClear(&end);
    }
    // The memo has no children to go to.
    VARIANT end;
    EXPECT_EQ(mainForm->outputArea.AccessibleObject()->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end), S_FALSE);
}

// The text box that holds the number is a child with an object of its own:
// the system's editable text, reached by get_accChild and by a hit test.
TEST_F(AccessibilityTest, CountFieldsHaveTheirTextBoxAmongTheirChildren) {
    const struct {
        win::SpinField& field;
        int id;
        std::wstring value;
    } rows[] = {{mainForm->lengthField, ID_LengthField, L"5"}, {mainForm->countField, ID_CountField, L"10"}};
    for (const auto& row : rows) {
        IAccessible* spin = row.field.AccessibleObject();
        const HWND edit = FieldEdit(row.id);
        IDispatch* child = nullptr;
        ASSERT_EQ(spin->get_accChild(Child(kTextBox), &child), S_OK) << row.id;
        ASSERT_TRUE(child);
        IAccessible* box = nullptr;
        ASSERT_EQ(child->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&box)), S_OK);
        child->Release();
        HWND window = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(box, &window), S_OK);
        EXPECT_EQ(window, edit) << row.id;
        const Reader reader{box};
        EXPECT_EQ(reader.Role(), ROLE_SYSTEM_TEXT) << row.id;
        EXPECT_EQ(reader.Value(), row.value) << row.id;
        box->Release();
        // The field answers for it too, and finds it under the pointer.
        const Reader field{spin};
        EXPECT_EQ(field.Role(kTextBox), ROLE_SYSTEM_TEXT) << row.id;
        EXPECT_EQ(field.Value(kTextBox), row.value) << row.id;
        ExpectSameRect(field.Location(kTextBox), ClientBounds(edit), "text box");
        const RECT inside = ClientBounds(edit);
        VARIANT hit;
        EXPECT_EQ(spin->accHitTest(inside.left + 2, inside.top + 2, &hit), S_OK);
        EXPECT_EQ(WindowOf(hit), edit) << row.id;
        VariantClear(&hit);
        // The halves are simple children, with no object of their own.
        for (const long half : {kUp, kDown}) {
            child = nullptr;
            EXPECT_EQ(spin->get_accChild(Child(half), &child), S_FALSE) << half;
            EXPECT_EQ(child, nullptr);
        }
    }
}

// An object for a client area lies on the client area: the border and the
// scroll bar belong to the window around it.
TEST_F(AccessibilityTest, ClientObjectsLieOnTheirClientAreas) {
    const struct {
        IAccessible* object;
        HWND window;
    } rows[] = {
        {mainForm->outputArea.AccessibleObject(), Child1(ID_OutputArea)},
        {mainForm->lengthField.AccessibleObject(), Child1(ID_LengthField)},
        {helpForm->siteLink.AccessibleObject(), GetDlgItem(helpForm->Handle(), ID_SiteLink)},
    };
    for (const auto& row : rows) {
        const Reader reader{row.object};
        const RECT client = ClientBounds(row.window);
        ExpectSameRect(reader.Location(), client, "location");
        const RECT frame = WindowBounds(row.window);
        if (frame.left < client.left) {
            EXPECT_EQ(reader.HitTest({frame.left, frame.top}), -1) << GetDlgCtrlID(row.window);
        }
    }
    // The output area's scroll bar is no part of its text.
    const HWND memo = Child1(ID_OutputArea);
    const RECT client = ClientBounds(memo);
    const Reader reader{mainForm->outputArea.AccessibleObject()};
    EXPECT_EQ(reader.HitTest({client.right + 2, (client.top + client.bottom) / 2}), -1);
    EXPECT_EQ(reader.HitTest({client.left, client.top}), CHILDID_SELF);
}

TEST_F(AccessibilityTest, HelpLinksAreLinksWhoseDefaultActionOpensThem) {
    std::vector<std::string> opened;
    helpForm->OpenLink = [&opened](HWND, const std::string& target) { opened.push_back(target); };
    const struct {
        win::Link& link;
        std::string caption, target;
    } rows[] = {
        {helpForm->siteLink, help::kAuthorSite.str(), help::SiteTarget(help::kAuthorSite.view())},
        {helpForm->mailLink, help::kAuthorName.str(), help::MailTarget(help::kAuthorMail.view(), win::App().Title())},
    };
    for (const auto& row : rows) {
        IAccessible* object = row.link.AccessibleObject();
        const Reader link{object};
        EXPECT_EQ(link.Role(), ROLE_SYSTEM_LINK);
        EXPECT_EQ(link.Name(), Wide(row.caption));
        EXPECT_TRUE(link.State() & STATE_SYSTEM_LINKED);
        EXPECT_EQ(link.DefaultAction(), Wide(Literal(u8"Перейти")));
        opened.clear();
        EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
        Pump();  // the click arrives after the call has returned
        ASSERT_EQ(opened.size(), 1u) << row.target;
        EXPECT_EQ(opened[0], row.target);
    }
}

TEST_F(AccessibilityTest, OwnControlsAnswerWmGetObjectAndStandardControlsKeepTheSystemsAnswer) {
    const struct {
        HWND window;
        long role;
        std::wstring name;
    } own[] = {
        {Child1(ID_OutputArea), ROLE_SYSTEM_TEXT, Wide(Literal(u8"пароли"))},
        {Child1(ID_LengthField), ROLE_SYSTEM_SPINBUTTON, Wide(Literal(u8"количество символов в пароле"))},
        {Child1(ID_CountField), ROLE_SYSTEM_SPINBUTTON, Wide(Literal(u8"количество паролей"))},
        {GetDlgItem(helpForm->Handle(), ID_SiteLink), ROLE_SYSTEM_LINK, Wide(help::kAuthorSite.view())},
        {GetDlgItem(helpForm->Handle(), ID_MailLink), ROLE_SYSTEM_LINK, Wide(help::kAuthorName.view())},
    };
    for (const auto& row : own) {
        SCOPED_TRACE(GetDlgCtrlID(row.window));
        // The reference a screen reader gets leads back to the object, asked
        // for by the interface id as Windows publishes it.
        const LRESULT answer = SendMessageW(row.window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        ASSERT_GT(answer, 0);
        IAccessible* object = nullptr;
        ASSERT_EQ(ObjectFromLresult(answer, kPublishedIidAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
        const Reader reader{object};
        EXPECT_EQ(reader.Role(), row.role);
        EXPECT_EQ(reader.Name(), row.name);
        object->Release();
        // Every other part of the window goes to UI Automation, and where it
        // has no answer (Wine's has none for these) to the system's default.
        for (const LONG part : {OBJID_WINDOW, OBJID_VSCROLL, OBJID_CARET})
            EXPECT_EQ(SendMessageW(row.window, WM_GETOBJECT, 0, static_cast<LPARAM>(part)),
                      DefWindowProcW(row.window, WM_GETOBJECT, 0, static_cast<LPARAM>(part)))
                << part;
    }
    // The standard controls answer as a fresh one of their class does.
    const HWND standard[] = {Child1(ID_DigitsBox),      Child1(ID_GenerateButton),        Child1(ID_OtherField),
                             FieldEdit(ID_LengthField), GetDlgItem(helpForm->Handle(), ID_HelpText),
                             GetDlgItem(helpForm->Handle(), ID_ProgramName)};
    for (const HWND window : standard) {
        wchar_t windowClass[64];
        GetClassNameW(window, windowClass, 64);
        const HWND fresh = CreateWindowExW(0, windowClass, L"", WS_CHILD | static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                                           0, 0, 10, 10, mainForm->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(fresh) << GetDlgCtrlID(window);
        EXPECT_EQ(SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)),
                  SendMessageW(fresh, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)))
            << GetDlgCtrlID(window);
        DestroyWindow(fresh);
    }
}

TEST_F(AccessibilityTest, ObjectsHeldPastTheirWindowsAnswerThatTheyAreGone) {
    IAccessible* memo = mainForm->outputArea.AccessibleObject();
    IAccessible* link = helpForm->siteLink.AccessibleObject();
    memo->AddRef();
    link->AddRef();
    win::App().DestroyForms();
    helpWindow = nullptr;
    mainWindow = nullptr;
    BSTR name = nullptr;
    EXPECT_EQ(memo->get_accName(Child(CHILDID_SELF), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    VARIANT role;
    EXPECT_EQ(link->get_accRole(Child(CHILDID_SELF), &role), RPC_E_DISCONNECTED);
    EXPECT_EQ(link->accDoDefaultAction(Child(CHILDID_SELF)), RPC_E_DISCONNECTED);
    EXPECT_EQ(memo->Release(), 0u);
    EXPECT_EQ(link->Release(), 0u);
}

TEST(AccessibleName, CaptionsBecomeOneLine) {
    const struct {
        const wchar_t* caption;
        const wchar_t* name;
    } cases[] = {
        {L"количество \r\nсимволов \r\nв пароле", L"количество символов в пароле"},
        {L"количество \r\nпаролей", L"количество паролей"},
        {L"  a \t b  ", L"a b"},
        {L"\r\n", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(win::OneLine(c.caption), c.name) << c.caption;
}

}  // namespace
