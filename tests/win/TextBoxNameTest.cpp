// The count fields' text boxes, which hold the focus, are named after the
// fields' labels through the system's annotation service, and the names are
// taken back before the windows go. Wine has no such service (it answers
// E_NOTIMPL), so the calls are read from a recording service put in its
// place; where the service refuses, the program goes on as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "tests/win/ProgramWindows.h"
#include "ui/ResourceIds.h"
#include "win/AnnotatedName.h"
#include "win/Text.h"

namespace {

using cp1251::Literal;
using wintest::Pump;

// What was asked of the service, one call at a time.
struct Note {
    HWND window;
    DWORD object, child;
    std::vector<MSAAPROPID> properties;
    std::wstring text;   // for a name given
    bool windowExists;  // when the call came
};

// An annotation service that notes the name calls and answers them all alike.
class RecordingService final : public IAccPropServices {
public:
    explicit RecordingService(HRESULT answer) : answer_(answer) {}

    std::vector<Note> named, cleared;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    ULONG References() const { return references_; }

    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property,
                                             LPCWSTR text) override {
        named.push_back({window, object, child, {property}, text, IsWindow(window) != FALSE});
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD object, DWORD child, const MSAAPROPID* properties,
                                             int count) override {
        cleared.push_back({window, object, child, {properties, properties + count}, {}, IsWindow(window) != FALSE});
        return answer_;
    }

    // Nothing else is the program's to ask for.
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                            AnnoScope) override {
        return Unexpected();
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                                AnnoScope) override {
        return Unexpected();
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return Unexpected();
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return Unexpected();
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                                 AnnoScope) override {
        return Unexpected();
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return Unexpected();
    }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return Unexpected();
    }

private:
    HRESULT Unexpected() {
        ADD_FAILURE() << "an annotation other than a window's name";
        return E_NOTIMPL;
    }

    HRESULT answer_;
    ULONG references_ = 0;
};

// PROPID_ACC_NAME as Windows publishes it, written out rather than linked.
constexpr MSAAPROPID kPublishedNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

// The program's windows made and destroyed with a service of the test's in place of the system's.
class TextBoxNameTest : public wintest::ProgramWindowsTest {
protected:
    void TearDown() override {
        if (mainWindow) ProgramWindowsTest::TearDown();
        win::AnnotationService() = saved_;
    }

    void StartWith(win::AnnotationSource source) {
        win::AnnotationService() = std::move(source);
        ProgramWindowsTest::SetUp();
    }
    void StartWith(RecordingService& service) {
        StartWith([&service](IAccPropServices** out) {
            service.AddRef();
            *out = &service;
            return S_OK;
        });
    }
    void SetUp() override {}  // each test starts the windows with its own service

    HWND TextBox(int field) const { return GetDlgItem(GetDlgItem(mainForm->Handle(), field), ID_SpinField_Edit); }

    // Everything the count fields do, with whatever the service answered.
    void ExpectFieldsWork() {
        EXPECT_EQ(mainForm->lengthField.Value(), 5);
        EXPECT_EQ(mainForm->countField.Value(), 10);
        mainForm->countField.Step(+1);
        EXPECT_EQ(mainForm->countField.Value(), 11);
        SendMessageW(TextBox(ID_LengthField), WM_CHAR, L'x', 1);  // refused, as always
        EXPECT_EQ(mainForm->lengthField.Value(), 5);
        mainForm->GenerateClick();
        Pump();
        EXPECT_EQ(mainForm->outputArea.Text().size(), 11 * 5 + 10 * 2u);
    }

    struct Field {
        int field;
        std::wstring name;
    };
    const Field fields_[2] = {
        {ID_LengthField, win::Widen(Literal(u8"количество символов в пароле").view())},
        {ID_CountField, win::Widen(Literal(u8"количество паролей").view())},
    };

private:
    win::AnnotationSource saved_ = win::AnnotationService();
};

TEST_F(TextBoxNameTest, EachTextBoxIsNamedAfterItsLabelAndTheNameIsTakenBackBeforeItGoes) {
    RecordingService service(S_OK);
    StartWith(service);
    ASSERT_EQ(service.named.size(), 2u);
    EXPECT_TRUE(service.cleared.empty());
    HWND boxes[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(fields_[i].field);
        boxes[i] = TextBox(fields_[i].field);
        const auto note = std::find_if(service.named.begin(), service.named.end(),
                                       [&](const Note& n) { return n.window == boxes[i]; });
        ASSERT_NE(note, service.named.end());
        EXPECT_EQ(note->object, static_cast<DWORD>(OBJID_CLIENT));
        EXPECT_EQ(note->child, static_cast<DWORD>(CHILDID_SELF));
        EXPECT_EQ(note->properties, std::vector<MSAAPROPID>{kPublishedNameProperty});
        EXPECT_EQ(note->text, fields_[i].name);
        EXPECT_TRUE(note->windowExists);
    }
    ExpectFieldsWork();

    ProgramWindowsTest::TearDown();
    ASSERT_EQ(service.cleared.size(), 2u);
    for (const Note& note : service.cleared) {
        EXPECT_TRUE(note.window == boxes[0] || note.window == boxes[1]);
        EXPECT_EQ(note.object, static_cast<DWORD>(OBJID_CLIENT));
        EXPECT_EQ(note.child, static_cast<DWORD>(CHILDID_SELF));
        EXPECT_EQ(note.properties, std::vector<MSAAPROPID>{kPublishedNameProperty});
        EXPECT_TRUE(note.windowExists) << "cleared while the window still exists";
    }
    EXPECT_NE(service.cleared[0].window, service.cleared[1].window);
    EXPECT_EQ(service.References(), 0u);
}

TEST_F(TextBoxNameTest, WithoutTheServiceTheFieldsWorkAsBefore) {
    // Wine's answer, and a system without the service at all.
    const HRESULT answers[] = {E_NOTIMPL, REGDB_E_CLASSNOTREG};
    for (const HRESULT answer : answers) {
        SCOPED_TRACE(testing::Message() << std::hex << answer);
        RecordingService service(answer);
        if (answer == E_NOTIMPL)
            StartWith(service);
        else
            StartWith([answer](IAccPropServices** out) {
                *out = nullptr;
                return answer;
            });
        ExpectFieldsWork();
        ProgramWindowsTest::TearDown();
        // A name the service did not take is not taken back.
        EXPECT_TRUE(service.cleared.empty());
        EXPECT_EQ(service.named.size(), answer == E_NOTIMPL ? 2u : 0u);
    }
}

}  // namespace
